#include "progression/HomeScene.h"

#include "progression/AlertPopup.h"

#include "data/PreferenceKeys.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PlatformServices.h"
#include "engine/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "input/NavigationManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SceneRegistry.h"
#include "presentation/SoundManager.h"
#include "presentation/StartupSettings.h"
#include "progression/AdManager.h"
#include "progression/DialogPopup.h"
#include "progression/PuzzleMatchManager.h"
#include "progression/RatingPopup.h"
#include "progression/UpdateNotice.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Cordelo::Game::Scenes {

using Core::Color;
using Core::Vec2;
namespace Keys = Common::PreferenceKeys;
namespace Ui = Core::Ui;

std::string_view PlayButtonDestination(const Core::PreferenceStore& store)
{
    // Not ReadNextLevel: that reads an absent key as level 1 and could not tell a first start
    // from a player whose next level is 1.
    return Common::HasFinishedALevel(store) ? "LevelScene" : "GameScene";
}

void ChooseLanguageOnce()
{
    auto& localization = Localization::LocalizationManager::Instance();
    if (!localization.IsInitialized()) {
        localization.Initialize("Localization", "enUS", Localization::LocalizationManager::GameLanguages());
        // A language the player chose in the settings wins over the system's; a code the table
        // does not know (a hand-edited store) is logged and the system's language stays.
        const std::string chosen = Common::ReadLanguage(Core::PreferenceStore::Instance());
        if (!chosen.empty()) {
            const auto& codes = Localization::LocalizationManager::GameLanguages();
            const bool known = std::any_of(codes.begin(), codes.end(), [&](const auto& entry) { return entry.second == chosen; });
            if (known) {
                localization.SetLanguage(chosen);
            } else {
                Core::Log::Warning("Progress: \"language\" holds \"" + chosen + "\", which is no language of the game; the system's language is used");
            }
        }
    }
}

namespace {

Core::Routine FadeInContent(Core::Node& node, double seconds)
{
    Core::GameLoop* loop = Core::GameLoop::Current();
    double elapsed = 0.0;
    node.opacity = 0.0f;
    while (elapsed < seconds) {
        co_await Core::NextFrame();
        elapsed += loop ? loop->DeltaTime() : seconds;
        node.opacity = float(std::min(elapsed / seconds, 1.0));
    }
    node.opacity = 1.0f;
}

/// Candies near the screen's edges: each keeps its place as a fraction of the visible half width
/// and height, so they stay clear of the logo and the buttons in portrait and in landscape.
class CandyScatter final : public Core::Node {
public:
    CandyScatter() : Node("Candies") { SetUpdateEnabled(true); }
    void Add(const std::string& image, Vec2 fraction, float size, float rotation)
    {
        // Named by the image's own name: a '/' in a node name would read as a path in Find.
        auto& candy = CreateChild<Core::Node>(image.substr(image.rfind('/') + 1));
        candy.sprite.image = image;
        candy.sprite.size = {size, size};
        candy.localRotation = rotation;
        candy.sprite.tint = Color::FromHex(0xFFFFFF, 0.55f);
        fractions.push_back(fraction);
        Place();
    }
    void Update(float deltaTime) override
    {
        (void)deltaTime;
        Place();
    }

private:
    void Place()
    {
        const Core::Camera& camera = Core::Camera::Main();
        const float halfWidth = camera.HalfWidth(Core::Platform::Window().Size());
        const float halfHeight = camera.orthographicSize;
        for (std::size_t index = 0; index < fractions.size() && index < Children().size(); ++index) {
            Children()[index]->localPosition = {fractions[index].x * halfWidth, fractions[index].y * halfHeight};
        }
    }
    std::vector<Vec2> fractions;
};

} // namespace

