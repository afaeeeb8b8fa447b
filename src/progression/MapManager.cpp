#include "progression/MapManager.h"

#include "data/PreferenceKeys.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "input/MapModuleActions.h"
#include "presentation/LocalizationManager.h"
#include "progression/AdManager.h"
#include "progression/LevelScene.h"
#include "progression/MapBars.h"
#include "progression/RewardPopups.h"
#include "progression/SpinWheelPopup.h"

#include <algorithm>

namespace Cordelo::Game::Scenes {

using Core::Vec2;
namespace Ui = Core::Ui;

namespace {
/// How far from the map's middle the road's level buttons reach at most (its swing and half a
/// button), in canvas units.
constexpr float RoadReach = 300.0f + 115.0f;
} // namespace

MapManager::MapManager(LevelScene& scene) : Node("MapManager"), levelScene(&scene)
{
    buttonSpin = &scene.canvas->CreateChild<Popups::SpinWheelButton>();
    buttonSpin->AnchorAt({1.0f, 1.0f}, {LargestButton, LargestButton});
    adsAvailable = [] { return Common::AdManager::IsVideoAdReady(); };
    SetUpdateEnabled(true);
    PlaceForWindow();
}

void MapManager::Start()
{
    buttonLives = levelScene->livesBar;
    buttonPlay = levelScene->playButton;
    buttonShare = levelScene->shareButton;
    buttonSpin->Start(*levelScene);
    // Placed from the first frame: a tap then must not land on a button still moving in.
    PlaceForWindow();
    StartRoutine(GiftRoutine());
}

Core::Routine MapManager::GiftRoutine()
{
    const bool coinGiftAllowed = Common::CoinGiftAllowedToday(Core::PreferenceStore::Instance(), Core::WallClock::Now());
    if (levelScene->IsPopupOpen()) {
        co_return;
    }
    co_await Core::WaitForSeconds(GiftDelay);
    // A popup the player opened meanwhile keeps the gift for another visit.
    if (levelScene->IsPopupOpen()) {
        co_return;
    }
    RunLevelGiftStep(coinGiftAllowed);
}

const Common::LevelGift* MapManager::RunLevelGiftStep(bool coinGiftAllowed)
{
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    const Common::LevelGift* gift = Common::ChooseLevelGift(store, Common::ReadNextLevel(store), coinGiftAllowed);
    if (!gift) {
        return nullptr;
    }
    if (!Core::Resources::Exists(GiftPopupPath)) {
        Core::Log::Error(std::string(GiftPopupPath) + " is missing; the gift \"" + std::string(gift->key) + "\" waits");
        return nullptr;
    }
    // Marked when asked for, before the chest is opened: leaving now does not hand it out again.
    Common::WriteGiftGiven(store, gift->key);
    store.Save();
    handedOut = gift;
    levelScene->OpenPopup<Popups::GiftPopup>(
        GiftPopupPath,
        [gift](Popups::GiftPopup* popup) {
            if (!popup) {
                return;
            }
            auto& texts = Localization::LocalizationManager::Instance();
            popup->SetTitle(texts.Localize(gift->titleKey, gift->titleFallback));
            popup->SetBody(texts.Localize(gift->bodyKey, gift->bodyFallback));
            popup->SetPayout(gift->payout);
        },
        true, 0.0);
    return gift;
}

std::vector<Ui::Widget*> MapManager::ShownButtons() const
{
    std::vector<Ui::Widget*> shown;
    // The share button keeps the place the scene gives it, beside the play button.
    for (Ui::Widget* button : {static_cast<Ui::Widget*>(buttonSpin), buttonAds}) {
        if (button && button->IsActiveSelf()) {
            shown.push_back(button);
        }
    }
    return shown;
}

void MapManager::Update(float deltaTime)
{
    Node::Update(deltaTime);
    if (buttonAds) {
        buttonAds->SetActive(adsAvailable && adsAvailable());
    }
    PlaceForWindow();
    // The first shortcut pressed this frame, in the set's order, presses its button.
    if (auto* adapter = Actions::MapModuleActionAdapter::instance; adapter && adapter->actions) {
        for (const auto& [action, name] : adapter->actions->Shortcuts()) {
            if (action->WasPressedThisFrame()) {
                PressShortcut(name);
                break;
            }
        }
    }
}

void MapManager::PlaceForWindow()
{
    if (!levelScene || !levelScene->canvas) {
        return;
    }
    const Core::ScreenSize screen = Core::Platform::Window().Size();
    const float scale = levelScene->canvas->ScaleFor(screen);
    if (scale > 0.0f) {
        PlaceButtons({float(screen.width) / scale, float(screen.height) / scale});
    }
}

void MapManager::PlaceButtons(Vec2 canvasSize)
{
    const std::vector<Ui::Widget*> shown = ShownButtons();
    const float grass = (canvasSize.x - 1080.0f) * 0.5f;
    if (grass >= LevelScene::SideColumnWidth) {
        // In the grass right of the map, in a row under the two bars (which shrink with the grass).
        const float barScale = std::min(1.0f, (grass - 2.0f * LevelScene::TopRowMargin) / UI::BuyLivesBar::Width);
        const float top = -35.0f - 2.0f * (UI::BuyLivesBar::Height + 20.0f) * barScale - 10.0f;
        const float size = std::clamp((grass - 2.0f * LevelScene::TopRowMargin - 2.0f * ButtonGap) / 3.0f, SmallestButton,
                                      LargestButton);
        const float rowWidth = float(shown.size()) * size + float(std::max<int>(int(shown.size()) - 1, 0)) * ButtonGap;
        for (std::size_t index = 0; index < shown.size(); ++index) {
            const float x = -grass * 0.5f - rowWidth * 0.5f + size * 0.5f + float(index) * (size + ButtonGap);
            shown[index]->AnchorAt({1.0f, 1.0f}, {size, size}, {x, top - size * 0.5f});
            shown[index]->pivot = {0.5f, 0.5f};
        }
        return;
    }
    // A column along the right edge, under the top row, in the strip right of the road's reach.
    const float rowScale = std::min(1.0f, (canvasSize.x - 2.0f * LevelScene::TopRowMargin) / LevelScene::TopRowWidth);
    const float top = LevelScene::TopRowTop(canvasSize) - UI::BuyLivesBar::Height * rowScale - 24.0f;
    const float strip = canvasSize.x * 0.5f - RoadReach * LevelScene::MapScaleFor(canvasSize);
    const float size = std::clamp(strip - 12.0f, SmallestButton, LargestButton);
    for (std::size_t index = 0; index < shown.size(); ++index) {
        const float y = top - size * 0.5f - float(index) * (size + ButtonGap);
        shown[index]->AnchorAt({1.0f, 1.0f}, {size, size}, {-(size * 0.5f + 8.0f), y});
        shown[index]->pivot = {0.5f, 0.5f};
    }
}

bool MapManager::PressShortcut(std::string_view action)
{
    if (!levelScene || levelScene->IsPopupOpen()) {
        return false;
    }
    Ui::Widget* target = nullptr;
    if (action == "Lives") {
        target = buttonLives ? buttonLives->buttonImage : nullptr;
    } else if (action == "Play") {
        target = buttonPlay;
    } else if (action == "Share") {
        target = buttonShare;
    } else if (action == "Spin") {
        target = buttonSpin;
    } else if (action == "Ads") {
        target = buttonAds;
    }
    auto* button = dynamic_cast<Ui::Button*>(target);
    if (!button || !button->IsActiveInHierarchy()) {
        return false;
    }
    button->Press();
    return true;
}

} // namespace Cordelo::Game::Scenes
