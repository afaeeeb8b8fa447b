// jellomix-sim's command line: each command with its arguments and defaults, and the one line a
// wrong command line gets instead of a run.

#include "CommandLine.h"
#include "app/CommandLine.h"

#include "support/CommandLineWords.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace Cordelo::Tools {
namespace {

using Testing::JoinedArguments;

// Runs ReadSimCommandLine on lists of words and checks the outcome, the command, its arguments and
// the message, without carrying out any command. Read puts the program's name in front, as main
// would receive it, and works on its own copy of the words. Its pointer array has no null after
// the last word, so the count is what ends it. Tables drive the tests of good and bad command
// lines, and the help test asks for each page and measures its lines.
SimCommandLine Read(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "jellomix-sim");
    return ReadSimCommandLine(int(arguments.size()), arguments.data());
}

// One accepted command line. The check is a function because each command's arguments sit in a
// member of their own, such as play or clip, so no single expected value would fit all rows.
struct GoodCase {
    std::vector<const char*> arguments;
    SimCommand command;
    /// Checks the arguments the command gets.
    std::function<void(const SimCommandLine&)> check;
};

// Rows with few words pin the defaults, rows with many show that each option reaches its field. A
// changed default has to be changed here as well.
TEST(SimCommandLine, EachCommandGetsItsArgumentsAndDefaults)
{
    const GoodCase cases[] = {
        {{"scenario", "swap.scenario.json"}, SimCommand::Scenario,
         [](const SimCommandLine& c) {
             EXPECT_EQ(c.scenario.file, "swap.scenario.json");
             // A missing --expect reads as an empty string, unlike the clip's options, which stay
             // unset.
             EXPECT_EQ(c.scenario.expect, "");
         }},
        {{"scenario", "swap.scenario.json", "--expect", "swap.expected.json"}, SimCommand::Scenario,
         [](const SimCommandLine& c) { EXPECT_EQ(c.scenario.expect, "swap.expected.json"); }},
        {{"play", "Levels/1"}, SimCommand::Play,
         [](const SimCommandLine& c) {
             EXPECT_EQ(c.play.level, "Levels/1");
             EXPECT_EQ(c.play.play.games, 100);
             EXPECT_EQ(c.play.play.seed, 1u);
             EXPECT_EQ(c.play.play.bot, BotKind::Greedy);
             // Compared with the constant, so the default rest can change without an edit here.
             EXPECT_EQ(c.play.play.restSeconds, DefaultRestSeconds);
         }},
        // Options go before or after the level.
        {{"play", "--games", "3", "Levels/2", "--seed", "1000", "--bot", "random", "--rest", "0.01"}, SimCommand::Play,
         [](const SimCommandLine& c) {
             EXPECT_EQ(c.play.level, "Levels/2");
             EXPECT_EQ(c.play.play.games, 3);
             EXPECT_EQ(c.play.play.seed, 1000u);
             EXPECT_EQ(c.play.play.bot, BotKind::Random);
             // An exact comparison of doubles: the word "0.01" must convert to the same value as
             // the literal.
             EXPECT_EQ(c.play.play.restSeconds, 0.01);
         }},
        {{"replay", "game.json"}, SimCommand::Replay,
         [](const SimCommandLine& c) {
             EXPECT_EQ(c.replay.file, "game.json");
             EXPECT_FALSE(c.replay.update);
         }},
        {{"replay", "game.json", "--update"}, SimCommand::Replay,
         [](const SimCommandLine& c) { EXPECT_TRUE(c.replay.update); }},
        {{"record", "Levels/1", "--out", "game.json"}, SimCommand::Record,
         [](const SimCommandLine& c) {
             EXPECT_EQ(c.record.level, "Levels/1");
             EXPECT_EQ(c.record.out, "game.json");
             EXPECT_EQ(c.record.seed, 1u);
             EXPECT_EQ(c.record.bot, BotKind::Greedy);
         }},
        {{"record", "level.json", "--out", "game.json", "--seed", "0", "--bot", "random"}, SimCommand::Record,
         [](const SimCommandLine& c) {
             // Seed 0 is a real seed and must not be taken for a missing one, which would give 1.
             EXPECT_EQ(c.record.seed, 0u);
             EXPECT_EQ(c.record.bot, BotKind::Random);
         }},
        {{"clip", "game.json", "--out", "clip.json"}, SimCommand::Clip,
         [](const SimCommandLine& c) {
             EXPECT_EQ(c.clip.recording, "game.json");
             EXPECT_EQ(c.clip.out, "clip.json");
             // Unset is kept apart from every given value, so that the recording's own move and
             // caption can apply when the command line names none.
             EXPECT_FALSE(c.clip.move);
             EXPECT_FALSE(c.clip.captionKey);
             EXPECT_FALSE(c.clip.captionText);
             EXPECT_FALSE(c.clip.check);
         }},
        // An empty caption is a caption: it overrides the recording's.
        {{"clip", "game.json", "--out", "clip.json", "--move", "0", "--caption-key", "CLIP_A", "--caption", "",
          "--check"},
         SimCommand::Clip,
         [](const SimCommandLine& c) {
             // Move 0 is a valid choice, so code that reads this field must test whether it is
             // set, not whether it is nonzero.
             EXPECT_EQ(c.clip.move, 0);
             EXPECT_EQ(c.clip.captionKey, "CLIP_A");
             EXPECT_EQ(c.clip.captionText, "");
             EXPECT_TRUE(c.clip.check);
         }},
        {{"levels"}, SimCommand::Levels,
         [](const SimCommandLine& c) {
             EXPECT_EQ(c.levels.check.games, 200);
             EXPECT_EQ(c.levels.check.seed, 7u);
             // The range and the job count have no default at this stage; they stay unset for the
             // code that runs the command.
             EXPECT_FALSE(c.levels.from);
             EXPECT_FALSE(c.levels.to);
             EXPECT_FALSE(c.levels.jobs);
             EXPECT_FALSE(c.levels.table);
         }},
        {{"levels", "--games", "12", "--seed", "7", "--from", "3", "--to", "5", "--jobs", "4", "--table"},
         SimCommand::Levels,
         [](const SimCommandLine& c) {
             EXPECT_EQ(c.levels.check.games, 12);
             EXPECT_EQ(c.levels.from, 3);
             EXPECT_EQ(c.levels.to, 5);
             EXPECT_EQ(c.levels.jobs, 4);
             EXPECT_TRUE(c.levels.table);
         }},
        {{"funnel", "data", "--table"}, SimCommand::Funnel,
         [](const SimCommandLine& c) {
             EXPECT_EQ(c.funnel.dataDir, "data");
             EXPECT_TRUE(c.funnel.table);
         }},
    };
    for (const GoodCase& good : cases) {
        // A check that fails inside a row's lambda reports only the lambda's line; the trace adds
        // the words of the row.
        SCOPED_TRACE(JoinedArguments(good.arguments));
        const SimCommandLine read = Read(good.arguments);
        // The arguments mean something only when the outcome is Run. ASSERT leaves the whole test,
        // so the rows after a refused one are not tried.
        ASSERT_EQ(read.outcome, SimCommandLine::Outcome::Run) << read.message;
        EXPECT_EQ(read.command, good.command);
        good.check(read);
    }
}