HomeScene::HomeScene() : BaseScene("HomeScene")
{
    playTransition.scene = "LevelScene";
    playTransition.duration = 1.0;
    playTransition.color = Color::Black();
    BuildScene();
    // Back on the title screen asks whether to quit, where the game can quit (not in a browser).
    Actions::AttachNavigation(*this).onBack.Add([this] {
        if (Core::PlatformServices::Instance().CanQuit()) {
            OnQuitButtonPressed();
        }
    });
}

void HomeScene::HoldDecoration(bool held)
{
    if (logoSparkles) {
        logoSparkles->Hold(held);
    }
}

void HomeScene::BuildScene()
{
    CreateChild<Common::Loader>();
    Core::Camera& camera = Core::Camera::Main();
    camera = Core::Camera();
    camera.position = {0.0f, 0.0f};
    camera.orthographicSize = 5.0f;
    camera.background = Color::FromHex(0xF7B6D2);

    // The candies drift in world space, between the background canvas and the UI.
    auto& candies = CreateChild<CandyScatter>();
    candies.drawOrder = -10;
    candies.Add("Game/RedCandy", {-0.78f, 0.72f}, 1.3f, 12.0f);
    candies.Add("Game/BlueCandy", {0.82f, 0.58f}, 1.1f, -18.0f);
    candies.Add("Game/YellowCandy", {-0.88f, -0.68f}, 1.2f, 25.0f);
    candies.Add("Game/GreenCandy", {0.75f, -0.78f}, 1.4f, -8.0f);
    candies.Add("Game/PurpleCandy", {0.1f, -0.88f}, 0.9f, 40.0f);

    // A gradient on a canvas behind the world, so it fills any window shape.
    auto& backdrop = CreateChild<Ui::Canvas>("Backdrop");
    backdrop.sortingOrder = -1;
    auto& background = backdrop.CreateChild<Ui::Gradient>("Background", Color::FromHex(0xFFE0EC), Color::FromHex(0xF7B6D2));
    background.StretchToParent();

    // Its width-or-height match comes from the configuration when the scene starts.
    canvas->referenceResolution = {1080.0f, 1920.0f};
    // The title's widgets come first on the canvas, so the popups opened later lie in front.
    auto& content = canvas->CreateChild<Ui::Widget>("Content");
    content.StretchToParent();

    auto& logo = content.CreateChild<Ui::Image>("Logo", "UI/Logo");
    logo.AnchorAt({0.5f, 0.7f}, {900.0f, 352.0f});
    logo.pivot = {0.5f, 0.5f};
    logo.preserveAspect = true;

    auto& sparkles = logo.CreateChild<Core::ParticleEmitter>("Sparkles");
    sparkles.image = "Fx/Sparkle";
    sparkles.startSize = {30.0f, 60.0f};
    sparkles.speed = {40.0f, 120.0f};
    sparkles.gravity = {0.0f, -60.0f};
    sparkles.lifetime = {0.8f, 1.6f};
    sparkles.emitBox = {420.0f, 140.0f};
    sparkles.emissionRate = 6.0f;
    sparkles.SetSeed(7);
    sparkles.Play();
    logoSparkles = &sparkles;

    playButton = &content.CreateChild<Core::AnimatedButton>("PlayButton", "UI/Button");
    playButton->AnchorAt({0.5f, 0.36f}, {576.0f, 192.0f});
    playButton->pivot = {0.5f, 0.5f};
    auto& label = playButton->CreateChild<Ui::Text>("Label", "Play");
    label.StretchToParent();
    label.sizeDelta = {0.0f, -24.0f};
    label.anchoredPosition = {0.0f, 6.0f};
    label.fontSize = 84.0f;
    label.color = Color::White();
    label.SetOutline(Color::FromHex(0x2E7D32), 6.0f);
    playButton->onClick.Add([this] { OnPlayButtonPressed(); });

    // Corner buttons keep to the screen's corners, so they stand clear of the logo and the play
    // button in portrait and in landscape alike.
    auto cornerButton = [&content](const char* name, const char* image, Vec2 corner, Vec2 offset) {
        auto& button = content.CreateChild<Core::AnimatedButton>(name, image);
        button.AnchorAt(corner, {150.0f, 150.0f}, offset);
        button.preserveAspect = true;
        return &button;
    };
    settingsButton = cornerButton("SettingsButton", "UI/Settings", {1.0f, 1.0f}, {-40.0f, -40.0f});
    settingsButton->onClick.Add([this] { OnSettingsButtonPressed(); });
    infoButton = cornerButton("InfoButton", "UI/Info", {0.0f, 1.0f}, {40.0f, -40.0f});
    infoButton->onClick.Add([this] { OnInfoButtonPressed(); });
    soundButton = cornerButton("SoundButton", "UI/SoundOn", {0.0f, 0.0f}, {40.0f, 40.0f});
    soundButton->onClick.Add([this] { OnSoundButtonPressed(); });
    musicButton = cornerButton("MusicButton", "UI/MusicOn", {0.0f, 0.0f}, {210.0f, 40.0f});
    musicButton->onClick.Add([this] { OnMusicButtonPressed(); });
    ratingButton = cornerButton("RatingButton", "UI/Rate", {1.0f, 0.0f}, {-210.0f, 40.0f});
    ratingButton->onClick.Add([this] { OnRatingButtonPressed(); });
    quitButton = cornerButton("QuitButton", "UI/Quit", {1.0f, 0.0f}, {-40.0f, 40.0f});
    quitButton->onClick.Add([this] { OnQuitButtonPressed(); });
    // A page cannot close itself: the browser has no quit button, and the rating button takes its corner.
    if (!Core::PlatformServices::Instance().CanQuit()) {
        quitButton->SetActive(false);
        ratingButton->anchoredPosition = {-40.0f, 40.0f};
    }
    ShowSoundState();

    // Hidden until a new version of the game is ready to start (the browser's offline cache).
    content.CreateChild<UpdateNotice>();

    playButton->navigation.up = settingsButton;
    playButton->navigation.left = infoButton;
    playButton->navigation.down = quitButton->IsActiveSelf() ? quitButton : ratingButton;
    settingsButton->navigation.down = playButton;
    settingsButton->navigation.left = infoButton;
    infoButton->navigation.right = settingsButton;
    infoButton->navigation.down = playButton;
    soundButton->navigation.right = musicButton;
    soundButton->navigation.up = playButton;
    musicButton->navigation.left = soundButton;
    musicButton->navigation.right = ratingButton;
    musicButton->navigation.up = playButton;
    ratingButton->navigation.left = musicButton;
    ratingButton->navigation.right = quitButton->IsActiveSelf() ? quitButton : nullptr;
    ratingButton->navigation.up = playButton;
    quitButton->navigation.left = ratingButton;
    quitButton->navigation.up = playButton;
    firstSelected = playButton;
    Ui::UiSystem::Instance().SetFirstSelected(playButton);

    content.StartRoutine(FadeInContent(content, FadeInSeconds));
}

