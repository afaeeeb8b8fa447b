#pragma once
// A scrolling viewport: its `content` child moves under a drag (and keeps gliding with inertia when
// let go), under the mouse wheel, and stays within bounds: the content never leaves a gap inside
// the viewport, or with Elastic it may overshoot while dragged and springs back. Everything outside
// the viewport is clipped.

#include "engine/ui/Image.h"

namespace Cordelo::Core::Ui {

enum class ScrollMovement { Clamped, Elastic };

class ScrollView : public Image {
public:
    explicit ScrollView(std::string name = {});

    /// The moving child; its rect decides the bounds. Set it to a child widget.
    Widget* content = nullptr;
    bool horizontal = false;
    bool vertical = true;
    ScrollMovement movement = ScrollMovement::Clamped;
    bool inertia = true;
    /// Fraction of the speed left after one second of gliding.
    float decelerationRate = 0.135f;
    /// Seconds the elastic spring takes to bring an overshoot most of the way back.
    float elasticity = 0.1f;
    /// Canvas units per wheel step.
    float scrollSensitivity = 60.0f;

    /// Canvas units per second, as left by the last drag.
    Vec2 Velocity() const { return velocity; }
    bool IsDragging() const { return dragging; }
    /// 0 at the top (or left) end, 1 at the bottom (or right) end.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    /// How far the content is outside its bounds (0 inside them).
    Vec2 Overshoot() const;

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    bool OnScroll(Vec2 steps) override;
    void Update(float deltaTime) override;

private:
    /// The content's rect in the viewport's local units.
    Rect ContentBounds() const;
    void MoveContent(Vec2 delta);
    void ClampContent();
    Vec2 velocity;
    Vec2 frameDrag;
    bool dragging = false;
};

} // namespace Cordelo::Core::Ui
