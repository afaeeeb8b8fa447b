#include "progression/LevelScene.h"

#include "data/FileUtils.h"
#include "data/PreferenceKeys.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PhoneMargins.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "input/MapModuleActions.h"
#include "input/NavigationManager.h"
#include "level/popups/StartGamePopup.h"
#include "tutorial/PreLevelTutorial.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SceneRegistry.h"
#include "presentation/SoundManager.h"
#include "presentation/StartupSettings.h"
#include "progression/HomeScene.h"
#include "progression/InLevelSettingsPopup.h"
#include "progression/LivesViewModels.h"
#include "progression/MapBars.h"
#include "progression/PuzzleMatchManager.h"
#include "progression/RewardedAdButton.h"
#include "progression/ShareDialogButton.h"
#include "progression/AdManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <numbers>

namespace Cordelo::Game::Scenes {

using Core::Color;
using Core::PreferenceStore;
using Core::Vec2;
namespace Keys = Common::PreferenceKeys;
namespace Ui = Core::Ui;

namespace {

/// The map picture's size in canvas units; copies stack without a seam.
constexpr float BackgroundWidth = Scenes::LevelScene::MapWidth;
constexpr float BackgroundHeight = 3840.0f;
/// The road's swing either side of the middle.
constexpr float RoadAmplitude = 300.0f;
/// More level files than this are not looked for (a runaway count would build forever).
constexpr int MaxLevelFiles = 10000;

std::string LevelPath(int numLevel) { return "Levels/" + std::to_string(numLevel); }

/// The copies of the pictures stand on this height above the map's bottom (one more copy below
/// it reaches the bottom): a world's two copies then end halfway between its last level and the
/// next world's first.
constexpr float BackgroundOffset = Scenes::LevelScene::BottomMargin +
                                   Scenes::LevelScene::LevelSpacing * (float(Scenes::LevelScene::LevelsPerWorld) - 0.5f) -
                                   2.0f * BackgroundHeight;
static_assert(Scenes::LevelScene::LevelSpacing * Scenes::LevelScene::LevelsPerWorld == 2.0f * BackgroundHeight,
              "a world's levels fill two copies of its picture");
/// The first world's gate, under level 1.
constexpr float FirstGateHeight = 130.0f;
constexpr float GateHeight = 360.0f;
/// The gate a little smaller than its picture, so it stays clear of the buttons on both sides.
constexpr float GateScale = 0.86f;

/// Where the road runs at `height` canvas units above the bottom of the map: the picture's road
/// is at x = 540 + 300 sin(4 pi y / 3840) with y counted down from the top of each copy, and the
/// copies stand on BackgroundOffset.
float RoadOffset(float height)
{
    constexpr float Pi = std::numbers::pi_v<float>;
    return -RoadAmplitude * std::sin(4.0f * Pi * (height - BackgroundOffset) / BackgroundHeight);
}

/// The outline of each world's name, in the dark of its gate's ribbon.
constexpr std::uint32_t WorldNameOutline[] = {0xA0265E, 0x17548A, 0x8A4E0C, 0x4A2410, 0x4A1E88};

} // namespace

int CountLevelFiles()
{
    int count = 0;
    while (count < MaxLevelFiles && Core::FileUtils::FileExists(LevelPath(count + 1))) {
        ++count;
    }
    return count;
}

// ---- LevelScene --------------------------------------------------------------------------------

int LevelScene::WorldOfLevel(int numLevel) { return std::clamp((numLevel - 1) / LevelsPerWorld + 1, 1, WorldCount); }

std::string LevelScene::WorldName(int world)
{
    static constexpr const char* Names[][2] = {{"Map.World1", "Candy Meadow"},
                                               {"Map.World2", "Frosted Peaks"},
                                               {"Map.World3", "Orchard Valley"},
                                               {"Map.World4", "Chocolate Works"},
                                               {"Map.World5", "Starlight Castle"}};
    const int index = std::clamp(world, 1, WorldCount) - 1;
    return Localization::LocalizationManager::Instance().Localize(Names[index][0], Names[index][1]);
}

LevelScene::LevelScene() : LevelScene(CountLevelFiles()) {}

LevelScene::LevelScene(int levelCount) : BaseScene("LevelScene")
{
    transition.scene = "GameScene";
    transition.duration = 1.0;
    transition.color = Color::Black();
    BuildScene(std::max(levelCount, 0));
    SetUpdateEnabled(true);
    CreateChild<Actions::MapModuleActionAdapter>();
    Actions::AttachNavigation(*this).onBack.Add([this] { OnBackButtonPressed(); });
}

void LevelScene::BuildScene(int levelCount)
{
    CreateChild<Common::Loader>();
    Core::Camera& camera = Core::Camera::Main();
    camera = Core::Camera();
    camera.background = Color::FromHex(0x9ED873);
    // Beside the map on a wide screen: grass in the map's greens, behind everything.
    auto& backdrop = CreateChild<Ui::Canvas>("Backdrop");
    backdrop.sortingOrder = -1;
    auto& grass = backdrop.CreateChild<Ui::Gradient>("Grass", Color::FromHex(0xB4E48C), Color::FromHex(0x86C65E));
    grass.StretchToParent();

    // Its width-or-height match comes from the configuration when the scene starts.
    canvas->referenceResolution = {1080.0f, 1920.0f};

    scrollRect = &canvas->CreateChild<Ui::ScrollView>("ScrollRect");
    scrollRect->StretchToParent();
    scrollRect->color = Color::Clear();
    scrollRect->movement = Ui::ScrollMovement::Elastic;

    const float lastLevelHeight = BottomMargin + LevelSpacing * float(std::max(levelCount - 1, 0));
    const float contentHeight = std::max(lastLevelHeight + TopMargin, 1920.0f);
    auto& content = scrollRect->CreateChild<Ui::Widget>("ScrollView");
    content.anchorMin = {0.5f, 1.0f};
    content.anchorMax = {0.5f, 1.0f};
    content.pivot = {0.5f, 1.0f};
    content.sizeDelta = {BackgroundWidth, contentHeight};
    scrollRect->content = &content;
    scrollView = &content;

    // A soft shadow along both long edges sets the map off from the grass beside it.
    for (const float side : {0.0f, 1.0f}) {
        auto& edge = content.CreateChild<Ui::Image>(side == 0.0f ? "EdgeLeft" : "EdgeRight");
        edge.anchorMin = {side, 0.0f};
        edge.anchorMax = {side, 1.0f};
        edge.pivot = {0.5f, 0.5f};
        edge.sizeDelta = {36.0f, 0.0f};
        edge.color = Color::FromHex(0x2E5A1C, 0.25f);
    }

    // A map opened first (a tool, a test) chooses the language as the title screen would, before
    // the worlds' names are looked up.
    ChooseLanguageOnce();
    // Copy k stands on BackgroundOffset + k copies; copy -1 reaches down to the map's bottom.
    // Copies 2(w - 1) and 2(w - 1) + 1 are world w's.
    const int copies = int(std::ceil((contentHeight - BackgroundOffset) / BackgroundHeight));
    for (int copy = -1; copy < copies; ++copy) {
        const int world = std::clamp(copy / 2 + 1, 1, WorldCount);
        auto& background = content.CreateChild<Ui::Image>("Background" + std::to_string(copy + 2), "Map/World" + std::to_string(world));
        background.AnchorAt({0.5f, 0.0f}, {BackgroundWidth, BackgroundHeight}, {0.0f, BackgroundOffset + BackgroundHeight * float(copy)});
    }

    // A gate across the road where each world begins, with the world's name on its ribbon.
    auto& localization = Localization::LocalizationManager::Instance();
    for (int world = 1; world <= WorldCount && (world - 1) * LevelsPerWorld < levelCount; ++world) {
        const float height = world == 1 ? FirstGateHeight : BackgroundOffset + 2.0f * BackgroundHeight * float(world - 1);
        auto& gate = content.CreateChild<Ui::Image>("WorldGate" + std::to_string(world), "Map/WorldGate" + std::to_string(world));
        gate.AnchorAt({0.5f, 0.0f}, {BackgroundWidth * GateScale, GateHeight * GateScale}, {0.0f, height});
        gate.pivot = {0.5f, 0.5f};
        auto& name = gate.CreateChild<Ui::Text>("WorldName", WorldName(world));
        // The ribbon's plain middle, 640 x 110, a little above the gate's centre.
        name.AnchorAt({0.5f, 0.5f}, {640.0f * GateScale, 110.0f * GateScale}, {0.0f, 30.0f * GateScale});
        name.pivot = {0.5f, 0.5f};
        name.fontSize = 56.0f;
        name.color = Color::White();
        name.SetOutline(Color::FromHex(WorldNameOutline[world - 1]), 6.0f);
        worldGates.push_back(&gate);
    }

    for (int level = 1; level <= levelCount; ++level) {
        const float height = BottomMargin + LevelSpacing * float(level - 1);
        auto& button = content.CreateChild<LevelButton>(level);
        button.AnchorAt({0.5f, 0.0f}, {LevelButton::Size, LevelButton::Size}, {RoadOffset(height), height});
        button.pivot = {0.5f, 0.5f};
        button.onClick.Add([this, level] { OnLevelButtonPressed(level); });
        button.Refresh();
        levelButtons.push_back(&button);
    }
    // Up the road is up the list: each button leads to its neighbours.
    for (std::size_t index = 0; index < levelButtons.size(); ++index) {
        levelButtons[index]->navigation.up = index + 1 < levelButtons.size() ? levelButtons[index + 1] : nullptr;
        levelButtons[index]->navigation.down = index > 0 ? levelButtons[index - 1] : nullptr;
    }

    auto& avatarPin = content.CreateChild<LevelAvatar>();
    avatarPin.AnchorAt({0.5f, 0.0f}, {170.0f, 170.0f});
    avatarPin.pivot = {0.5f, 0.5f};
    avatar = &avatarPin;

    // The back button and the two bars share one row, which PlaceTopBar lays out by the screen.
    topBar = &canvas->CreateChild<Ui::Widget>("TopBar");
    backButton = &topBar->CreateChild<Core::AnimatedButton>("BackButton", "UI/ButtonBlue");
    backButton->AnchorAt({0.0f, 1.0f}, {300.0f, 120.0f}, {40.0f, -40.0f});
    backButton->SetSliced(60.0f);
    auto& backLabel = backButton->CreateChild<Ui::Text>("Label", localization.Localize("Shared.Back", "Back"));
    backLabel.StretchToParent();
    backLabel.anchoredPosition = {0.0f, 4.0f};
    backLabel.fontSize = 54.0f;
    backLabel.SetOutline(Color::FromHex(0x0D3C78), 4.0f);
    backButton->onClick.Add([this] { OnBackButtonPressed(); });
    livesBar = &topBar->CreateChild<UI::BuyLivesBar>();
    coinsBar = &topBar->CreateChild<UI::BuyCoinsBar>();

    const int next = Common::ReadNextLevel(PreferenceStore::Instance());
    playButton = &canvas->CreateChild<Core::AnimatedButton>("PlayButton", "UI/Button");
    playButton->AnchorAt({0.5f, 0.0f}, {560.0f, 160.0f}, {0.0f, 60.0f});
    playButton->SetSliced(60.0f);
    auto& playLabel = playButton->CreateChild<Ui::Text>("Label");
    playLabel.StretchToParent();
    playLabel.anchoredPosition = {0.0f, 6.0f};
    playLabel.fontSize = 62.0f;
    playLabel.SetOutline(Color::FromHex(0x2E7D32), 5.0f);
    if (LevelButton* nextButton = ButtonOf(next)) {
        playLabel.text = localization.Localize("Map.PlayLevel", "Play level {0}", {next});
        playButton->onClick.Add([this, next] { OnLevelButtonPressed(next); });
        // The level to play next is read now, so a file that does not read shows greyed before
        // the player taps it (the reader logs the file and the fault), and play waits for a fix.
        if (!Core::FileUtils::LoadJsonFile<Common::Level>(LevelPath(next))) {
            nextButton->MarkUnavailable();
            playButton->SetInteractable(false);
        }
    } else {
        // Every level is played: the button says more are coming and does nothing.
        playLabel.text = localization.Localize("Map.ComingSoon", "More levels coming soon!");
        playLabel.fontSize = 40.0f;
        playButton->SetInteractable(false);
    }

    // The invite: bottom left, beside the play button over the map in portrait and in the grass on
    // a wide screen.
    shareButton = &canvas->CreateChild<UI::ShareDialogButton>();
    shareButton->AnchorAt({0.0f, 0.0f}, {150.0f, 150.0f}, {40.0f, 60.0f});
    shareButton->navigation.right = playButton;
    playButton->navigation.left = shareButton;

    bannerSlot = &canvas->CreateChild<Ui::Widget>("BannerSlot");
    PlaceBannerSlot();
    mapManager = &CreateChild<MapManager>(*this);
    // The coin video goes into the map's video slot, which places it and shows it while it may show.
    auto& coinVideo = canvas->CreateChild<UI::RewardedAdButton>();
    rewardedAdButton = &coinVideo;
    mapManager->buttonAds = &coinVideo;
    mapManager->adsAvailable = [] { return UI::RewardedAdButton::ShouldShow(); };
    coinVideo.Refresh();

    backButton->navigation.down = playButton;
    backButton->navigation.right = livesBar->buttonImage;
    livesBar->buttonImage->navigation.left = backButton;
    livesBar->buttonImage->navigation.down = playButton;
    playButton->navigation.up = CurrentButton() ? static_cast<Ui::Selectable*>(CurrentButton()) : backButton;
    firstSelected = CurrentButton() ? static_cast<Node*>(CurrentButton()) : playButton;
    if (LevelButton* current = CurrentButton()) {
        Ui::UiSystem::Instance().SetFirstSelected(current);
    }
}

void LevelScene::Start()
{
    for (const auto& child : Children()) {
        if (auto* loader = dynamic_cast<Common::Loader*>(child.get())) {
            loader->Start();
        }
    }
    if (Common::PuzzleMatchManager::instance) {
        Core::LayoutManager& layout = Core::StartSceneLayout(*this, {canvas}, Common::PuzzleMatchManager::instance->gameConfig);
        // A window turned from portrait to landscape (or back) shows another stretch of the road:
        // the current level is brought back to the middle once the canvas has its new scale.
        layout.onLayoutChanged.Add([this](bool landscape) {
            if (scrolledToCurrent && landscape != centredInLandscape) {
                scrolledToCurrent = false;
            }
        });
    }
    Core::PlayMusic::Play("LevelScene");
    Common::AdManager::RequestBannerAd();
    Common::AdManager::RequestVideoAd();
    // After the loader: a map opened first has its manager only now.
    livesBar->Start(*this);
    coinsBar->Start(*this);
    PlacePlayButton();
    PlaceTopBar();
    PlaceMap();
    mapManager->Start();

    LevelButton* current = CurrentButton();
    if (current) {
        // The level to play next has the focus, so a keyboard or controller starts from it.
        Ui::UiSystem::Instance().SetFirstSelected(current);
        Ui::UiSystem::Instance().Select(current);
    }
    if (!current || !avatar) {
        if (avatar) {
            avatar->SetActive(false);
        }
        return;
    }
    const Vec2 target = current->anchoredPosition + Vec2{0.0f, AvatarHeight};
    Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance;
    LevelButton* won = manager ? ButtonOf(manager->lastSelectedLevel) : nullptr;
    if (manager && manager->unlockedNextLevel && won && won != current) {
        // Walked once: coming back to the map later shows the avatar where it arrived.
        manager->unlockedNextLevel = false;
        avatar->anchoredPosition = won->anchoredPosition + Vec2{0.0f, AvatarHeight};
        StartRoutine(WalkAvatar(avatar->anchoredPosition, target));
        return;
    }
    avatar->anchoredPosition = target;
    avatar->StartFloatingAnimation();
}

Core::Routine LevelScene::WalkAvatar(Vec2 from, Vec2 to)
{
    // The map holds still while the avatar walks.
    scrollRect->vertical = false;
    co_await Core::WaitForSeconds(AvatarWalkDelay);
    Core::GameLoop* loop = Core::GameLoop::Current();
    double elapsed = 0.0;
    while (elapsed < AvatarWalkTime) {
        const float t = float(elapsed / AvatarWalkTime);
        // Ease in and out, so it sets off and arrives gently.
        const float eased = t * t * (3.0f - 2.0f * t);
        avatar->anchoredPosition = from + (to - from) * eased;
        co_await Core::NextFrame();
        elapsed += loop ? loop->DeltaTime() : AvatarWalkTime;
    }
    avatar->anchoredPosition = to;
    avatar->StartFloatingAnimation();
    scrollRect->vertical = true;
}

void LevelScene::HoldDecoration(bool held)
{
    if (avatar) {
        avatar->HoldFloating(held);
    }
    for (LevelButton* button : levelButtons) {
        button->HoldShine(held);
    }
}

void LevelScene::Update(float deltaTime)
{
    BaseScene::Update(deltaTime);
    PlacePlayButton();
    PlaceTopBar();
    PlaceBannerSlot();
    PlaceMap();
    ScrollToSelected(deltaTime);
    if (scrolledToCurrent || !scrollRect || !scrollView) {
        return;
    }
    const float viewport = scrollRect->Size().y;
    // The map's own units are shrunk on a narrow phone; the view measures in the canvas's.
    const float mapScale = scrollView->localScale.y;
    const float content = scrollView->Size().y * mapScale;
    LevelButton* current = CurrentButton();
    if (viewport <= 0.0f || content <= 0.0f || !current) {
        return;
    }
    scrolledToCurrent = true;
    centredInLandscape = !Core::Platform::Window().Size().IsPortrait();
    if (content <= viewport) {
        return;
    }
    // The current level in the middle of the screen, as far as the map reaches.
    const float height = current->anchoredPosition.y * mapScale;
    const float bottomOfView = std::clamp(height - viewport * 0.5f, 0.0f, content - viewport);
    // The avatar's walk may already hold the player's scrolling; the map still places itself.
    const bool playerMayScroll = scrollRect->vertical;
    scrollRect->vertical = true;
    scrollRect->SetNormalizedPosition({0.0f, 1.0f - bottomOfView / (content - viewport)});
    scrollRect->vertical = playerMayScroll;
}

void LevelScene::ScrollToSelected(float deltaTime)
{
    Ui::UiSystem& ui = Ui::UiSystem::Instance();
    Ui::Selectable* selected = ui.Selected();
    if (!selected || !Ui::Selectable::IsLive(selected) || !scrollRect || !scrollView) {
        return;
    }
    if (IsPopupOpen()) {
        // The popup's controls have the focus now; the map's comes back when it closes.
        if (lastSelectedControl && Ui::Selectable::IsLive(lastSelectedControl)) {
            firstSelected = lastSelectedControl;
        }
        return;
    }
    for (const Core::InputEvent& event : Core::Platform::FrameEvents()) {
        if (event.type == Core::InputEventType::Wheel) {
            // The wheel's player scrolls for themselves: the focus no longer holds the map.
            ui.Select(nullptr);
            return;
        }
    }
    lastSelectedControl = selected;
    // Only what scrolls with the map is brought into view, only for keyboard and controller use
    // (a finger that drags the map away from the focused level keeps it there), and not while
    // the avatar's walk holds the map.
    bool onMap = false;
    for (const Node* node = selected; node; node = node->Parent()) {
        onMap = onMap || node == scrollView;
    }
    if (!onMap || !ui.HighlightVisible() || scrollRect->IsDragging() || !scrollRect->vertical) {
        return;
    }
    const float viewport = scrollRect->Size().y;
    // The map's own units are shrunk on a narrow phone; the view measures in the canvas's.
    const float content = scrollView->Size().y * scrollView->localScale.y;
    limitY = std::max(content - viewport, 0.0f);
    const float scale = canvas ? canvas->ScaleFor(Core::Platform::Window().Size()) : 1.0f;
    if (limitY <= 0.0f || scale <= 0.0f) {
        return;
    }
    // Canvas units from the map's bottom end to the view's bottom edge, now and with the focused
    // control in the middle of the view (screen pixels grow downwards).
    const float bottomOfView = (1.0f - scrollRect->NormalizedPosition().y) * limitY;
    const Core::PixelRect view = scrollRect->ScreenRect();
    const Core::PixelRect control = selected->ScreenRect();
    const float below = (control.y + control.height * 0.5f - (view.y + view.height * 0.5f)) / scale;
    const float target = std::clamp(bottomOfView - below, 0.0f, limitY);
    const float step = deltaTime * TargetFrameRate * ControllerScrollStep;
    const float moved = bottomOfView + std::clamp(target - bottomOfView, -step, step);
    if (std::abs(moved - bottomOfView) < 0.01f) {
        return;
    }
    scrollRect->SetNormalizedPosition({0.0f, 1.0f - moved / limitY});
}

void LevelScene::PlaceBannerSlot()
{
    if (!bannerSlot) {
        return;
    }
    // In the grass left of the map, between the back button and the invite; a screen without
    // that much grass has no room for the banner.
    const Vec2 screen = CanvasSize();
    const float margin = (screen.x - BackgroundWidth) * 0.5f;
    bannerSlot->SetActive(margin >= 300.0f && screen.y >= 700.0f);
    bannerSlot->AnchorAt({0.0f, 0.0f}, {std::max(margin - 40.0f, 100.0f), 110.0f}, {20.0f, 240.0f});
}

void LevelScene::PlacePlayButton()
{
    if (!playButton || !scrollRect) {
        return;
    }
    // On a wide screen the button stands in the grass right of the map instead of over its
    // bottom; it keeps the width of the margin there.
    const Vec2 screen = CanvasSize();
    const float margin = (screen.x - BackgroundWidth) * 0.5f;
    if (margin >= 300.0f) {
        const float width = std::min(margin - 40.0f, 560.0f);
        playButton->AnchorAt({1.0f, 0.0f}, {width, 150.0f}, {-(margin - width) * 0.5f, 60.0f});
    } else {
        playButton->AnchorAt({0.5f, 0.0f}, {560.0f, 160.0f}, {0.0f, 60.0f});
    }
    if (auto* label = dynamic_cast<Ui::Text*>(playButton->Find("Label")); label && playButton->IsInteractable()) {
        label->fontSize = playButton->sizeDelta.x < 500.0f ? 50.0f : 62.0f;
    }
}

float LevelScene::MapScaleFor(Vec2 canvasSize)
{
    return canvasSize.x > 0.0f ? std::min(1.0f, canvasSize.x / MapWidth) : 1.0f;
}

float LevelScene::TopRowTop(Vec2 canvasSize)
{
    const auto phone = Ui::PhoneMarginsOf(canvasSize);
    return -35.0f - (phone ? phone->cutout.height : 0.0f);
}

void LevelScene::PlaceMap()
{
    if (!scrollView) {
        return;
    }
    const float scale = MapScaleFor(CanvasSize());
    scrollView->localScale = {scale, scale};
}

Vec2 LevelScene::CanvasSize() const
{
    // From the window, not from the last layout: the canvas lays out after this scene's update,
    // and a button placed for the old size would move away under a tap in the first frames.
    const Core::ScreenSize screen = Core::Platform::Window().Size();
    const float scale = canvas->ScaleFor(screen);
    return scale > 0.0f ? Vec2{float(screen.width) / scale, float(screen.height) / scale} : Vec2{};
}

void LevelScene::PlaceTopBar()
{
    if (!topBar || !scrollRect) {
        return;
    }
    const Vec2 screen = CanvasSize();
    const float margin = (screen.x - BackgroundWidth) * 0.5f;
    if (margin >= SideColumnWidth) {
        // A wide screen: the back button in the grass left of the map, the lives and the coins
        // one above the other in the grass right of it, over the play button.
        topBar->StretchToParent();
        topBar->localScale = {1.0f, 1.0f};
        backButton->AnchorAt({0.0f, 1.0f}, {300.0f, 120.0f}, {40.0f, -40.0f});
        // Centred in the grass, with some of it left at both ends.
        const float scale = std::min(1.0f, (margin - 2.0f * TopRowMargin) / UI::BuyLivesBar::Width);
        for (Ui::Widget* bar : {static_cast<Ui::Widget*>(livesBar), static_cast<Ui::Widget*>(coinsBar)}) {
            const bool lives = bar == livesBar;
            const float top = lives ? -35.0f : -35.0f - (UI::BuyLivesBar::Height + 20.0f) * scale;
            bar->AnchorAt({1.0f, 1.0f}, {lives ? UI::BuyLivesBar::Width : UI::BuyCoinsBar::Width, UI::BuyLivesBar::Height},
                          {-margin * 0.5f, top});
            bar->pivot = {0.5f, 1.0f};
            bar->localScale = {scale, scale};
        }
        return;
    }
    // Portrait: one row across the top, shrunk as a whole on a screen narrower than the row.
    const float scale = std::min(1.0f, (screen.x - 2.0f * TopRowMargin) / TopRowWidth);
    topBar->AnchorAt({0.5f, 1.0f}, {TopRowWidth, UI::BuyLivesBar::Height}, {0.0f, TopRowTop(screen)});
    topBar->localScale = {scale, scale};
    backButton->AnchorAt({0.0f, 0.5f}, {300.0f, 120.0f}, {0.0f, 0.0f});
    livesBar->AnchorAt({0.0f, 0.5f}, {UI::BuyLivesBar::Width, UI::BuyLivesBar::Height}, {300.0f + TopRowGap, 0.0f});
    coinsBar->AnchorAt({1.0f, 0.5f}, {UI::BuyCoinsBar::Width, UI::BuyCoinsBar::Height}, {0.0f, 0.0f});
    livesBar->localScale = {1.0f, 1.0f};
    coinsBar->localScale = {1.0f, 1.0f};
}

LevelButton* LevelScene::ButtonOf(int numLevel) const
{
    for (LevelButton* button : levelButtons) {
        if (button->numLevel == numLevel) {
            return button;
        }
    }
    return nullptr;
}

LevelButton* LevelScene::CurrentButton() const
{
    for (LevelButton* button : levelButtons) {
        if (button->ButtonState() == LevelButton::State::Current) {
            return button;
        }
    }
    return levelButtons.empty() ? nullptr : levelButtons.back();
}

void LevelScene::OnLevelButtonPressed(int numLevel)
{
    LevelButton* button = ButtonOf(numLevel);
    if (!button || button->IsLocked() || IsPopupOpen()) {
        return;
    }
    if (Common::ReadLives(PreferenceStore::Instance()) < 1) {
        if (Core::Resources::Exists(Common::BuyLivesPopupPath)) {
            OpenPopup<Core::Popup>(Common::BuyLivesPopupPath, {}, true, 0.0);
        } else {
            Core::Log::Warning(std::string("LevelScene: no lives left and ") + Common::BuyLivesPopupPath +
                               " is missing; level " + std::to_string(numLevel) + " does not start");
        }
        return;
    }
    if (!Core::FileUtils::FileExists(LevelPath(numLevel))) {
        Core::Log::Error(Localization::FormatComposite("Level {0} does not exist.", {numLevel}));
        return;
    }
    if (!Core::FileUtils::LoadJsonFile<Common::Level>(LevelPath(numLevel))) {
        // The reader logged the file and the fault.
        button->MarkUnavailable();
        return;
    }
    // The start popup shows the goals and starts the level from its play button.
    if (Core::Resources::Exists(StartGamePopupPath) && Core::IsPopupClassRegistered("StartGamePopup")) {
        OpenPopup<Popups::StartGamePopup>(
            StartGamePopupPath,
            [this, numLevel](Popups::StartGamePopup* popup) {
                if (popup && popup->LoadLevelData(numLevel)) {
                    // A level that brings a new pre-level booster: the host points at its button.
                    Tutorial::OpenPreLevelTutorial(*this, *popup);
                }
            },
            true, 0.0);
        return;
    }
    if (Common::PuzzleMatchManager::instance) {
        Common::PuzzleMatchManager::instance->lastSelectedLevel = numLevel;
    }
    Core::SceneTransition toGame = transition;
    toGame.scene = "GameScene";
    toGame.PerformTransition();
}

void LevelScene::OnBackButtonPressed()
{
    if (IsPopupOpen()) {
        CloseCurrentPopup();
        return;
    }
    if (!Core::Resources::Exists(Popups::InLevelSettingsPopup::Path)) {
        Core::Log::Warning(std::string(Popups::InLevelSettingsPopup::Path) + " is missing; the back button goes home");
        Core::SceneTransition toHome = transition;
        toHome.scene = "HomeScene";
        toHome.PerformTransition();
        return;
    }
    OpenPopup<Popups::InLevelSettingsPopup>(Popups::InLevelSettingsPopup::Path, {}, true, 0.0);
}

void RegisterLevelScene()
{
    Popups::RegisterStartGamePopup();
    Tutorial::RegisterPreLevelTutorialPopup();
    Core::SceneRegistry::Register("LevelScene", [] { return std::make_unique<LevelScene>(); });
}

} // namespace Cordelo::Game::Scenes
