/*
 * Turns argv into an Options value with CLI11. Small readers change text into a checked value or
 * nullopt, and AddReadOption attaches one to an option both as its check and as its conversion, so
 * a value is stored only after it has passed. ReadCommandLine registers the options, parses, and
 * then settles the ones that depend on each other; help and faults come back as a message in the
 * result. The help text is laid out by a formatter that passes CLI11's own pieces through
 * WrapHelpText.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace Cordelo::App {
namespace {

using Core::ScreenSize;

// Accepts what strtod does, so "2.5" and "1e3" (1000) both read, as long as the number uses up the
// whole text and lies from 0 to 86400.
std::optional<double> ReadSeconds(const std::string& text)
{
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    // An empty text needs its own test, since strtod would stop at its terminator and give 0. The
    // negated comparison refuses NaN as well as negatives, infinity fails the upper bound, and
    // "5s" is refused because the end pointer rests on the "s".
    if (text.empty() || *end != '\0' || !(seconds >= 0.0) || seconds > 86400.0) {
        return std::nullopt;
    }
    return seconds;
}

/// A count written in digits alone: no sign, no spaces, no more than 64 bits hold.
std::optional<std::uint64_t> ReadWholeNumber(const std::string& text)
{
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, fault] = std::from_chars(text.data(), end, value);
    // Overflow arrives through the fault, trailing characters through the stop pointer: "12a"
    // converts to 12 without a fault but stops before the end.
    if (text.empty() || fault != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// One side of a size, both bounds included. The range is tested on the 64-bit value, before it is
// narrowed to int, so 4294967360 is refused instead of wrapping round to 64.
std::optional<int> ReadSide(const std::string& text)
{
    const auto side = ReadWholeNumber(text);
    if (!side || *side < 64 || *side > 16384) {
        return std::nullopt;
    }
    return int(*side);
}

// Splits at the first x of either case: "1080x1920" gives 1080 and 1920. A second x stays in the
// height part, so "10x20x30" fails there, and a missing side leaves an empty text that ReadSide
// refuses.
std::optional<ScreenSize> ReadSize(const std::string& text)
{
    const std::size_t separator = text.find_first_of("xX");
    if (separator == std::string::npos) {
        return std::nullopt;
    }
    const auto width = ReadSide(text.substr(0, separator));
    const auto height = ReadSide(text.substr(separator + 1));
    if (!width || !height) {
        return std::nullopt;
    }
    return ScreenSize{*width, *height};
}

// Level numbers start at 1, so "0" is refused; the upper bound also keeps the cast to int exact.
std::optional<int> ReadLevel(const std::string& text)
{
    const auto level = ReadWholeNumber(text);
    if (!level || *level < 1 || *level > 100000) {
        return std::nullopt;
    }
    return int(*level);
}

// Refuses only the empty text. ReadCommandLine takes an empty screenshot, input or report name to
// mean that the option was not given, so an empty value must not be accepted as one.
std::optional<std::string> ReadText(const std::string& text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

/// An option whose value `read` turns into the target's; a value it does not read is refused, and
/// the fault says what was expected: `--level: expected a level number from 1, e.g. 3, not "0"`.
template <typename Target, typename Value>
CLI::Option* AddReadOption(CLI::App& app, const std::string& name, Target& target,
                           std::function<std::optional<Value>(const std::string&)> read, const std::string& expected,
                           const std::string& description)
{
    // The callback holds a reference to the target, which must therefore outlive the parse. The
    // reader is copied into both the callback and the check, and runs once in each. Target and
    // Value differ where the option is optional: the int is assigned to a std::optional<int>,
    // which stays empty when the option is absent.
    CLI::Option* option = app.add_option_function<std::string>(
        name, [&target, read](const std::string& text) { target = *read(text); }, description);
    // The check runs before the value is stored, so the store above only sees values that read.
    option->check(CLI::Validator(
        [read, expected](std::string& text) {
            // CLI11 takes an empty string from a validator as a pass and any other text as the
            // fault.
            return read(text) ? std::string() : "expected " + expected + ", not \"" + text + "\"";
        },
        "", ""));
    return option;
}

/// CLI11's layout with every text wrapped: its own is one line however long, which a terminal
/// folds at its edge, through the column of names.
class WrappingFormatter : public CLI::Formatter {
public:
    std::string make_description(const CLI::App* app) const override
    {
        return WrapHelpText(Formatter::make_description(app), HelpColumns);
    }
    std::string make_footer(const CLI::App* app) const override { return WrapHelpText(Formatter::make_footer(app), HelpColumns); }
    std::string make_option_desc(const CLI::Option* option) const override
    {
        return WrapHelpText(Formatter::make_option_desc(option), DescriptionColumns());
    }
    std::string make_subcommand(const CLI::App* command) const override
    {
        // The description has to be wrapped before the name is set beside it, so the entry is put
        // together here; format_help then indents each continued line to the description's column.
        std::stringstream out;
        const std::string description = WrapHelpText(command->get_description(), DescriptionColumns());
        CLI::detail::format_help(out, command->get_display_name(true), description, get_column_width());
        return out.str();
    }

private:
    /// What is left of a line beside the names (never under a third of it).
    std::size_t DescriptionColumns() const
    {
        // The sizes are unsigned, so the inner min keeps the subtraction from wrapping below zero.
        // With 80 columns, a name column of 30 leaves 50; one of 70 would leave 10, which is
        // raised to 26.
        return std::max(HelpColumns - std::min(get_column_width(), HelpColumns), HelpColumns / 3);
    }
};

} // namespace

// Fills lines greedily, word by word, with lineLength holding what the current line has so far.
// Spaces in the text only separate words: runs shrink to one, and spaces at the start or end of a
// line are dropped. Length is counted in bytes.
std::string WrapHelpText(const std::string& text, std::size_t columns)
{
    std::string wrapped;
    std::size_t lineLength = 0;
    std::size_t index = 0;
    while (index < text.size()) {
        if (text[index] == '\n') {
            wrapped += '\n';
            lineLength = 0;
            ++index;
            continue;
        }
        if (text[index] == ' ') {
            ++index;
            continue;
        }
        // The index stands on neither a space nor a newline here, so the word has at least one
        // character and the loop advances. The min turns npos, for the last word, into the end of
        // the text.
        const std::size_t end = std::min(text.find_first_of(" \n", index), text.size());
        const std::size_t length = end - index;
        // The 1 is the space before the word. At 10 columns, a line of 4 takes a word of 5 (4 + 1
        // + 5 = 10), but a word of 2 after that would make 13 and starts a new line. An overlong
        // word on an empty line is not preceded by a break.
        if (lineLength > 0 && lineLength + 1 + length > columns) {
            wrapped += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            wrapped += ' ';
            ++lineLength;
        }
        wrapped.append(text, index, length);
        lineLength += length;
        index = end;
    }
    return wrapped;
}

std::shared_ptr<CLI::FormatterBase> MakeHelpFormatter()
{
    return std::make_shared<WrappingFormatter>();
}

CommandLine ReadCommandLine(int argc, const char* const* argv)
{
    CommandLine result;
    Options& options = result.options;
    CLI::App app("Jellomix: a match-3 game. Without options it opens the game in a window.", "jellomix");
    app.formatter(MakeHelpFormatter());
    // The last of a repeated option counts, as a script that appends an option to a command expects.
    app.set_help_flag("-h,--help", "print this help and exit");
    // Must come before the options are added, because CLI11 copies these defaults into an option
    // when it is created.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.footer("Exit codes: 0 success; 1 the scene, the level, the screenshot, the report or the input "
               "script failed; 2 no window can be opened; 64 a bad option. See docs/command-line.md.");

    app.add_flag("--headless", options.headless, "run without a window or sound card on the virtual clock");
    // The template arguments are spelled out because Value cannot be deduced from a plain function
    // passed as a std::function.
    AddReadOption<std::string, std::string>(app, "--scene", options.scene, ReadText, "a scene name",
                                            "the scene to open (default HomeScene; --list-scenes shows them)")
        ->type_name("NAME");
    AddReadOption<ScreenSize, ScreenSize>(app, "--size", options.size, ReadSize,
                                          "WIDTHxHEIGHT, each from 64 to 16384, e.g. 1080x1920",
                                          "window (or headless screen) size in pixels (default 540x960)")
        ->type_name("WxH");
    AddReadOption<std::string, std::string>(app, "--screenshot", options.screenshot, ReadText, "a file name",
                                            "render the scene offscreen once it has settled, write a PNG and exit "
                                            "(implies --headless)")
        ->type_name("FILE");
    AddReadOption<double, double>(app, "--settle", options.settleSeconds, ReadSeconds,
                                  "a number of seconds from 0 to 86400",
                                  "with --screenshot: the most virtual seconds to wait for the scene to settle "
                                  "(default 3)")
        ->type_name("S");
    AddReadOption<std::optional<int>, int>(app, "--level", options.level, ReadLevel,
                                           "a level number from 1 to 100000, e.g. 3",
                                           "play level N straight away (opens GameScene unless --scene names "
                                           "another)")
        ->type_name("N");
    AddReadOption<std::optional<std::uint64_t>, std::uint64_t>(app, "--seed", options.seed, ReadWholeNumber,
                                                               "a whole number, 0 or more",
                                                               "seed of the random generator, so a game can be "
                                                               "replayed")
        ->type_name("N");
    app.add_option("--data-dir", options.dataDir, "folder for the player's progress, the event log and the log file")
        ->type_name("DIR");
    AddReadOption<double, double>(app, "--seconds", options.headlessSeconds, ReadSeconds,
                                  "a number of seconds from 0 to 86400",
                                  "headless without --screenshot: virtual time to run (default 5; with --input, "
                                  "after the script's last event)")
        ->type_name("S");
    AddReadOption<std::string, std::string>(app, "--input", options.input, ReadText, "a file name",
                                            "play the input events of FILE into the scene (implies --headless; "
                                            "docs/command-line.md)")
        ->type_name("FILE");
    AddReadOption<std::string, std::string>(app, "--report", options.report, ReadText, "a file name",
                                            "headless: at the end of the run, write where the game stands as JSON")
        ->type_name("FILE");
    bool noVideos = false;
    app.add_flag("--no-videos", noVideos, "no rewarded videos (trick clips): every video button stays hidden");
    app.add_flag("--list-scenes", options.listScenes, "print the names of the scenes and exit");

    // CallForHelp derives from ParseError, so its handler has to stand first or a request for help
    // would be reported as a fault. Both handlers return before the dependent settings below are
    // worked out.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.outcome = CommandLine::Outcome::Help;
        result.message = app.help();
        return result;
    } catch (const CLI::ParseError& error) {
        result.outcome = CommandLine::Outcome::Fault;
        result.message = std::string(error.what()) + " (jellomix --help lists the options)";
        return result;
    }
    options.videos = !noVideos;
    // Counting the option tells a scene that was asked for from the default: "--level 3" opens
    // GameScene, while "--level 3 --scene HomeScene" keeps HomeScene.
    if (options.level && app.count("--scene") == 0) {
        options.scene = "GameScene";
    }
    if (!options.screenshot.empty() || !options.input.empty()) {
        // A screenshot is always taken offscreen, so it looks the same on every machine; a script
        // replaces the player, so it plays on the virtual clock too.
        options.headless = true;
    }
    // Tested after the implied headless mode is set, so a report together with a screenshot or an
    // input script passes and only a windowed run is refused.
    if (!options.report.empty() && !options.headless) {
        result.outcome = CommandLine::Outcome::Fault;
        result.message = "--report needs --headless (or --screenshot)";
    }
    return result;
}

} // namespace Cordelo::App
