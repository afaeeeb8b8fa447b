#pragma once
// A darkened layer with holes: covers its rect in `color` except where its Cutout descendants lie,
// so what is under a hole shows through and takes the pointer there (the tutorial's spotlight).
// Cut-outs are plain widgets placed like any other; the overlay draws around their screen bounds.

#include "engine/ui/Widget.h"

#include <vector>

namespace Cordelo::Core::Ui {

/// One hole of a CutoutOverlay; draws nothing itself.
class Cutout : public Widget {
public:
    explicit Cutout(std::string name = "Cutout") : Widget(std::move(name)) {}
};

class CutoutOverlay : public Widget {
public:
    explicit CutoutOverlay(std::string name = "Overlay");

    Color color = Color::FromHex(0x000000, 0.7f);
    /// Whether the pointer passes through the holes to what is behind.
    bool passThroughHoles = true;

    /// The screen bounds of the active cut-outs.
    std::vector<PixelRect> HoleRects() const;
    bool HitTest(Vec2 localPoint) const override;
    void Draw(const DrawContext& context) const override;
};

} // namespace Cordelo::Core::Ui
