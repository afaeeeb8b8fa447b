#pragma once
// The base of every UI element: a node with a rectangle laid out against its parent's rectangle by
// anchors, pivot, anchored position and size, and hooks for the pointer and the focus system.
//
//   anchorMin/anchorMax  fractions of the parent rect the corners hang from ((0,0)-(1,1) stretches)
//   sizeDelta            the size beyond the anchors' span (the whole size when the anchors meet)
//   anchoredPosition     offset of the pivot from the anchors' reference point
//   pivot                the point of the own rect at the node's position ((0.5,0.5) the centre)
//
// Canvas units are y up. Layout writes localPosition; moving localPosition directly (a tween, a
// drag) is folded back into anchoredPosition at the next layout, so the move sticks.

#include "engine/Node.h"
#include "engine/render/Drawable.h"

#include <string>

namespace Cordelo::Core::Ui {

class Canvas;

/// A rectangle in a widget's local units: `min` is the bottom-left corner.
struct Rect {
    Vec2 min;
    Vec2 size;
    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    bool Contains(Vec2 point) const
    {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
    }
    bool operator==(const Rect&) const = default;
};

/// What the UI system tells a widget about a pointer event.
struct PointerEvent {
    Vec2 screenPosition; ///< pixels, y down
    Vec2 screenDelta;    ///< since the last pointer event of this press
    Vec2 pressPosition;  ///< where the press began
};

class Widget : public Node, public Drawable {
public:
    explicit Widget(std::string name = {});
    ~Widget() override;

    // ---- Layout ----------------------------------------------------------------------------
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    /// Stretches over the whole parent (anchors (0,0)-(1,1), no size beyond them).
    void StretchToParent();
    /// Anchors both corners at one point of the parent and sets the pivot there too.
    void AnchorAt(Vec2 point, Vec2 size, Vec2 position = {0.0f, 0.0f});

    /// The own rectangle after the last layout, in local units around the pivot.
    const Rect& LocalRect() const { return rect; }
    Vec2 Size() const { return rect.size; }
    /// For a widget outside any canvas (a number over a board piece, in world units): gives it a
    /// rect of `size` around its pivot, as no canvas lays it out. Its widget children still follow
    /// their anchors inside it.
    void PlaceFreely(Vec2 size);
    /// Lays this widget out inside `parentRect` (the parent's local rect) and then its subtree.
    void ApplyLayout(const Rect& parentRect);
    /// Lays out a subtree below a widget whose own rect is already known.
    void LayoutChildren();

    // ---- Space conversions -----------------------------------------------------------------
    /// The canvas this widget lives on, or null.
    Canvas* FindCanvas() const;
    /// Local units to screen pixels: through the canvas, or through the main camera for a widget
    /// in the world.
    Affine LocalToScreen() const;
    Vec2 ScreenToLocal(Vec2 screenPoint) const { return LocalToScreen().Inverse().Apply(screenPoint); }
    /// The screen-space bounds of the own rect.
    PixelRect ScreenRect() const;

    // ---- Pointer and focus -----------------------------------------------------------------
    /// Takes the pointer: a hit on this widget stops the search behind it.
    bool raycastTarget = false;
    /// True when a point in local units is on the widget (the rect by default).
    virtual bool HitTest(Vec2 localPoint) const { return rect.Contains(localPoint); }
    /// Widgets that react to clicks say so; a hit on a child goes up to the nearest one.
    virtual bool HandlesClick() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    virtual void OnPointerDown(const PointerEvent& event) { (void)event; }
    /// The press ends: released, or turned into a drag of a parent (then `cancelled`).
    virtual void OnPointerUp(const PointerEvent& event, bool cancelled) { (void)event; (void)cancelled; }
    virtual void OnPointerClick(const PointerEvent& event) { (void)event; }
    virtual void OnBeginDrag(const PointerEvent& event) { (void)event; }
    virtual void OnDrag(const PointerEvent& event) { (void)event; }
    virtual void OnEndDrag(const PointerEvent& event) { (void)event; }
    /// Wheel steps over the widget; true when it used them.
    virtual bool OnScroll(Vec2 steps) { (void)steps; return false; }

    // ---- Drawing ---------------------------------------------------------------------------
    void Draw(const DrawContext& context) const override { (void)context; }
    /// Nothing of the subtree is drawn or hit outside the own rect (scroll view viewports).
    bool clipChildren = false;
    bool ClipsChildren(const DrawContext& context, PixelRect& clip) const override;

    /// A flat rectangle of the local rect [min, min + size] in `color`.
    static void DrawFlat(const DrawContext& context, Vec2 min, Vec2 size, Color color);
    /// A widget's colours are multiplied by its node's sprite tint, so colour tweens of the node
    /// (TweenManager::ColorTo) tint widgets too.
    Color Tinted(Color color) const
    {
        return {color.r * sprite.tint.r, color.g * sprite.tint.g, color.b * sprite.tint.b, color.a * sprite.tint.a};
    }

protected:
    Rect rect{{-50.0f, -50.0f}, {100.0f, 100.0f}};

private:
    Vec2 laidOutPosition;
    bool hasLayout = false;
};

/// The nearest widget from `node` upwards (the node itself included), or null.
Widget* NearestWidget(Node* node);

} // namespace Cordelo::Core::Ui
