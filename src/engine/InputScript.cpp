/*
 * Parses a text script of timed input events and plays it back against the loop's clock.
 * ParseInputScript splits the text into lines, works out each line's absolute time and lets a
 * LineReader check the arguments and append one or more events. The first fault ends the parse
 * with an error naming the line and with no events. After the last line the events are sorted by
 * time, an order that ScriptedInputPlayer::Poll relies on, since it walks them once from front to
 * back.
 */
#include "engine/InputScript.h"

#include "engine/GameLoop.h"
#include "engine/Keys.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Cordelo::Core {

namespace {

std::string Lower(std::string_view text)
{
    // tolower is undefined for negative values other than EOF, so each byte goes in as unsigned
    // char; a plain char may be negative for non-ASCII text.
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

struct Named {
    const char* name;
    int code;
};

constexpr Named KeyNames[] = {
    {"return", KeyEnter}, {"enter", KeyEnter},     {"space", KeySpace},     {"escape", KeyEscape},
    {"tab", KeyTab},      {"backspace", KeyBackspace}, {"up", KeyUp},       {"down", KeyDown},
    {"left", KeyLeft},    {"right", KeyRight},     {"pageup", KeyPageUp},   {"pagedown", KeyPageDown},
    {"home", KeyHome},    {"end", KeyEnd},
};

constexpr Named ButtonNames[] = {
    {"a", ButtonA},
    {"b", ButtonB},
    {"x", ButtonX},
    {"y", ButtonY},
    {"back", ButtonBack},
    {"guide", ButtonGuide},
    {"start", ButtonStart},
    {"leftstick", ButtonLeftStick},
    {"rightstick", ButtonRightStick},
    {"leftshoulder", ButtonLeftShoulder},
    {"rightshoulder", ButtonRightShoulder},
    {"dpadup", ButtonDpadUp},
    {"dpaddown", ButtonDpadDown},
    {"dpadleft", ButtonDpadLeft},
    {"dpadright", ButtonDpadRight},
};

constexpr Named AxisNames[] = {
    {"leftx", AxisLeftX},   {"lefty", AxisLeftY},           {"rightx", AxisRightX},
    {"righty", AxisRightY}, {"triggerleft", AxisTriggerLeft}, {"triggerright", AxisTriggerRight},
};

// Only the name looked up is lowered, not the table, so an entry written with a capital letter
// would never match. Several names may share a code, as "return" and "enter" do.
template <std::size_t N>
std::optional<int> Find(const Named (&table)[N], std::string_view name)
{
    const std::string lower = Lower(name);
    for (const Named& entry : table) {
        if (lower == entry.name) {
            return entry.code;
        }
    }
    return std::nullopt;
}

/// A finite number that is the whole token.
std::optional<double> ParseNumber(const std::string& token)
{
    // strtod would turn an empty token into 0 with nothing left over, so a time written as a lone
    // "+" would pass as +0 without this check.
    if (token.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(token.c_str(), &end);
    // Anything left after the number refuses the token, so "2.5s" fails. The finite check refuses
    // "inf" and "nan", which strtod accepts, and values that overflow, such as "1e999".
    if (*end != '\0' || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

/// Reads one line's event into `out` (several for key, button, tap and drag); the fault otherwise.
class LineReader {
public:
    LineReader(std::vector<std::string> lineWords, double lineTime, std::vector<ScriptedEvent>& events)
        : words(std::move(lineWords)), at(lineTime), out(events)
    {
    }

    // Expects at least two words, the time and the event name. An empty string means success, any
    // other is the fault text. A reader may return a fault at any point, because ParseInputScript
    // then throws away all events.
    std::string Read()
    {
        const std::string kind = Lower(words[1]);
        if (kind == "key-down" || kind == "key-up" || kind == "key") {
            return Key(kind);
        }
        if (kind == "button-down" || kind == "button-up" || kind == "button") {
            return Button(kind);
        }
        if (kind == "axis") {
            return Axis();
        }
        if (kind == "controller-added" || kind == "controller-removed") {
            return Controller(kind == "controller-added" ? InputEventType::ControllerAdded : InputEventType::ControllerRemoved);
        }
        if (kind == "pointer-down" || kind == "pointer-move" || kind == "pointer-up") {
            return Pointer(kind == "pointer-down"   ? InputEventType::PointerDown
                           : kind == "pointer-move" ? InputEventType::PointerMove
                                                    : InputEventType::PointerUp);
        }
        if (kind == "tap") {
            return Tap();
        }
        if (kind == "drag") {
            return Drag();
        }
        if (kind == "wheel") {
            return Wheel();
        }
        if (kind == "focus-lost" || kind == "focus-gained") {
            return Plain(kind == "focus-lost" ? InputEventType::FocusLost : InputEventType::FocusGained);
        }
        return "unknown event \"" + words[1] + "\"";
    }

private:
    // The readers call this before they touch words[2] and beyond, so those indexes are in range.
    // The count leaves out the time and the event name.
    std::string Arguments(std::size_t least, std::size_t most)
    {
        const std::size_t count = words.size() - 2;
        if (count < least || count > most) {
            std::string wanted = least == most ? std::to_string(least) : std::to_string(least) + " to " + std::to_string(most);
            return words[1] + " takes " + wanted + " argument" + (most == 1 ? "" : "s") + ", got " + std::to_string(count);
        }
        return {};
    }

    /// The optional controller number at `index`: 0 when absent.
    std::string ControllerAt(std::size_t index, int& device)
    {
        device = 0;
        if (index >= words.size()) {
            return {};
        }
        const auto number = ParseNumber(words[index]);
        // The range is checked before the conversion to int. The floor test refuses fractions, so
        // "3" and "3.0" are both controller 3 while "1.5" is a fault.
        if (!number || *number < 0.0 || *number > 15.0 || std::floor(*number) != *number) {
            return "controller number \"" + words[index] + "\" is not 0 to 15";
        }
        device = int(*number);
        return {};
    }

    void Add(double when, InputEvent event) { out.push_back({when, event}); }

    std::string Key(const std::string& kind)
    {
        if (std::string fault = Arguments(1, 1); !fault.empty()) {
            return fault;
        }
        const auto key = KeyFromName(words[2]);
        if (!key) {
            return "unknown key \"" + words[2] + "\"";
        }
        InputEvent event;
        event.key = *key;
        // The two tests overlap on purpose: "key-down" passes only this one, "key-up" only the
        // next, and plain "key" passes both and becomes a press with its release
        // ScriptPressSeconds later.
        if (kind != "key-up") {
            event.type = InputEventType::KeyDown;
            Add(at, event);
        }
        if (kind != "key-down") {
            event.type = InputEventType::KeyUp;
            Add(kind == "key" ? at + ScriptPressSeconds : at, event);
        }
        return {};
    }

    std::string Button(const std::string& kind)
    {
        if (std::string fault = Arguments(1, 2); !fault.empty()) {
            return fault;
        }
        const auto button = ControllerButtonFromName(words[2]);
        if (!button) {
            return "unknown controller button \"" + words[2] + "\"";
        }
        InputEvent event;
        event.key = *button;
        // The controller number is read into the event before anything is added, so the down and
        // the up of a plain "button" carry the same device.
        if (std::string fault = ControllerAt(3, event.device); !fault.empty()) {
            return fault;
        }
        if (kind != "button-up") {
            event.type = InputEventType::ControllerButtonDown;
            Add(at, event);
        }
        if (kind != "button-down") {
            event.type = InputEventType::ControllerButtonUp;
            Add(kind == "button" ? at + ScriptPressSeconds : at, event);
        }
        return {};
    }

    std::string Axis()
    {
        if (std::string fault = Arguments(2, 3); !fault.empty()) {
            return fault;
        }
        const auto axis = ControllerAxisFromName(words[2]);
        if (!axis) {
            return "unknown controller axis \"" + words[2] + "\"";
        }
        const auto value = ParseNumber(words[3]);
        // Out-of-range values are refused here rather than clamped, so a mistake in a script shows
        // up as a fault on its line. InputDeviceState::Apply would clamp them silently.
        if (!value || *value < -1.0 || *value > 1.0) {
            return "axis value \"" + words[3] + "\" is not a number from -1 to 1";
        }
        InputEvent event;
        event.type = InputEventType::ControllerAxis;
        event.key = *axis;
        event.axisValue = float(*value);
        if (std::string fault = ControllerAt(4, event.device); !fault.empty()) {
            return fault;
        }
        Add(at, event);
        return {};
    }

    std::string Controller(InputEventType type)
    {
        if (std::string fault = Arguments(0, 1); !fault.empty()) {
            return fault;
        }
        InputEvent event;
        event.type = type;
        if (std::string fault = ControllerAt(2, event.device); !fault.empty()) {
            return fault;
        }
        Add(at, event);
        return {};
    }

    /// The screen point made of words[index] and words[index + 1].
    std::string PointAt(std::size_t index, Vec2& point)
    {
        // Reads two words without checking that they exist; callers make sure of that through
        // Arguments first.
        const auto x = ParseNumber(words[index]);
        const auto y = ParseNumber(words[index + 1]);
        constexpr double Limit = 16384.0; // the largest screen the game opens
        if (!x || !y || *x < 0.0 || *y < 0.0 || *x > Limit || *y > Limit) {
            return "point \"" + words[index] + " " + words[index + 1] + "\" is not two pixel positions from 0 to 16384";
        }
        point = {float(*x), float(*y)};
        return {};
    }

    std::string Pointer(InputEventType type)
    {
        if (std::string fault = Arguments(2, 2); !fault.empty()) {
            return fault;
        }
        InputEvent event;
        event.type = type;
        if (std::string fault = PointAt(2, event.position); !fault.empty()) {
            return fault;
        }
        Add(at, event);
        return {};
    }

    std::string Tap()
    {
        if (std::string fault = Arguments(2, 2); !fault.empty()) {
            return fault;
        }
        // One event object serves for both ends, so the release has the same position as the press
        // and only its type and time differ.
        InputEvent event;
        if (std::string fault = PointAt(2, event.position); !fault.empty()) {
            return fault;
        }
        event.type = InputEventType::PointerDown;
        Add(at, event);
        event.type = InputEventType::PointerUp;
        Add(at + ScriptPressSeconds, event);
        return {};
    }

    std::string Drag()
    {
        if (std::string fault = Arguments(4, 5); !fault.empty()) {
            return fault;
        }
        Vec2 from;
        Vec2 to;
        if (std::string fault = PointAt(2, from); !fault.empty()) {
            return fault;
        }
        if (std::string fault = PointAt(4, to); !fault.empty()) {
            return fault;
        }
        double seconds = 0.2;
        // The words are the time, "drag", four coordinates and then the optional duration, so a
        // seventh word is the duration. Zero is refused along with negative times.
        if (words.size() > 6) {
            const auto given = ParseNumber(words[6]);
            if (!given || *given <= 0.0 || *given > MaxDragSeconds) {
                return "drag time \"" + words[6] + "\" is not a number of seconds above 0 and at most 60";
            }
            seconds = *given;
        }
        InputEvent event;
        event.type = InputEventType::PointerDown;
        event.position = from;
        Add(at, event);
        // One move a frame, as a finger reports it, so the game sees the drag cross the cells.
        const int steps = std::max(1, int(std::ceil(seconds / ScriptPressSeconds)));
        event.type = InputEventType::PointerMove;
        for (int step = 1; step <= steps; ++step) {
            // Steps count from 1, because the pointer-down already stands at the start point. With
            // 4 steps t runs 0.25, 0.5, 0.75 and 1.
            const float t = float(step) / float(steps);
            event.position = from + (to - from) * t;
            Add(at + seconds * double(step) / double(steps), event);
        }
        event.type = InputEventType::PointerUp;
        // The release takes the end point as written, not an interpolated position that may carry
        // rounding.
        event.position = to;
        Add(at + seconds, event);
        return {};
    }

    std::string Wheel()
    {
        if (std::string fault = Arguments(2, 2); !fault.empty()) {
            return fault;
        }
        const auto x = ParseNumber(words[2]);
        const auto y = ParseNumber(words[3]);
        // The limits are inclusive and apply to each axis on its own. Both numbers must be given,
        // with 0 for an axis that does not turn.
        if (!x || !y || std::abs(*x) > 100.0 || std::abs(*y) > 100.0) {
            return "wheel steps \"" + words[2] + " " + words[3] + "\" are not two numbers from -100 to 100";
        }
        InputEvent event;
        event.type = InputEventType::Wheel;
        event.wheel = {float(*x), float(*y)};
        Add(at, event);
        return {};
    }

    std::string Plain(InputEventType type)
    {
        if (std::string fault = Arguments(0, 0); !fault.empty()) {
            return fault;
        }
        InputEvent event;
        event.type = type;
        Add(at, event);
        return {};
    }

    std::vector<std::string> words;
    // Absolute script time of the line in seconds, with any "+" already resolved by
    // ParseInputScript. Later events of the same line are offsets from it.
    double at = 0.0;
    // Refers to the script's own event list, so events are appended straight to the result and the
    // reader must not outlive it.
    std::vector<ScriptedEvent>& out;
};

} // namespace

std::optional<int> KeyFromName(std::string_view name)
{
    // Letters and digits use their lower-case character as the key code, so "Q" and "q" both give
    // 113. Any other single character is refused at once, which means a one-character name added
    // to KeyNames would never be reached.
    if (name.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(name[0])));
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            return int(c);
        }
        return std::nullopt;
    }
    if (auto named = Find(KeyNames, name)) {
        return named;
    }
    const std::string lower = Lower(name);
    if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f' && std::isdigit(static_cast<unsigned char>(lower[1]))) {
        const int number = std::atoi(lower.c_str() + 1);
        // Writing the number back and comparing it refuses what atoi lets through: "f01" gives 1,
        // which does not equal "01", and "f1x" gives 1, which does not equal "1x". "f13" fails the
        // range.
        if (number >= 1 && number <= 12 && std::to_string(number) == lower.substr(1)) {
            // This needs the codes from KeyF1 to F12 to be consecutive: "f10" becomes KeyF1 + 9.
            return KeyF1 + number - 1;
        }
    }
    return std::nullopt;
}

