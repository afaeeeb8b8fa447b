#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Cordelo::Core::Ui {

Text::Text(std::string name, std::string content) : Widget(std::move(name)), text(std::move(content)) {}

void Text::Draw(const DrawContext& context) const
{
    if (text.empty() || color.a <= 0.0f || rect.size.x <= 0.0f || rect.size.y <= 0.0f) {
        return;
    }
    DrawCommand command = context.Quad(rect.min, rect.size);
    command.kind = DrawKind::Text;
    command.text = text;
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
        look.outlinePixels = std::max(1.0f, std::round(outlineWidth * scale));
    }
    if (shadowColor.a > 0.0f) {
        look.shadowColor = Tinted(shadowColor);
        look.shadowOffsetPixels = {std::round(shadowOffset.x * scale), std::round(-shadowOffset.y * scale)};
    }
    if (look.pixelSize < 1.0f) {
        return;
    }
    context.Add(std::move(command));
}

} // namespace Cordelo::Core::Ui
