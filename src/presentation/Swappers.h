#pragma once
// Small looks that flip between "enabled" and "disabled": a colour, a text's shadow colour, or a
// sprite. Buttons whose availability changes (boosters, the sound and music toggles) use them.

#include "engine/Math.h"
#include "engine/Node.h"

#include <string>
#include <vector>

namespace Cordelo::Core {

/// Swaps the colour of an image or a text (`graphic`).
class ColorSwapper {
public:
    Color enabledColor = Color::White();
    Color disabledColor = Color::FromHex(0x808080);
    Node* graphic = nullptr;

    void SetEnabled(bool enabled);
    /// Flips to the other look, judged by whether the graphic now shows the enabled colour.
    void SwapColor();
    /// The graphic's colour now (white when it has none).
    Color CurrentColor() const;
};

/// Swaps the shadow colour of texts.
class EffectSwapper {
public:
    Color enabledColor = Color::Black();
    Color disabledColor = Color::FromHex(0x404040);
    std::vector<Node*> effects;

    void SetEnabled(bool enabled);
    void SwapColor();
};

/// Swaps the image of an image widget.
class SpriteSwapper {
public:
    std::string enabledSprite;
    std::string disabledSprite;
    Node* image = nullptr;

    void SetEnabled(bool enabled);
    void SwapSprite();
};

} // namespace Cordelo::Core
