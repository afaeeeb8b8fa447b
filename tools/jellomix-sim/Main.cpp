// jellomix-sim: drives the real board headless on a virtual clock.
//
//   jellomix-sim scenario FILE.json [--expect EXPECTED.json]
//   jellomix-sim play LEVEL [--games N] [--seed S] [--bot greedy|random] [--rest SECONDS]
//   jellomix-sim replay FILE.json [--update]
//   jellomix-sim record LEVEL --out FILE.json [--seed S] [--bot greedy|random]
//   jellomix-sim levels [--games N] [--seed S] [--from A --to B] [--jobs J] [--table]
//   jellomix-sim funnel DATA_DIR [--table]
//   jellomix-sim clip RECORDED.json --out CLIP.json [--move N] [--caption-key KEY --caption TEXT] [--check]
//
// jellomix-sim --help and jellomix-sim COMMAND --help print the options (CommandLine.cpp reads them).
// Results go to stdout as JSON; faults go to stderr as one line naming the file and the fault,
// with a non-zero exit code. The formats are described in docs/scenarios.md.

#include "BotPlay.h"
#include "CommandLine.h"
#include "JsonDiff.h"
#include "LevelCheck.h"
#include "Funnel.h"
#include "Clip.h"
#include "Replay.h"
#include "Scenario.h"

#include "data/FileUtils.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Cordelo;
using nlohmann::json;

// Returns the exit code as well as printing the line, so a command can end with "return
// Fail(...)". Code 1 stands for a fault; main uses 2 when the command line gives nothing to run.
int Fail(const std::string& message)
{
    std::cerr << "jellomix-sim: " << message << "\n";
    return 1;
}

// Binary mode keeps the bytes as they are on disk, line ends included. Nothing comes back when the
// file cannot be opened; an empty file gives an empty string, which the JSON reader then has to
// judge.
std::optional<std::string> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Both failures, an unreadable file and invalid JSON, end in an empty result with `error` naming
// the path, so callers pass `error` straight to Fail.
std::optional<json> ReadJsonFile(const std::string& path, std::string& error)
{
    const auto text = ReadFile(path);
    if (!text) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::string fault;
    auto document = Core::ParseJson(*text, fault);
    if (!document) {
        error = path + ": not valid JSON " + fault;
    }
    return document;
}

/// A level for the play commands: a resource path, or a level file on disk.
std::optional<json> LevelArgument(const std::string& argument, std::string& error)
{
    // "Levels/1" lacks the ending and goes on as a JSON string, which ReadLevelValue loads as a
    // resource; "my.json" is read from disk and handed on as its content. The size test comes
    // first because size() - 5 would wrap around for a shorter argument.
    if (argument.size() > 5 && argument.compare(argument.size() - 5, 5, ".json") == 0) {
        return ReadJsonFile(argument, error);
    }
    return json(argument);
}

// ---- Commands -----------------------------------------------------------------------------------

int RunScenarioCommand(const Tools::ScenarioArguments& arguments)
{
    // The path doubles as the label that ReadScenario and RunScenario put in front of their
    // faults, which is why those errors are passed on without adding it again.
    const std::string& path = arguments.file;
    const auto text = ReadFile(path);
    if (!text) {
        return Fail(path + ": cannot be read");
    }
    auto read = Game::Common::ReadScenario(path, *text);
    if (!read) {
        return Fail(read.error);
    }
    auto run = Game::Common::RunScenario(std::move(*read.scenario));
    if (!run) {
        return Fail(run.error);
    }
    // Printed before the comparison, so the full result is on stdout even when it differs from the
    // expected file and the command fails.
    std::cout << run.result->dump(2) << "\n";
    if (!arguments.expect.empty()) {
        const std::string& expectedPath = arguments.expect;
        std::string error;
        const auto expected = ReadJsonFile(expectedPath, error);
        if (!expected) {
            return Fail(error);
        }
        const auto differences = Game::Common::CompareWithExpected(*expected, *run.result);
        for (const std::string& difference : differences) {
            std::cerr << expectedPath << ": " << difference << "\n";
        }
        if (!differences.empty()) {
            return Fail(path + ": the result differs from " + expectedPath + " in " + std::to_string(differences.size()) +
                        " places");
        }
    }
    return 0;
}

