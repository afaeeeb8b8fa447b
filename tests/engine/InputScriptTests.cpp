/*
 * Checks a script of timed input from its text to the game. ParseInputScript turns each line into
 * one or more events sorted by time, LoadInputScript does the same from a file, and
 * ScriptedInputPlayer hands the events out once the clock has reached them. A faulty line gives an
 * error with its place and leaves no events. The player is not told the time when polled: it
 * follows the clock that GameLoop moves, so the loop must be stepped between polls.
 */
#include "engine/InputScript.h"

#include "engine/GameLoop.h"
#include "engine/Keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace Cordelo::Core {
namespace {

TEST(InputScript, ReadsEveryKindOfEventInTimeOrder)
{
    const InputScript script = ParseInputScript(R"(# a short game
0.5   key-down Right
+0.1  key-up   RIGHT        # names are read in any case
1     key      d
1     button   DpadUp 1
1.5   axis     LeftX -0.75
2     controller-removed 1
2     controller-added
3     tap      540 960
4     drag     100 200 300 200 0.05
5     wheel    0 -2
5     focus-lost
)",
                                                "game.txt");
    ASSERT_TRUE(script) << script.error;
    struct Expected {
        double time;
        InputEventType type;
        // The code of a key, button or axis, depending on the type; 0 for events that have none.
        int key;
    };
    // A press line gives two events, and its release is sorted in by time. Key d and DpadUp both
    // go down at 1, so both presses come before both releases, and events with equal times keep
    // the order of their lines. The +0.1 counts from the line before: 0.5 + 0.1 = 0.6.
    const Expected expected[] = {
        {0.5, InputEventType::KeyDown, KeyRight},
        {0.6, InputEventType::KeyUp, KeyRight},
        {1.0, InputEventType::KeyDown, KeyD},
        {1.0, InputEventType::ControllerButtonDown, ButtonDpadUp},
        {1.0 + ScriptPressSeconds, InputEventType::KeyUp, KeyD},
        {1.0 + ScriptPressSeconds, InputEventType::ControllerButtonUp, ButtonDpadUp},
        {1.5, InputEventType::ControllerAxis, AxisLeftX},
        {2.0, InputEventType::ControllerRemoved, 0},
        {2.0, InputEventType::ControllerAdded, 0},
        {3.0, InputEventType::PointerDown, 0},
        {3.0 + ScriptPressSeconds, InputEventType::PointerUp, 0},
        {4.0, InputEventType::PointerDown, 0},
    };
    // The table ends at the start of the drag, so the script holds more events than it lists.
    ASSERT_GE(script.events.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(script.events[i].time, expected[i].time, 1e-9);
        EXPECT_EQ(script.events[i].event.type, expected[i].type);
        EXPECT_EQ(script.events[i].event.key, expected[i].key);
    }
    // The controller number is optional: two of these lines give 1, and controller-added gives
    // none and gets 0.
    EXPECT_EQ(script.events[3].event.device, 1);
    EXPECT_EQ(script.events[7].event.device, 1);
    EXPECT_EQ(script.events[8].event.device, 0);
    EXPECT_FLOAT_EQ(script.events[6].event.axisValue, -0.75f);

    // The drag: a move every frame from the start to the end point, then the release there.
    std::vector<ScriptedEvent> drag;
    // Picked by time, not by index: the drag lasts from 4.0 to 4.05 and the next line starts at 5.
    for (const ScriptedEvent& event : script.events) {
        if (event.time >= 4.0 && event.time < 5.0) {
            drag.push_back(event);
        }
    }
    ASSERT_EQ(drag.size(), 5u); // down, three moves (0.05 s at 60 frames a second), up
    EXPECT_EQ(drag[1].event.type, InputEventType::PointerMove);
    EXPECT_LT(drag[1].event.position.x, drag[2].event.position.x);
    EXPECT_EQ(drag.back().event.type, InputEventType::PointerUp);
    EXPECT_FLOAT_EQ(drag.back().event.position.x, 300.0f);
    EXPECT_FLOAT_EQ(drag.back().event.position.y, 200.0f);
    EXPECT_EQ(script.events.back().event.type, InputEventType::FocusLost);
    EXPECT_DOUBLE_EQ(script.Duration(), 5.0);
}

TEST(InputScript, NamesKeysButtonsAndAxesLikeTheirLabels)
{
    EXPECT_EQ(KeyFromName("Return"), KeyEnter);
    EXPECT_EQ(KeyFromName("escape"), KeyEscape);
    // The function keys have consecutive codes, so F10 is nine after F1. F13 is past the last one,
    // and F01 is refused for its leading zero.
    EXPECT_EQ(KeyFromName("F10"), KeyF1 + 9);
    EXPECT_EQ(KeyFromName("1"), int('1'));
    EXPECT_EQ(KeyFromName("W"), KeyW);
    EXPECT_EQ(KeyFromName("F13"), std::nullopt);
    EXPECT_EQ(KeyFromName("F01"), std::nullopt);
    EXPECT_EQ(KeyFromName("-"), std::nullopt);
    EXPECT_EQ(ControllerButtonFromName("rightshoulder"), ButtonRightShoulder);
    EXPECT_EQ(ControllerButtonFromName("Z"), std::nullopt);
    EXPECT_EQ(ControllerAxisFromName("TriggerLeft"), AxisTriggerLeft);
}

