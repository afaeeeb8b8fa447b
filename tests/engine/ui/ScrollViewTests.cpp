/*
 * Scrolls a long list by drag, flick and wheel, and checks how far it moves and where it stops.
 * The fixture pins the list's top to the viewport's top, so Scrolled reads 0 at the start and 2000
 * - 600 = 1400 at the end. Drag only presses and moves, leaving the pointer down, so each test
 * releases it with Up before running time for a glide or spring.
 */
#include "UiTestSupport.h"

#include "engine/ui/ScrollView.h"

#include <cmath>

using namespace Cordelo::Core;
using namespace Cordelo::Core::Ui;

namespace {

/// A 600-unit-high viewport over a 2000-unit-high list, at canvas scale 1.
class ScrollViewTest : public Testing::UiTest {
protected:
    ScrollViewTest()
    {
        view.AnchorAt({0.5f, 0.5f}, {800.0f, 600.0f});
        content.anchorMin = {0.0f, 1.0f};
        content.anchorMax = {1.0f, 1.0f};
        content.pivot = {0.5f, 1.0f};
        content.sizeDelta = {0.0f, 2000.0f};
        view.content = &content;
        Frame();
    }
    /// How far the list is scrolled down from its top.
    float Scrolled() const { return content.localPosition.y - view.LocalRect().Max().y; }
    void Drag(float pixelsUp, int frames)
    {
        const Vec2 start = CentreOf(view);
        Down(start);
        for (int frame = 1; frame <= frames; ++frame) {
            // The distance is spread evenly, one step per frame, so fewer frames make a faster
            // flick. A negative distance pulls the list down.
            Move(start - Vec2{0.0f, pixelsUp * float(frame) / float(frames)});
        }
    }
    ScrollView& view = canvas.CreateChild<ScrollView>("List");
    Widget& content = view.CreateChild<Widget>("Content");
};

TEST_F(ScrollViewTest, AClampedListFollowsTheFingerAndStopsAtItsEnds)
{
    Drag(300.0f, 10);
    // The drag begins past the threshold, so the first pixels are not lost.
    EXPECT_NEAR(Scrolled(), 300.0f, 0.01f);
    Up(CentreOf(view) - Vec2{0.0f, 300.0f});
    // Stops the glide from the first release. The pulls that follow are longer than the whole
    // range, so their starting point does not matter.
    view.inertia = false;

    Drag(5000.0f, 10);
    EXPECT_NEAR(Scrolled(), 1400.0f, 0.01f) << "the list's bottom meets the viewport's bottom";
    Up(CentreOf(view));
    Drag(-9000.0f, 10);
    EXPECT_NEAR(Scrolled(), 0.0f, 0.01f);
}

TEST_F(ScrollViewTest, AFlickGlidesOnSlowsDownAndStaysInBounds)
{
    Drag(240.0f, 4); // 60 units a frame: 3600 units per second
    const float atRelease = Scrolled();
    Up(CentreOf(view) - Vec2{0.0f, 240.0f});
    EXPECT_GT(view.Velocity().y, 1000.0f);

    Run(0.25);
    const float early = Scrolled();
    EXPECT_GT(early, atRelease + 100.0f) << "inertia carries the list on";
    Run(4.0);
    // The speed must reach exactly zero and not just fade towards it, or the list would keep
    // creeping.
    EXPECT_EQ(view.Velocity().y, 0.0f);
    const float rested = Scrolled();
    EXPECT_LE(rested, 1400.0f + 0.01f);
    Run(1.0);
    EXPECT_FLOAT_EQ(Scrolled(), rested) << "once stopped it stays";
}

TEST_F(ScrollViewTest, AnElasticListOvershootsWhileDraggedAndSpringsBack)
{
    view.movement = ScrollMovement::Elastic;
    Drag(-400.0f, 8); // pull down past the top
    // Half of the 400-pixel pull is about 200, well between the two bounds.
    EXPECT_LT(Scrolled(), -100.0f);
    EXPECT_GT(Scrolled(), -400.0f) << "past the edge it moves at half speed";
    Up(CentreOf(view) + Vec2{0.0f, 400.0f});
    Run(1.0);
    EXPECT_NEAR(Scrolled(), 0.0f, 0.01f);
}

TEST_F(ScrollViewTest, TheWheelScrollsWhatIsUnderThePointer)
{
    // The wheel event below is given no position, so the view is found from where the pointer last
    // was.
    Move(CentreOf(view));
    InputEvent wheel;
    wheel.type = InputEventType::Wheel;
    wheel.wheel = {0.0f, -2.0f}; // two steps down
    Input().Push(wheel);
    Frame();
    EXPECT_NEAR(Scrolled(), 2.0f * view.scrollSensitivity, 0.01f);
    EXPECT_TRUE(LastEvents().front().handledByUi);
    // Normalized y runs from 0 at the top to 1 at the bottom, over the 1400 units the list can
    // travel.
    EXPECT_NEAR(view.NormalizedPosition().y, 2.0f * view.scrollSensitivity / 1400.0f, 0.001f);
    view.SetNormalizedPosition({0.0f, 1.0f});
    EXPECT_NEAR(Scrolled(), 1400.0f, 0.01f);
}

TEST_F(ScrollViewTest, ContentShorterThanTheViewRestsAtTheTop)
{
    // The range would be 300 - 600 = -300 here, and it has to count as no range at all.
    content.sizeDelta = {0.0f, 300.0f};
    Frame();
    Drag(200.0f, 5);
    Up(CentreOf(view));
    Run(0.5);
    EXPECT_NEAR(Scrolled(), 0.0f, 0.01f);
}

} // namespace
