#include "progression/SpinWheel.h"

#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "presentation/LocalizationManager.h"
#include "progression/RewardGrants.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Cordelo::Game::UI {

using Core::Color;
using Core::Vec2;
namespace Ui = Core::Ui;

namespace {
constexpr float Pi = std::numbers::pi_v<float>;
/// Where a segment's picture and text stand, as fractions of the wheel's radius.
constexpr float PictureRadius = 0.52f;
constexpr float TextRadius = 0.78f;
/// The wheel picture's segments are centred on its top; turned this far clockwise, their
/// borders lie at whole multiples of 45 degrees.
constexpr float PictureOffset = -22.5f;
} // namespace

SpinWheel::SpinWheel() : Widget("SpinWheel")
{
    auto& turning = CreateChild<Ui::Widget>("Wheel");
    turning.StretchToParent();
    wheel = &turning;
    auto& picture = turning.CreateChild<Ui::Image>("WheelImage", "UI/Wheel");
    picture.StretchToParent();
    picture.preserveAspect = true;
    picture.localRotation = PictureOffset;
    auto& holder = turning.CreateChild<Ui::Widget>("Content");
    holder.StretchToParent();
    content = &holder;
    auto& pointer = CreateChild<Ui::Image>("Handle", "UI/WheelPointer");
    // Its round top is the pivot it flicks about.
    pointer.anchorMin = pointer.anchorMax = {0.5f, 1.0f};
    pointer.sizeDelta = {96.0f, 144.0f};
    pointer.pivot = {0.5f, 0.75f};
    pointer.anchoredPosition = {0.0f, 10.0f};
    pointer.preserveAspect = true;
    handle = &pointer;
}

void SpinWheel::SetItems(std::vector<Item> newItems)
{
    items = std::move(newItems);
    randomizer.ClearWeights();
    double total = 0.0;
    for (const Item& item : items) {
        total += item.weight;
    }
    auto& localization = Localization::LocalizationManager::Instance();
    for (const auto& child : content->Children()) {
        child->Destroy();
    }
    const float count = float(std::max<std::size_t>(items.size(), 1));
    for (std::size_t index = 0; index < items.size(); ++index) {
        const Item& item = items[index];
        // The file's weights are relative; the randomizer wants shares that add up to 1.
        if (item.weight > 0.0 && total > 0.0) {
            randomizer.AddOrUpdateWeight(int(index), item.weight / total);
        }
        const float clockwise = (float(index) + 0.5f) * 360.0f / count;
        const Vec2 direction{std::sin(clockwise * Pi / 180.0f), std::cos(clockwise * Pi / 180.0f)};
        auto& picture = content->CreateChild<Ui::Image>("Item" + std::to_string(index) + "Image", item.sprite);
        // Anchored by fractions of the wheel, so the content follows the wheel's size.
        picture.anchorMin = picture.anchorMax = Vec2{0.5f, 0.5f} + direction * (PictureRadius * 0.5f);
        picture.sizeDelta = {120.0f, 120.0f};
        picture.pivot = {0.5f, 0.5f};
        picture.preserveAspect = true;
        picture.localRotation = -clockwise;
        auto& text = content->CreateChild<Ui::Text>("Item" + std::to_string(index) + "Text");
        text.anchorMin = text.anchorMax = Vec2{0.5f, 0.5f} + direction * (TextRadius * 0.5f);
        text.sizeDelta = {200.0f, 64.0f};
        text.pivot = {0.5f, 0.5f};
        text.localRotation = -clockwise;
        text.fontSize = item.jackpot ? 38.0f : 50.0f;
        text.wrap = false;
        text.color = Color::White();
        text.SetOutline(Color::FromHex(0x4A1A60), 5.0f);
        text.text = item.jackpot ? localization.Localize("DailyReward.Jackpot", "Jackpot")
                                 : (item.payouts.empty() ? std::string() : item.payouts.front().data);
    }
    angleFull = 360.0f;
    angleTick = angleTickNext = 360.0f / count;
    maxVelocity = velocity;
}

void SpinWheel::StartSpin()
{
    if (spinning) {
        return;
    }
    spinning = true;
    StartRoutine(Spin());
}

