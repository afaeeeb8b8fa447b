/*
 * Follows pointer presses from the screen to the control that should get them, or on to the game
 * when the UI has no claim. Each test builds its own controls, runs a frame to lay them out, then
 * presses, moves and releases with one frame per event. Click counters show who was hit, and the
 * handledByUi flag on the last frame's events shows whether the UI kept the event. Later siblings
 * lie in front of earlier ones, so the order of creation matters.
 */
#include "UiTestSupport.h"

#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using namespace Cordelo::Core;
using namespace Cordelo::Core::Ui;

namespace {

class PointerRouting : public Testing::UiTest {
protected:
    Button& MakeButton(Node& parent, const char* name, Vec2 anchor, int& clicks)
    {
        auto& button = parent.CreateChild<Button>(name);
        button.AnchorAt(anchor, {300.0f, 200.0f});
        // AnchorAt also moves the pivot to the anchor, so it is set back to make the anchor mark
        // the button's centre. Anchor height 0.8 then means pixel row 384 of 1920.
        button.pivot = {0.5f, 0.5f};
        // The counter is held by reference and has to outlive every click on this button.
        button.onClick.Add([&clicks] { ++clicks; });
        return button;
    }
};

TEST_F(PointerRouting, TheFrontMostOfOverlappingButtonsTakesTheClick)
{
    int backClicks = 0;
    int frontClicks = 0;
    auto& back = MakeButton(canvas, "Back", {0.5f, 0.5f}, backClicks);
    // Same place and size as Back, but created later, so it is in front.
    MakeButton(canvas, "Front", {0.5f, 0.5f}, frontClicks);
    Frame();
    Tap(CentreOf(back));
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    EXPECT_TRUE(LastEvents().front().handledByUi);
}

TEST_F(PointerRouting, AFullCanvasPanelCatchesEverythingBehindIt)
{
    int clicks = 0;
    auto& button = MakeButton(canvas, "Button", {0.5f, 0.5f}, clicks);
    auto& panel = canvas.CreateChild<Image>("Panel");
    panel.StretchToParent();
    panel.color = Color::Clear(); // invisible, still in the way
    panel.raycastTarget = true;
    Frame();
    Tap(CentreOf(button));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(LastEvents().front().handledByUi) << "the board must not see a tap on the panel";

    panel.SetActive(false);
    // No frame runs after the panel is switched off, so the hit test must respect the active state
    // at once.
    Tap(CentreOf(button));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouting, APressOnNothingIsLeftToTheGame)
{
    int clicks = 0;
    MakeButton(canvas, "Button", {0.5f, 0.8f}, clicks);
    Frame();
    // The button covers rows 284 to 484, so this press misses it. The move and the release belong
    // to the same press and must stay with the game as well.
    Down({540.0f, 1700.0f});
    EXPECT_FALSE(LastEvents().front().handledByUi);
    Move({560.0f, 1650.0f});
    EXPECT_FALSE(LastEvents().front().handledByUi);
    Up({560.0f, 1650.0f});
    EXPECT_FALSE(LastEvents().front().handledByUi);
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerRouting, HitsOnAButtonsChildrenGoUpToTheButton)
{
    int clicks = 0;
    auto& button = MakeButton(canvas, "Button", {0.5f, 0.5f}, clicks);
    auto& icon = button.CreateChild<Image>("Icon");
    icon.AnchorAt({0.5f, 0.5f}, {80.0f, 80.0f});
    icon.raycastTarget = true;
    auto& label = button.CreateChild<Text>("Label", "Go");
    label.StretchToParent();
    Frame();
    Tap(CentreOf(icon));
    // This point is 120 pixels left of the centre, outside the 80-wide icon but still on the
    // 300-wide button and its label.
    Tap({CentreOf(button).x - 120.0f, CentreOf(button).y});
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerRouting, AClickNeedsTheReleaseOnTheSameButton)
{
    int clicks = 0;
    auto& button = MakeButton(canvas, "Button", {0.5f, 0.5f}, clicks);
    Frame();
    Down(CentreOf(button));
    // The pressed state comes with the press, but the click waits for the release.
    EXPECT_TRUE(button.IsPressedDown());
    Move({10.0f, 10.0f});
    Up({10.0f, 10.0f});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsPressedDown());
    EXPECT_TRUE(LastEvents().front().handledByUi) << "a press that began on the UI stays the UI's";
}

TEST_F(PointerRouting, LosingTheWindowFocusMidPressReleasesWithoutAClick)
{
    int clicks = 0;
    auto& button = MakeButton(canvas, "Button", {0.5f, 0.5f}, clicks);
    Frame();
    Down(CentreOf(button));
    InputEvent lost;
    lost.type = InputEventType::FocusLost;
    Input().Push(lost);
    Frame();
    EXPECT_FALSE(button.IsPressedDown());
    EXPECT_FALSE(UiSystem::Instance().IsPointerCaptured());
    // The press was already dropped with the focus, so this release has no button to complete a
    // click on, although it lies right over one.
    Up(CentreOf(button)); // the release the window saw after coming back
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerRouting, ADragOverAListScrollsItInsteadOfClickingTheButtonUnderTheFinger)
{
    auto& view = canvas.CreateChild<ScrollView>("List");
    view.StretchToParent();
    auto& content = view.CreateChild<Widget>("Content");
    content.anchorMin = {0.0f, 1.0f};
    content.anchorMax = {1.0f, 1.0f};
    content.pivot = {0.5f, 1.0f};
    content.sizeDelta = {0.0f, 4000.0f};
    view.content = &content;
    int clicks = 0;
    auto& button = MakeButton(content, "Row", {0.5f, 0.9f}, clicks);
    Frame();
    const Vec2 start = CentreOf(button);
    Down(start);
    // Screen y grows downwards, so subtracting moves the finger up. The row travels along with it
    // and is still under the finger at the release, which means the click has to be cancelled by
    // the drag and not by a miss.
    Move(start - Vec2{0.0f, 100.0f});
    Move(start - Vec2{0.0f, 200.0f});
    Up(start - Vec2{0.0f, 200.0f});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsPressedDown());
    // The content's pivot is its top edge, so its y rising above the view's top is the distance
    // scrolled.
    EXPECT_GT(content.localPosition.y, view.LocalRect().Max().y) << "the content moved up with the finger";
}

TEST_F(PointerRouting, TheSpaceOutsideAScrollViewportHitsNothingInside)
{
    auto& view = canvas.CreateChild<ScrollView>("List");
    view.AnchorAt({0.5f, 0.5f}, {400.0f, 400.0f});
    auto& content = view.CreateChild<Widget>("Content");
    content.AnchorAt({0.5f, 0.5f}, {400.0f, 2000.0f});
    view.content = &content;
    int clicks = 0;
    // A row that lies below the viewport, scrolled out of sight.
    auto& row = content.CreateChild<Button>("Row");
    // The viewport covers rows 760 to 1160, while this row's centre is at 1910. That is still on
    // the screen, so only clipping to the viewport can keep the tap from it.
    row.AnchorAt({0.5f, 0.0f}, {400.0f, 100.0f});
    row.onClick.Add([&clicks] { ++clicks; });
    Frame();
    ASSERT_FALSE(view.ScreenRect().Contains(CentreOf(row)));
    Tap(CentreOf(row));
    EXPECT_EQ(clicks, 0);
}

} // namespace
