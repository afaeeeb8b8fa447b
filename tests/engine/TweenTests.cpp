/*
 * Runs tweens against simulated time and checks where nodes, values and callbacks stand at chosen
 * moments. Most cases go through a GameLoop: a test starts tweens on its manager, moves the clock
 * with AdvanceBy, Step or RunUntilIdle, then reads the node, the journal or a captured variable.
 * End positions are mostly compared exactly, because a finished tween has to land on the given
 * target and not on a rounded neighbour. The easing cases call Evaluate directly, and the last two
 * use managers without a loop.
 */
#include "engine/GameLoop.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Cordelo::Core;

namespace {

// gtest builds a new fixture for each test, so the clock, the tile and the journal start fresh.
// loop must stay the first member: tweens and tile are references initialised from it in
// declaration order.
class TweenTest : public ::testing::Test {
protected:
    GameLoop loop;
    TweenManager& tweens = loop.Tweens();
    Node& tile = loop.SceneRoot().CreateChild<Node>("Tile");
    std::vector<std::string> journal;
};

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// ---- Easing --------------------------------------------------------------------------------

constexpr Ease AllEases[] = {Ease::Linear,    Ease::QuadIn,     Ease::QuadOut,   Ease::QuadInOut, Ease::CubicIn,
                             Ease::CubicOut,  Ease::CubicInOut, Ease::ExpoIn,    Ease::ExpoOut,   Ease::ExpoInOut,
                             Ease::SineIn,    Ease::SineOut,    Ease::SineInOut, Ease::BackIn,    Ease::BackOut,
                             Ease::ElasticOut, Ease::BounceOut};

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneExactlyAndClampsOutside)
{
    for (Ease ease : AllEases) {
        SCOPED_TRACE(int(ease));
        // An exact comparison, so coming close is not enough: the usual exponential form 2^(10(t -
        // 1)) gives about 0.001 at t = 0 and would fail.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
    }
}

