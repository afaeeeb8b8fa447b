#pragma once
// The daily wheel itself: it turns at a steady speed until StopSpin draws a segment by weight,
// then, from the stop angle, slows down over about `duration` seconds so that it comes to rest on
// that segment, and pays it.
// The pointer flicks at every segment border it passes.
//
// Angles: the wheel turns counter-clockwise; at a rotation of a degrees the pointer at the top
// points at the spot a degrees clockwise from the wheel's own top. Segment i spans i x 45 to
// (i + 1) x 45 degrees of that, so its content stands at (i + 0.5) x 45 degrees clockwise.

#include "data/WeightedRandomizer.h"
#include "data/WheelContent.h"
#include "engine/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <vector>

namespace Cordelo::Game::UI {

class SpinWheel : public Core::Ui::Widget {
public:
    using Item = Common::WheelItem;

    /// The share of a segment, either side, that the resting angle keeps clear of, so the pointer
    /// never rests on a border line.
    static constexpr float StopMargin = 0.15f;

    /// Builds the wheel, the pointer and the content holder inside its rect.
    SpinWheel();

    /// Takes the segments: the randomizer by weight, a picture and a text per segment.
    void SetItems(std::vector<Item> newItems);

    void StartSpin();
    /// Draws the prize and works out where slowing down begins so the wheel rests on it.
    void StopSpin();
    /// One frame's turn (the wheel's own routine calls it while spinning).
    void Turn(float deltaTime);

    /// The wheel's rotation now, 0 to 360 degrees.
    float WheelAngle() const;
    /// The segment under the pointer now.
    int SegmentUnderPointer() const;
    int RewardIndex() const { return rewardIndex; }
    bool IsSpinning() const { return spinning; }
    bool IsStopping() const { return stopping || stopped; }
    float AngleStop() const { return angleStop; }
    float AngleTotal() const { return angleTotal; }
    /// Test hook: where the wheel stands, as if it had turned that far.
    void SetAngleTotal(float total);

    float velocity = 120.0f;
    float duration = 12.0f;
    Core::Ui::Widget* wheel = nullptr;
    Core::Ui::Image* handle = nullptr;
    Core::Ui::Widget* content = nullptr;
    std::vector<Item> items;
    Core::Event<> OnTick;
    Core::Event<const std::vector<Common::RewardPayout>&> OnFinish;
    Randomization::WeightedRandomizer<int> randomizer;

    float angleFull = 360.0f;
    float angleTick = 45.0f;
    float angleTickNext = 45.0f;
    float angleStop = 0.0f;
    float angleTotal = 0.0f;
    float acceleration = 0.0f;
    float maxVelocity = 120.0f;

private:
    Core::Routine Spin();
    void FlickHandle();

    /// The slow-down: where and how fast it began, the time since, and where it ends.
    float stopStartAngle = 0.0f;
    float stopVelocity = 0.0f;
    float stopElapsed = 0.0f;
    float restAngle = 0.0f;
    int rewardIndex = 0;
    bool spinning = false;
    bool stopped = false;
    bool stopping = false;
};

} // namespace Cordelo::Game::UI
