/*
 * Drives the UI focus with keys, controller buttons and the stick, and checks where it lands. One
 * fixture links its buttons by hand; the other sets no links and lets the buttons' positions
 * decide. Each input helper pushes one event and runs one frame, after which the tests read the
 * selected control from the shared UiSystem, the list of clicks or the draw commands. With nothing
 * selected yet, the first direction key only brings the focus to the first selected control, so a
 * test spends one key before its first real move.
 */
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
        // The links are one-way, so each pair is set from both ends. Directions left unset, such
        // as down from Side, must leave the focus where it is.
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
        // The buttons are members declared before the clicked list, so this runs before that list
        // is constructed. Capturing this is fine because the list is touched only when a click
        // fires.
        button.onClick.Add([this, name] { clicked.push_back(name); });
        return button;
    }
    void Pad(int button)
    {
        // No button-up event follows, so a press alone has to be enough to move or submit.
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
    // The first KeyDown only places the focus on Middle. The second KeyUp finds no link above Top
    // and stays, and so does KeyDown on Side.
    const Move moves[] = {{KeyDown, "Middle"}, {KeyUp, "Top"},     {KeyUp, "Top"}, {KeyDown, "Middle"},
                          {KeyRight, "Side"},  {KeyDown, "Side"},  {KeyLeft, "Middle"}, {KeyDown, "Bottom"}};
    for (const Move& move : moves) {
        Key(move.key);
        // An assertion that ends the test here keeps the next line from reading through a null
        // pointer.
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
    // The link from Middle was never touched, so making Bottom interactable again is enough for
    // the same key to reach it.
    bottom.SetInteractable(true);
    Key(KeyDown);
    EXPECT_EQ(Selected(), &bottom);
}

TEST_F(FocusNavigation, SubmitPressesTheFocusedControlFromKeysAndController)
{
    Key(KeyDown);
    Key(KeyEnter);
    // The move to Side must not click anything, so the list holds one entry for Enter, one for the
    // A button and one for Space.
    Pad(ButtonDpadRight);
    Pad(ButtonA);
    Key(KeySpace);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Middle", "Side", "Side"}));
}

TEST_F(FocusNavigation, TheStickMovesOncePerPush)
{
    // Positive Y moves down. A push counts somewhere above 0.2 and at 0.8 at the latest, and the
    // stick re-arms only below 0.4. The gap between the two levels keeps a stick that wavers near
    // the threshold from moving twice.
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
    // The frame is visible again by now, so this key is a real move and follows the link to
    // Bottom.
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
    // The buttons' own draw commands are in this count too, so the later checks compare against it
    // and see only what the frame adds.
    const std::size_t unframed = commandsOf().size();
    Key(KeyDown);
    EXPECT_EQ(commandsOf().size(), unframed + 4) << "four flat bars";
    // Setting an image replaces the four bars with a single sliced quad. No frame is run in
    // between, so the collection itself must pick up the new values.
    middle.highlightImage = "UI/Panel";
    middle.highlightBorder = {64.0f, 64.0f, 64.0f, 64.0f};
    const auto commands = commandsOf();
    ASSERT_EQ(commands.size(), unframed + 1);
    const auto ring = std::find_if(commands.begin(), commands.end(), [](const DrawCommand& command) { return command.image == "UI/Panel"; });
    ASSERT_NE(ring, commands.end());
    EXPECT_EQ(ring->kind, DrawKind::Sliced);
    const PixelRect bounds = BoundsOfUnitQuad(ring->transform);
    // The ring reaches highlightWidth beyond the control on both sides, hence twice that width.
    // Canvas units equal pixels here because the screen matches the reference resolution.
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
    // Middle takes the focus, and its down link still names Bottom. The test never clears that
    // link, so navigation has to notice by itself that the target is gone.
    Key(KeyDown);
    bottom.Destroy();
    Frame();
    Key(KeyDown);
    EXPECT_EQ(Selected(), &middle);
}

/// A popup-like panel with no links at all: two round buttons side by side above two wide ones,
/// one more far off screen, and a button in another panel.
class PositionalNavigation : public Testing::UiTest {
protected:
    PositionalNavigation()
    {
        panel.AnchorAt({0.5f, 0.5f}, {800.0f, 800.0f});
        // Offsets run from the panel's centre with y up, so Sound and Music form the upper row,
        // and Resume and Leave follow below. OffScreen keeps the same column but lands at pixel
        // row 3960 of a 1920-high screen.
        Place(sound, {-140.0f, 100.0f}, {180.0f, 180.0f});
        Place(music, {140.0f, 100.0f}, {180.0f, 180.0f});
        Place(resume, {0.0f, -110.0f}, {440.0f, 130.0f});
        Place(leave, {0.0f, -265.0f}, {440.0f, 130.0f});
        Place(offScreen, {0.0f, -3000.0f}, {440.0f, 130.0f});
        // Other is visible below Leave, so only its being outside the panel keeps KeyDown from
        // reaching it.
        other.AnchorAt({0.5f, 0.0f}, {300.0f, 120.0f}, {0.0f, 300.0f});
        UiSystem::Instance().SetFirstSelected(&resume);
        Frame();
        Key(KeyDown); // shows the focus on Resume
    }
    static void Place(Button& button, Vec2 position, Vec2 size) { button.AnchorAt({0.5f, 0.5f}, size, position); }
    std::string Selected() const
    {
        const Selectable* selected = UiSystem::Instance().Selected();
        return selected ? selected->name : "";
    }

    Widget& panel = canvas.CreateChild<Widget>("Panel");
    Button& sound = panel.CreateChild<Button>("Sound");
    Button& music = panel.CreateChild<Button>("Music");
    Button& resume = panel.CreateChild<Button>("Resume");
    Button& leave = panel.CreateChild<Button>("Leave");
    Button& offScreen = panel.CreateChild<Button>("OffScreen");
    Button& other = canvas.CreateChild<Button>("Other");
};

TEST_F(PositionalNavigation, ArrowsFindTheNearestControlThatWayInThePanel)
{
    struct Move {
        int key;
        const char* expected;
    };
    // From Resume, Sound and Music are equally far up, 140 units to either side, and Sound is
    // taken. KeyLeft on Resume stays put although Sound's centre is 140 units to the left, since
    // it also lies 210 units higher.
    const Move moves[] = {{KeyDown, "Leave"},  {KeyDown, "Leave"},  {KeyUp, "Resume"}, {KeyUp, "Sound"},
                          {KeyRight, "Music"}, {KeyRight, "Music"}, {KeyLeft, "Sound"}, {KeyDown, "Resume"},
                          {KeyLeft, "Resume"}};
    for (const Move& move : moves) {
        Key(move.key);
        EXPECT_EQ(Selected(), move.expected) << "after key " << move.key;
    }
    // A target found by position is not stored as a link, so the search can follow later changes
    // of the layout.
    EXPECT_EQ(UiSystem::Instance().Selected()->navigation.down, nullptr) << "no link was written";
}

TEST_F(PositionalNavigation, TabWalksTheControlsInReadingOrderAndWrapsAround)
{
    std::vector<std::string> visited;
    // The order is by rows from the top and left to right within a row: Sound, Music, Resume,
    // Leave. Starting on Resume, the fifth Tab is needed to show the wrap; OffScreen and Other
    // never appear.
    for (int i = 0; i < 5; ++i) {
        Key(KeyTab);
        visited.push_back(Selected());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"Leave", "Sound", "Music", "Resume", "Leave"}));
}

TEST_F(PositionalNavigation, AnExplicitLinkStillWins)
{
    // Music lies above Resume, so position alone would have led down to Leave.
    resume.navigation.down = &music;
    Key(KeyDown);
    EXPECT_EQ(Selected(), "Music");
}

} // namespace
