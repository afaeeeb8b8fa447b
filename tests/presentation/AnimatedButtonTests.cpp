/*
 * Checks when an AnimatedButton accepts a press and when its action runs, on a loop clock that
 * moves only when a test advances it. An accepted press blocks input at once, runs onClick 0.1
 * seconds later and refuses further presses until 0.5 seconds have passed. Direct calls to the
 * button cover the timing, deactivation and interactability; the last test sends pointer events
 * through the UI system instead.
 */
#include "presentation/AnimatedButton.h"

#include "PresentationTestSupport.h"
#include "engine/ui/Canvas.h"

#include <vector>

using namespace Cordelo::Core;
using Cordelo::Testing::PresentationTest;

namespace {

class AnimatedButtonTest : public PresentationTest {
protected:
    void SetUp() override
    {
        PresentationTest::SetUp();
        button = &loop->SceneRoot().CreateChild<AnimatedButton>("Play");
        // Stores the loop time of each click, so a test can check both how many fired and when.
        button->onClick.Add([this] { clicks.push_back(loop->Time()); });
    }
    AnimatedButton* button = nullptr;
    std::vector<double> clicks;
};

} // namespace

TEST_F(AnimatedButtonTest, TheActionFiresATenthOfASecondAfterThePress)
{
    button->OnSubmit();
    EXPECT_EQ(button->TriggerCount("Pressed"), 1);
    EXPECT_TRUE(button->BlockInput());
    loop->AdvanceBy(0.09);
    EXPECT_TRUE(clicks.empty());
    loop->AdvanceBy(0.01);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_DOUBLE_EQ(clicks[0], 0.1);
}

TEST_F(AnimatedButtonTest, PressesWithinHalfASecondAreRefused)
{
    struct Case {
        double secondPressAt;
        std::size_t expectedClicks;
    };
    // The limit itself counts as free: a press at 0.49 is refused, one at 0.5 is taken and fires
    // at 0.6, well inside the extra second below.
    const Case cases[] = {{0.05, 1}, {0.3, 1}, {0.49, 1}, {0.5, 2}, {0.8, 2}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.secondPressAt);
        auto& fresh = loop->SceneRoot().CreateChild<AnimatedButton>("Fresh");
        std::size_t freshClicks = 0;
        fresh.onClick.Add([&] { ++freshClicks; });
        fresh.OnPointerClick({});
        loop->AdvanceBy(test.secondPressAt);
        fresh.OnPointerClick({});
        loop->AdvanceBy(1.0);
        EXPECT_EQ(freshClicks, test.expectedClicks);
        EXPECT_FALSE(fresh.BlockInput());
        fresh.Destroy();
        Frames(1);
    }
}

TEST_F(AnimatedButtonTest, DisablingLiftsTheBlock)
{
    button->OnSubmit();
    // The first action fired at 0.1, but its block would last until 0.5. The second press comes at
    // 0.2, so two clicks prove that deactivation cleared the block.
    loop->AdvanceBy(0.2);
    button->SetActive(false);
    EXPECT_FALSE(button->BlockInput());
    button->SetActive(true);
    button->OnSubmit();
    loop->AdvanceBy(0.2);
    EXPECT_EQ(clicks.size(), 2u) << "accepted at once after re-enabling";
}

TEST_F(AnimatedButtonTest, AnInteruptedPressFiresNoAction)
{
    button->OnSubmit();
    button->SetActive(false);
    // Reactivated before the delay has run, so a merely paused action would still fire within the
    // 0.5 seconds.
    button->SetActive(true);
    loop->AdvanceBy(0.5);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(AnimatedButtonTest, ANonInteractableOrInactiveButtonDoesNothing)
{
    button->SetInteractable(false);
    button->OnSubmit();
    button->OnPointerClick({});
    EXPECT_FALSE(button->BlockInput());
    button->SetInteractable(true);
    // Only the parent is switched off here, so Press has to respect the state of its ancestors
    // too.
    loop->SceneRoot().SetActive(false);
    button->Press();
    loop->SceneRoot().SetActive(true);
    loop->AdvanceBy(0.5);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(button->TriggerCount("Pressed"), 0);
}

TEST_F(AnimatedButtonTest, TapsAndConfirmsThroughTheUiSystemFireOncePerBlock)
{
    auto& canvas = loop->SceneRoot().CreateChild<Ui::Canvas>("Canvas");
    auto& onCanvas = canvas.CreateChild<AnimatedButton>("Ok");
    onCanvas.AnchorAt({0.5f, 0.5f}, {300.0f, 300.0f});
    int fired = 0;
    onCanvas.onClick.Add([&] { ++fired; });
    Frames(1);
    const Vec2 centre{540.0f, 960.0f};
    auto tap = [&] {
        std::vector<InputEvent> events(2);
        events[0].type = InputEventType::PointerDown;
        events[0].position = centre;
        events[1].type = InputEventType::PointerUp;
        events[1].position = centre;
        Ui::UiSystem::Instance().ProcessEvents(events, *loop);
        EXPECT_TRUE(events[0].handledByUi);
    };
    tap();
    tap();
    loop->AdvanceBy(0.2);
    EXPECT_EQ(fired, 1);
    // Together with the 0.2 above this makes 0.5 seconds, the end of the block, so the confirm is
    // accepted.
    loop->AdvanceBy(0.3);
    Ui::UiSystem::Instance().Select(&onCanvas);
    onCanvas.OnSubmit();
    loop->AdvanceBy(0.1);
    EXPECT_EQ(fired, 2);
}
