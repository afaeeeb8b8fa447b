/*
 * Holds a chosen index into a list of options and shows them as a pop-up of buttons. Show builds a
 * layer on the canvas with a panel and one button per option; choosing one goes through SetValue
 * and then Hide, while a click on the layer only hides. Drop-down and layer point at each other,
 * and whichever goes first clears the other's pointer.
 */
#include "engine/ui/Dropdown.h"

#include "engine/ui/Canvas.h"

#include <algorithm>

namespace Cordelo::Core::Ui {

DropdownLayer::DropdownLayer(Dropdown& dropdown) : Button("DropdownLayer"), owner(&dropdown)
{
    // An invisible button over the whole canvas, so a click beside the list closes it.
    StretchToParent();
    color = Color::Clear();
    highlightWidth = 0.0f;
    pressScale = 1.0f;
    onClick.Add([this] {
        if (owner) {
            owner->Hide();
        }
    });
}

DropdownLayer::~DropdownLayer()
{
    // Reached with an owner when the layer goes without Hide, for instance along with its canvas.
    // The item pointers lead into this layer's subtree, so they are dropped too.
    if (owner) {
        owner->layer = nullptr;
        owner->items.clear();
    }
}

Dropdown::Dropdown(std::string name, std::string imagePath) : Selectable(std::move(name), std::move(imagePath)) {}

Dropdown::~Dropdown()
{
    // The list lives on the canvas, not under the drop-down: take it away with us.
    if (layer) {
        layer->owner = nullptr;
        layer->Destroy();
    }
}

void Dropdown::SetValue(int index, bool notify)
{
    // With three options, index 7 becomes 2 and -1 becomes 0; an empty list gives 0. The label is
    // refreshed even when the value stays the same, as the option texts may have changed.
    const int clamped = options.empty() ? 0 : std::clamp(index, 0, int(options.size()) - 1);
    const bool changed = clamped != value;
    value = clamped;
    RefreshLabel();
    if (changed && notify) {
        onValueChanged.Raise(value);
    }
}

void Dropdown::RefreshLabel()
{
    if (label) {
        label->text = options.empty() ? std::string() : options[std::size_t(value)];
    }
}

void Dropdown::OnPointerClick(const PointerEvent& event)
{
    (void)event;
    if (IsUsable()) {
        IsOpen() ? Hide() : Show();
    }
}

void Dropdown::OnSubmit()
{
    if (IsUsable()) {
        IsOpen() ? Hide() : Show();
    }
}

void Dropdown::Show()
{
    Canvas* canvas = FindCanvas();
    if (!canvas || IsOpen() || options.empty()) {
        return;
    }
    // Our rect in canvas units, so the list can hang below it (or above when there is no room).
    const PixelRect screen = ScreenRect();
    const Affine toCanvas = canvas->CanvasToScreen().Inverse();
    const Vec2 topLeft = toCanvas.Apply({screen.x, screen.y});
    const Vec2 bottomRight = toCanvas.Apply({screen.x + screen.width, screen.y + screen.height});
    const float width = bottomRight.x - topLeft.x;
    // Five items of height 60 with a border of 4 need 5 * 60 + 2 * 4 = 308 units.
    const float height = itemHeight * float(options.size()) + listBorder * 2.0f;
    // Canvas y points up, so the list hangs from bottomRight.y towards 0. At height 308 and a
    // bottom edge of 200 it does not fit below and opens above, unless it would pass the canvas
    // top there too; then below wins.
    const bool below = bottomRight.y - height >= 0.0f || topLeft.y + height > canvas->Size().y;

    layer = &canvas->CreateChild<DropdownLayer>(*this);
    auto& panel = layer->CreateChild<Image>("DropdownList", listImage);
    panel.raycastTarget = true;
    if (listImage.empty()) {
        panel.color = Color::FromHex(0xFFF6FA);
    } else if (listBorder > 0.0f) {
        panel.SetSliced(listBorder);
    }
    panel.anchorMin = {0.0f, 0.0f};
    panel.anchorMax = {0.0f, 0.0f};
    // The pivot is the list's edge that touches the drop-down: its top when hanging below, its
    // bottom when standing above.
    panel.pivot = {0.0f, below ? 1.0f : 0.0f};
    panel.sizeDelta = {width, height};
    panel.anchoredPosition = {topLeft.x, below ? bottomRight.y : topLeft.y};

    items.clear();
    for (std::size_t index = 0; index < options.size(); ++index) {
        auto& item = panel.CreateChild<Button>("Item" + std::to_string(index), itemImage);
        item.anchorMin = {0.0f, 1.0f};
        item.anchorMax = {1.0f, 1.0f};
        item.pivot = {0.5f, 1.0f};
        item.sizeDelta = {-listBorder * 2.0f, itemHeight};
        // Offsets go down from the panel's top: with border 4 and height 60, item 2 starts at
        // -124.
        item.anchoredPosition = {0.0f, -listBorder - itemHeight * float(index)};
        if (itemImage.empty()) {
            item.color = int(index) == value ? Color::FromHex(0xFFD6E8) : Color::Clear();
        }
        item.pressScale = 1.0f;
        auto& text = item.CreateChild<Text>("Label", options[index]);
        text.StretchToParent();
        text.fontSize = itemFontSize;
        text.color = itemTextColor;
        // Copied for the handler, since the loop index is gone by the time of a click.
        const int chosen = int(index);
        item.onClick.Add([this, chosen] {
            SetValue(chosen);
            Hide();
        });
        items.push_back(&item);
    }
    // Linked in a second pass because each item needs the next one to exist. The first has no
    // upper neighbor and the last no lower one.
    for (std::size_t index = 0; index < items.size(); ++index) {
        items[index]->navigation.up = index > 0 ? items[index - 1] : nullptr;
        items[index]->navigation.down = index + 1 < items.size() ? items[index + 1] : nullptr;
    }
    // Places the new widgets at once instead of at the canvas's next Update, so the selected item
    // already has its position.
    canvas->Layout(canvas->CurrentScreen());
    UiSystem::Instance().Select(items[std::size_t(value)]);
}

void Dropdown::Hide()
{
    if (!IsOpen()) {
        return;
    }
    // Cut the link first: the layer's destructor would otherwise reach back and clear the pointer
    // and items here, even those of a list opened since.
    layer->owner = nullptr;
    layer->Destroy();
    layer = nullptr;
    items.clear();
    UiSystem::Instance().Select(this);
}

} // namespace Cordelo::Core::Ui
