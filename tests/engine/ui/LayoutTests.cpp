/*
 * Checks how anchors, pivot, offset and size become screen rects, and how the canvas scales to the
 * screen. Most tests build a canvas of their own and call Layout with a screen size, while the
 * window test goes through the frame loop. Canvas space has its origin at the bottom left with y
 * up and screen rects have y down, so expected rows are flipped. Sizes are in canvas units and
 * reach pixels through the canvas scale.
 */
#include "UiTestSupport.h"

#include "engine/ui/Image.h"

#include <cmath>

using namespace Cordelo::Core;
using namespace Cordelo::Core::Ui;

namespace {

struct LayoutCase {
    const char* what;
    ScreenSize screen;
    Vec2 anchorMin;
    Vec2 anchorMax;
    Vec2 pivot;
    Vec2 anchoredPosition;
    Vec2 sizeDelta;
    PixelRect expected; ///< screen pixels, y down
};

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, PlacesTheRectWhereAnchorsPivotAndSizePutIt)
{
    const LayoutCase& c = GetParam();
    // The canvas belongs to no frame loop here, so Layout is called by hand below. The default
    // headless platform is put back at the end for the tests that follow.
    Platform::ResetToHeadless(c.screen);
    Canvas canvas;
    canvas.referenceResolution = {1080.0f, 1920.0f};
    canvas.matchWidthOrHeight = 0.5f;
    auto& widget = canvas.CreateChild<Widget>("Widget");
    widget.anchorMin = c.anchorMin;
    widget.anchorMax = c.anchorMax;
    widget.pivot = c.pivot;
    widget.anchoredPosition = c.anchoredPosition;
    widget.sizeDelta = c.sizeDelta;
    canvas.Layout(c.screen);
    const PixelRect rect = widget.ScreenRect();
    EXPECT_NEAR(rect.x, c.expected.x, 0.01f) << c.what;
    EXPECT_NEAR(rect.y, c.expected.y, 0.01f) << c.what;
    EXPECT_NEAR(rect.width, c.expected.width, 0.01f) << c.what;
    EXPECT_NEAR(rect.height, c.expected.height, 0.01f) << c.what;
    Platform::ResetToHeadless();
}

// For the inset top-right corner, the anchor is (1080, 1920) and the offset puts the pivot at
// (1040, 1880). The pivot is the rect's own top right, so x is 1040 - 150 = 890 and y is 1920 -
// 1880 = 40. Where the anchors are apart, sizeDelta is added to the span between them: 1080 - 100
// = 980.
INSTANTIATE_TEST_SUITE_P(
    Anchors, LayoutTable,
    ::testing::Values(
        LayoutCase{"centred fixed size", {1080, 1920}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        LayoutCase{"top-right corner, inset", {1080, 1920}, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {150, 150}, {890, 40, 150, 150}},
        LayoutCase{"bottom-left corner, y up", {1080, 1920}, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 100}, {10, 1800, 200, 100}},
        LayoutCase{"stretched with margins", {1080, 1920}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {50, 100, 980, 1720}},
        LayoutCase{"stretched, pivot left keeps the left edge", {1080, 1920}, {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {-100, 0}, {0, 0, 980, 1920}},
        LayoutCase{"top strip of a fixed height", {1080, 1920}, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 300}, {0, 0, 1080, 300}},
        LayoutCase{"half-size window halves everything", {540, 960}, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {150, 150}, {445, 20, 75, 75}},
        LayoutCase{"landscape keeps scale 1 at match 0.5", {1920, 1080}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
        LayoutCase{"landscape corner", {1920, 1080}, {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100}, {1810, 970, 100, 100}}));

TEST(CanvasScale, FollowsTheScreenByTheWidthOrHeightMatch)
{
    struct Case {
        ScreenSize screen;
        float match;
        float expected;
    };
    // Match 0 takes the width ratio and match 1 the height ratio. Between them the blend is by
    // ratio and not by plain average: 1.7778 and 0.5625 meet at 1.0 for match 0.5, where an
    // average would give 1.17.
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 1.0f}, {{540, 960}, 0.5f, 0.5f},   {{2160, 3840}, 0.0f, 2.0f},
        {{1920, 1080}, 0.0f, 1.7778f}, {{1920, 1080}, 1.0f, 0.5625f}, {{1920, 1080}, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFor(c.screen), c.expected, 0.001f) << c.screen.width << "x" << c.screen.height << " match " << c.match;
    }
    Canvas constant;
    constant.scaleMode = CanvasScaleMode::ConstantScale;
    constant.scaleFactor = 0.75f;
    // The odd screen shows that its size plays no part in this mode.
    EXPECT_FLOAT_EQ(constant.ScaleFor({100, 5000}), 0.75f);
}

