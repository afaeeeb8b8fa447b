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
// Results go to stdout as JSON; faults go to stderr as one line naming the file and the fault,
// with a non-zero exit code. The formats are described in docs/scenarios.md.

#include "BotPlay.h"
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

constexpr const char* Usage =
    "usage:\n"
    "  jellomix-sim scenario FILE.json [--expect EXPECTED.json]\n"
    "  jellomix-sim play LEVEL [--games N] [--seed S] [--bot greedy|random] [--rest SECONDS]\n"
    "  jellomix-sim replay FILE.json [--update]\n"
    "  jellomix-sim record LEVEL --out FILE.json [--seed S] [--bot greedy|random]\n"
    "  jellomix-sim clip RECORDED.json --out CLIP.json [--move N] [--caption-key KEY --caption TEXT] [--check]\n"
    "                                           a trick clip of move N of a recorded game (default:\n"
    "                                           its first special-candy combo); --check compares CLIP.json\n"
    "                                           with what the recording renders\n"
    "  jellomix-sim levels [--games N] [--seed S] [--from A --to B] [--jobs J] [--table]\n"
    "  jellomix-sim funnel DATA_DIR [--table]   per level: starts, wins, fails, win rate and mean score\n"
    "                                           of the player's real games in that data folder\n"
    "LEVEL is a resource path such as Levels/1 or a level file ending in .json.\n";

int Fail(const std::string& message)
{
    std::cerr << "jellomix-sim: " << message << "\n";
    return 1;
}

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

/// Options after the positional arguments: "--name value" pairs and "--flag" switches.
struct Options {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> named;
    std::string error;

    std::optional<std::string> Get(const std::string& name) const
    {
        for (const auto& [key, value] : named) {
            if (key == name) {
                return value;
            }
        }
        return std::nullopt;
    }
    bool Has(const std::string& name) const { return Get(name).has_value(); }
};

Options ParseOptions(int argc, char** argv, const std::vector<std::string>& switches)
{
    Options options;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--", 0) != 0) {
            options.positional.push_back(argument);
            continue;
        }
        const std::string name = argument.substr(2);
        if (std::find(switches.begin(), switches.end(), name) != switches.end()) {
            options.named.emplace_back(name, "");
        } else if (i + 1 < argc) {
            options.named.emplace_back(name, argv[++i]);
        } else {
            options.error = argument + ": needs a value";
        }
    }
    return options;
}

std::optional<std::uint64_t> ParseCount(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 18) {
        return std::nullopt;
    }
    return std::stoull(text);
}

/// A level for the play commands: a resource path, or a level file on disk.
std::optional<json> LevelArgument(const std::string& argument, std::string& error)
{
    if (argument.size() > 5 && argument.compare(argument.size() - 5, 5, ".json") == 0) {
        return ReadJsonFile(argument, error);
    }
    return json(argument);
}

bool ReadBot(const Options& options, Tools::BotKind& bot, std::string& error)
{
    const std::string name = options.Get("bot").value_or("greedy");
    if (name == "greedy") {
        bot = Tools::BotKind::Greedy;
    } else if (name == "random") {
        bot = Tools::BotKind::Random;
    } else {
        error = "--bot " + name + ": expected greedy or random";
        return false;
    }
    return true;
}

// ---- Commands -----------------------------------------------------------------------------------

int RunScenarioCommand(const Options& options)
{
    if (options.positional.size() != 1) {
        return Fail("scenario: expected one scenario file\n" + std::string(Usage));
    }
    const std::string& path = options.positional[0];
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
    std::cout << run.result->dump(2) << "\n";
    if (const auto expectedPath = options.Get("expect")) {
        std::string error;
        const auto expected = ReadJsonFile(*expectedPath, error);
        if (!expected) {
            return Fail(error);
        }
        const auto differences = Game::Common::CompareWithExpected(*expected, *run.result);
        for (const std::string& difference : differences) {
            std::cerr << *expectedPath << ": " << difference << "\n";
        }
        if (!differences.empty()) {
            return Fail(path + ": the result differs from " + *expectedPath + " in " + std::to_string(differences.size()) +
                        " places");
        }
    }
    return 0;
}

