/*
 * Turns argv into a SimCommandLine by describing the commands to CLI11 and letting the parser
 * write straight into the result's argument structs. Small reader functions turn option text into
 * values or refuse it; AddReadOption uses the same reader first as the check and then as the
 * conversion. ReadSimCommandLine builds the commands, deals with an empty line and an unknown
 * command itself, then parses and maps help and parse errors to an outcome with a message. Nothing
 * is printed or run here: the caller acts on the outcome. Options that are not given leave the
 * structs' initial values in place, so the defaults named in the help texts must agree with those.
 */
#include "CommandLine.h"

#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <functional>

namespace Cordelo::Tools {
namespace {

// Returns the value, or nothing when the text is refused.
template <typename Value>
using Reader = std::function<std::optional<Value>(const std::string&)>;

/// A count written in digits alone (no sign, no spaces), from `least` to `most`.
Reader<std::uint64_t> CountFrom(std::uint64_t least, std::uint64_t most)
{
    return [least, most](const std::string& text) -> std::optional<std::uint64_t> {
        // Eighteen digits always fit into 64 bits, so strtoull below cannot overflow. Leading
        // zeros count towards the length: "007" reads as 7, but nineteen digits are refused
        // whatever their value.
        if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
        const std::uint64_t value = std::strtoull(text.c_str(), nullptr, 10);
        if (value < least || value > most) {
            return std::nullopt;
        }
        return value;
    };
}

// The match is exact, so "Greedy" is refused.
std::optional<BotKind> ReadBot(const std::string& text)
{
    if (text == "greedy") {
        return BotKind::Greedy;
    }
    if (text == "random") {
        return BotKind::Random;
    }
    return std::nullopt;
}

std::optional<double> ReadRest(const std::string& text)
{
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    // The whole text must be used up, so "1.5s" is refused. Writing !(seconds > 0.0) instead of
    // seconds <= 0.0 also turns away "nan", which compares false with everything; "inf" fails the
    // upper limit.
    if (text.empty() || *end != '\0' || !(seconds > 0.0) || seconds > 3600.0) {
        return std::nullopt;
    }
    return seconds;
}

/// An option whose value `read` turns into the target's; a value it does not read is refused, and
/// the fault says what was expected: `--games: expected a whole number from 1 to 10000000, not "0"`.
template <typename Target, typename Value>
CLI::Option* AddReadOption(CLI::App& command, const std::string& name, Target& target, Reader<Value> read,
                           const std::string& expected, const std::string& description)
{
    // The target is held by reference and written during the parse, so it must outlive the
    // parser's run; the reader is copied, as the parameter is gone by then. The cast to Target may
    // narrow from 64 bits, so a reader's upper limit has to fit the target's type.
    CLI::Option* option = command.add_option_function<std::string>(
        name, [&target, read](const std::string& text) { target = Target(*read(text)); }, description);
    // The check runs before the value is stored, so the store above only sees values that read.
    option->check(CLI::Validator(
        [read, expected](std::string& text) {
            // An empty string tells the parser that the value passed; other text becomes the
            // fault's message.
            return read(text) ? std::string() : "expected " + expected + ", not \"" + text + "\"";
        },
        "", ""));
    return option;
}

// The upper limit is the largest number of eighteen digits, the longest text CountFrom accepts, so
// the two limits agree.
template <typename Target>
CLI::Option* AddSeed(CLI::App& command, Target& target, const std::string& description)
{
    return AddReadOption<Target, std::uint64_t>(command, "--seed", target, CountFrom(0, 999999999999999999ull),
                                                "a whole number, 0 or more", description)
        ->type_name("S");
}

// The help calls greedy the default, which holds as long as the target starts as BotKind::Greedy.
CLI::Option* AddBot(CLI::App& command, BotKind& target)
{
    return AddReadOption<BotKind, BotKind>(command, "--bot", target, ReadBot, "greedy or random",
                                           "the bot: greedy (the best first-pass score) or random (default greedy)")
        ->type_name("greedy|random");
}

// Takes the text as it is. The optional stays unset when the option is missing, so the caller can
// tell a caption given as empty from one not given.
CLI::Option* AddText(CLI::App& command, const std::string& name, std::optional<std::string>& target,
                     const std::string& description)
{
    return command.add_option_function<std::string>(
        name, [&target](const std::string& text) { target = text; }, description);
}

const char* const LevelHelp = "a resource path such as Levels/1, or a level file ending in .json";

} // namespace

SimCommandLine ReadSimCommandLine(int argc, const char* const* argv)
{
    // The options below keep references into this object, so it must stay in place until the parse
    // is over.
    SimCommandLine result;
    CLI::App app("jellomix-sim: the game's board, headless on a virtual clock, for scenarios, bot play and "
                 "recorded games. Results go to stdout as JSON; a fault is one line on stderr and exit code 1.",
                 "jellomix-sim");
    // The game's help layout, set before the commands are added so they take it too.
    app.formatter(Cordelo::App::MakeHelpFormatter());
    app.set_help_flag("-h,--help", "print this help and exit");
    // An option given twice takes its last value: --seed 1 --seed 2 plays seed 2. A command copies
    // these defaults when it is added, so this has to stand before the add_subcommand calls.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Exactly one command has to be given; the loop at the end relies on it.
    app.require_subcommand(1);
    app.footer("jellomix-sim COMMAND --help shows a command's options. The formats are in docs/scenarios.md.");

    CLI::App* scenario = app.add_subcommand("scenario", "run a scenario and print its result");
    scenario->add_option("FILE.json", result.scenario.file, "the scenario")->type_name("")->required();
    scenario->add_option("--expect", result.scenario.expect, "compare the result with the key fields of this file")
        ->type_name("EXPECTED.json");

    CLI::App* play = app.add_subcommand("play", "play a level with a bot and print the statistics of the games");
    play->add_option("LEVEL", result.play.level, LevelHelp)->type_name("")->required();
    // Read as 64 bits and stored as int; the limit of 10000000 keeps the narrowing harmless.
    AddReadOption<int, std::uint64_t>(*play, "--games", result.play.play.games, CountFrom(1, 10000000),
                                      "a whole number from 1 to 10000000", "how many games (default 100)")
        ->type_name("N");
    AddSeed(*play, result.play.play.seed, "the first game's seed; game i is seeded with S + i (default 1)");
    AddBot(*play, result.play.play.bot);
    // The help text repeats the value of DefaultRestSeconds by hand, so a change there has to be
    // made here too.
    AddReadOption<double, double>(*play, "--rest", result.play.play.restSeconds, ReadRest,
                                  "a number of seconds above 0, at most 3600",
                                  "virtual seconds the bot rests before each swap (default 1.5)")
        ->type_name("SECONDS");

    CLI::App* replay = app.add_subcommand("replay", "replay a recorded game and compare every move's stored state");
    replay->add_option("FILE.json", result.replay.file, "the recorded game")->type_name("")->required();
    replay->add_flag("--update", result.replay.update, "rewrite the stored states instead of comparing them");

    CLI::App* record = app.add_subcommand("record", "play one game of a level with a bot and record it");
    record->add_option("LEVEL", result.record.level, LevelHelp)->type_name("")->required();
    record->add_option("--out", result.record.out, "the recorded game to write")->type_name("FILE.json")->required();
    AddSeed(*record, result.record.seed, "the game's seed (default 1)");
    AddBot(*record, result.record.bot);

    CLI::App* clip = app.add_subcommand("clip", "render a trick clip of one move of a recorded game");
    clip->add_option("RECORDED.json", result.clip.recording, "the recorded game")->type_name("")->required();
    clip->add_option("--out", result.clip.out, "the clip to write (with --check: to compare with)")
        ->type_name("CLIP.json")
        ->required();
    // Left unset unless given, which lets the recording's own choice stand. The limit equals
    // MaxClipMove in Clip.cpp, so a move number allowed in a recording can also be given here;
    // change the two together.
    AddReadOption<std::optional<int>, std::uint64_t>(*clip, "--move", result.clip.move, CountFrom(0, 100000),
                                                     "a move number from 0 to 100000",
                                                     "the move to show, from 0 (default: the recording's, else "
                                                     "its first special-candy combo)")
        ->type_name("N");
    AddText(*clip, "--caption-key", result.clip.captionKey, "the translation key of the caption")->type_name("KEY");
    AddText(*clip, "--caption", result.clip.captionText, "the caption's text")->type_name("TEXT");
    clip->add_flag("--check", result.clip.check, "compare CLIP.json with what the recording renders; write nothing");

    CLI::App* levels = app.add_subcommand("levels", "check every shipped level (or a range) with both bots");
    AddReadOption<int, std::uint64_t>(*levels, "--games", result.levels.check.games, CountFrom(1, 1000000),
                                      "a whole number from 1 to 1000000", "games per bot and level (default 200)")
        ->type_name("N");
    AddSeed(*levels, result.levels.check.seed, "the seed of the games (default 7)");
    // --from and --to are checked one at a time; no comparison between them is made here.
    AddReadOption<std::optional<int>, std::uint64_t>(*levels, "--from", result.levels.from, CountFrom(1, 1000000),
                                                     "a level number from 1 to 1000000",
                                                     "the first level (default 1)")
        ->type_name("A");
    AddReadOption<std::optional<int>, std::uint64_t>(*levels, "--to", result.levels.to, CountFrom(1, 1000000),
                                                     "a level number from 1 to 1000000",
                                                     "the last level (default the last there is)")
        ->type_name("B");
    AddReadOption<std::optional<int>, std::uint64_t>(*levels, "--jobs", result.levels.jobs, CountFrom(1, 256),
                                                     "a whole number from 1 to 256",
                                                     "worker processes (default one per core)")
        ->type_name("J");
    levels->add_flag("--table", result.levels.table, "print a markdown table instead of the JSON document");

    CLI::App* funnel = app.add_subcommand("funnel", "per level: starts, wins, fails, win rate and mean score of the "
                                                    "player's real games in a data folder");
    funnel->add_option("DATA_DIR", result.funnel.dataDir, "the game's data folder (--data-dir)")
        ->type_name("")
        ->required();
    funnel->add_flag("--table", result.funnel.table, "print a markdown table instead of the JSON document");

    // A real command to the parser, so it satisfies the rule of one command; its outcome is set
    // after the parse.
    CLI::App* help = app.add_subcommand("help", "print this help and exit");

    // The help of every command (not of the one chosen, when that is "help").
    const auto wholeHelp = [&app] {
        // Asks the formatter directly because app.help() passes the request on to the command that
        // was chosen.
        return app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
    };
    // Must come before argv[1] is read.
    if (argc < 2) {
        result.outcome = SimCommandLine::Outcome::Nothing;
        result.message = wholeHelp();
        return result;
    }
    // A word that names no command is called that, not an argument nobody expected.
    const std::string first = argv[1];
    const auto named = [&first](CLI::App* command) { return command->get_name() == first; };
    // Words that start with "-" are left to the parser, so --help still works in first place. With
    // a filter, get_subcommands searches all added commands, not the parsed ones.
    if (first.rfind("-", 0) != 0 && app.get_subcommands(named).empty()) {
        result.outcome = SimCommandLine::Outcome::Fault;
        result.message = "unknown command \"" + first + "\" (jellomix-sim --help lists the commands)";
        return result;
    }
    try {
        // The help exception derives from ParseError, so its handler has to stand first, or a
        // request for help would be reported as a fault.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.outcome = SimCommandLine::Outcome::Help;
        // Gives the chosen command's help when there is one: "play --help" lists the options of
        // play, a bare --help the commands.
        result.message = app.help();
        return result;
    } catch (const CLI::ParseError& error) {
        // Without a filter this returns the commands the parser had reached. It is empty when the
        // fault came before one, so front() is read after that test.
        const auto chosen = app.get_subcommands();
        const std::string command = chosen.empty() ? "" : chosen.front()->get_name();
        result.outcome = SimCommandLine::Outcome::Fault;
        // For "play Levels/1 --games 0" the message names play, then the option with what was
        // expected, and ends by pointing to "jellomix-sim play --help".
        result.message = chosen.empty() ? std::string(error.what()) + " (jellomix-sim --help lists the commands)"
                                        : command + ": " + error.what() + " (jellomix-sim " + command +
                                              " --help lists the options)";
        return result;
    }
    // Pairs parser commands with the enum. A new command needs an entry here, or it would parse
    // and leave result.command at its initial Scenario. "help" has no enum value and is handled
    // before the loop.
    const std::pair<CLI::App*, SimCommand> commands[] = {
        {scenario, SimCommand::Scenario}, {play, SimCommand::Play},     {replay, SimCommand::Replay},
        {record, SimCommand::Record},     {clip, SimCommand::Clip},     {levels, SimCommand::Levels},
        {funnel, SimCommand::Funnel}};
    if (help->parsed()) {
        result.outcome = SimCommandLine::Outcome::Help;
        result.message = wholeHelp();
        return result;
    }
    // At most one entry matches, since a single command is allowed. The outcome keeps its initial
    // Run.
    for (const auto& [command, name] : commands) {
        if (command->parsed()) {
            result.command = name;
        }
    }
    return result;
}

} // namespace Cordelo::Tools
