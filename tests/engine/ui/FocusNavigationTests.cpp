#include "UiTestSupport.h"

#include "engine/Keys.h"
#include "engine/render/Geometry.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Selectable.h"

#include <algorithm>

using namespace Cordelo::Core;
using namespace Cordelo::Core::Ui;

namespace {

/// A column of three buttons (Top, Middle, Bottom) linked up and down, and Side right of Middle.
class FocusNavigation : public Testing::UiTest {
protected:
    FocusNavigation()
    {
        top.navigation.down = &middle;
        middle.navigation.up = &top;
        middle.navigation.down = &bottom;
        middle.navigation.right = &side;
        bottom.navigation.up = &middle;
        side.navigation.left = &middle;
        UiSystem::Instance().SetFirstSelected(&middle);
        Frame();
    }
    Button& Make(const char* name)
    {
        auto& button = canvas.CreateChild<Button>(name);
        button.onClick.Add([this, name] { clicked.push_back(name); });
        return button;
    }
    void Pad(int button)
    {
        InputEvent event;
        event.type = InputEventType::ControllerButtonDown;
        event.key = button;
        Input().Push(event);
        Frame();
    }
    void Stick(int axis, float value)
    {
        InputEvent event;
        event.type = InputEventType::ControllerAxis;
        event.key = axis;
        event.axisValue = value;
        Input().Push(event);
        Frame();
    }
    Selectable* Selected() { return UiSystem::Instance().Selected(); }

    Button& top = Make("Top");
    Button& middle = Make("Middle");
    Button& bottom = Make("Bottom");
    Button& side = Make("Side");
    std::vector<std::string> clicked;
};

TEST_F(FocusNavigation, TheFirstMoveSelectsTheFirstSelectedControlAndShowsTheFrame)
{
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_FALSE(UiSystem::Instance().HighlightVisible());
    Key(KeyDown);
    EXPECT_EQ(Selected(), &middle);
    EXPECT_TRUE(UiSystem::Instance().HighlightVisible());
    EXPECT_TRUE(LastEvents().front().handledByUi);
}

TEST_F(FocusNavigation, MovesFollowTheExplicitLinks)
{
    struct Move {
        int key;
        const char* expected;
    };
    const Move moves[] = {{KeyDown, "Middle"}, {KeyUp, "Top"},     {KeyUp, "Top"}, {KeyDown, "Middle"},
                          {KeyRight, "Side"},  {KeyDown, "Side"},  {KeyLeft, "Middle"}, {KeyDown, "Bottom"}};
    for (const Move& move : moves) {
        Key(move.key);
        ASSERT_NE(Selected(), nullptr);
        EXPECT_EQ(Selected()->name, move.expected);
    }
}

TEST_F(FocusNavigation, ControlsThatCannotTakeTheFocusAreSkipped)
{
    Key(KeyDown); // Middle
    bottom.SetInteractable(false);
    Key(KeyDown);
    EXPECT_EQ(Selected(), &middle) << "nothing usable below";
    top.SetActive(false);
    Key(KeyUp);
    EXPECT_EQ(Selected(), &middle);
    bottom.SetInteractable(true);
    Key(KeyDown);
    EXPECT_EQ(Selected(), &bottom);
}

TEST_F(FocusNavigation, SubmitPressesTheFocusedControlFromKeysAndController)
{
    Key(KeyDown);
    Key(KeyEnter);
    Pad(ButtonDpadRight);
    Pad(ButtonA);
    Key(KeySpace);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Middle", "Side", "Side"}));
}

TEST_F(FocusNavigation, TheStickMovesOncePerPush)
{
    Stick(AxisLeftY, 0.2f);
    EXPECT_EQ(Selected(), nullptr);
    Stick(AxisLeftY, 0.9f); // first push: Middle
    Stick(AxisLeftY, 1.0f); // still held
    EXPECT_EQ(Selected(), &middle);
    Stick(AxisLeftY, 0.4f); // not back far enough to re-arm
    Stick(AxisLeftY, 0.9f);
    EXPECT_EQ(Selected(), &middle);
    Stick(AxisLeftY, 0.0f);
    Stick(AxisLeftY, 0.8f);
    EXPECT_EQ(Selected(), &bottom);
    Stick(AxisLeftY, 0.0f);
    Stick(AxisLeftY, -0.8f);
    EXPECT_EQ(Selected(), &middle);
}

TEST_F(FocusNavigation, APointerPressHidesTheFrameAndTheNextKeyOnlyShowsIt)
{
    Key(KeyDown);
    Tap({5.0f, 5.0f});
    EXPECT_FALSE(UiSystem::Instance().HighlightVisible());
    Key(KeyDown);
    EXPECT_EQ(Selected(), &middle) << "the first key after pointer use shows where the focus is";
    Key(KeyDown);
    EXPECT_EQ(Selected(), &bottom);
}

TEST_F(FocusNavigation, TheFocusedControlIsFramedFlatOrByTheRingImage)
{
    auto commandsOf = [&] {
        std::vector<DrawCommand> commands;
        SceneRenderer::Collect({&loop.SceneRoot()}, Camera(), {1080, 1920}, commands);
        return commands;
    };
    const std::size_t unframed = commandsOf().size();
    Key(KeyDown);
    EXPECT_EQ(commandsOf().size(), unframed + 4) << "four flat bars";
    middle.highlightImage = "UI/Panel";
    middle.highlightBorder = {64.0f, 64.0f, 64.0f, 64.0f};
    const auto commands = commandsOf();
    ASSERT_EQ(commands.size(), unframed + 1);
    const auto ring = std::find_if(commands.begin(), commands.end(), [](const DrawCommand& command) { return command.image == "UI/Panel"; });
    ASSERT_NE(ring, commands.end());
    EXPECT_EQ(ring->kind, DrawKind::Sliced);
    const PixelRect bounds = BoundsOfUnitQuad(ring->transform);
    EXPECT_FLOAT_EQ(bounds.width, middle.ScreenRect().width + 2.0f * middle.highlightWidth);
}

TEST_F(FocusNavigation, WithNavigationOffTheGameGetsTheKeys)
{
    UiSystem::Instance().navigationEnabled = false;
    Key(KeyDown);
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_FALSE(LastEvents().front().handledByUi);
}

TEST_F(FocusNavigation, ALinkToADestroyedControlLeadsNowhere)
{
    Key(KeyDown);
    bottom.Destroy();
    Frame();
    Key(KeyDown);
    EXPECT_EQ(Selected(), &middle);
}

} // namespace
