// The desktop game's command line: what each option sets, the rules between options, and the one
// line a wrong command line gets instead of a run.

#include "app/CommandLine.h"

#include "support/CommandLineWords.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace Cordelo::App {

/// A failed comparison shows the options that differ, not their bytes.
void PrintTo(const Options& options, std::ostream* out)
{
    *out << "{headless " << options.headless << ", seed " << (options.seed ? std::to_string(*options.seed) : "none")
         << ", data-dir \"" << options.dataDir << "\", size " << options.size.width << "x" << options.size.height
         << ", seconds " << options.headlessSeconds << ", scene " << options.scene << ", screenshot \""
         << options.screenshot << "\", report \"" << options.report << "\", input \"" << options.input
         << "\", settle " << options.settleSeconds << ", list-scenes " << options.listScenes << ", videos "
         << options.videos << ", level " << (options.level ? std::to_string(*options.level) : "none") << "}";
}

namespace {

using Testing::JoinedArguments;

CommandLine Read(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "jellomix");
    return ReadCommandLine(int(arguments.size()), arguments.data());
}

struct GoodCase {
    std::vector<const char*> arguments;
    /// Turns the options of a bare `jellomix` into the ones expected.
    std::function<void(Options&)> expect;
};

TEST(CommandLine, GoodCommandLinesGiveTheirOptions)
{
    const GoodCase cases[] = {
        {{}, [](Options&) {}},
        {{"--headless", "--seconds", "8"}, [](Options& o) { o.headless = true; o.headlessSeconds = 8.0; }},
        {{"--size", "1920x1080"}, [](Options& o) { o.size = {1920, 1080}; }},
        {{"--size", "64X16384"}, [](Options& o) { o.size = {64, 16384}; }},
        {{"--size=1080x1920"}, [](Options& o) { o.size = {1080, 1920}; }},
        // A screenshot and a script both run headless without being told.
        {{"--screenshot", "home.png", "--settle", "0.5"},
         [](Options& o) { o.screenshot = "home.png"; o.settleSeconds = 0.5; o.headless = true; }},
        {{"--input", "keys.txt", "--report", "where.json"},
         [](Options& o) { o.input = "keys.txt"; o.report = "where.json"; o.headless = true; }},
        // A level opens the game scene unless another scene is named, before or after it.
        {{"--level", "4", "--seed", "7"}, [](Options& o) { o.level = 4; o.seed = 7; o.scene = "GameScene"; }},
        {{"--scene", "LevelScene", "--level", "2"}, [](Options& o) { o.level = 2; o.scene = "LevelScene"; }},
        {{"--level", "2", "--scene", "LevelScene"}, [](Options& o) { o.level = 2; o.scene = "LevelScene"; }},
        {{"--seed", "0"}, [](Options& o) { o.seed = 0; }},
        {{"--seed", "18446744073709551615"}, [](Options& o) { o.seed = 18446744073709551615ull; }},
        {{"--data-dir", "/tmp/player", "--no-videos", "--list-scenes"},
         [](Options& o) { o.dataDir = "/tmp/player"; o.videos = false; o.listScenes = true; }},
        {{"--seconds", "0", "--settle", "86400"},
         [](Options& o) { o.headlessSeconds = 0.0; o.settleSeconds = 86400.0; }},
        // The last of a repeated option counts, as a script appending one to a command expects.
        {{"--size", "100x100", "--size", "200x300"}, [](Options& o) { o.size = {200, 300}; }},
    };
    for (const GoodCase& good : cases) {
        const CommandLine read = Read(good.arguments);
        Options expected;
        good.expect(expected);
        ASSERT_EQ(read.outcome, CommandLine::Outcome::Run) << JoinedArguments(good.arguments) << ": " << read.message;
        EXPECT_EQ(read.options, expected) << JoinedArguments(good.arguments);
    }
}

struct BadCase {
    std::vector<const char*> arguments;
    /// A part of the one-line fault: the option it names and what is wrong.
    const char* fault;
};

