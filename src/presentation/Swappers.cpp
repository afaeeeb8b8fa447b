/*
 * Switches nodes between an enabled and a disabled look. No swapper remembers which one is
 * showing: a swap reads the current colour or image name back from the node and compares it with
 * the enabled value, so changes made elsewhere count too.
 */
#include "presentation/Swappers.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Cordelo::Core {

namespace {

// The widget types are tried first because they are nodes with a sprite too, whose tint would
// otherwise be set instead of their colour. A null node matches no branch.
void SetColorOf(Node* node, Color color)
{
    if (auto* image = dynamic_cast<Ui::Image*>(node)) {
        image->color = color;
    } else if (auto* text = dynamic_cast<Ui::Text*>(node)) {
        text->color = color;
    } else if (node) {
        node->sprite.tint = color;
    }
}

Color ColorOf(const Node* node)
{
    if (const auto* image = dynamic_cast<const Ui::Image*>(node)) {
        return image->color;
    }
    if (const auto* text = dynamic_cast<const Ui::Text*>(node)) {
        return text->color;
    }
    return node ? node->sprite.tint : Color::White();
}

} // namespace

void ColorSwapper::SetEnabled(bool enabled)
{
    SetColorOf(graphic, enabled ? enabledColor : disabledColor);
}

// A colour that is neither of the two counts as disabled, so the swap shows the enabled one.
void ColorSwapper::SwapColor()
{
    SetEnabled(CurrentColor() != enabledColor);
}

Color ColorSwapper::CurrentColor() const
{
    return ColorOf(graphic);
}

void EffectSwapper::SetEnabled(bool enabled)
{
    for (Node* effect : effects) {
        if (auto* text = dynamic_cast<Ui::Text*>(effect)) {
            text->shadowColor = enabled ? enabledColor : disabledColor;
        }
    }
}

// Judged per text: one enabled and one disabled shadow trade looks, so a mixed group stays mixed.
void EffectSwapper::SwapColor()
{
    for (Node* effect : effects) {
        if (auto* text = dynamic_cast<Ui::Text*>(effect)) {
            text->shadowColor = text->shadowColor == enabledColor ? disabledColor : enabledColor;
        }
    }
}

void SpriteSwapper::SetEnabled(bool enabled)
{
    if (auto* widget = dynamic_cast<Ui::Image*>(image)) {
        widget->image = enabled ? enabledSprite : disabledSprite;
    } else if (image) {
        image->sprite.image = enabled ? enabledSprite : disabledSprite;
    }
}

void SpriteSwapper::SwapSprite()
{
    const std::string current = dynamic_cast<Ui::Image*>(image) ? dynamic_cast<Ui::Image*>(image)->image
                                : image                         ? image->sprite.image
                                                                : std::string();
    SetEnabled(current != enabledSprite);
}

} // namespace Cordelo::Core
