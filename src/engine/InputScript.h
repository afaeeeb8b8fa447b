#pragma once
// A script of input events at virtual times, read from a text file, and the input device that
// plays it into the running game. A fault seen by a player can be written down as a script and
// replayed from the command line (`jellomix --headless --input FILE`), and a test can be a file.
//
// One event a line: TIME EVENT ARGUMENTS, '#' starts a comment. TIME is seconds of virtual time
// since the scene opened ("2.5") or after the previous line ("+0.25"). The events, their names
// and their arguments are listed in docs/command-line.md.

#include "engine/Platform.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Core {

/// One event of a script, due `time` seconds after the script started.
struct ScriptedEvent {
    double time = 0.0;
    InputEvent event;
};

/// A script read from text: its events in time order, or the first fault.
struct InputScript {
    std::vector<ScriptedEvent> events;
    /// "FILE:LINE: fault" when the text does not read; events is empty then.
    std::string error;
    explicit operator bool() const { return error.empty(); }
    /// Time of the last event (0 for an empty script).
    double Duration() const { return events.empty() ? 0.0 : events.back().time; }
};

/// The most a script may hold, so no file can make the game build an endless queue.
inline constexpr std::size_t MaxScriptBytes = 4u * 1024u * 1024u;
/// The longest a script may run, in seconds of virtual time (a day, like --seconds).
inline constexpr double MaxScriptSeconds = 86400.0;
/// The longest one drag may take; it is played as one pointer move a frame.
inline constexpr double MaxDragSeconds = 60.0;
/// A "key", "button" or "tap" is let go after this long, one frame of the game at 60 frames a second.
inline constexpr double ScriptPressSeconds = 1.0 / 60.0;

/// Reads a script; `name` (the file's path) is used in the error.
InputScript ParseInputScript(std::string_view text, std::string_view name);
/// Reads the file at `path` (a plain path, not a resource); a file that cannot be opened or is
/// larger than MaxScriptBytes is an error naming it.
InputScript LoadInputScript(const std::string& path);

/// The engine's code for a key name of a script ("Left", "Return", "a", "F10"), if there is one.
std::optional<int> KeyFromName(std::string_view name);
/// The same for controller buttons ("A", "DpadUp", "Start") and axes ("LeftX", "TriggerRight").
std::optional<int> ControllerButtonFromName(std::string_view name);
std::optional<int> ControllerAxisFromName(std::string_view name);

/// Plays a script as the game's input device: each poll hands over the events that are due by
/// the frame loop's current time, after what `inner` (optional, e.g. a test's own pushes) has.
class ScriptedInputPlayer final : public InputDevice {
public:
    /// The script's time 0 is `startTime` on the loop's clock.
    ScriptedInputPlayer(InputScript script, double startTime);
    void Poll(std::vector<InputEvent>& events) override;
    /// Events pushed here arrive at the next poll, ahead of the script's (tests add their own).
    void Push(const InputEvent& event) { pending.push_back(event); }
    /// True once every event of the script has been handed over.
    bool Finished() const { return next >= script.events.size(); }
    /// The loop time at which the script's last event is due.
    double EndTime() const { return startTime + script.Duration(); }
    /// Events of the script handed over so far.
    std::size_t Played() const { return next; }

private:
    InputScript script;
    double startTime = 0.0;
    std::size_t next = 0;
    std::vector<InputEvent> pending;
};

} // namespace Cordelo::Core