std::optional<int> ControllerButtonFromName(std::string_view name) { return Find(ButtonNames, name); }

std::optional<int> ControllerAxisFromName(std::string_view name) { return Find(AxisNames, name); }

InputScript ParseInputScript(std::string_view text, std::string_view name)
{
    InputScript script;
    // Clears the events already read, so a script with an error never plays its first half. The
    // fault is prefixed with the script's name and line, as in "name:3: ...".
    auto fail = [&](int line, const std::string& fault) {
        script.events.clear();
        script.error = std::string(name) + ":" + std::to_string(line) + ": " + fault;
        return script;
    };
    if (text.size() > MaxScriptBytes) {
        return fail(1, "the script is larger than 4 MB");
    }
    double previous = 0.0;
    int lineNumber = 0;
    std::size_t position = 0;
    // The comparison includes the end so that a last line without a newline is read. There end
    // becomes text.size() and position moves one past it, which stops the loop. Empty text makes
    // one pass with no words and gives an empty script without an error.
    while (position <= text.size()) {
        std::size_t end = text.find('\n', position);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(position, end - position);
        position = end + 1;
        ++lineNumber;
        // A "#" starts a comment anywhere in the line, even inside a word, as there is no quoting.
        if (const std::size_t comment = line.find('#'); comment != std::string_view::npos) {
            line = line.substr(0, comment);
        }
        std::vector<std::string> words;
        std::istringstream stream{std::string(line)};
        // Splitting on whitespace also drops the carriage return of a Windows line ending, so the
        // file may be opened in binary mode.
        for (std::string word; stream >> word;) {
            words.push_back(word);
        }
        if (words.empty()) {
            continue;
        }
        if (words.size() < 2) {
            return fail(lineNumber, "\"" + words[0] + "\" has no event after its time");
        }
        const bool relative = words[0][0] == '+';
        const auto given = ParseNumber(relative ? words[0].substr(1) : words[0]);
        if (!given || *given < 0.0) {
            return fail(lineNumber, "time \"" + words[0] + "\" is not a number of seconds (e.g. 2.5 or +0.25)");
        }
        // A relative time counts from the previous line's own time, not from the end of its press
        // or drag. After "2 drag ..." a line at "+0.5" falls at 2.5 even if the drag is still
        // running. On the first event line "+0.25" means 0.25.
        const double time = relative ? previous + *given : *given;
        // Equal times are allowed, so several events can share a moment in the order they are
        // written.
        if (time < previous) {
            return fail(lineNumber, "time " + words[0] + " is before the previous line's; lines go in time order");
        }
        if (time > MaxScriptSeconds) {
            return fail(lineNumber, "time " + words[0] + " is past a day of play (86400 seconds)");
        }
        previous = time;
        // The words are moved into the reader and must not be used after this; the fault text it
        // returns is a separate string.
        if (std::string fault = LineReader(std::move(words), time, script.events).Read(); !fault.empty()) {
            return fail(lineNumber, fault);
        }
    }
    // A press's release (or a drag's moves) may fall after a later line's event: order by time,
    // keeping the written order among events at one time.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.time < b.time; });
    return script;
}

