/*
 * Builds one page that shows the toolkit's widgets together, with fixed contents and states so
 * that it needs no game data. A tall panel in the middle of a canvas carries the widgets, placed
 * by fractions of its height from the title at 0.94 down to the list at 0.2, and a darkening
 * overlay comes after it. Controls that refer to a child, such as the slider, the drop-down and
 * the list, get that pointer once the child exists. Building also replaces the main camera and the
 * UI's first selection, both shared with other scenes.
 */
#include "engine/scenes/WidgetGallery.h"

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

// Centres the pivot, so the anchor names the middle of the text box as a fraction of the parent.
// The parent owns the text; the reference is returned for styling.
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

    // English and Japanese share one paragraph in a box 860 units wide, so wrapping is shown both
    // at spaces and in text without them.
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
    fill.type = Ui::ImageType::Filled;
    fill.fillAmount = 0.62f;

    // One fill for each star; the loop's count of 3 must match the length of this array.
    const float dials[] = {0.25f, 0.5f, 0.8f};
    for (int index = 0; index < 3; ++index) {
        auto& star = panel.CreateChild<Ui::Image>("Star" + std::to_string(index), "UI/StarOn");
        // Centres fall at 0.3, 0.5 and 0.7 of the panel's 980 units, 196 apart, which leaves 46
        // between stars 150 wide.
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
    // Comes after both pictures are named, since the state chooses between them.
    toggle.SetIsOn(true);

    auto& slider = panel.CreateChild<Ui::Slider>("Slider", "UI/SliderTrack");
    slider.AnchorAt({0.65f, 0.53f}, {360.0f, 60.0f});
    slider.pivot = {0.5f, 0.5f};
    slider.type = Ui::ImageType::Sliced;
    // Only two opposite sides have a border, so the track's ends keep their shape while its middle
    // stretches.
    slider.border = {24.0f, 0.0f, 24.0f, 0.0f};
    auto& handle = slider.CreateChild<Ui::Image>("Handle", "UI/SliderHandle");
    handle.AnchorAt({0.0f, 0.5f}, {100.0f, 100.0f});
    handle.pivot = {0.5f, 0.5f};
    handle.preserveAspect = true;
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
    dropdown.SetValue(4, false);

    auto& list = panel.CreateChild<Ui::ScrollView>("List");
    list.AnchorAt({0.5f, 0.2f}, {800.0f, 520.0f});
    list.pivot = {0.5f, 0.5f};
    list.color = Color::FromHex(0xFFFFFF, 0.25f);
    auto& rows = list.CreateChild<Ui::Widget>("Rows");
    rows.anchorMin = {0.0f, 1.0f};
    rows.anchorMax = {1.0f, 1.0f};
    rows.pivot = {0.5f, 1.0f};
    // Twelve rows of 100 units make 1200, against a view of 520, so 680 units are left to scroll.
    // A change in the number of rows must be made here and in the loop.
    rows.sizeDelta = {0.0f, 12.0f * 100.0f};
    list.content = &rows;
    for (int index = 0; index < 12; ++index) {
        auto& row = rows.CreateChild<Ui::Button>("Row" + std::to_string(index), "UI/Button");
        row.anchorMin = {0.0f, 1.0f};
        row.anchorMax = {1.0f, 1.0f};
        row.pivot = {0.5f, 1.0f};
        // As wide as Rows less 40, so 20 units stay free on each side.
        row.sizeDelta = {-40.0f, 90.0f};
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
    // Covers 0 to 500 units above the middle. The bar's centre lies at (0.73 - 0.5) * 1700 = 391,
    // and the stars at 238 and the toggle at 51 fall inside the hole too.
    hole.AnchorAt({0.5f, 0.5f}, {840.0f, 500.0f}, {0.0f, 250.0f});
    hole.pivot = {0.5f, 0.5f};
    Ui::UiSystem::Instance().SetFirstSelected(&dropdown);
    return scene;
}

} // namespace Cordelo::Core
