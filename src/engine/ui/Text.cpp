/*
 * Turns a text and its look into a draw command, and measures the same text where it stands on the
 * screen. Draw and DrawAhead both go through DrawAs, so texts drawn ahead differ from the shown
 * one only in content. MeasureOnScreen fills its own command and must repeat the size and outline
 * rounding of DrawAs, or the measured lines would stop matching the drawn ones.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Cordelo::Core::Ui {

Text::Text(std::string name, std::string content) : Widget(std::move(name)), text(std::move(content)) {}

void Text::Draw(const DrawContext& context) const { DrawAs(context, text); }

void Text::DrawAhead(const DrawContext& context) const
{
    for (const std::string& next : textsAhead) {
        DrawAs(context, next);
    }
}

void Text::DrawAs(const DrawContext& context, const std::string& content) const
{
    if (content.empty() || color.a <= 0.0f || rect.size.x <= 0.0f || rect.size.y <= 0.0f) {
        return;
    }
    DrawCommand command = context.Quad(rect.min, rect.size);
    command.kind = DrawKind::Text;
    command.text = content;
    command.tint = Tinted(color);
    const float scale = context.PixelScale().y;
    TextLook& look = command.textLook;
    look.font = font;
    // Whole pixel sizes, so a text that only moves keeps its cached texture.
    look.pixelSize = std::round(fontSize * scale);
    look.horizontal = horizontal;
    look.vertical = vertical;
    look.wrap = wrap;
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
        look.outlineColor = Tinted(outlineColor);
        // A visible outline is at least one pixel wide: a width of 2 at scale 0.2 gives 0.4, which
        // rounds to 0 and is raised to 1.
        look.outlinePixels = std::max(1.0f, std::round(outlineWidth * scale));
    }
    if (shadowColor.a > 0.0f) {
        look.shadowColor = Tinted(shadowColor);
        // The offset is y up while pixels grow downwards, so y changes sign: {2, -3} at scale 2
        // becomes {4, 6}.
        look.shadowOffsetPixels = {std::round(shadowOffset.x * scale), std::round(-shadowOffset.y * scale)};
    }
    // A size below half a pixel has rounded to 0, and nothing is added.
    if (look.pixelSize < 1.0f) {
        return;
    }
    context.Add(std::move(command));
}

std::optional<TextMeasurement> Text::MeasureOnScreen() const
{
    const PixelRect box = ScreenRect();
    const Affine toScreen = LocalToScreen();
    if (std::abs(toScreen.b) >= 1e-3f || std::abs(toScreen.c) >= 1e-3f) {
        return std::nullopt;
    }
    DrawCommand command;
    command.kind = DrawKind::Text;
    command.text = text;
    command.pixelSize = {box.width, box.height};
    TextLook& look = command.textLook;
    look.font = font;
    // The scale from canvas units to pixels, as Draw takes it.
    const float scale = rect.size.y > 0.0f ? box.height / rect.size.y : 1.0f;
    // A box 108 pixels high on a rect of 72 gives scale 1.5, so font size 48 is measured at 72
    // pixels.
    look.pixelSize = std::round(fontSize * scale);
    look.wrap = wrap;
    look.horizontal = horizontal;
    look.vertical = vertical;
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
        look.outlineColor = outlineColor;
        look.outlinePixels = std::max(1.0f, std::round(outlineWidth * scale));
    }
    return Platform::Renderer().MeasureText(command);
}

} // namespace Cordelo::Core::Ui
