/*
 * Layout runs downwards: ApplyLayout turns the anchors, pivot and offset into a position and a
 * local rect, and LayoutChildren hands that rect to the widgets below. The conversions to screen
 * space run upwards instead, gathering the transform of each node until a canvas or the root is
 * reached. ScreenRect and ClipsChildren use the rect as the last layout left it, so changed
 * anchors or sizes show only after the next one.
 */
#include "engine/ui/Widget.h"

#include "engine/render/Camera.h"
#include "engine/render/Geometry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace Cordelo::Core::Ui {

Widget::Widget(std::string name) : Node(std::move(name)) {}

Widget::~Widget()
{
    UiSystem::Forget(*this);
}

void Widget::StretchToParent()
{
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    sizeDelta = {0.0f, 0.0f};
    anchoredPosition = {0.0f, 0.0f};
}

// Sharing one point between anchors and pivot lines up matching spots: with (1,1) the widget's
// top-right corner sits on the parent's, and `position` shifts it from there.
void Widget::AnchorAt(Vec2 point, Vec2 size, Vec2 position)
{
    anchorMin = point;
    anchorMax = point;
    pivot = point;
    sizeDelta = size;
    anchoredPosition = position;
}

void Widget::PlaceFreely(Vec2 size)
{
    sizeDelta = size;
    // With the anchors together, sizeDelta is the whole size, so a later ApplyLayout would arrive
    // at the same rect as the next line.
    anchorMin = anchorMax = pivot;
    rect = {{-pivot.x * size.x, -pivot.y * size.y}, size};
    LayoutChildren();
}

void Widget::ApplyLayout(const Rect& parentRect)
{
    // Something moved the node since the last layout: keep that move.
    if (hasLayout && !(localPosition == laidOutPosition)) {
        // Laid out at x 10 and since moved to 15, the widget gains 5 in anchoredPosition.x. Before
        // the first layout there is nothing to compare with, and localPosition is simply
        // overwritten.
        anchoredPosition += localPosition - laidOutPosition;
    }
    const Vec2 lower{parentRect.min.x + anchorMin.x * parentRect.size.x, parentRect.min.y + anchorMin.y * parentRect.size.y};
    const Vec2 upper{parentRect.min.x + anchorMax.x * parentRect.size.x, parentRect.min.y + anchorMax.y * parentRect.size.y};
    // A parent 200 wide from x -100, anchors 0 and 1, and sizeDelta -20 give a width of 180; a
    // centred pivot then puts the position at 0 and rect.min.x at -90.
    const Vec2 size{upper.x - lower.x + sizeDelta.x, upper.y - lower.y + sizeDelta.y};
    // The pivot sits at its place in the anchors' span plus the offset; a sizeDelta grows the rect
    // around that point by the pivot's share.
    const Vec2 pivotPoint{lower.x + (upper.x - lower.x) * pivot.x + anchoredPosition.x,
                          lower.y + (upper.y - lower.y) * pivot.y + anchoredPosition.y};
    localPosition = pivotPoint;
    laidOutPosition = pivotPoint;
    hasLayout = true;
    rect = {{-pivot.x * size.x, -pivot.y * size.y}, size};
    LayoutChildren();
}

void Widget::LayoutChildren()
{
    // Plain nodes between widgets pass the rect through unchanged.
    struct Walk {
        static void Children(const Node& node, const Rect& parentRect)
        {
            for (const auto& child : node.Children()) {
                if (auto* widget = dynamic_cast<Widget*>(child.get())) {
                    // An inactive widget keeps its old rect, and its subtree is not visited
                    // either.
                    if (widget->IsActiveSelf()) {
                        widget->ApplyLayout(parentRect);
                    }
                } else {
                    Children(*child, parentRect);
                }
            }
        }
    };
    Walk::Children(*this, rect);
}

Canvas* Widget::FindCanvas() const
{
    for (const Node* node = this; node; node = node->Parent()) {
        if (auto* canvas = dynamic_cast<const Canvas*>(node)) {
            return const_cast<Canvas*>(canvas);
        }
    }
    return nullptr;
}

Affine Widget::LocalToScreen() const
{
    Affine transform;
    for (const Node* node = this; node; node = node->Parent()) {
        if (auto* canvas = dynamic_cast<const Canvas*>(node)) {
            // The canvas's own LocalTransform and everything above it stay out of the result.
            return canvas->CanvasToScreen() * transform;
        }
        transform = node->LocalTransform() * transform;
    }
    return Camera::Main().WorldToScreen(Platform::Window().Size()) * transform;
}

PixelRect Widget::ScreenRect() const
{
    const Affine local{rect.size.x, 0.0f, 0.0f, rect.size.y, rect.min.x, rect.min.y};
    const Affine toScreen = LocalToScreen() * local;
    const Vec2 corners[4] = {toScreen.Apply({0, 0}), toScreen.Apply({1, 0}), toScreen.Apply({1, 1}), toScreen.Apply({0, 1})};
    // A rotation or a flipped y axis can make any corner the lowest, so all four are compared.
    Vec2 low = corners[0];
    Vec2 high = corners[0];
    for (const Vec2& corner : corners) {
        low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
        high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

void Widget::DrawFlat(const DrawContext& context, Vec2 min, Vec2 size, Color color)
{
    DrawCommand command = context.Quad(min, size);
    command.tint = color;
    context.Add(std::move(command));
}

bool Widget::ClipsChildren(const DrawContext& context, PixelRect& clip) const
{
    // `clip` is written only when the result is true.
    if (!clipChildren) {
        return false;
    }
    clip = BoundsOfUnitQuad(context.Quad(rect.min, rect.size).transform);
    return true;
}

Widget* NearestWidget(Node* node)
{
    for (; node; node = node->Parent()) {
        if (auto* widget = dynamic_cast<Widget*>(node)) {
            return widget;
        }
    }
    return nullptr;
}

} // namespace Cordelo::Core::Ui