int RunPlayCommand(const Tools::PlayArguments& arguments)
{
    // A copy, since the level's JSON is added to the options below and the arguments are const.
    Tools::PlayOptions play = arguments.play;
    std::string error;
    const std::string& argument = arguments.level;
    const auto levelValue = LevelArgument(argument, error);
    if (!levelValue) {
        return Fail(error);
    }
    auto level = Game::Common::ReadLevelValue(argument, *levelValue, error);
    auto configuration = Game::Common::ReadConfiguration("game_configuration", nullptr, error);
    // Both reads share `error`. When both fail, the configuration's message has replaced the
    // level's, and that is the one printed.
    if (!level || !configuration) {
        return Fail(error);
    }
    // PlayGames gets the level twice: read into a Level, and here as the JSON it came from, which
    // is either the resource path or the whole object.
    play.levelValue = *levelValue;
    json statistics;
    if (!Tools::PlayGames(*level, std::move(*configuration), play, statistics, error)) {
        return Fail(argument + ": " + error);
    }
    std::cout << statistics.dump(2) << "\n";
    return 0;
}

// The replay works on the parsed document in memory. With update it fills that document with new
// values, and the file is rewritten from it afterwards.
int RunReplayCommand(const Tools::ReplayArguments& arguments)
{
    const std::string& path = arguments.file;
    std::string error;
    auto document = ReadJsonFile(path, error);
    if (!document) {
        return Fail(error);
    }
    const bool update = arguments.update;
    std::vector<std::string> faults;
    if (!Tools::ReplayGame(path, *document, update, faults)) {
        for (const std::string& fault : faults) {
            std::cerr << fault << "\n";
        }
        return Fail(path + ": the replay does not match");
    }
    // Reached only when the whole replay went through, so a refused swap or a malformed move
    // leaves the stored file as it was.
    if (update) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << document->dump(2) << "\n";
        // Tested after the write, so a file that did not open and a write that failed at once give
        // the same message.
        if (!out) {
            return Fail(path + ": cannot be written");
        }
    }
    std::cout << path << ": " << (*document)["moves"].size() << " moves " << (update ? "recorded" : "match") << "\n";
    return 0;
}

// Plays one bot game, turns it into a document of level, configuration, seed and steps, and lets
// ReplayGame fill in the values to compare against. The file is written last, so a game that does
// not replay leaves no record behind.
int RunRecordCommand(const Tools::RecordArguments& arguments)
{
    const Tools::BotKind bot = arguments.bot;
    const std::uint64_t seed = arguments.seed;
    const std::string& out = arguments.out;
    std::string error;
    const std::string& argument = arguments.level;
    const auto levelValue = LevelArgument(argument, error);
    if (!levelValue) {
        return Fail(error);
    }
    auto level = Game::Common::ReadLevelValue(argument, *levelValue, error);
    auto configuration = Game::Common::ReadConfiguration("game_configuration", nullptr, error);
    if (!level || !configuration) {
        return Fail(error);
    }
    Game::Common::HeadlessGame game;
    game.SetConfiguration(std::move(*configuration));
    // The bot draws from a generator of its own, so its choices do not use up the board's random
    // numbers. The XOR gives it a start value that differs from the seed itself.
    Core::RandomGenerator botRandom(seed ^ 0xB07B07B07ull);
    const Tools::GameRecord record =
        Tools::PlayOneGame(game, std::move(*level), seed, bot, botRandom, Tools::DefaultRestSeconds, error);
    // PlayOneGame reports a fault through `error`; the record it returns counts only when that is
    // empty.
    if (!error.empty()) {
        return Fail(argument + ": " + error);
    }
    json document;
    document["comment"] = "Recorded by jellomix-sim record with the " + std::string(bot == Tools::BotKind::Greedy ? "greedy" : "random") +
                          " bot. Rewrite the stored values only on purpose: jellomix-sim replay FILE --update.";
    // The level goes into the record whole: retuning the level file later must not break the
    // record, which is about the board's behaviour.
    json levelObject = *levelValue;
    // A string is just a path, so the resource is loaded a second time to get its raw JSON. A
    // level given as a file is already an object here.
    if (levelValue->is_string()) {
        const auto text = Core::Resources::LoadText(levelValue->get<std::string>());
        std::string fault;
        // A missing resource and one that does not parse both become a JSON null, so the single
        // object test below catches either.
        levelObject = text ? Core::ParseJson(*text, fault).value_or(json()) : json();
        if (!levelObject.is_object()) {
            return Fail(argument + ": the level resource is not a JSON object");
        }
    }
    document["recordedFrom"] = argument;
    document["level"] = levelObject;
    // The configuration too, as overrides of every key, for the same reason.
    const auto configurationText = Core::Resources::LoadText(Game::Common::GameConfigurationPath);
    std::string fault;
    const json configurationObject = configurationText ? Core::ParseJson(*configurationText, fault).value_or(json()) : json();
    if (!configurationObject.is_object()) {
        return Fail(std::string(Game::Common::GameConfigurationPath) + ": not a JSON object");
    }
    // On replay these keys are checked against the game configuration of that time. A key that has
    // since been removed there makes ReadConfiguration refuse the record.
    document["configuration"] = configurationObject;
    document["seed"] = seed;
    // The replay rests this long before each step. A different pause could change what the board
    // does between moves, so it is stored with the game.
    document["rest"] = Tools::DefaultRestSeconds;
    document["moves"] = Tools::StepsJson(record);
    std::vector<std::string> faults;
    // So far the moves hold just the bot's steps. Replaying with update stores the hash, score and
    // limit after each swap and the final outcome, and shows at the same time that the steps can
    // be played again.
    if (!Tools::ReplayGame(out, document, true, faults)) {
        for (const std::string& fault : faults) {
            std::cerr << fault << "\n";
        }
        return Fail(out + ": the recorded game does not replay");
    }
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << document.dump(2) << "\n";
    if (!file) {
        return Fail(out + ": cannot be written");
    }
    std::cout << out << ": " << record.movesUsed << " moves, " << Game::Common::OutcomeName(record.outcome) << ", score "
              << record.score << "\n";
    return 0;
}