InputScript LoadInputScript(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        InputScript script;
        script.error = path + ": cannot be opened";
        return script;
    }
    std::string text;
    // One byte more than the limit is requested, so a file that is too large arrives as
    // MaxScriptBytes + 1 bytes and ParseInputScript refuses it, without the whole file being
    // loaded first.
    text.resize(MaxScriptBytes + 1);
    file.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(file.gcount()));
    // Reaching the end of the file early is the normal case and sets only the eof and fail bits,
    // so only bad(), a real read error, is tested.
    if (file.bad()) {
        InputScript script;
        script.error = path + ": cannot be read";
        return script;
    }
    return ParseInputScript(text, path);
}

// ---- The player ----------------------------------------------------------------------------

ScriptedInputPlayer::ScriptedInputPlayer(InputScript script, double startTime) : script(std::move(script)), startTime(startTime)
{
}

// Hands over what is in pending first, then the script events that have come due. Each script
// event is delivered once, as next only moves forward.
void ScriptedInputPlayer::Poll(std::vector<InputEvent>& events)
{
    events.insert(events.end(), pending.begin(), pending.end());
    pending.clear();
    const GameLoop* loop = GameLoop::Current();
    // Without a loop the clock counts as standing at startTime, so only events at script time 0
    // come due.
    const double now = loop ? loop->Time() : startTime;
    // The frame that lands on an event's time hands it over; a small tolerance keeps a time
    // written as 0.1 from waiting a frame for rounding.
    constexpr double Tolerance = 1e-9;
    // With a startTime of 10, an event at 0.5 is due once the loop reaches 10.5. NextEventTime
    // knows only routines and tweens, so a virtual jump can pass several script events; they then
    // arrive together in one batch, in time order.
    while (next < script.events.size() && startTime + script.events[next].time <= now + Tolerance) {
        events.push_back(script.events[next].event);
        ++next;
    }
}

} // namespace Cordelo::Core