TEST(Easing, CurvesHaveTheirShapeInBetween)
{
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // QuadInOut at 0.25 is 2 * 0.25 * 0.25 = 0.125, and at 0.75 it mirrors to 1 - 0.125 = 0.875.
    // ExpoIn at 0.5 is 2^-5 = 0.03125. BounceOut is sampled at 1 / 2.75, where it first touches 1
    // before bouncing back.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},        {Ease::QuadIn, 0.5f, 0.25f},     {Ease::QuadOut, 0.5f, 0.75f},
        {Ease::QuadInOut, 0.25f, 0.125f},  {Ease::QuadInOut, 0.75f, 0.875f}, {Ease::CubicIn, 0.5f, 0.125f},
        {Ease::CubicOut, 0.5f, 0.875f},    {Ease::CubicInOut, 0.5f, 0.5f},  {Ease::ExpoIn, 0.5f, 0.03125f},
        {Ease::ExpoOut, 0.5f, 0.96875f},   {Ease::ExpoInOut, 0.5f, 0.5f},   {Ease::SineIn, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::SineOut, 0.5f, std::sqrt(0.5f)}, {Ease::SineInOut, 0.5f, 0.5f}, {Ease::BounceOut, 1.0f / 2.75f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Easing, BackCurvesOvershootAndDefaultIsQuadOut)
{
    // Only t is clamped, not the result: BackIn dips below 0 early and BackOut rises above 1 late,
    // so a tweened property may briefly leave its range.
    EXPECT_LT(Evaluate(Ease::BackIn, 0.2f), 0.0f);
    EXPECT_GT(Evaluate(Ease::BackOut, 0.8f), 1.0f);
    EXPECT_EQ(Ease::Default, Ease::QuadOut);
}

// ---- Moving and timing ---------------------------------------------------------------------

TEST_F(TweenTest, MoveFollowsItsCurveAndReadsTheStartWhenTheDelayEnds)
{
    tweens.MoveTo(tile, {8.0f, 4.0f}, 1.0, Ease::QuadIn).SetDelay(0.5);
    loop.AdvanceBy(0.25);
    tile.localPosition = {4.0f, 0.0f}; // moved by someone else while the tween waits
    loop.AdvanceBy(0.25);
    ExpectNear(tile.localPosition, {4.0f, 0.0f});
    loop.AdvanceBy(0.5);
    // Halfway through, QuadIn gives 0.25, counted from the start (4, 0) read when the delay ended:
    // x = 5, y = 1. A start read at creation would give x = 2.
    ExpectNear(tile.localPosition, {4.0f + 4.0f * 0.25f, 4.0f * 0.25f});
    loop.AdvanceBy(0.5);
    EXPECT_EQ(tile.localPosition, (Vec2{8.0f, 4.0f}));
}

TEST_F(TweenTest, TweenStartedByARoutineCountsFromTheRoutinesTime)
{
    double endedAt = -1.0;
    // The closure must outlive the routine: a coroutine lambda reads its captures through the
    // closure object, which therefore has to be alive when the routine resumes after its wait.
    auto fall = [&]() -> Routine {
        co_await WaitForSeconds(1.0);
        tweens.MoveTo(tile, {0.0f, -3.0f}, 0.5, Ease::QuadIn).OnComplete([&] { endedAt = loop.Time(); });
    };
    tile.StartRoutine(fall());
    ASSERT_TRUE(loop.RunUntilIdle());
    EXPECT_DOUBLE_EQ(endedAt, 1.5);
    EXPECT_EQ(tile.localPosition, (Vec2{0.0f, -3.0f}));
}

TEST_F(TweenTest, OneBigJumpLandsExactlyOnTheEndAndCompletesOnce)
{
    int completed = 0;
    tweens.MoveTo(tile, {3.3f, -7.1f}, 0.5, Ease::QuadIn).OnComplete([&] { ++completed; });
    tweens.FadeTo(tile, 0.2f, 0.3, Ease::SineOut);
    loop.Step(10.0);
    loop.Step(1.0);
    EXPECT_EQ(tile.localPosition, (Vec2{3.3f, -7.1f}));
    EXPECT_EQ(tile.opacity, 0.2f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, NextEndTimeReportsAbsoluteEndsAndLoopCallbacks)
{
    // Moving the clock off zero separates absolute from relative ends: the plain case must report
    // 1.75 and not 0.75.
    loop.AdvanceBy(1.0);
    EXPECT_FALSE(tweens.NextEndTime());
    struct Case {
        const char* name;
        double delay;
        int loops;
        bool withLoopCallback;
        std::optional<double> expected;
    };
    // Three plays of 0.5 s end at 1.0 + 1.5 = 2.5, but an OnLoop callback brings the reported time
    // forward to the first play's end at 1.5. An endless tween without that callback has nothing
    // to report.
    const Case cases[] = {
        {"plain", 0.25, 1, false, 1.0 + 0.25 + 0.5},
        {"three plays", 0.0, 3, false, 1.0 + 1.5},
        {"three plays with loop callback", 0.0, 3, true, 1.0 + 0.5},
        {"endless", 0.0, InfiniteLoops, false, std::nullopt},
        {"endless with loop callback", 0.1, InfiniteLoops, true, 1.0 + 0.1 + 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenBuilder tween = tweens.Value(0.0f, 1.0f, 0.5, Ease::Linear, [](float) {});
        tween.SetDelay(c.delay).SetLoops(c.loops);
        if (c.withLoopCallback) {
            tween.OnLoop([] {});
        }
        EXPECT_EQ(tweens.NextEndTime(), c.expected);
        tweens.Cancel(tween);
    }
}

// ---- Callbacks -----------------------------------------------------------------------------

TEST_F(TweenTest, TweensEndingInOneFrameCompleteInTheOrderTheyWereStarted)
{
    // Both tweens end at 0.5: the long one runs 0.5 s, the short one waits 0.25 s and runs 0.25 s.
    // Trying both orders shows that start order decides the callbacks, not duration or delay.
    for (bool longOneFirst : {true, false}) {
        journal.clear();
        auto addLong = [&] { tweens.Value(0, 1, 0.5, Ease::Linear, [](float) {}).OnComplete([&] { journal.push_back("long"); }); };
        auto addShort = [&] {
            tweens.Value(0, 1, 0.25, Ease::Linear, [](float) {}).SetDelay(0.25).OnComplete([&] { journal.push_back("short"); });
        };
        if (longOneFirst) {
            addLong();
            addShort();
        } else {
            addShort();
            addLong();
        }
        loop.AdvanceBy(1.0);
        EXPECT_EQ(journal, longOneFirst ? (std::vector<std::string>{"long", "short"}) : (std::vector<std::string>{"short", "long"}));
    }
}

TEST_F(TweenTest, CallbackMayStartATweenWhichJoinsOnTheNextUpdate)
{
    Node& other = loop.SceneRoot().CreateChild<Node>("Other");
    tweens.MoveTo(tile, {1.0f, 0.0f}, 0.5, Ease::Linear).OnComplete([&] {
        tweens.MoveTo(other, {0.0f, 2.0f}, 0.25, Ease::Linear).OnComplete([&] { journal.push_back("second"); });
    });
    loop.AdvanceBy(0.5);
    EXPECT_EQ(other.localPosition, (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(tweens.NextEndTime(), 0.75);
    ASSERT_TRUE(loop.RunUntilIdle());
    EXPECT_EQ(other.localPosition, (Vec2{0.0f, 2.0f}));
    EXPECT_EQ(journal, std::vector<std::string>{"second"});
}

TEST_F(TweenTest, CallbackMayCancelATweenEndingInTheSameFrame)
{
    TweenId later = 0;
    tweens.Value(0, 1, 0.5, Ease::Linear, [](float) {}).OnComplete([&] {
        journal.push_back("first");
        // Both tweens are due in this frame. This one completes first because it was started
        // first, and a tween cancelled at that point must no longer complete.
        tweens.Cancel(later);
    });
    later = tweens.Value(0, 1, 0.5, Ease::Linear, [](float) {}).OnComplete([&] { journal.push_back("later"); });
    loop.AdvanceBy(2.0);
    EXPECT_EQ(journal, std::vector<std::string>{"first"});
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, CancelStopsWhereItIsOrJumpsToTheEndWhenCompleting)
{
    struct Case {
        bool complete;
        Vec2 position;
        int completions;
    };
    for (const Case& c : {Case{false, {2.0f, 0.0f}, 0}, Case{true, {4.0f, 0.0f}, 1}}) {
        SCOPED_TRACE(c.complete);
        tile.localPosition = {0.0f, 0.0f};
        int completed = 0;
        const TweenId id = tweens.MoveTo(tile, {4.0f, 0.0f}, 1.0, Ease::Linear).OnComplete([&] { ++completed; });
        loop.AdvanceBy(0.5);
        EXPECT_TRUE(tweens.IsActive(id));
        // Half of the 1.0 s has passed, so the tile is at x = 2. A plain cancel leaves it there
        // without OnComplete; a completing one puts it on the target and fires OnComplete.
        tweens.Cancel(id, c.complete);
        // Cancelling an id that is no longer active does nothing, so completed stays at 1 in the
        // completing case.
        tweens.Cancel(id, c.complete);
        loop.AdvanceBy(1.0);
        EXPECT_FALSE(tweens.IsActive(id));
        ExpectNear(tile.localPosition, c.position);
        EXPECT_EQ(completed, c.completions);
    }
}

TEST_F(TweenTest, CompletingAWaitingTweenStillReadsItsStartAndLandsOnTheEnd)
{
    tile.localScale = {2.0f, 2.0f};
    int completed = 0;
    const TweenId id = tweens.ScaleTo(tile, {0.0f, 0.0f}, 1.0).SetDelay(5.0).OnComplete([&] { ++completed; });
    // No time has passed, so the tween is still in its five-second delay. Completing it skips the
    // wait, sets the end value and fires the callback at once.
    tweens.Cancel(id, true);
    EXPECT_EQ(tile.localScale, (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, IdsAreNeverReused)
{
    const TweenId first = tweens.FadeTo(tile, 0.0f, 1.0);
    tweens.Cancel(first);
    const TweenId second = tweens.FadeTo(tile, 0.0f, 1.0);
    EXPECT_NE(first, second);
    // The stale id must not reach the newer tween, which animates the same property of the same
    // node.
    tweens.Cancel(first);
    EXPECT_TRUE(tweens.IsActive(second));
}

// ---- Loops ---------------------------------------------------------------------------------

TEST_F(TweenTest, CountedLoopsRestartOrComeBackAndEndOnTheLastPlay)
{
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<float> everyHalfSecond; // after each step of 0.5 s
    };
    // At a boundary inside the run the next play has already begun, so Restart shows 0 at 1.0 s,
    // not 1. PingPong runs every second play backwards, so three plays finish at 1 and two at 0.
    // The extra final entry checks that the value holds after the end.
    const Case cases[] = {
        {"restart x3", 3, LoopType::Restart, {0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 1.0f, 1.0f}},
        {"ping-pong x3", 3, LoopType::PingPong, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 1.0f}},
        {"ping-pong x2", 2, LoopType::PingPong, {0.5f, 1.0f, 0.5f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float value = -1.0f;
        int completed = 0;
        tweens.Value(0.0f, 1.0f, 1.0, Ease::Linear, [&](float v) { value = v; }).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completed;
        });
        std::vector<float> seen;
        for (std::size_t step = 0; step < c.everyHalfSecond.size(); ++step) {
            loop.AdvanceBy(0.5);
            seen.push_back(value);
        }
        EXPECT_EQ(seen, c.everyHalfSecond);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, LoopEndsFireForEveryPlayEvenInOneBigJump)
{
    std::vector<float> atLoopEnds;
    float value = -1.0f;
    int completed = 0;
    tweens.Value(0.0f, 1.0f, 0.5, Ease::QuadIn, [&](float v) { value = v; })
        .SetLoops(4, LoopType::PingPong)
        .OnLoop([&] { atLoopEnds.push_back(value); })
        .OnComplete([&] { ++completed; });
    // A single step covers all four plays of 0.5 s. The value is set to each play's end before
    // OnLoop runs, giving 1, 0, 1; the fourth play ends with OnComplete instead of OnLoop and
    // leaves the value at 0.
    loop.Step(10.0);
    EXPECT_EQ(atLoopEnds, (std::vector<float>{1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EndlessLoopRunsUntilCancelled)
{
    int loopEnds = 0;
    const TweenId id = tweens.MoveTo(tile, {1.0f, 0.0f}, 0.4, Ease::Linear).SetLoops(InfiniteLoops).OnLoop([&] { ++loopEnds; });
    loop.AdvanceBy(2.0);
    EXPECT_EQ(loopEnds, 5);
    EXPECT_TRUE(tweens.IsActive(id));
    tweens.Cancel(id);
    EXPECT_FALSE(tweens.NextEndTime());
}

// ---- Splines -------------------------------------------------------------------------------

TEST_F(TweenTest, SplinePassesThroughEveryControlPointAndEndsExactlyOnTheLast)
{
    tile.localPosition = {0.0f, 0.0f};
    // Four legs of equal length, so with a linear ease each point is reached after a quarter.
    const std::vector<Vec2> points{{1.0f, 1.0f}, {2.0f, 0.0f}, {3.0f, 1.0f}, {4.0f, 0.0f}};
    tweens.MoveAlong(tile, points, 2.0, Ease::Linear);
    for (const Vec2& point : points) {
        loop.AdvanceBy(0.5);
        ExpectNear(tile.localPosition, point);
    }
    EXPECT_EQ(tile.localPosition, points.back());
}

TEST_F(TweenTest, SplineBendsSmoothlyAndStartsWhereTheNodeIsWhenItStarts)
{
    const std::vector<Vec2> points{{1.0f, 1.0f}, {2.0f, 0.0f}};
    tweens.MoveAlong(tile, points, 1.0, Ease::Linear).SetDelay(0.5);
    loop.AdvanceBy(0.4);
    tile.localPosition = {0.0f, 0.0f};
    // The first 0.1 s uses up the delay, and 0.25 s is a quarter of the path, so half of the first
    // of two legs. The straight chord would be at (0.5, 0.5) there.
    loop.AdvanceBy(0.1 + 0.25);
    // Halfway along the first leg, a curve through the peak bulges above the straight chord.
    EXPECT_GT(tile.localPosition.y, 0.5f);
    EXPECT_NEAR(tile.localPosition.x, 0.5f, 0.1f);
    loop.AdvanceBy(1.0);
    EXPECT_EQ(tile.localPosition, (Vec2{2.0f, 0.0f}));
}

// ---- Take-over and lifetime ----------------------------------------------------------------

TEST_F(TweenTest, LaterMoveTakesOverFromWhereTheNodeIsAndOtherKindsKeepRunning)
{
    int firstCompleted = 0;
    const TweenId first = tweens.MoveTo(tile, {10.0f, 0.0f}, 1.0, Ease::Linear).OnComplete([&] { ++firstCompleted; });
    const TweenId scale = tweens.ScaleTo(tile, {2.0f, 2.0f}, 2.0, Ease::Linear);
    loop.AdvanceBy(0.5);
    // Takes over at x = 5, where the first move stands after half its time. Halfway through its
    // own second it is at (5, 5); had the first kept writing, x would be 10. The replaced tween is
    // dropped without its completion callback.
    tweens.MoveTo(tile, {5.0f, 10.0f}, 1.0, Ease::Linear);
    // The first would end at 1.0, in the same step in which the newer one is first updated.
    loop.AdvanceBy(0.5);
    EXPECT_FALSE(tweens.IsActive(first));
    ExpectNear(tile.localPosition, {5.0f, 5.0f});
    EXPECT_TRUE(tweens.IsActive(scale));
    loop.AdvanceBy(0.5);
    EXPECT_EQ(tile.localPosition, (Vec2{5.0f, 10.0f}));
    EXPECT_EQ(firstCompleted, 0);
}

TEST_F(TweenTest, DelayedMoveLeavesTheRunningOneAloneUntilItBegins)
{
    int firstCompleted = 0;
    tweens.MoveTo(tile, {4.0f, 0.0f}, 1.0, Ease::Linear).OnComplete([&] { ++firstCompleted; });
    // Take-over happens when the delay ends, not at creation. The first therefore reaches (4, 0)
    // and completes, and the second starts from there and is half done at 1.5, giving y = 2.
    tweens.MoveTo(tile, {4.0f, 4.0f}, 1.0, Ease::Linear).SetDelay(1.0);
    loop.Step(1.5); // the first ends at 1.0 and the second begins there, both inside this step
    EXPECT_EQ(firstCompleted, 1);
    ExpectNear(tile.localPosition, {4.0f, 2.0f});
}

TEST_F(TweenTest, DestroyedNodeTakesItsTweensAndOwnedValuesWithIt)
{
    Node& doomed = loop.SceneRoot().CreateChild<Node>("Doomed");
    float written = 0.0f;
    tweens.FadeTo(doomed, 0.0f, 1.0).OnComplete([&] { journal.push_back("fade"); });
    tweens.Value(0.0f, 1.0f, 1.0, Ease::Linear, [&](float v) { written = v; }).SetOwner(doomed);
    tweens.FadeTo(tile, 0.0f, 1.0);
    loop.AdvanceBy(0.5);
    doomed.Destroy();
    // A pass of zero length lets the loop deal with the destruction without moving the tweens on.
    // One tween is left, the tile's fade.
    loop.AdvanceBy(0.0);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    loop.AdvanceBy(1.0);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(written, 0.5f);
}

TEST(TweenManagerStack, CurrentIsTheNewestLiveManager)
{
    TweenManager outer;
    EXPECT_EQ(TweenManager::Current(), &outer);
    {
        TweenManager inner;
        EXPECT_EQ(TweenManager::Current(), &inner);
    }
    EXPECT_EQ(TweenManager::Current(), &outer);
}

TEST(TweenManagerStack, StandaloneManagerKeepsItsOwnClock)
{
    TweenManager tweens;
    float value = 0.0f;
    tweens.Value(0.0f, 4.0f, 2.0, Ease::Linear, [&](float v) { value = v; });
    tweens.Update(0.5);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(tweens.NextEndTime(), 2.0);
    // A negative step must not turn time back: the clock stays at 0.5.
    tweens.Update(-1.0);
    EXPECT_EQ(tweens.Time(), 0.5);
}

} // namespace