int RunClipCommand(const Tools::ClipArguments& arguments)
{
    const std::string& out = arguments.out;
    const std::string& path = arguments.recording;
    std::string error;
    auto document = ReadJsonFile(path, error);
    if (!document) {
        return Fail(error);
    }
    // A recording kept for a clip says which move to show and the caption; options override it.
    Tools::ClipRequest request;
    // Has to run before the options below are applied, or the recording's own request would
    // overwrite them.
    if (!Tools::ReadClipRequest(path, *document, request, error)) {
        return Fail(error);
    }
    // Each option is optional on its own, so giving just the caption text keeps the recording's
    // move and caption key.
    if (arguments.move) {
        request.move = *arguments.move;
    }
    if (arguments.captionKey) {
        request.captionKey = *arguments.captionKey;
    }
    if (arguments.captionText) {
        request.captionText = *arguments.captionText;
    }
    const auto clip = Tools::RenderClip(path, *document, request, error);
    if (!clip) {
        return Fail(error);
    }
    if (arguments.check) {
        auto shipped = ReadJsonFile(out, error);
        if (!shipped) {
            return Fail(error);
        }
        // Compared as JSON values, so indentation and line ends in the shipped file make no
        // difference, while a changed number or string does.
        if (*shipped != *clip) {
            return Fail(out + ": not the clip " + path + " renders; render it again with jellomix-sim clip " + path + " --out " + out);
        }
        std::cout << out << ": as " << path << " renders it\n";
        return 0;
    }
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << clip->dump(2) << "\n";
    if (!file) {
        return Fail(out + ": cannot be written");
    }
    std::cout << out << ": " << (*clip)["frames"].size() << " frames, " << (*clip)["seconds"].get<double>() << " s\n";
    return 0;
}