int RunPlayCommand(const Options& options)
{
    if (options.positional.size() != 1) {
        return Fail("play: expected one level\n" + std::string(Usage));
    }
    Tools::PlayOptions play;
    std::string error;
    if (!ReadBot(options, play.bot, error)) {
        return Fail(error);
    }
    if (const auto games = options.Get("games")) {
        const auto count = ParseCount(*games);
        if (!count || *count == 0 || *count > 10000000) {
            return Fail("--games " + *games + ": expected a whole number from 1 up");
        }
        play.games = static_cast<int>(*count);
    }
    if (const auto seed = options.Get("seed")) {
        const auto value = ParseCount(*seed);
        if (!value) {
            return Fail("--seed " + *seed + ": expected a whole number, 0 or more");
        }
        play.seed = *value;
    }
    if (const auto rest = options.Get("rest")) {
        char* end = nullptr;
        const double seconds = std::strtod(rest->c_str(), &end);
        if (rest->empty() || *end != '\0' || !(seconds > 0.0) || seconds > 3600.0) {
            return Fail("--rest " + *rest + ": expected a number of seconds above 0");
        }
        play.restSeconds = seconds;
    }
    const std::string& argument = options.positional[0];
    const auto levelValue = LevelArgument(argument, error);
    if (!levelValue) {
        return Fail(error);
    }
    auto level = Game::Common::ReadLevelValue(argument, *levelValue, error);
    auto configuration = Game::Common::ReadConfiguration("game_configuration", nullptr, error);
    if (!level || !configuration) {
        return Fail(error);
    }
    play.levelValue = *levelValue;
    json statistics;
    if (!Tools::PlayGames(*level, std::move(*configuration), play, statistics, error)) {
        return Fail(argument + ": " + error);
    }
    std::cout << statistics.dump(2) << "\n";
    return 0;
}

int RunReplayCommand(const Options& options)
{
    if (options.positional.size() != 1) {
        return Fail("replay: expected one recorded game\n" + std::string(Usage));
    }
    const std::string& path = options.positional[0];
    std::string error;
    auto document = ReadJsonFile(path, error);
    if (!document) {
        return Fail(error);
    }
    const bool update = options.Has("update");
    std::vector<std::string> faults;
    if (!Tools::ReplayGame(path, *document, update, faults)) {
        for (const std::string& fault : faults) {
            std::cerr << fault << "\n";
        }
        return Fail(path + ": the replay does not match");
    }
    if (update) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << document->dump(2) << "\n";
        if (!out) {
            return Fail(path + ": cannot be written");
        }
    }
    std::cout << path << ": " << (*document)["moves"].size() << " moves " << (update ? "recorded" : "match") << "\n";
    return 0;
}