Core::Routine SpinWheel::Spin()
{
    Core::GameLoop* loop = Core::GameLoop::Current();
    while (spinning) {
        co_await Core::NextFrame();
        Turn(loop ? float(loop->DeltaTime()) : 1.0f / 60.0f);
    }
}

void SpinWheel::StopSpin()
{
    if (!spinning || stopped || stopping || items.empty()) {
        return;
    }
    rewardIndex = std::clamp(randomizer.GetNext(), 0, int(items.size()) - 1);
    const float turns = std::floor(angleTotal / angleFull);
    const float z = WheelAngle();
    const float low = angleTick * (float(rewardIndex) + StopMargin);
    const float high = angleTick * (float(rewardIndex) + 1.0f - StopMargin);
    const float r = Core::Random::Range(low, high);
    angleStop = r + angleFull * (r < z ? turns + 1.0f : turns);
    stopped = true;
}

void SpinWheel::Turn(float deltaTime)
{
    if (!spinning) {
        return;
    }
    if (stopping) {
        // The slow-down is worked out from the time since it began, not summed frame by frame,
        // so long or uneven frames (a browser tab's) still bring the wheel to rest on its angle.
        stopElapsed += deltaTime;
        const float stopTime = acceleration < 0.0f ? stopVelocity / -acceleration : 0.0f;
        const float t = std::min(stopElapsed, stopTime);
        // At the end of the slow-down the velocity is nought by definition; worked out in floats it
        // can stay a hair above, and the wheel would rest without ever paying.
        const bool atRest = stopElapsed >= stopTime;
        velocity = atRest ? 0.0f : std::max(stopVelocity + acceleration * t, 0.0f);
        angleTotal = atRest ? restAngle : stopStartAngle + stopVelocity * t + 0.5f * acceleration * t * t;
    } else {
        velocity += deltaTime * acceleration;
        angleTotal += deltaTime * velocity;
    }
    wheel->localRotation = WheelAngle();
    if (angleTotal >= angleTickNext) {
        FlickHandle();
        // A long frame may pass more than one border; the pointer ticks once for them.
        while (angleTickNext <= angleTotal) {
            angleTickNext += angleTick;
        }
        OnTick.Raise();
    }
    if (stopped && angleTotal >= angleStop) {
        stopped = false;
        stopping = true;
        // From the stop angle the wheel turns velocity x duration / 2 more and rests on the drawn
        // angle. A frame that ended past the stop angle shortens that run by its overshoot, and
        // the slow-down is set to end exactly there.
        restAngle = angleStop + velocity * duration * 0.5f;
        const float remaining = std::max(restAngle - angleTotal, 0.001f);
        acceleration = -velocity * velocity / (2.0f * remaining);
        stopStartAngle = angleTotal;
        stopVelocity = velocity;
        stopElapsed = 0.0f;
    } else if (stopping && velocity <= 0.0f) {
        spinning = false;
        stopping = false;
        acceleration = 0.0f;
        const std::vector<Common::RewardPayout> payouts = items[std::size_t(rewardIndex)].payouts;
        Common::GrantPayouts(payouts);
        OnFinish.Raise(payouts);
    }
}

void SpinWheel::FlickHandle()
{
    Core::GameLoop* loop = Core::GameLoop::Current();
    if (!loop || !handle) {
        return;
    }
    const float t = maxVelocity > 0.0f ? std::clamp(velocity / maxVelocity, 0.0f, 1.0f) : 0.0f;
    const float angle = -45.0f + (-90.0f + 45.0f) * t;
    const double time = 0.25 + (0.1 - 0.25) * double(t);
    handle->localRotation = 0.0f;
    loop->Tweens().RotateTo(*handle, angle, time, Core::Ease::QuadOut).SetLoops(2, Core::LoopType::PingPong);
}

float SpinWheel::WheelAngle() const
{
    const float angle = std::fmod(angleTotal, angleFull);
    return angle < 0.0f ? angle + angleFull : angle;
}

int SpinWheel::SegmentUnderPointer() const
{
    if (items.empty()) {
        return 0;
    }
    return std::clamp(int(WheelAngle() / angleTick), 0, int(items.size()) - 1);
}

void SpinWheel::SetAngleTotal(float total)
{
    angleTotal = total;
    wheel->localRotation = WheelAngle();
    angleTickNext = (std::floor(total / angleTick) + 1.0f) * angleTick;
}

} // namespace Cordelo::Game::UI