void HomeScene::Start()
{
    for (const auto& child : Children()) {
        if (auto* loader = dynamic_cast<Common::Loader*>(child.get())) {
            loader->Start();
        }
    }
    Common::AdManager::InitializeBannerAd();
    Common::AdManager::InitializeVideoAd();
    // Later visits of the run keep the language chosen on the first.
    ChooseLanguageOnce();
    auto& localization = Localization::LocalizationManager::Instance();
    if (auto* label = playButton ? dynamic_cast<Ui::Text*>(playButton->Find("Label")) : nullptr) {
        label->text = localization.Localize("Home.Play", "Play");
    }
    // After the loader: the configuration is read now.
    if (Common::PuzzleMatchManager::instance) {
        Core::StartSceneLayout(*this, {canvas}, Common::PuzzleMatchManager::instance->gameConfig);
    }
    // After the loader: a first start has its sound settings only now.
    ShowSoundState();
    Core::PlayMusic::Play("HomeScene");
    TellAboutLostProgress();
}

void HomeScene::TellAboutLostProgress()
{
    // Once a run: the player learns that the game starts anew because the saved progress was
    // damaged, and where the old file waits for anyone who wants to look at it.
    static std::string told;
    const std::string& copy = Core::PreferenceStore::Instance().RecoveredFrom();
    if (copy.empty() || copy == told || !Core::Resources::Exists("Popups/AlertPopup")) {
        return;
    }
    told = copy;
    auto& localization = Localization::LocalizationManager::Instance();
    const std::string title = localization.Localize("Alert.ProgressLostTitle", "Progress could not be read");
    const std::string body = localization.Localize(
        "Alert.ProgressLostText", "Your saved progress was damaged, so the game starts from the beginning. The old file was kept as {0}",
        {copy});
    OpenPopup<Popups::AlertPopup>(
        "Popups/AlertPopup",
        [title, body](Popups::AlertPopup* popup) {
            if (popup) {
                popup->SetTitleText(title);
                popup->SetBodyText(body);
            }
        },
        true, 0.0);
}

