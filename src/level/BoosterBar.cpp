/*
 * Builds the booster buttons and keeps their look in step with the stored counts. A bar creates
 * one button per booster type; SetData then uses the stored next level to choose which ones show,
 * hands out the limit kind and the counts, and spaces the visible buttons. A press reads the count
 * afresh and goes one of three ways: to the shop, to a switch of the armed state, or to the game
 * scene's booster mode. For a togglable button the activated badge's own active flag is the record
 * of being on.
 */
#include "level/BoosterBar.h"

#include "data/PreferenceKeys.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "level/GameScene.h"
#include "level/popups/BuyBoostersPopup.h"
#include "presentation/BaseScene.h"

#include <algorithm>

namespace Cordelo::Game::UI {

using Common::BoosterType;
using Core::Color;
using Core::Vec2;
namespace Ui = Core::Ui;

int BoosterUnlockLevel(BoosterType type)
{
    using namespace Scenes::LevelPlay;
    switch (type) {
    case BoosterType::Lollipop: return BoosterLollipopLevel;
    case BoosterType::Bomb: return BoosterBombLevel;
    case BoosterType::Switch: return BoosterSwitchLevel;
    case BoosterType::ColorBomb: return BoosterColorBombLevel;
    case BoosterType::ExtraMoves: return BoosterExtraMovesLevel;
    case BoosterType::ComboClear: return BoosterComboClearLevel;
    case BoosterType::SweetStart: return BoosterSweetStartLevel;
    }
    // Reached by a value outside the cases; 0 sets no level barrier in SetData.
    return 0;
}

std::string BoosterSpritePath(BoosterType type, Common::LimitType limitType)
{
    if (type == BoosterType::ExtraMoves && limitType == Common::LimitType::Time) {
        return "UI/Booster/ExtraTime";
    }
    return "UI/Booster/" + std::string(Common::MemberName(type));
}

// ---- BuyBoosterButton -----------------------------------------------------------------------------

namespace {

// The extra arguments follow the name into the widget's constructor, so one helper makes both
// plain and pictured badges.
template <class T, class... Args>
T& AddBadge(Core::Node& parent, std::string name, Vec2 size, Vec2 anchor, Vec2 position, Args&&... args)
{
    auto& widget = parent.CreateChild<T>(std::move(name), std::forward<Args>(args)...);
    widget.AnchorAt(anchor, size, position);
    return widget;
}

Ui::Text& AddBadgeText(Core::Node& parent, std::string content, float fontSize)
{
    auto& text = parent.CreateChild<Ui::Text>("Text", std::move(content));
    text.StretchToParent();
    text.fontSize = fontSize;
    text.wrap = false;
    text.SetOutline(Color::FromHex(0x7A2E55), 3.0f);
    return text;
}

} // namespace

BuyBoosterButton::BuyBoosterButton(BoosterType type, bool togglable)
    : AnimatedButton("BoosterButton" + std::string(Common::MemberName(type)), "UI/Panel"), boosterType(type), isTogglable(togglable)
{
    sizeDelta = {Size, Size};
    SetSliced(64.0f, 0.5f);
    // The picture starts as the one for a move limit; SetLimitType swaps it later, which changes
    // the path for ExtraMoves alone.
    boosterImage = &AddBadge<Ui::Image>(*this, "Image", {Size * 0.78f, Size * 0.78f}, {0.5f, 0.5f}, {0.0f, 0.0f}, BoosterSpritePath(type));
    boosterImage->preserveAspect = true;

    // Switched on: a green ring with a tick in the upper corner.
    auto& activated = AddBadge<Ui::Image>(*this, "ActivatedGroup", {64.0f, 64.0f}, {1.0f, 1.0f}, {4.0f, 4.0f});
    activated.color = Color::FromHex(0x35C25A);
    AddBadgeText(activated, "✓", 46.0f);
    activatedGroup = &activated;
    activatedGroup->SetActive(false);

    auto& amount = AddBadge<Ui::Image>(*this, "AmountGroup", {64.0f, 64.0f}, {1.0f, 0.0f}, {4.0f, -4.0f});
    amount.color = Color::FromHex(0xE0387A);
    amountText = &AddBadgeText(amount, "0", 40.0f);
    amountGroup = &amount;

    // The plus sign shares its corner with the count, so just one of the two may show;
    // UpdateAmount keeps it that way.
    auto& more = AddBadge<Ui::Image>(*this, "MoreGroup", {64.0f, 64.0f}, {1.0f, 0.0f}, {4.0f, -4.0f}, "UI/Plus");
    more.preserveAspect = true;
    moreGroup = &more;
    moreGroup->SetActive(false);

    onClick.Add([this] { OnButtonPressed(); });
}

// Walks up the parents until a scene is found and remembers it. The fallback to the current scene
// is not remembered, so a button outside a scene searches again on its next press.
Core::BaseScene* BuyBoosterButton::FindScene()
{
    if (!baseScene) {
        for (Core::Node* node = Parent(); node; node = node->Parent()) {
            if (auto* scene = dynamic_cast<Core::BaseScene*>(node)) {
                baseScene = scene;
                break;
            }
        }
    }
    return baseScene ? baseScene : Core::BaseScene::Current();
}

void BuyBoosterButton::SetLimitType(Common::LimitType type)
{
    limitType = type;
    if (boosterImage) {
        boosterImage->image = BoosterSpritePath(boosterType, limitType);
    }
}

void BuyBoosterButton::UpdateAmount(int amount)
{
    if (amountGroup) {
        amountGroup->SetActive(amount != 0);
    }
    if (moreGroup) {
        moreGroup->SetActive(amount == 0);
    }
    if (amountText) {
        amountText->text = std::to_string(amount);
    }
}

void BuyBoosterButton::OnButtonPressed()
{
    Core::BaseScene* scene = FindScene();
    auto* gameScene = dynamic_cast<Scenes::GameScene*>(scene);
    if (!isTogglable && gameScene && gameScene->gameBoard && gameScene->gameBoard->CurrentlyAwarding()) {
        return;
    }
    // The store is asked, not the badge, so the choice does not depend on when UpdateAmount last
    // ran.
    const int owned = Common::ReadBoosterCount(Core::PreferenceStore::Instance(), boosterType);
    if (owned == 0) {
        if (!scene) {
            Core::Log::Error("BuyBoosterButton: no scene to open the shop on");
            return;
        }
        scene->OpenPopup<Popups::BuyBoostersPopup>(
            std::string(Popups::BuyBoostersPopup::Path),
            [this](Popups::BuyBoostersPopup* popup) {
                if (popup) {
                    popup->SetBooster(this);
                }
            },
            true, 0.0);
        return;
    }
    // The badge and BoosterData must change together, since IsActivated reads the badge. Switching
    // on spends nothing here: the stored count is not written.
    if (isTogglable) {
        const bool on = !IsActivated();
        if (activatedGroup) {
            activatedGroup->SetActive(on);
        }
        if (on) {
            Common::BoosterData::Activate(boosterType);
        } else {
            Common::BoosterData::Deactivate(boosterType);
        }
        return;
    }
    // Under a scene of another kind gameScene is null and an in-level press ends here without
    // effect.
    if (gameScene) {
        gameScene->EnableBoosterMode(this);
    }
}

// ---- BoosterBar ---------------------------------------------------------------------------------------

BoosterBar::BoosterBar(std::vector<BoosterType> types, bool togglable, std::string name)
    : Widget(std::move(name)), boosterTypes(std::move(types))
{
    // The button at an index belongs to the type at the same index. SetData relies on this
    // pairing, so neither list may be reordered or shortened alone.
    for (BoosterType type : boosterTypes) {
        auto& button = CreateChild<BuyBoosterButton>(type, togglable);
        button.AnchorAt({0.5f, 0.5f}, {BuyBoosterButton::Size, BuyBoosterButton::Size});
        boosterButtons.push_back(&button);
    }
}

void BoosterBar::SetData(Common::LimitType type)
{
    const Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    const int next = Common::ReadNextLevel(store);
    for (std::size_t index = 0; index < boosterButtons.size(); ++index) {
        BuyBoosterButton* button = boosterButtons[index];
        const BoosterType booster = boosterTypes[index];
        button->SetLimitType(type);
        // Equality counts as unlocked: a booster with unlock level 17 shows as soon as the next
        // level is 17.
        const bool unlocked = next >= BoosterUnlockLevel(booster);
        button->SetActive(unlocked);
        if (unlocked) {
            button->UpdateAmount(Common::ReadBoosterCount(store, booster));
        }
    }
    // Comes last, because the spacing depends on which buttons the loop has left active.
    Arrange();
}

std::vector<BuyBoosterButton*> BoosterBar::VisibleButtons() const
{
    std::vector<BuyBoosterButton*> shown;
    for (BuyBoosterButton* button : boosterButtons) {
        // Tests the button's own flag and not its parents', so a bar can be arranged while it is
        // itself hidden.
        if (button->IsActiveSelf()) {
            shown.push_back(button);
        }
    }
    return shown;
}

// Searches hidden buttons too; if a type was listed twice, the first one is returned.
BuyBoosterButton* BoosterBar::ButtonFor(BoosterType type) const
{
    for (BuyBoosterButton* button : boosterButtons) {
        if (button->boosterType == type) {
            return button;
        }
    }
    return nullptr;
}

void BoosterBar::Arrange()
{
    const std::vector<BuyBoosterButton*> shown = VisibleButtons();
    const float extent = vertical ? sizeDelta.y : sizeDelta.x;
    // An empty bar skips the division. The cap keeps a few buttons together: with an extent of
    // 1000, four would get 250 each but are held to 170 * 1.35 = 229.5, while five get 200.
    const float step = shown.empty() ? 0.0f : std::min(extent / static_cast<float>(shown.size()), BuyBoosterButton::Size * 1.35f);
    for (std::size_t index = 0; index < shown.size(); ++index) {
        // Centres the row on the bar: three buttons at step 200 land at -200, 0 and 200. A column
        // negates the offset, so the first button gets the highest y.
        const float offset = (static_cast<float>(index) - static_cast<float>(shown.size() - 1) * 0.5f) * step;
        shown[index]->anchoredPosition = vertical ? Vec2{0.0f, -offset} : Vec2{offset, 0.0f};
    }
}

} // namespace Cordelo::Game::UI