// One refused command line, with enough of its message to show that the right word was blamed.
struct BadCase {
    std::vector<const char*> arguments;
    /// A part of the one-line fault: what it names and what is wrong.
    const char* fault;
};

// The rows cover unknown and missing words, surplus words, and values just past a limit, such as 0
// and 10000001 games or a rest of 0 and 3601 seconds. A number must fill its whole word, so "7x"
// is refused. --update takes no value, which leaves "now" as a surplus word.
TEST(SimCommandLine, BadCommandLinesGiveOneLineAndNoRun)
{
    const BadCase cases[] = {
        {{"paly", "Levels/1"}, "unknown command \"paly\""},
        {{"--games", "3"}, "A subcommand is required"},
        {{"play"}, "play: LEVEL is required"},
        {{"play", "Levels/1", "Levels/2"}, "Levels/2"},
        {{"play", "Levels/1", "--jobs", "4"}, "--jobs"},
        {{"play", "Levels/1", "--games"}, "--games"},
        {{"play", "Levels/1", "--games", "0"}, "--games: expected a whole number from 1"},
        {{"play", "Levels/1", "--games", "10000001"}, "not \"10000001\""},
        {{"play", "Levels/1", "--seed", "-1"}, "--seed"},
        {{"play", "Levels/1", "--seed", "7x"}, "--seed: expected a whole number, 0 or more"},
        {{"play", "Levels/1", "--bot", "clever"}, "--bot: expected greedy or random, not \"clever\""},
        {{"play", "Levels/1", "--rest", "0"}, "--rest: expected a number of seconds above 0"},
        {{"play", "Levels/1", "--rest", "3601"}, "--rest: expected"},
        {{"record", "Levels/1"}, "--out is required"},
        {{"clip", "game.json", "--out", "clip.json", "--move", "100001"}, "--move: expected a move number"},
        {{"levels", "Levels/1"}, "Levels/1"},
        {{"levels", "--jobs", "0"}, "--jobs: expected a whole number from 1 to 256"},
        {{"levels", "--from", "0"}, "--from: expected"},
        {{"levels", "--to", "1000001"}, "--to: expected"},
        {{"funnel"}, "funnel: DATA_DIR is required"},
        {{"replay", "game.json", "--update", "now"}, "now"},
    };
    for (const BadCase& bad : cases) {
        SCOPED_TRACE(JoinedArguments(bad.arguments));
        const SimCommandLine read = Read(bad.arguments);
        // EXPECT, not ASSERT, so a wrong outcome still shows what the message said and the other
        // rows still run.
        EXPECT_EQ(read.outcome, SimCommandLine::Outcome::Fault);
        EXPECT_NE(read.message.find(bad.fault), std::string::npos)
            << "\"" << read.message << "\" does not say \"" << bad.fault << "\"";
        // The message must come without a line break, even at its end.
        EXPECT_EQ(read.message.find('\n'), std::string::npos) << read.message;
    }
}