void HomeScene::OnPlayButtonPressed()
{
    const std::string_view destination = PlayButtonDestination(Core::PreferenceStore::Instance());
    if (destination == "GameScene" && Common::PuzzleMatchManager::instance) {
        Common::PuzzleMatchManager::instance->lastSelectedLevel = Keys::FirstLevel;
    }
    Core::SceneTransition transition = playTransition;
    transition.scene = std::string(destination);
    transition.PerformTransition();
}

void HomeScene::OnSettingsButtonPressed()
{
    if (!Core::Resources::Exists(SettingsPopupPath)) {
        Core::Log::Warning(std::string("HomeScene: ") + SettingsPopupPath + " is missing; the settings do not open");
        return;
    }
    OpenPopup<Core::Popup>(SettingsPopupPath, {}, true, 0.0);
}

void HomeScene::OnInfoButtonPressed()
{
    OpenPopup<Core::Popup>(InfoPopupPath, {}, true, 0.0);
}

void HomeScene::OnQuitButtonPressed()
{
    auto& localization = Localization::LocalizationManager::Instance();
    OpenPopup<Popups::DialogPopup>(DialogPopupPath, [&localization](Popups::DialogPopup* popup) {
        if (!popup) {
            return;
        }
        popup->SetTitleText(localization.Localize("QuitLevel.Quit", "Quit"));
        popup->SetBodyText(localization.Localize("QuitLevel.Game", "Do you really want to quit the game?"));
        popup->SetYesText(localization.Localize("Shared.Yes", "Yes"));
        popup->SetNoText(localization.Localize("Shared.No", "No"));
        popup->SetYesAction([] {
            Core::PreferenceStore::Instance().Save();
            Core::PlatformServices::Instance().Quit();
        });
    });
}

void HomeScene::OnSoundButtonPressed()
{
    if (Core::SoundManager::instance) {
        Core::SoundManager::instance->ToggleSound();
    }
    ShowSoundState();
}

void HomeScene::OnMusicButtonPressed()
{
    if (Core::SoundManager::instance) {
        Core::SoundManager::instance->ToggleMusic();
    }
    ShowSoundState();
}

void HomeScene::OnRatingButtonPressed()
{
    Popups::OpenStorePage(this);
}

void HomeScene::ShowSoundState()
{
    if (soundButton) {
        soundButton->image = Core::SoundManager::IsSoundEnabled() ? "UI/SoundOn" : "UI/SoundOff";
    }
    if (musicButton) {
        musicButton->image = Core::SoundManager::IsMusicEnabled() ? "UI/MusicOn" : "UI/MusicOff";
    }
}

void RegisterHomeScene()
{
    Core::SceneRegistry::Register("HomeScene", [] { return std::make_unique<HomeScene>(); });
}

} // namespace Cordelo::Game::Scenes
