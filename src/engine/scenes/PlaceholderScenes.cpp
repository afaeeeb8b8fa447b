#include "engine/scenes/PlaceholderScenes.h"

#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <vector>

namespace Cordelo::Core {

namespace {

Routine FadeIn(Node& node, double seconds)
{
    GameLoop* loop = GameLoop::Current();
    double elapsed = 0.0;
    node.opacity = 0.0f;
    while (elapsed < seconds) {
        co_await NextFrame();
        elapsed += loop ? loop->DeltaTime() : seconds;
        node.opacity = float(std::min(elapsed / seconds, 1.0));
    }
    node.opacity = 1.0f;
}

/// Candies scattered near the screen's edges: each keeps its place as a fraction of the visible
/// half width and height, so they stay clear of the middle in portrait and in landscape.
class Scatter : public Node {
public:
    Scatter() : Node("Candies") { SetUpdateEnabled(true); }
    void Add(const char* image, Vec2 fraction, float size, float rotation)
    {
        auto& candy = CreateChild<Node>(image);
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
        const Camera& camera = Camera::Main();
        const float halfWidth = camera.HalfWidth(Platform::Window().Size());
        const float halfHeight = camera.orthographicSize;
        for (std::size_t index = 0; index < fractions.size() && index < Children().size(); ++index) {
            Children()[index]->localPosition = {fractions[index].x * halfWidth, fractions[index].y * halfHeight};
        }
    }
    std::vector<Vec2> fractions;
};

} // namespace

std::unique_ptr<Node> BuildPlaceholderHomeScene()
{
    auto scene = std::make_unique<Node>("HomeScene");
    Node& root = *scene;
    Camera& camera = Camera::Main();
    camera.position = {0.0f, 0.0f};
    camera.orthographicSize = 5.0f;
    camera.background = Color::FromHex(0xF7B6D2);

    // A few candies drift behind the UI in world space, drawn through the camera.
    auto& candies = root.CreateChild<Scatter>();
    candies.drawOrder = -10;
    candies.Add("Game/RedCandy", {-0.78f, 0.72f}, 1.3f, 12.0f);
    candies.Add("Game/BlueCandy", {0.82f, 0.58f}, 1.1f, -18.0f);
    candies.Add("Game/YellowCandy", {-0.88f, -0.68f}, 1.2f, 25.0f);
    candies.Add("Game/GreenCandy", {0.75f, -0.78f}, 1.4f, -8.0f);
    candies.Add("Game/PurpleCandy", {0.1f, -0.88f}, 0.9f, 40.0f);

    auto& canvas = root.CreateChild<Ui::Canvas>("Canvas");
    canvas.referenceResolution = {1080.0f, 1920.0f};
    canvas.matchWidthOrHeight = 0.5f;

    // The background is a gradient on the canvas, so it fills any window shape.
    auto& background = canvas.CreateChild<Ui::Gradient>("Background", Color::FromHex(0xFFE0EC), Color::FromHex(0xF59AC0, 0.0f));
    background.StretchToParent();

    auto& content = canvas.CreateChild<Ui::Widget>("Content");
    content.StretchToParent();

    auto& logo = content.CreateChild<Ui::Image>("Logo", "UI/Logo");
    logo.AnchorAt({0.5f, 0.7f}, {900.0f, 352.0f});
    logo.pivot = {0.5f, 0.5f};
    logo.preserveAspect = true;

    auto& sparkles = logo.CreateChild<ParticleEmitter>("Sparkles");
    sparkles.image = "Fx/Sparkle";
    sparkles.startSize = {30.0f, 60.0f};
    sparkles.speed = {40.0f, 120.0f};
    sparkles.gravity = {0.0f, -60.0f};
    sparkles.lifetime = {0.8f, 1.6f};
    sparkles.emitBox = {420.0f, 140.0f};
    sparkles.emissionRate = 6.0f;
    sparkles.SetSeed(7);
    sparkles.Play();

    auto& play = content.CreateChild<Ui::Button>("PlayButton", "UI/Button");
    play.AnchorAt({0.5f, 0.36f}, {576.0f, 192.0f});
    play.pivot = {0.5f, 0.5f};
    auto& label = play.CreateChild<Ui::Text>("Label", "Play");
    label.StretchToParent();
    label.sizeDelta = {0.0f, -24.0f};
    label.anchoredPosition = {0.0f, 6.0f};
    label.fontSize = 84.0f;
    label.color = Color::White();
    label.SetOutline(Color::FromHex(0x2E7D32), 6.0f);
    play.onClick.Add([] { Log::Info("Home: play pressed (the level map is not built yet)"); });

    auto& settings = content.CreateChild<Ui::Button>("SettingsButton", "UI/Pause");
    settings.AnchorAt({1.0f, 1.0f}, {150.0f, 150.0f}, {-40.0f, -40.0f});
    settings.preserveAspect = true;
    settings.onClick.Add([] { Log::Info("Home: settings pressed (the settings popup is not built yet)"); });

    play.navigation.up = &settings;
    settings.navigation.down = &play;
    Ui::UiSystem::Instance().SetFirstSelected(&play);

    content.StartRoutine(FadeIn(content, PlaceholderHomeFadeSeconds));
    return scene;
}

} // namespace Cordelo::Core
