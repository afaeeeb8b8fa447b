/*
 * Draws a tinted rectangle with holes and decides whether it takes the pointer. Drawing and hit
 * testing both gather the holes afresh from the active Cutout descendants, in screen pixels, so a
 * moved or deactivated cut-out counts at the next call.
 */
#include "engine/ui/CutoutOverlay.h"

#include "engine/render/Geometry.h"

namespace Cordelo::Core::Ui {

namespace {
void CollectHoles(const Node& node, std::vector<PixelRect>& holes)
{
    for (const auto& child : node.Children()) {
        // An inactive node hides its whole subtree, including active cut-outs below it.
        if (!child->IsActiveSelf()) {
            continue;
        }
        if (auto* cutout = dynamic_cast<const Cutout*>(child.get())) {
            holes.push_back(cutout->ScreenRect());
        }
        CollectHoles(*child, holes);
    }
}
} // namespace

CutoutOverlay::CutoutOverlay(std::string name) : Widget(std::move(name))
{
    raycastTarget = true;
}

std::vector<PixelRect> CutoutOverlay::HoleRects() const
{
    std::vector<PixelRect> holes;
    CollectHoles(*this, holes);
    return holes;
}

bool CutoutOverlay::HitTest(Vec2 localPoint) const
{
    if (!rect.Contains(localPoint)) {
        return false;
    }
    if (!passThroughHoles) {
        return true;
    }
    // Holes are in screen pixels, so the local point has to be converted before comparing.
    const Vec2 screen = LocalToScreen().Apply(localPoint);
    for (const PixelRect& hole : HoleRects()) {
        if (hole.Contains(screen)) {
            return false;
        }
    }
    return true;
}

void CutoutOverlay::Draw(const DrawContext& context) const
{
    // Only drawing stops at zero alpha; HitTest ignores the color and still takes the pointer.
    if (color.a <= 0.0f) {
        return;
    }
    const PixelRect area = BoundsOfUnitQuad(context.Quad(rect.min, rect.size).transform);
    for (const PixelRect& part : SubtractRects(area, HoleRects())) {
        DrawCommand command;
        // Scales and moves a unit quad onto this part, already in screen pixels.
        command.transform = {part.width, 0.0f, 0.0f, part.height, part.x, part.y};
        command.pixelSize = {part.width, part.height};
        command.tint = color;
        context.Add(std::move(command));
    }
}

} // namespace Cordelo::Core::Ui
