#pragma once
// A UTF-8 text inside the widget's rect, with alignment, wrapping, colour, and an outline or a drop
// shadow. Sizes are canvas units, so the text follows the canvas scale.

#include "engine/Platform.h"
#include "engine/ui/Widget.h"

#include <optional>
#include <string>
#include <vector>

namespace Cordelo::Core::Ui {

class Text : public Widget {
public:
    explicit Text(std::string name = {}, std::string content = {});

    std::string text;
    /// Font role in the font registry: "Display" for titles and buttons, "Text" for body text.
    std::string font = "Display";
    float fontSize = 48.0f;
    Color color = Color::White();
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
    bool wrap = true;
    Color outlineColor = Color::Clear();
    float outlineWidth = 0.0f;
    Color shadowColor = Color::Clear();
    Vec2 shadowOffset{0.0f, 0.0f}; ///< canvas units, y up
    /// Texts this one is likely to show next (a count going down), drawn ahead (see DrawAhead) in
    /// this one's look and box.
    std::vector<std::string> textsAhead;

    void SetOutline(Color outline, float width)
    {
        outlineColor = outline;
        outlineWidth = width;
    }
    void SetShadow(Color shadow, Vec2 offset)
    {
        shadowColor = shadow;
        shadowOffset = offset;
    }

    void Draw(const DrawContext& context) const override;
    /// The commands of textsAhead, as Draw would add them if the text were each of them.
    void DrawAhead(const DrawContext& context) const override;

    /// How the text's lines sit in its box on the screen, fitted as the renderer draws them
    /// (shrunk, then wrapped). Nothing for a renderer without fonts, or for a turned text, which
    /// has no upright box to measure against.
    std::optional<TextMeasurement> MeasureOnScreen() const;

private:
    /// What Draw adds for `content` in this text's look and box.
    void DrawAs(const DrawContext& context, const std::string& content) const;
};

} // namespace Cordelo::Core::Ui