TEST(Layout, NestedRectsHangFromTheirParentsRect)
{
    Canvas canvas;
    auto& panel = canvas.CreateChild<Widget>("Panel");
    panel.AnchorAt({0.0f, 0.0f}, {400.0f, 300.0f}, {100.0f, 100.0f}); // pivot bottom-left
    auto& plain = panel.CreateChild<Node>("Group");                     // a plain node passes the rect on
    auto& child = plain.CreateChild<Widget>("Child");
    child.StretchToParent();
    // With the anchors stretched, this leaves 10 units on each side of the 400 by 300 panel,
    // provided the group between them adds no rect of its own.
    child.sizeDelta = {-20.0f, -20.0f};
    canvas.Layout({1080, 1920});
    const PixelRect rect = child.ScreenRect();
    EXPECT_FLOAT_EQ(rect.x, 110.0f);
    EXPECT_FLOAT_EQ(rect.width, 380.0f);
    EXPECT_FLOAT_EQ(rect.y, 1920.0f - 100.0f - 300.0f + 10.0f);
    EXPECT_FLOAT_EQ(rect.height, 280.0f);
}

TEST(Layout, AMoveOfTheNodeItselfStaysThroughTheNextLayouts)
{
    Canvas canvas;
    auto& widget = canvas.CreateChild<Widget>("Moving");
    widget.AnchorAt({0.5f, 0.5f}, {100.0f, 100.0f});
    canvas.Layout({1080, 1920});
    // A tween moves the node; the layout must not snap it back.
    widget.localPosition += Vec2{30.0f, -50.0f};
    canvas.Layout({1080, 1920});
    // Half the screen also halves the scale, so the canvas stays 1080 units wide. The anchor point
    // remains at 540, and the moved 30 units must be added once, not again with each layout.
    canvas.Layout({540, 960});
    EXPECT_FLOAT_EQ(widget.anchoredPosition.x, 30.0f);
    EXPECT_FLOAT_EQ(widget.anchoredPosition.y, -50.0f);
    EXPECT_FLOAT_EQ(widget.localPosition.x, 540.0f + 30.0f);
}

class CanvasFollowsTheWindow : public Testing::UiTest {};

TEST_F(CanvasFollowsTheWindow, ReLaysOutWhenTheWindowTurns)
{
    auto& corner = canvas.CreateChild<Widget>("Corner");
    corner.AnchorAt({1.0f, 1.0f}, {100.0f, 100.0f});
    Frame();
    EXPECT_FLOAT_EQ(corner.ScreenRect().x, 980.0f);
    // The cast holds because the fixture installed the headless platform. The next frame has to
    // notice the new size, as nothing here calls Layout.
    static_cast<HeadlessWindow&>(Platform::Window()).Resize({1920, 1080});
    Frame();
    EXPECT_FLOAT_EQ(corner.ScreenRect().x, 1820.0f);
    // Turned on its side, the screen still gives scale 1 at match 0.5, so the canvas is 1920 units
    // wide.
    EXPECT_FLOAT_EQ(canvas.Size().x, 1920.0f);
}

} // namespace

namespace {

TEST(CanvasSpaces, AWorldPointLandsOnTheCanvasWhereTheCameraShowsIt)
{
    Canvas canvas;
    canvas.scaleMode = CanvasScaleMode::ConstantScale;
    canvas.scaleFactor = 0.5f;
    canvas.Layout({1000, 2000});
    Camera camera;
    camera.orthographicSize = 10.0f; // 100 pixels per unit
    camera.position = {1.0f, 0.0f};
    // World (3, 5) is 200 pixels right of and 500 above the centre: pixel (700, 500).
    const Vec2 point = canvas.WorldToCanvas({3.0f, 5.0f}, camera);
    // At scale 0.5 a pixel is two canvas units: x is 700 * 2, and y is counted from the bottom,
    // (2000 - 500) * 2.
    EXPECT_FLOAT_EQ(point.x, 1400.0f);
    EXPECT_FLOAT_EQ(point.y, 3000.0f);
    const Vec2 back = canvas.CanvasToScreen().Apply(point);
    EXPECT_FLOAT_EQ(back.x, 700.0f);
    EXPECT_FLOAT_EQ(back.y, 500.0f);
}

} // namespace