TEST(InputScript, RefusesAFaultyLineWithItsFileLineAndFault)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // Lines are counted from 1. Several values sit just outside their range, such as controller 16
    // or an axis at 2, and a time must be a plain number, so "nan" is turned down as well.
    const Case cases[] = {
        {"1 key Left\n2 jump", "s.txt:2: unknown event \"jump\""},
        {"soon key Left", "s.txt:1: time \"soon\" is not a number of seconds (e.g. 2.5 or +0.25)"},
        {"-1 key Left", "s.txt:1: time \"-1\" is not a number of seconds (e.g. 2.5 or +0.25)"},
        {"nan key Left", "s.txt:1: time \"nan\" is not a number of seconds (e.g. 2.5 or +0.25)"},
        {"2 key Left\n1 key Right", "s.txt:2: time 1 is before the previous line's; lines go in time order"},
        {"90000 key Left", "s.txt:1: time 90000 is past a day of play (86400 seconds)"},
        {"1", "s.txt:1: \"1\" has no event after its time"},
        {"1 key", "s.txt:1: key takes 1 argument, got 0"},
        {"1 key Hyper", "s.txt:1: unknown key \"Hyper\""},
        {"1 button Z", "s.txt:1: unknown controller button \"Z\""},
        {"1 button A 16", "s.txt:1: controller number \"16\" is not 0 to 15"},
        {"1 axis LeftX 2", "s.txt:1: axis value \"2\" is not a number from -1 to 1"},
        {"1 axis Throttle 0", "s.txt:1: unknown controller axis \"Throttle\""},
        {"1 tap 10", "s.txt:1: tap takes 2 arguments, got 1"},
        {"1 tap -5 10", "s.txt:1: point \"-5 10\" is not two pixel positions from 0 to 16384"},
        {"1 drag 0 0 10 10 0", "s.txt:1: drag time \"0\" is not a number of seconds above 0 and at most 60"},
        {"1 wheel 0 1e9", "s.txt:1: wheel steps \"0 1e9\" are not two numbers from -100 to 100"},
        {"1 focus-lost now", "s.txt:1: focus-lost takes 0 arguments, got 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const InputScript script = ParseInputScript(c.text, "s.txt");
        EXPECT_FALSE(script);
        EXPECT_EQ(script.error, c.error);
        // Nothing is kept from the lines before the fault: "1 key Left" is good, but it is dropped
        // with the bad line after it.
        EXPECT_TRUE(script.events.empty());
    }
}

TEST(InputScript, AFileThatIsMissingOrTooLargeIsNamedInTheError)
{
    EXPECT_EQ(LoadInputScript("/no/such/script.txt").error, "/no/such/script.txt: cannot be opened");
    const std::string path = ::testing::TempDir() + "huge-script.txt";
    {
        std::ofstream file(path);
        // A valid line, so the size is the only thing to refuse.
        const std::string line = "1 key Left\n";
        // Goes on while the count is at or below the limit, so the file ends just past it. The
        // scope closes the file before it is read.
        for (std::size_t written = 0; written <= MaxScriptBytes; written += line.size()) {
            file << line;
        }
    }
    EXPECT_EQ(LoadInputScript(path).error, path + ":1: the script is larger than 4 MB");
}

TEST(ScriptedInputPlayer, HandsOverEachEventOnTheFirstFrameAtOrAfterItsTime)
{
    GameLoop loop;
    // Moves the clock away from 0 before the player is made, which shows that script times count
    // from the start time it is given.
    loop.Step(1.0);
    InputScript script = ParseInputScript("0 key Left\n0.1 key-down Up\n0.5 key-up Up", "s.txt");
    ASSERT_TRUE(script);
    ScriptedInputPlayer player(std::move(script), loop.Time());
    std::vector<InputEvent> events;
    player.Poll(events); // time 0: the Left press
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, InputEventType::KeyDown);
    events.clear();
    loop.Step(0.05);
    // Events pushed from outside have no script time and go out at the next Poll.
    InputEvent focus;
    focus.type = InputEventType::FocusGained;
    player.Push(focus);
    player.Poll(events); // the pushed event first, then Left's release (one frame after its press)
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEventType::FocusGained);
    EXPECT_EQ(events[1].type, InputEventType::KeyUp);
    events.clear();
    // The script is now at 0.15 s, past the press at 0.1 but short of the release at 0.5, so the
    // player is not finished.
    loop.Step(0.1);
    player.Poll(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, KeyUp);
    EXPECT_FALSE(player.Finished());
    events.clear();
    loop.Step(1.0);
    player.Poll(events);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(player.Finished());
    // The start time of 1.0 plus the last event's 0.5, on the loop's clock.
    EXPECT_DOUBLE_EQ(player.EndTime(), 1.5);
}

} // namespace
} // namespace Cordelo::Core