// Works out the range and the number of workers, runs the checks, then reports in three places:
// faults on stderr, the table or JSON on stdout, and the broken levels through the exit code.
int RunLevelsCommand(const Tools::LevelsArguments& arguments)
{
    Tools::LevelCheckOptions check = arguments.check;
    // Every level file there is, from Levels/1 up to the first one missing.
    int count = 0;
    // Counting stops at the first gap: with levels 1, 2 and 4 present, count is 2. The upper bound
    // ends the loop in any case.
    while (count < 100000 && Core::FileUtils::FileExists(Game::Common::LevelResourcePath(count + 1))) {
        ++count;
    }
    const int from = arguments.from.value_or(1);
    // With 40 levels, no options give 1 to 40, --from 10 gives 10 to 40 and --to 5 gives 1 to 5.
    // --from 50 gives 50 to 50, so a level past the count is still looked at and not taken for an
    // empty range. With no level files and no options the range is 1 to 0, which is refused below.
    const int to = arguments.to ? *arguments.to : arguments.from ? std::max(from, count) : count;
    if (from > to) {
        return Fail("--from " + std::to_string(from) + " --to " + std::to_string(to) + ": an empty range");
    }
    check.from = from;
    check.to = to;
    // A tool's own parallelism: one worker process per core unless told otherwise.
    check.jobs = arguments.jobs.value_or(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    // A steady clock, so a change of the system time during the run does not distort the duration.
    const auto started = std::chrono::steady_clock::now();
    std::vector<nlohmann::json> results;
    std::string error;
    if (!Tools::RunLevelChecks(check, results, error)) {
        return Fail("levels: " + error);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::vector<std::string> broken;
    for (const nlohmann::json& result : results) {
        // The result is const, so operator[] cannot add a missing key here. Each result has to
        // carry "faults", "file" and "level", also for a level that did not read.
        for (const auto& fault : result["faults"]) {
            std::cerr << result["file"].get<std::string>() << ": " << fault.get<std::string>() << "\n";
        }
        // One entry per level, however many faults it has: three faults in level 12 put "12" in
        // the list once.
        if (!result["faults"].empty()) {
            broken.push_back(std::to_string(result["level"].get<int>()));
        }
    }
    // Table and JSON differ only in what goes to stdout. Broken levels make the command fail in
    // both cases, after the output is complete.
    if (arguments.table) {
        std::cout << Tools::LevelTable(results);
    } else {
        nlohmann::json document;
        document["games"] = check.games;
        document["seed"] = check.seed;
        document["from"] = check.from;
        document["to"] = check.to;
        document["levels"] = results;
        document["broken"] = broken;
        std::cout << document.dump(2) << "\n";
    }
    // The time is the run's, not the levels': it goes to stderr, so the table stays the same.
    std::cerr << "jellomix-sim levels: " << results.size() << " levels, " << check.games << " games per bot, " << check.jobs
              << " processes, " << std::fixed << std::setprecision(1) << seconds << " s\n";
    if (!broken.empty()) {
        std::string list;
        // The separator goes in front of each number but the first: "3", then "3, 7".
        for (const std::string& number : broken) {
            list += (list.empty() ? "" : ", ") + number;
        }
        return Fail("levels that break the rules: " + list);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Comes before the command line is read and any command runs, since all of the commands play
    // without a window.
    Core::Platform::ResetToHeadless();
    // Stdout carries the JSON; the board's own warnings stay on stderr, debug chatter is dropped.
    Core::Log::SetMinimumLevel(Core::LogLevel::Warning);
    const Tools::SimCommandLine commandLine = Tools::ReadSimCommandLine(argc, argv);
    // Help is a success and goes to stdout. An empty command line prints its message to stderr and
    // exits with 2, which a script can tell from a failed command's 1.
    switch (commandLine.outcome) {
    case Tools::SimCommandLine::Outcome::Nothing:
        std::cerr << commandLine.message;
        return 2;
    case Tools::SimCommandLine::Outcome::Help:
        std::cout << commandLine.message;
        return 0;
    case Tools::SimCommandLine::Outcome::Fault:
        return Fail(commandLine.message);
    case Tools::SimCommandLine::Outcome::Run:
        break;
    }
    switch (commandLine.command) {
    case Tools::SimCommand::Scenario:
        return RunScenarioCommand(commandLine.scenario);
    case Tools::SimCommand::Play:
        return RunPlayCommand(commandLine.play);
    case Tools::SimCommand::Replay:
        return RunReplayCommand(commandLine.replay);
    case Tools::SimCommand::Record:
        return RunRecordCommand(commandLine.record);
    case Tools::SimCommand::Clip:
        return RunClipCommand(commandLine.clip);
    case Tools::SimCommand::Levels:
        return RunLevelsCommand(commandLine.levels);
    case Tools::SimCommand::Funnel:
        return Tools::RunFunnel(commandLine.funnel.dataDir, commandLine.funnel.table);
    }
    // Reached only by a command value that has no case above.
    return 1;
}