TEST(CommandLine, BadCommandLinesGiveOneLineNamingTheOptionAndNoRun)
{
    const BadCase cases[] = {
        {{"--sise", "1080x1920"}, "--sise"},
        {{"level", "3"}, "level"},
        {{"--size"}, "--size"},
        {{"--size", "10x"}, "--size: expected WIDTHxHEIGHT"},
        {{"--size", "10x10"}, "not \"10x10\""},
        {{"--size", "1080x1920junk"}, "--size: expected"},
        {{"--size", "1080-1920"}, "--size: expected"},
        {{"--size", "16385x1080"}, "--size: expected"},
        {{"--level", "0"}, "--level: expected a level number"},
        {{"--level", "100001"}, "--level: expected"},
        {{"--level", "3rd"}, "--level: expected"},
        {{"--seed", "seven"}, "--seed: expected a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed: expected"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "86401"}, "--seconds: expected a number of seconds"},
        {{"--settle", "nan"}, "--settle: expected"},
        {{"--scene", ""}, "--scene: expected a scene name"},
        {{"--screenshot", ""}, "--screenshot: expected a file name"},
        {{"--headless", "--level"}, "--level"},
        // The report is written at the end of a headless run; a window has no end to write it at.
        {{"--report", "where.json"}, "--report needs --headless"},
    };
    for (const BadCase& bad : cases) {
        const CommandLine read = Read(bad.arguments);
        EXPECT_EQ(read.outcome, CommandLine::Outcome::Fault) << JoinedArguments(bad.arguments);
        EXPECT_NE(read.message.find(bad.fault), std::string::npos)
            << JoinedArguments(bad.arguments) << ": \"" << read.message << "\" does not say \"" << bad.fault << "\"";
        EXPECT_EQ(read.message.find('\n'), std::string::npos) << JoinedArguments(bad.arguments) << ": " << read.message;
    }
}

TEST(CommandLine, HelpListsEveryOptionAndRunsNothing)
{
    for (const char* flag : {"--help", "-h"}) {
        const CommandLine read = Read({"--level", "3", flag});
        ASSERT_EQ(read.outcome, CommandLine::Outcome::Help) << flag;
        for (const char* option : {"--headless", "--scene NAME", "--size WxH", "--screenshot FILE", "--settle S",
                                   "--seconds S", "--report FILE", "--input FILE", "--level N", "--seed N",
                                   "--data-dir DIR", "--no-videos", "--list-scenes", "--help"}) {
            EXPECT_NE(read.message.find(option), std::string::npos) << flag << " does not show " << option << ":\n"
                                                                     << read.message;
        }
    }
}

TEST(HelpText, WrapsAtSpacesToTheColumns)
{
    const struct {
        const char* what;
        std::string text;
        std::size_t columns;
        std::string expected;
    } cases[] = {
        {"a short text stays on its line", "print this help", 20, "print this help"},
        {"words move down whole", "the scene to open (default HomeScene)", 20, "the scene to open\n(default HomeScene)"},
        {"a line may end on the last column", "abcd efgh", 9, "abcd efgh"},
        {"a word longer than the line keeps a line of its own", "see docs/command-line.md now", 10,
         "see\ndocs/command-line.md\nnow"},
        {"the text's own newlines stay", "one\ntwo three", 5, "one\ntwo\nthree"},
        {"a closing newline stays", "the footer\n", 80, "the footer\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WrapHelpText(c.text, c.columns), c.expected) << c.what;
    }
}

// The help is read in a terminal of 80 columns: no line is longer, and a long description goes on
// under its own column, beside the names, rather than under them.
TEST(CommandLine, HelpFitsEightyColumnsWithDescriptionsInTheirColumn)
{
    const CommandLine read = Read({"--help"});
    ASSERT_EQ(read.outcome, CommandLine::Outcome::Help);
    std::istringstream lines(read.message);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), HelpColumns) << line;
    }
    const std::string column(30, ' ');
    EXPECT_NE(read.message.find("  --screenshot FILE           render the scene offscreen once it has settled,\n" + column +
                                "write a PNG and exit (implies --headless)\n"),
              std::string::npos)
        << read.message;
}

} // namespace
} // namespace Cordelo::App
