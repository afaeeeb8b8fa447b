/*
 * Builds two screens entirely in code, each as a tree of nodes handed to the caller through its
 * root, which owns everything below it. The builders fill a tree from the root down: camera,
 * canvases, widgets, then the links between widgets that need both ends to exist. The main camera
 * and the UI's first selection are shared by the whole program, so calling a builder changes them
 * at once, before its tree is returned. After that the home screen moves by itself: the candies
 * are placed anew on updates, and a coroutine fades the controls in.
 */
#include "engine/scenes/PlaceholderScenes.h"

#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CutoutOverlay.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <vector>

namespace Cordelo::Core {

namespace {

// Raises the opacity by the share of the time that has passed, one step a frame: 0.1 s into a fade
// of 0.4 s it is 0.25. The coroutine keeps only a reference to the node, so the node must outlive
// it.
Routine FadeIn(Node& node, double seconds)
{
    GameLoop* loop = GameLoop::Current();
    double elapsed = 0.0;
    node.opacity = 0.0f;
    while (elapsed < seconds) {
        co_await NextFrame();
        // Without a game loop there is no frame time, so the whole duration is added and the fade
        // ends after one frame instead of waiting forever.
        elapsed += loop ? loop->DeltaTime() : seconds;
        // The last frame may overshoot: 0.45 s of 0.4 s would give 1.125, which is cut to 1.
        node.opacity = float(std::min(elapsed / seconds, 1.0));
    }
    // A duration of zero or less skips the loop and its division, and this line still makes the
    // node visible.
    node.opacity = 1.0f;
}

/// Candies scattered near the screen's edges: each keeps its place as a fraction of the visible
/// half width and height, so they stay clear of the middle in portrait and in landscape.
class Scatter : public Node {
public:
    // Updates are switched on because Place has to run again when the window changes shape.
    Scatter() : Node("Candies") { SetUpdateEnabled(true); }
    // The fraction runs from -1 to 1 across the view, with 0 in the middle, and gives the candy's
    // position; the size is fixed and does not follow the window's width. Children must be created
    // through here, since a child without a fraction of its own would shift the pairing in Place.
    void Add(const char* image, Vec2 fraction, float size, float rotation)
    {
        // Named by the image's own name: a '/' in a node name would read as a path in Find.
        const std::string path = image;
        // "Game/RedCandy" becomes "RedCandy". Without a slash rfind gives npos, and adding 1 wraps
        // to 0, so the whole name is kept.
        auto& candy = CreateChild<Node>(path.substr(path.rfind('/') + 1));
        candy.sprite.image = image;
        candy.sprite.size = {size, size};
        candy.localRotation = rotation;
        candy.sprite.tint = Color::FromHex(0xFFFFFF, 0.55f);
        fractions.push_back(fraction);
        // Places the new candy now, so it does not sit at the origin until the next Update.
        Place();
    }
    void Update(float deltaTime) override
    {
        (void)deltaTime;
        Place();
    }

private:
    // Turns the fractions into positions from the current window size and camera, keeping no
    // result between calls, so a resize or a new orthographic size is picked up by the next
    // Update.
    void Place()
    {
        const Camera& camera = Camera::Main();
        const float halfWidth = camera.HalfWidth(Platform::Window().Size());
        const float halfHeight = camera.orthographicSize;
        // Child and fraction are matched by index; the loop stops at the shorter list.
        for (std::size_t index = 0; index < fractions.size() && index < Children().size(); ++index) {
            Children()[index]->localPosition = {fractions[index].x * halfWidth, fractions[index].y * halfHeight};
        }
    }
    // One entry for each Add, in the order of the children.
    std::vector<Vec2> fractions;
};

} // namespace

std::unique_ptr<Node> BuildPlaceholderHomeScene()
{
    auto scene = std::make_unique<Node>("HomeScene");
    Node& root = *scene;
    Camera& camera = Camera::Main();
    camera.position = {0.0f, 0.0f};
    // Set before the candies are added, because Add reads it at once. It is half the visible
    // height: a fraction of 0.72 puts a candy 3.6 units above the middle.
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

    // The background is a gradient on a canvas behind the world, so it fills any window shape.
    auto& backdrop = root.CreateChild<Ui::Canvas>("Backdrop");
    backdrop.sortingOrder = -1;
    auto& background = backdrop.CreateChild<Ui::Gradient>("Background", Color::FromHex(0xFFE0EC), Color::FromHex(0xF7B6D2));
    background.StretchToParent();

    auto& canvas = root.CreateChild<Ui::Canvas>("Canvas");
    // The sizes below are meant for a portrait page of this size; the logo's 900 units take up
    // most of its width.
    canvas.referenceResolution = {1080.0f, 1920.0f};
    canvas.matchWidthOrHeight = 0.5f;

    // Holds the logo and both buttons so that one opacity fades them together; the backdrop and
    // the candies stay outside and are not faded.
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
    // With lifetimes of 0.8 to 1.6 seconds, six new sparkles a second keep about seven alive at a
    // time.
    sparkles.emissionRate = 6.0f;
    // A fixed seed starts the same random sequence each time the scene is built.
    sparkles.SetSeed(7);
    sparkles.Play();

    auto& play = content.CreateChild<Ui::Button>("PlayButton", "UI/Button");
    play.AnchorAt({0.5f, 0.36f}, {576.0f, 192.0f});
    play.pivot = {0.5f, 0.5f};
    auto& label = play.CreateChild<Ui::Text>("Label", "Play");
    label.StretchToParent();
    // Takes 24 units off the stretched height, leaving 168 of the button's 192; the shift below
    // then raises the text by 6, away from the button's lower edge.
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

    // Linked in both directions, and only now, because each side needs the address of the other.
    play.navigation.up = &settings;
    settings.navigation.down = &play;
    Ui::UiSystem::Instance().SetFirstSelected(&play);

    // The routine runs on the same node it fades, so the reference it holds is to its own host.
    content.StartRoutine(FadeIn(content, PlaceholderHomeFadeSeconds));
    return scene;
}

namespace {

Ui::Text& AddText(Node& parent, const char* name, const std::string& content, Vec2 anchor, Vec2 size, float fontSize)
{
    auto& text = parent.CreateChild<Ui::Text>(name, content);
    text.AnchorAt(anchor, size);
    text.pivot = {0.5f, 0.5f};
    text.fontSize = fontSize;
    return text;
}

} // namespace

std::unique_ptr<Node> BuildWidgetGalleryScene()
{
    auto scene = std::make_unique<Node>("WidgetGallery");
    // Assigning a fresh camera resets every field, so nothing set by an earlier scene remains,
    // such as the home screen's background colour.
    Camera::Main() = Camera();
    auto& canvas = scene->CreateChild<Ui::Canvas>("Canvas");
    auto& background = canvas.CreateChild<Ui::Gradient>("Background", Color::FromHex(0xFFE0EC), Color::FromHex(0xF59AC0));
    background.StretchToParent();

    auto& panel = canvas.CreateChild<Ui::Image>("Panel", "UI/Panel");
    panel.AnchorAt({0.5f, 0.5f}, {980.0f, 1700.0f});
    panel.pivot = {0.5f, 0.5f};
    panel.SetSliced(64.0f);

    auto& title = AddText(panel, "Title", "Settings · Réglages · Настройки · 設定", {0.5f, 0.94f}, {900.0f, 110.0f}, 60.0f);
    title.color = Color::FromHex(0xFFF4A8);
    title.SetShadow(Color::FromHex(0x3A1450, 0.8f), {4.0f, -5.0f});

    auto& body = AddText(panel, "Body",
                         "Swap two neighbouring candies to line up three or more of one colour. "
                         "Lines of four or five make special candies. 三つ以上そろえよう！",
                         {0.5f, 0.83f}, {860.0f, 240.0f}, 40.0f);
    body.font = "Text";
    body.color = Color::FromHex(0x5A2A6E);
    body.horizontal = HorizontalAlign::Left;
    body.vertical = VerticalAlign::Top;

    auto& bar = panel.CreateChild<Ui::Image>("BarBack", "UI/ProgressBarBack");
    bar.AnchorAt({0.5f, 0.73f}, {800.0f, 80.0f});
    bar.pivot = {0.5f, 0.5f};
    bar.SetSliced(32.0f, 1.25f);
    auto& fill = bar.CreateChild<Ui::Image>("BarFill", "UI/ProgressBarFill");
    fill.StretchToParent();
    // The image covers the whole bar, and fillAmount decides how much of it is drawn, so progress
    // changes without resizing the rectangle.
    fill.type = Ui::ImageType::Filled;
    fill.fillAmount = 0.62f;

    const float dials[] = {0.25f, 0.5f, 0.8f};
    for (int index = 0; index < 3; ++index) {
        auto& star = panel.CreateChild<Ui::Image>("Star" + std::to_string(index), "UI/StarOn");
        star.AnchorAt({0.3f + 0.2f * float(index), 0.64f}, {150.0f, 150.0f});
        star.pivot = {0.5f, 0.5f};
        star.type = Ui::ImageType::Filled;
        star.fillMethod = FillMethod::Radial360;
        star.fillOrigin = 2;
        star.fillAmount = dials[index];
    }

    auto& toggle = panel.CreateChild<Ui::Toggle>("Toggle", "UI/ToggleOff");
    toggle.AnchorAt({0.25f, 0.53f}, {200.0f, 100.0f});
    toggle.pivot = {0.5f, 0.5f};
    toggle.onImage = "UI/ToggleOn";
    toggle.offImage = "UI/ToggleOff";
    toggle.preserveAspect = true;
    toggle.SetIsOn(true);

    auto& slider = panel.CreateChild<Ui::Slider>("Slider", "UI/SliderTrack");
    slider.AnchorAt({0.65f, 0.53f}, {360.0f, 60.0f});
    slider.pivot = {0.5f, 0.5f};
    slider.type = Ui::ImageType::Sliced;
    slider.border = {24.0f, 0.0f, 24.0f, 0.0f};
    auto& handle = slider.CreateChild<Ui::Image>("Handle", "UI/SliderHandle");
    handle.AnchorAt({0.0f, 0.5f}, {100.0f, 100.0f});
    handle.pivot = {0.5f, 0.5f};
    handle.preserveAspect = true;
    // The slider needs its handle before SetValue, which can then move it from its starting place
    // at the left end.
    slider.handle = &handle;
    slider.SetValue(1.0f, false);

    auto& dropdown = panel.CreateChild<Ui::Dropdown>("Language", "UI/ButtonBlue");
    dropdown.AnchorAt({0.5f, 0.44f}, {560.0f, 110.0f});
    dropdown.pivot = {0.5f, 0.5f};
    dropdown.SetSliced(56.0f);
    dropdown.options = {"English", "Deutsch", "Français", "Русский", "日本語", "简体中文"};
    auto& chosen = dropdown.CreateChild<Ui::Text>("Label");
    chosen.StretchToParent();
    chosen.fontSize = 50.0f;
    chosen.SetOutline(Color::FromHex(0x0D3C78), 4.0f);
    dropdown.label = &chosen;
    // The index counts from 0, so 4 picks the Japanese entry. The options and the label are set
    // first, because the label is created without a text of its own.
    dropdown.SetValue(4, false);

    auto& list = panel.CreateChild<Ui::ScrollView>("List");
    list.AnchorAt({0.5f, 0.2f}, {800.0f, 520.0f});
    list.pivot = {0.5f, 0.5f};
    list.color = Color::FromHex(0xFFFFFF, 0.25f);
    auto& rows = list.CreateChild<Ui::Widget>("Rows");
    rows.anchorMin = {0.0f, 1.0f};
    rows.anchorMax = {1.0f, 1.0f};
    rows.pivot = {0.5f, 1.0f};
    rows.sizeDelta = {0.0f, 12.0f * 100.0f};
    list.content = &rows;
    for (int index = 0; index < 12; ++index) {
        auto& row = rows.CreateChild<Ui::Button>("Row" + std::to_string(index), "UI/Button");
        row.anchorMin = {0.0f, 1.0f};
        row.anchorMax = {1.0f, 1.0f};
        row.pivot = {0.5f, 1.0f};
        row.sizeDelta = {-40.0f, 90.0f};
        // Each row takes 100 units: a gap of 10, then 90 of button. Row 0 covers 10 to 100 below
        // the top and row 11 covers 1110 to 1200, exactly the height given to Rows.
        row.anchoredPosition = {0.0f, -10.0f - 100.0f * float(index)};
        row.SetSliced(56.0f, 0.7f);
        auto& label = row.CreateChild<Ui::Text>("Label", "Level " + std::to_string(index + 1));
        label.StretchToParent();
        label.fontSize = 44.0f;
        label.SetOutline(Color::FromHex(0x1B5E20), 3.0f);
    }

    // The tutorial's spotlight: everything darkened but the bar.
    auto& overlay = canvas.CreateChild<Ui::CutoutOverlay>("Overlay");
    overlay.StretchToParent();
    overlay.color = Color::FromHex(0x000000, 0.35f);
    auto& hole = overlay.CreateChild<Ui::Cutout>();
    // The hole reaches from the canvas's middle to 500 units above it, and is 20 units wider than
    // the bar on each side.
    hole.AnchorAt({0.5f, 0.5f}, {840.0f, 500.0f}, {0.0f, 250.0f});
    hole.pivot = {0.5f, 0.5f};
    Ui::UiSystem::Instance().SetFirstSelected(&dropdown);
    return scene;
}

} // namespace Cordelo::Core
