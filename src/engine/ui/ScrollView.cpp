/*
 * Moves a content widget inside a clipped viewport by changing its localPosition. Drag events move
 * it at once and add up in frameDrag; Update turns that sum into a smoothed velocity while the
 * drag lasts, and after release spends the velocity as a glide and brings back whatever lies past
 * an edge. Overshoot is the shared measure of how far out the content is, and both the hard clamp
 * and the elastic spring work by subtracting it.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace Cordelo::Core::Ui {

ScrollView::ScrollView(std::string name) : Image(std::move(name))
{
    clipChildren = true;
    raycastTarget = true;
    color = Color::Clear();
    SetUpdateEnabled(true);
}

Rect ScrollView::ContentBounds() const
{
    if (!content) {
        // Using the view's own rect in place of null content makes Overshoot and
        // NormalizedPosition come out as 0.
        return rect;
    }
    // The content sits directly under the viewport (or under plain nodes with no transform).
    const Rect& inner = content->LocalRect();
    const Vec2 scale = content->localScale;
    const Vec2 min{content->localPosition.x + inner.min.x * scale.x, content->localPosition.y + inner.min.y * scale.y};
    return {min, {inner.size.x * scale.x, inner.size.y * scale.y}};
}

// Signed distance to subtract from the content's position, y pointing up. In a view from 0 to 100,
// content 300 high gives 20 with its bottom at 20, and -20 with its top at 80. Content 60 high
// with its top at 70 gives -30, so it rises to the view's top.
Vec2 ScrollView::Overshoot() const
{
    const Rect bounds = ContentBounds();
    auto axis = [](float viewMin, float viewSize, float contentMin, float contentSize) {
        // Content smaller than the view rests at the view's top (or left): its far edge rules.
        if (contentSize <= viewSize) {
            return 0.0f;
        }
        if (contentMin > viewMin) {
            return contentMin - viewMin;
        }
        const float contentMax = contentMin + contentSize;
        const float viewMax = viewMin + viewSize;
        if (contentMax < viewMax) {
            return contentMax - viewMax;
        }
        return 0.0f;
    };
    auto smallAxis = [](float viewMin, float viewSize, float contentMin, float contentSize, bool alignMax) {
        if (contentSize > viewSize) {
            return 0.0f;
        }
        return alignMax ? (contentMin + contentSize) - (viewMin + viewSize) : contentMin - viewMin;
    };
    Vec2 result;
    if (horizontal) {
        // The helpers split the cases by size and one of them returns 0, so the sum picks the one
        // that applies.
        result.x = axis(rect.min.x, rect.size.x, bounds.min.x, bounds.size.x) +
                   smallAxis(rect.min.x, rect.size.x, bounds.min.x, bounds.size.x, false);
    }
    if (vertical) {
        result.y = axis(rect.min.y, rect.size.y, bounds.min.y, bounds.size.y) +
                   smallAxis(rect.min.y, rect.size.y, bounds.min.y, bounds.size.y, true);
    }
    return result;
}

void ScrollView::MoveContent(Vec2 delta)
{
    if (!content) {
        return;
    }
    if (!horizontal) {
        delta.x = 0.0f;
    }
    if (!vertical) {
        delta.y = 0.0f;
    }
    content->localPosition += delta;
}

void ScrollView::ClampContent()
{
    if (content) {
        content->localPosition -= Overshoot();
    }
}

void ScrollView::OnBeginDrag(const PointerEvent& event)
{
    (void)event;
    dragging = true;
    velocity = {};
    frameDrag = {};
}

void ScrollView::OnDrag(const PointerEvent& event)
{
    if (!content) {
        return;
    }
    const Vec2 now = ScreenToLocal(event.screenPosition);
    const Vec2 before = ScreenToLocal(event.screenPosition - event.screenDelta);
    Vec2 delta = now - before;
    if (movement == ScrollMovement::Elastic) {
        // Past the edge the content follows the finger at half speed, like a rubber band.
        const Vec2 over = Overshoot();
        if ((over.x > 0.0f && delta.x > 0.0f) || (over.x < 0.0f && delta.x < 0.0f)) {
            delta.x *= 0.5f;
        }
        if ((over.y > 0.0f && delta.y > 0.0f) || (over.y < 0.0f && delta.y < 0.0f)) {
            delta.y *= 0.5f;
        }
    }
    MoveContent(delta);
    if (movement == ScrollMovement::Clamped) {
        ClampContent();
    }
    // Added up, not assigned, so several drag events within one frame all count toward the
    // velocity.
    frameDrag += delta;
}

void ScrollView::OnEndDrag(const PointerEvent& event)
{
    (void)event;
    dragging = false;
    if (!inertia) {
        velocity = {};
    }
}

bool ScrollView::OnScroll(Vec2 steps)
{
    if (!content) {
        return false;
    }
    // Wheel up shows what is above: the content moves down. A horizontal-only view takes the
    // vertical wheel as sideways.
    Vec2 delta{-steps.x * scrollSensitivity, -steps.y * scrollSensitivity};
    if (horizontal && !vertical && steps.x == 0.0f) {
        delta = {steps.y * scrollSensitivity, 0.0f};
    }
    MoveContent(delta);
    ClampContent();
    // Otherwise an earlier throw would go on gliding after the wheel step.
    velocity = {};
    return true;
}

void ScrollView::Update(float deltaTime)
{
    if (!content || deltaTime <= 0.0f) {
        return;
    }
    if (dragging) {
        // The speed of the last frames, smoothed, is what a release throws.
        const Vec2 frameVelocity = frameDrag / deltaTime;
        // At 60 frames a second each frame moves the velocity a sixth of the way; from 0.1 seconds
        // up the new speed is taken whole. A finger held still contributes zero speed, so the
        // throw fades before release.
        const float blend = std::min(1.0f, deltaTime * 10.0f);
        velocity = Vec2::Lerp(velocity, frameVelocity, blend);
        frameDrag = {};
        return;
    }
    if (inertia && (velocity.x != 0.0f || velocity.y != 0.0f)) {
        // Raising the rate to the frame time makes the slowing independent of the frame rate: at
        // 0.135, a speed of 1000 is down to 135 after a second.
        velocity = velocity * std::pow(decelerationRate, deltaTime);
        // Below a few units a second the glide is invisible: stop, so an idle list costs nothing.
        if (velocity.Length() < 10.0f) {
            velocity = {};
        }
        MoveContent(velocity * deltaTime);
    }
    const Vec2 over = Overshoot();
    if (over.x != 0.0f || over.y != 0.0f) {
        if (movement == ScrollMovement::Clamped) {
            ClampContent();
            if (over.x != 0.0f) {
                velocity.x = 0.0f;
            }
            if (over.y != 0.0f) {
                velocity.y = 0.0f;
            }
        } else {
            // Spring back: most of the way within `elasticity` seconds, then snap.
            const float keep = std::exp(-deltaTime / std::max(elasticity, 0.01f) * 2.0f);
            // `keep` is the share of the overshoot left: with elasticity 0.1, frames adding up to
            // 0.1 seconds leave exp(-2), about 0.14. The floor of 0.01 prevents a division by
            // zero.
            Vec2 back = over * (1.0f - keep);
            if (std::abs(over.x) < 0.5f) {
                back.x = over.x;
            }
            if (std::abs(over.y) < 0.5f) {
                back.y = over.y;
            }
            content->localPosition -= back;
            velocity = velocity * keep;
        }
    }
}

// An axis where the content is no bigger than the view gives 0. In a view from 0 to 100, content
// 300 high gives 0 with its top at 100 and 200 / 200 = 1 with its top at 300.
Vec2 ScrollView::NormalizedPosition() const
{
    const Rect bounds = ContentBounds();
    Vec2 result;
    const float spareX = bounds.size.x - rect.size.x;
    const float spareY = bounds.size.y - rect.size.y;
    if (spareX > 0.0f) {
        result.x = std::clamp((rect.min.x - bounds.min.x) / spareX, 0.0f, 1.0f);
    }
    if (spareY > 0.0f) {
        // y up: at the top end the content's top meets the view's top.
        result.y = std::clamp(((bounds.min.y + bounds.size.y) - (rect.min.y + rect.size.y)) / spareY, 0.0f, 1.0f);
    }
    return result;
}

// The inverse of NormalizedPosition: with 200 units to spare, 0.5 puts the content's top 100 above
// the view's. The result comes from the current sizes and is not stored, so a later change of size
// needs a new call.
void ScrollView::SetNormalizedPosition(Vec2 position)
{
    if (!content) {
        return;
    }
    const Rect bounds = ContentBounds();
    const float spareX = bounds.size.x - rect.size.x;
    const float spareY = bounds.size.y - rect.size.y;
    Vec2 delta;
    if (horizontal && spareX > 0.0f) {
        const float targetMin = rect.min.x - std::clamp(position.x, 0.0f, 1.0f) * spareX;
        delta.x = targetMin - bounds.min.x;
    }
    if (vertical && spareY > 0.0f) {
        const float targetTop = rect.min.y + rect.size.y + std::clamp(position.y, 0.0f, 1.0f) * spareY;
        delta.y = targetTop - (bounds.min.y + bounds.size.y);
    }
    content->localPosition += delta;
    velocity = {};
}

} // namespace Cordelo::Core::Ui