// Help is an outcome of its own, neither a run nor a fault, and its text arrives in the message
// for the caller to print.
TEST(SimCommandLine, HelpListsTheCommandsOrACommandsOptions)
{
    // The three spellings must all give the general page, which has to name each command listed
    // below. A new command needs adding to this list and to the one for page widths.
    for (const std::vector<const char*>& arguments :
         {std::vector<const char*>{"--help"}, std::vector<const char*>{"help"}, std::vector<const char*>{"-h"}}) {
        SCOPED_TRACE(JoinedArguments(arguments));
        const SimCommandLine read = Read(arguments);
        ASSERT_EQ(read.outcome, SimCommandLine::Outcome::Help);
        for (const char* command : {"scenario", "play", "replay", "record", "clip", "levels", "funnel"}) {
            EXPECT_NE(read.message.find(command), std::string::npos) << command << " missing from:\n" << read.message;
        }
    }
    // After a command, --help gives that command's page, with the placeholder of each value beside
    // its option.
    const SimCommandLine play = Read({"play", "--help"});
    ASSERT_EQ(play.outcome, SimCommandLine::Outcome::Help);
    for (const char* option : {"LEVEL", "--games N", "--seed S", "--bot greedy|random", "--rest SECONDS"}) {
        EXPECT_NE(play.message.find(option), std::string::npos) << option << " missing from:\n" << play.message;
    }
    // Every page fits a terminal of 80 columns, as the game's own help does.
    for (const char* command : {"", "scenario", "play", "replay", "record", "clip", "levels", "funnel"}) {
        SCOPED_TRACE(command);
        // The empty string stands for the general page: its first character is the terminating
        // zero, so the test is false and --help is read alone.
        const SimCommandLine page = *command ? Read({command, "--help"}) : Read({"--help"});
        ASSERT_EQ(page.outcome, SimCommandLine::Outcome::Help);
        std::istringstream lines(page.message);
        for (std::string line; std::getline(lines, line);) {
            // getline has removed the line break, so the size is the text alone. It counts bytes,
            // which equal columns only while the help is plain ASCII.
            EXPECT_LE(line.size(), Cordelo::App::HelpColumns) << line;
        }
    }
    // Nothing at all asks for nothing: the help, for the caller to show as a fault.
    EXPECT_EQ(Read({}).outcome, SimCommandLine::Outcome::Nothing);
}

} // namespace
} // namespace Cordelo::Tools