int RunRecordCommand(const Options& options)
{
    const auto out = options.Get("out");
    if (options.positional.size() != 1 || !out) {
        return Fail("record: expected a level and --out FILE\n" + std::string(Usage));
    }
    Tools::BotKind bot = Tools::BotKind::Greedy;
    std::string error;
    if (!ReadBot(options, bot, error)) {
        return Fail(error);
    }
    std::uint64_t seed = 1;
    if (const auto text = options.Get("seed")) {
        const auto value = ParseCount(*text);
        if (!value) {
            return Fail("--seed " + *text + ": expected a whole number, 0 or more");
        }
        seed = *value;
    }
    const std::string& argument = options.positional[0];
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
    Core::RandomGenerator botRandom(seed ^ 0xB07B07B07ull);
    const Tools::GameRecord record =
        Tools::PlayOneGame(game, std::move(*level), seed, bot, botRandom, Tools::DefaultRestSeconds, error);
    if (!error.empty()) {
        return Fail(argument + ": " + error);
    }
    json document;
    document["comment"] = "Recorded by jellomix-sim record with the " + std::string(bot == Tools::BotKind::Greedy ? "greedy" : "random") +
                          " bot. Rewrite the stored values only on purpose: jellomix-sim replay FILE --update.";
    // The level goes into the record whole: retuning the level file later must not break the
    // record, which is about the board's behaviour.
    json levelObject = *levelValue;
    if (levelValue->is_string()) {
        const auto text = Core::Resources::LoadText(levelValue->get<std::string>());
        std::string fault;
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
    document["configuration"] = configurationObject;
    document["seed"] = seed;
    document["rest"] = Tools::DefaultRestSeconds;
    document["moves"] = Tools::StepsJson(record);
    std::vector<std::string> faults;
    if (!Tools::ReplayGame(*out, document, true, faults)) {
        for (const std::string& fault : faults) {
            std::cerr << fault << "\n";
        }
        return Fail(*out + ": the recorded game does not replay");
    }
    std::ofstream file(*out, std::ios::binary | std::ios::trunc);
    file << document.dump(2) << "\n";
    if (!file) {
        return Fail(*out + ": cannot be written");
    }
    std::cout << *out << ": " << record.movesUsed << " moves, " << Game::Common::OutcomeName(record.outcome) << ", score "
              << record.score << "\n";
    return 0;
}

int RunClipCommand(const Options& options)
{
    const auto out = options.Get("out");
    if (options.positional.size() != 1 || !out) {
        return Fail("clip: expected one recorded game and --out FILE\n" + std::string(Usage));
    }
    const std::string& path = options.positional[0];
    std::string error;
    auto document = ReadJsonFile(path, error);
    if (!document) {
        return Fail(error);
    }
    // A recording kept for a clip says which move to show and the caption; options override it.
    Tools::ClipRequest request;
    if (!Tools::ReadClipRequest(path, *document, request, error)) {
        return Fail(error);
    }
    if (const auto text = options.Get("move")) {
        const auto value = ParseCount(*text);
        if (!value || *value > 100000) {
            return Fail("--move " + *text + ": expected a move number, 0 or more");
        }
        request.move = int(*value);
    }
    if (const auto key = options.Get("caption-key")) {
        request.captionKey = *key;
    }
    if (const auto text = options.Get("caption")) {
        request.captionText = *text;
    }
    const auto clip = Tools::RenderClip(path, *document, request, error);
    if (!clip) {
        return Fail(error);
    }
    if (options.Has("check")) {
        auto shipped = ReadJsonFile(*out, error);
        if (!shipped) {
            return Fail(error);
        }
        if (*shipped != *clip) {
            return Fail(*out + ": not the clip " + path + " renders; render it again with jellomix-sim clip " + path + " --out " + *out);
        }
        std::cout << *out << ": as " << path << " renders it\n";
        return 0;
    }
    std::ofstream file(*out, std::ios::binary | std::ios::trunc);
    file << clip->dump(2) << "\n";
    if (!file) {
        return Fail(*out + ": cannot be written");
    }
    std::cout << *out << ": " << (*clip)["frames"].size() << " frames, " << (*clip)["seconds"].get<double>() << " s\n";
    return 0;
}

int RunLevelsCommand(const Options& options)
{
    if (!options.positional.empty()) {
        return Fail("levels: takes no level; use --from and --to\n" + std::string(Usage));
    }
    Tools::LevelCheckOptions check;
    // Every level file there is, from Levels/1 up to the first one missing.
    int count = 0;
    while (count < 100000 && Core::FileUtils::FileExists(Game::Common::LevelResourcePath(count + 1))) {
        ++count;
    }
    check.from = 1;
    check.to = count;
    struct NumberOption {
        const char* name;
        std::uint64_t least;
        std::uint64_t most;
        std::uint64_t* value;
    };
    std::uint64_t games = 200, from = 1, to = static_cast<std::uint64_t>(count), jobs = 0;
    const NumberOption numbers[] = {{"games", 1, 1000000, &games}, {"seed", 0, ~0ull, &check.seed},
                                    {"from", 1, 1000000, &from},   {"to", 1, 1000000, &to},
                                    {"jobs", 1, 256, &jobs}};
    for (const NumberOption& number : numbers) {
        if (const auto text = options.Get(number.name)) {
            const auto value = ParseCount(*text);
            if (!value || *value < number.least || *value > number.most) {
                return Fail("--" + std::string(number.name) + " " + *text + ": expected a whole number from " +
                            std::to_string(number.least) + " to " + std::to_string(number.most));
            }
            *number.value = *value;
        }
    }
    if (options.Has("from") && !options.Has("to")) {
        to = std::max<std::uint64_t>(from, static_cast<std::uint64_t>(count));
    }
    if (from > to) {
        return Fail("--from " + std::to_string(from) + " --to " + std::to_string(to) + ": an empty range");
    }
    check.games = static_cast<int>(games);
    check.from = static_cast<int>(from);
    check.to = static_cast<int>(to);
    // A tool's own parallelism: one worker process per core unless told otherwise.
    check.jobs = jobs > 0 ? static_cast<int>(jobs) : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const auto started = std::chrono::steady_clock::now();
    std::vector<nlohmann::json> results;
    std::string error;
    if (!Tools::RunLevelChecks(check, results, error)) {
        return Fail("levels: " + error);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::vector<std::string> broken;
    for (const nlohmann::json& result : results) {
        for (const auto& fault : result["faults"]) {
            std::cerr << result["file"].get<std::string>() << ": " << fault.get<std::string>() << "\n";
        }
        if (!result["faults"].empty()) {
            broken.push_back(std::to_string(result["level"].get<int>()));
        }
    }
    if (options.Has("table")) {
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
    Core::Platform::ResetToHeadless();
    // Stdout carries the JSON; the board's own warnings stay on stderr, debug chatter is dropped.
    Core::Log::SetMinimumLevel(Core::LogLevel::Warning);
    if (argc < 2) {
        std::cerr << Usage;
        return 2;
    }
    const std::string command = argv[1];
    const Options options = ParseOptions(argc, argv, {"update", "table", "check"});
    if (!options.error.empty()) {
        return Fail(options.error);
    }
    if (command == "scenario") {
        return RunScenarioCommand(options);
    }
    if (command == "play") {
        return RunPlayCommand(options);
    }
    if (command == "replay") {
        return RunReplayCommand(options);
    }
    if (command == "record") {
        return RunRecordCommand(options);
    }
    if (command == "clip") {
        return RunClipCommand(options);
    }
    if (command == "levels") {
        return RunLevelsCommand(options);
    }
    if (command == "funnel") {
        if (options.positional.size() != 1) {
            return Fail("funnel wants one data folder, e.g. jellomix-sim funnel ~/.local/share/jellomix");
        }
        return Tools::RunFunnel(options.positional[0], options.Has("table"));
    }
    if (command == "help" || command == "--help") {
        std::cout << Usage;
        return 0;
    }
    return Fail("unknown command \"" + command + "\"\n" + std::string(Usage));
}
