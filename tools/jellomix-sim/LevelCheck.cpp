// The level check. Worker processes (fork) keep the game single-threaded: each one plays its
// share of the levels with its own generators, and the games depend only on the level and the
// seed, so the results are the same for any number of workers.

#include "LevelCheck.h"

#include "BotPlay.h"

#include "LevelCopy.h"
#include "Scenario.h"
#include "level/HeadlessGame.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <sstream>

namespace Cordelo::Tools {

using Game::Common::CollectableType;
using Game::Common::ElementType;
using Game::Common::GameOutcome;
using Game::Common::Level;
using Game::Common::SpecialBlockType;
using nlohmann::json;

namespace {

/// Stands for "as many as the refill or the spreading makes".
constexpr int Unlimited = std::numeric_limits<int>::max();
/// The greedy bot's least win rate.
constexpr double WinRateFloor = 0.3;
/// The rules on what a share of the games does (the win rate's floor, a third star someone
/// reaches) are judged only on this many games or more: a few games cannot tell them from luck.
constexpr int GamesForStatistics = 100;

/// What the board of a level holds, counted from its cells.
struct BoardCounts {
    std::map<ElementType, int> layers;
    std::map<SpecialBlockType, int> blocks;
    std::map<CollectableType, int> collectables;
};

// Walks tiles and elements in parallel by index. A layer on a hole is not counted, while a layer
// over a null tile is, because only a tile that exists can be a hole. The index test lets the
// elements list be shorter than the tile list.
BoardCounts CountBoard(const Level& level)
{
    BoardCounts counts;
    for (std::size_t index = 0; index < level.tiles.size(); ++index) {
        const Game::Common::LevelTile* tile = level.tiles[index].get();
        const bool hole = tile && tile->Kind() == Game::Common::LevelTileKind::Hole;
        if (!hole && index < level.elements.size() && level.elements[index] != ElementType::None) {
            ++counts.layers[level.elements[index]];
        }
        if (!tile) {
            continue;
        }
        if (const auto* block = tile->As<Game::Common::SpecialBlockTile>()) {
            ++counts.blocks[block->type];
        } else if (const auto* collectable = tile->As<Game::Common::CollectableTile>()) {
            ++counts.collectables[collectable->type];
        }
    }
    return counts;
}

// Looks up with find because the maps are const and operator[] would have to insert. A kind that
// is not on the board counts as 0.
int CountOf(const auto& map, auto key)
{
    const auto found = map.find(key);
    return found == map.end() ? 0 : found->second;
}

/// Hits of a given kind the board can take: a layer or a blocker of more hits passes through
/// every lower kind on its way (a double syrup is hit as Syrup2, then as Syrup1).
int LayersAvailable(const BoardCounts& counts, ElementType type)
{
    // With 4 cells of Syrup1 and 3 of Syrup2, a Syrup1 goal can count on 7 hits and a Syrup2 goal,
    // through the default case, on 3.
    switch (type) {
    case ElementType::Syrup1: return CountOf(counts.layers, ElementType::Syrup1) + CountOf(counts.layers, ElementType::Syrup2);
    case ElementType::Ice: return CountOf(counts.layers, ElementType::Ice) + CountOf(counts.layers, ElementType::Ice2);
    default: return CountOf(counts.layers, type);
    }
}

// Upper bound on the hits a goal for this kind can collect. The families with several stages are
// summed by numeric value, so this relies on their enumerators being consecutive and rising with
// the hits left; reordering the enum would change the totals.
int BlocksAvailable(const Level& level, const BoardCounts& counts, SpecialBlockType type)
{
    const int value = static_cast<int>(type);
    const auto countFrom = [&counts](int first, int last) {
        int total = 0;
        for (int kind = first; kind <= last; ++kind) {
            total += CountOf(counts.blocks, static_cast<SpecialBlockType>(kind));
        }
        return total;
    };
    // With 2 blocks of Marshmallow3 and 1 of Marshmallow5, a goal for Marshmallow2 finds 3, and
    // one for Marshmallow4 finds 1. The test has no lower bound, so every value up to Marshmallow5
    // is treated as part of this family.
    if (value <= static_cast<int>(SpecialBlockType::Marshmallow5)) {
        return countFrom(value, static_cast<int>(SpecialBlockType::Marshmallow5));
    }
    if (value >= static_cast<int>(SpecialBlockType::Cupcake1) && value <= static_cast<int>(SpecialBlockType::Cupcake5)) {
        return countFrom(value, static_cast<int>(SpecialBlockType::Cupcake5));
    }
    switch (type) {
    // Chocolate spreads, but a player who breaks it faster than it grows clears it all: only the
    // pieces on the board are sure.
    case SpecialBlockType::Chocolate: return CountOf(counts.blocks, type);
    case SpecialBlockType::Licorice: return level.licoriceChance > 0 ? Unlimited : CountOf(counts.blocks, type);
    // A lock needs a key to open, so with no key placed and no chance of one in the refill, none
    // of the locks can count towards the goal.
    case SpecialBlockType::Lock: {
        const bool keys = CountOf(counts.collectables, CollectableType::Key) > 0 || level.keyChance > 0;
        return keys ? CountOf(counts.blocks, type) : 0;
    }
    default: return 0; // unbreakable blocks never go
    }
}

// Keys have a refill chance of their own; the other collectables share one. Any chance above 0
// lifts the bound, since Unlimited is the largest int and no goal amount can exceed it.
int CollectablesAvailable(const Level& level, const BoardCounts& counts, CollectableType type)
{
    const int placed = CountOf(counts.collectables, type);
    const int chance = type == CollectableType::Key ? level.keyChance : level.collectableChance;
    return chance > 0 ? Unlimited : placed;
}

std::string Name(auto value) { return std::string(Game::Common::MemberName(value)); }

/// Rounded to the hundred below, as star scores are written.
int FloorToHundred(double value) { return static_cast<int>(std::floor(value / 100.0)) * 100; }
// Rounds up to a hundred: 1201 gives 1300 and 1200 stays. Thresholds that must keep a least
// distance go through this one, because rounding down could shrink the gap again.
int CeilToHundred(double value) { return static_cast<int>(std::ceil(value / 100.0)) * 100; }

/// The statistics of one bot's games, with the winning scores apart.
json BotFigures(const std::vector<GameRecord>& records)
{
    std::vector<int> scores;
    std::vector<int> winning;
    std::array<int, 4> stars{};
    long long moves = 0;
    int deadlocks = 0;
    int reshuffles = 0;
    for (const GameRecord& record : records) {
        scores.push_back(record.score);
        if (record.outcome == GameOutcome::Won) {
            winning.push_back(record.score);
        }
        // The clamp keeps the index inside the four slots, for 0 to 3 stars.
        ++stars[static_cast<std::size_t>(std::clamp(record.stars, 0, 3))];
        moves += record.movesUsed;
        deadlocks += record.deadlocks;
        reshuffles += record.reshuffles;
    }
    // Sorting comes before the figures are taken: the best score, the lowest win and the highest
    // win are read from the ends of these lists.
    std::sort(scores.begin(), scores.end());
    std::sort(winning.begin(), winning.end());
    // At least 1, so an empty list of records gives rates and means of 0 and not a division by
    // zero.
    const double games = std::max<std::size_t>(records.size(), 1);
    double sum = 0.0;
    for (int score : scores) {
        sum += score;
    }
    json figures;
    figures["winRate"] = static_cast<double>(winning.size()) / games;
    figures["meanScore"] = std::round(sum / games);
    figures["scoreQuartiles"] = {Percentile(scores, 25), Percentile(scores, 50), Percentile(scores, 75), Percentile(scores, 90)};
    figures["bestScore"] = scores.empty() ? 0 : scores.back();
    figures["wins"] = winning.size();
    // The key is absent when no game was won. SuggestStars, CheckLevel and LevelTable test for it
    // before reading a winning score.
    if (!winning.empty()) {
        figures["winningScores"] = {{"lowest", winning.front()},
                                    {"p25", Percentile(winning, 25)},
                                    {"p50", Percentile(winning, 50)},
                                    {"p75", Percentile(winning, 75)},
                                    {"p90", Percentile(winning, 90)},
                                    {"highest", winning.back()}};
    }
    figures["stars"] = stars;
    // Kept to one decimal: 1234 moves in 100 games are 12.34 on average and are stored as 12.3.
    figures["meanMovesUsed"] = std::round(static_cast<double>(moves) / games * 10.0) / 10.0;
    figures["deadlocks"] = deadlocks;
    figures["reshuffles"] = reshuffles;
    return figures;
}

/// Stars from the winning scores: the first at the score goal or at the lowest win of either
/// bot, so every win earns one; the second near the greedy bot's median win and the third near
/// its 90th percentile, pushed apart until they can be told apart on the star bar.
std::array<int, 3> SuggestStars(const Level& level, const json& greedy, const json& random)
{
    int lowest = Unlimited;
    for (const json* figures : {&greedy, &random}) {
        if (figures->contains("winningScores")) {
            lowest = std::min(lowest, (*figures)["winningScores"]["lowest"].get<int>());
        }
    }
    // Neither bot won a game, so there is nothing to derive from and the level keeps the stars it
    // has.
    if (lowest == Unlimited) {
        return {level.score1, level.score2, level.score3};
    }
    int scoreGoal = 0;
    for (const auto& goal : level.goals) {
        if (const auto* reach = goal->As<Game::Common::ReachScoreGoal>()) {
            scoreGoal = std::max(scoreGoal, reach->score);
        }
    }
    // The random bot's wins stand in when the greedy bot has none. One of the two is sure to
    // exist, because the return above has taken the case without wins.
    const json& wins = greedy.contains("winningScores") ? greedy["winningScores"] : random["winningScores"];
    // The score goal is used only when no recorded win lies below it. Otherwise the lowest win is
    // rounded down, so 1270 gives 1200, with 100 as the least value.
    int first = scoreGoal > 0 && scoreGoal <= lowest ? scoreGoal : std::max(100, FloorToHundred(lowest));
    int third = std::max(first + 200, CeilToHundred(wins["p90"].get<double>()));
    int second = std::max(first + 100, FloorToHundred(wins["p50"].get<double>()));
    // Raising the third star widens the gap that the second one needs, and the reverse, hence the
    // repeated passes. With a share of 0.12 and a start of 1000 / 1100 / 1200, the first pass
    // lifts the second to 1200 (from 1144) and the third to 1400 (from 1363.6); the next pass
    // changes nothing.
    for (int pass = 0; pass < 4; ++pass) {
        second = std::max(second, CeilToHundred(first + StarGapShare * third));
        // Solves third - second >= share * third for third, which is where the division by 1 -
        // share comes from.
        third = std::max(third, CeilToHundred(second / (1.0 - StarGapShare)));
    }
    return {first, second, third};
}

} // namespace

// Judges the level from its data alone, without playing a game. It gathers faults instead of
// stopping at the first, so one run can show several; an empty list means that no rule was broken.
std::vector<std::string> CheckLevelStatically(const Level& level, int expectedId)
{
    std::vector<std::string> faults;
    if (level.id != expectedId) {
        faults.push_back("id is " + std::to_string(level.id) + ", expected " + std::to_string(expectedId));
    }
    if (level.limit <= 0) {
        faults.push_back("limit is " + std::to_string(level.limit) + ": the level ends before it starts");
    }
    if (level.goals.empty()) {
        faults.push_back("no goals: the level is won at once");
    }
    double weights = 0.0;
    for (const auto& option : level.availableCandies) {
        weights += option.weight;
    }
    // Too few colours hides the weight check, so a short list yields one fault, not two. The
    // tolerance lets rounded weights pass: three of 0.3333 add up to 0.9999, while three of 0.33
    // make 0.99 and are reported.
    if (level.availableCandies.size() < 3) {
        faults.push_back("availableCandies has " + std::to_string(level.availableCandies.size()) + " colours, at least 3 make a board");
    } else if (std::abs(weights - 1.0) > 0.001) {
        faults.push_back("the candy weights add up to " + std::to_string(weights) + ", not 1");
    }
    // The three chances are percentages that share one total: 50, 30 and 20 pass, and one point
    // more is a fault.
    if (level.collectableChance + level.licoriceChance + level.keyChance > 100) {
        faults.push_back("collectableChance, licoriceChance and keyChance add up to more than 100");
    }
    const BoardCounts counts = CountBoard(level);
    for (std::size_t index = 0; index < level.goals.size(); ++index) {
        const Game::Common::Goal& goal = *level.goals[index];
        const std::string where = "goals[" + std::to_string(index) + "] (" + goal.ToString() + "): ";
        int amount = 0;
        // Stays Unlimited for goals that the board's contents do not bound, such as a score or
        // candies that keep falling. Only the branches that count pieces lower it, and these also
        // set the noun used in the message.
        int available = Unlimited;
        std::string what;
        if (const auto* reach = goal.As<Game::Common::ReachScoreGoal>()) {
            amount = reach->score;
        } else if (const auto* candy = goal.As<Game::Common::CollectCandyGoal>()) {
            amount = candy->amount;
            // A candy goal has no upper bound on its amount, but its colour has to be among those
            // the level can spawn.
            const bool spawns = std::any_of(level.availableCandies.begin(), level.availableCandies.end(),
                                            [candy](const auto& option) { return option.color == candy->candyType; });
            if (!spawns) {
                faults.push_back(where + Name(candy->candyType) + " is not among availableCandies");
            }
        } else if (const auto* element = goal.As<Game::Common::CollectElementGoal>()) {
            amount = element->amount;
            available = element->elementType == ElementType::None ? 0 : LayersAvailable(counts, element->elementType);
            what = "layers of " + Name(element->elementType);
        } else if (const auto* block = goal.As<Game::Common::CollectSpecialBlockGoal>()) {
            amount = block->amount;
            available = BlocksAvailable(level, counts, block->specialBlockType);
            what = block->specialBlockType == SpecialBlockType::Lock ? "locks with keys to open them" : "hits of " + Name(block->specialBlockType);
        } else if (const auto* collectable = goal.As<Game::Common::CollectCollectableGoal>()) {
            amount = collectable->amount;
            available = CollectablesAvailable(level, counts, collectable->collectableType);
            what = Name(collectable->collectableType) + " (placed, none from refill)";
        } else if (goal.As<Game::Common::DestroyAllChocolateGoal>()) {
            // This goal has no amount of its own; 1 keeps it clear of the check for amounts of 0
            // or less, and the presence of chocolate is tested separately.
            amount = 1;
            if (CountOf(counts.blocks, SpecialBlockType::Chocolate) == 0) {
                faults.push_back(where + "the board has no chocolate, so the goal is never met");
            }
        }
        // A goal type that matches none of the branches keeps amount 0 and is reported here too.
        // The supply is compared only for a positive amount.
        if (amount <= 0) {
            faults.push_back(where + "the amount is " + std::to_string(amount) + ", met before the first move");
        } else if (available < amount) {
            faults.push_back(where + "the board has only " + std::to_string(available) + " " + what);
        }
    }
    if (!(0 < level.score1 && level.score1 < level.score2 && level.score2 < level.score3)) {
        faults.push_back("stars " + std::to_string(level.score1) + " / " + std::to_string(level.score2) + " / " +
                         std::to_string(level.score3) + " are not in rising order above 0");
    } else {
        // The gap is measured only once the order is right. With a share of 0.12, stars of 1000 /
        // 1500 / 5000 need gaps of 600, so the 500 between the first two is a fault.
        const double gap = StarGapShare * level.score3;
        if (level.score2 - level.score1 < gap || level.score3 - level.score2 < gap) {
            faults.push_back("stars " + std::to_string(level.score1) + " / " + std::to_string(level.score2) + " / " +
                             std::to_string(level.score3) + " stand closer than 12% of score3 on the star bar");
        }
    }
    return faults;
}

// Loads one level, runs the static rules, plays it with both bots and then judges the figures.
// Problems are reported in the "faults" array, not by a separate return value. An early return
// leaves out the keys not yet filled in, so readers have to test for "greedy" and "random" before
// using them.
json CheckLevel(int number, const Game::Common::GameConfiguration& configuration, const LevelCheckOptions& options)
{
    json result;
    result["level"] = number;
    const std::string path = Game::Common::LevelResourcePath(number);
    result["file"] = path;
    json faults = json::array();
    std::string error;
    const std::optional<Level> level = Game::Common::ReadLevelValue(path, json(path), error);
    if (!level) {
        faults.push_back(error);
        result["faults"] = faults;
        return result;
    }
    result["limitType"] = Name(level->limitType);
    result["limit"] = level->limit;
    json goals = json::array();
    for (const auto& goal : level->goals) {
        goals.push_back(goal->ToString());
    }
    result["goals"] = goals;
    result["stars"] = {level->score1, level->score2, level->score3};
    for (const std::string& fault : CheckLevelStatically(*level, number)) {
        faults.push_back(fault);
    }
    // Both bots get the same number of games and the same seed. If the second one fails, the first
    // one's figures remain in the result.
    for (const BotKind bot : {BotKind::Greedy, BotKind::Random}) {
        PlayOptions play;
        play.games = options.games;
        play.seed = options.seed;
        play.bot = bot;
        play.levelValue = path;
        std::vector<GameRecord> records;
        const char* name = bot == BotKind::Greedy ? "greedy" : "random";
        if (!PlayGameRecords(*level, Game::Common::CopyConfiguration(configuration), play, records, error)) {
            faults.push_back(std::string(name) + " bot: " + error);
            result["faults"] = faults;
            return result;
        }
        result[name] = BotFigures(records);
    }
    // This reference remains usable while keys are added further down, since the default JSON
    // object is a std::map and inserting does not move its entries.
    const json& greedy = result["greedy"];
    // No wins at all is a fault for any number of games. The floor waits for GamesForStatistics:
    // in 100 games, 29 wins are below 0.3 and 30 are not.
    if (greedy["wins"].get<int>() == 0) {
        faults.push_back("the greedy bot wins none of " + std::to_string(options.games) + " games");
    } else if (options.games >= GamesForStatistics && greedy["winRate"].get<double>() < WinRateFloor) {
        std::ostringstream text;
        text << "the greedy bot wins " << greedy["winRate"].get<double>() << " of its games, below " << WinRateFloor;
        faults.push_back(text.str());
    }
    for (const char* name : {"greedy", "random"}) {
        const json& figures = result[name];
        if (figures.contains("winningScores") && figures["winningScores"]["lowest"].get<int>() < level->score1) {
            faults.push_back("score1 " + std::to_string(level->score1) + " is above the lowest winning score " +
                             std::to_string(figures["winningScores"]["lowest"].get<int>()) + " of the " + name +
                             " bot: that win earns no star");
        }
    }
    // The best score covers lost games as well as won ones. A bot without wins is skipped here, as
    // that has been reported above.
    if (options.games >= GamesForStatistics && greedy["wins"].get<int>() > 0 && greedy["bestScore"].get<int>() < level->score3) {
        faults.push_back("score3 " + std::to_string(level->score3) + " is above every score of the greedy bot (best " +
                         std::to_string(greedy["bestScore"].get<int>()) + ")");
    }
    const std::array<int, 3> suggested = SuggestStars(*level, greedy, result["random"]);
    result["suggestedStars"] = suggested;
    result["faults"] = faults;
    return result;
}

namespace {

// A write to a pipe may take only part of the text or be interrupted by a signal, so it goes on
// from the bytes already accepted. Any other error, or a count of 0, ends it with false.
bool WriteAll(int descriptor, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = write(descriptor, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

} // namespace

// Checks the levels in this process, or splits them over forked workers that send their results
// back through pipes. True means one result per level, in level order. On false, error holds the
// reason and results may be partly filled, so it should not be used.
bool RunLevelChecks(const LevelCheckOptions& options, std::vector<json>& results, std::string& error)
{
    results.clear();
    std::string configurationError;
    // Read once before any fork, so each worker starts with the configuration already in its
    // memory.
    auto configuration = Game::Common::ReadConfiguration("game_configuration", nullptr, configurationError);
    if (!configuration) {
        error = configurationError;
        return false;
    }
    const int levels = std::max(0, options.to - options.from + 1);
    // The upper bound is kept at 1 or more because std::clamp needs low <= high. A range such as 5
    // to 4 has 0 levels, takes the single-process path and succeeds with no results.
    const int jobs = std::clamp(options.jobs, 1, std::max(levels, 1));
    if (jobs == 1) {
        for (int number = options.from; number <= options.to; ++number) {
            results.push_back(CheckLevel(number, *configuration, options));
        }
        return true;
    }
    // Worker w checks every jobs-th level from the w-th and writes one JSON line per level.
    std::fflush(nullptr);
    // The parent's record of one child: the process to wait for, the read end of its pipe, and the
    // output so far. The text is gathered whole because a read can end in the middle of a line.
    struct Worker {
        pid_t pid = -1;
        int output = -1;
        std::string text;
    };
    std::vector<Worker> workers;
    for (int w = 0; w < jobs; ++w) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            error = std::string("cannot make a pipe for a worker: ") + std::strerror(errno);
            // Workers already started are still read to the end and waited for below; only then
            // does the error make the call fail.
            break;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            error = std::string("cannot start a worker: ") + std::strerror(errno);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            break;
        }
        if (pid == 0) {
            close(pipeEnds[0]);
            // The fork also copied the read ends of the earlier workers' pipes, which belong to
            // the parent alone.
            for (const Worker& other : workers) {
                close(other.output);
            }
            bool written = true;
            // For levels 1 to 10 and 3 jobs, worker 0 takes 1, 4, 7 and 10, worker 1 takes 2, 5
            // and 8, and worker 2 takes 3, 6 and 9. A failed write stops the loop and ends the
            // process with status 3.
            for (int number = options.from + w; number <= options.to && written; number += jobs) {
                // dump() without an indent escapes line breaks inside strings, so each result is
                // exactly one line and the parent can split on them.
                written = WriteAll(pipeEnds[1], CheckLevel(number, *configuration, options).dump() + "\n");
            }
            close(pipeEnds[1]);
            // No destructors or exit handlers of the parent's objects run twice.
            _exit(written ? 0 : 3);
        }
        // The parent has to drop its write end before the next fork. While any process holds a
        // copy, the pipe never reports end of file, and the loop below would wait forever.
        close(pipeEnds[1]);
        workers.push_back({pid, pipeEnds[0], {}});
    }
    // Read every pipe as it fills, so no worker blocks on a full one.
    std::vector<pollfd> open;
    // Kept in the same order as workers, so an index into one list is valid in the other.
    for (const Worker& worker : workers) {
        open.push_back({worker.output, POLLIN, 0});
    }
    std::size_t remaining = open.size();
    char buffer[65536];
    while (remaining > 0) {
        if (poll(open.data(), open.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = std::string("cannot wait for the workers: ") + std::strerror(errno);
            break;
        }
        for (std::size_t index = 0; index < open.size(); ++index) {
            // Finished entries stay in the list with descriptor -1, which poll ignores. Testing
            // for any event, not just POLLIN, also catches a hang-up with no data left, which read
            // then reports as 0.
            if (open[index].fd < 0 || open[index].revents == 0) {
                continue;
            }
            const ssize_t count = read(open[index].fd, buffer, sizeof buffer);
            if (count > 0) {
                // Bytes from several workers arrive interleaved in time, but each goes to its own
                // text, so lines of different workers never mix.
                workers[index].text.append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                // End of file or a real error closes this pipe for good. An interrupted read
                // leaves it open and is tried again on the next round.
                close(open[index].fd);
                open[index].fd = -1;
                --remaining;
            }
        }
    }
    for (Worker& worker : workers) {
        int status = 0;
        // Waiting comes after the pipes are drained; a worker still blocked on a full pipe could
        // not exit. It also collects the child, so no zombie process is left.
        waitpid(worker.pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            // Keeps the first error, since a failed pipe or fork says more than the exit status
            // that may follow.
            if (error.empty()) {
                error = "a worker process failed (" +
                        std::string(WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                        : "exit code " + std::to_string(WEXITSTATUS(status))) +
                        ")";
            }
        }
        std::istringstream lines(worker.text);
        std::string line;
        while (std::getline(lines, line)) {
            // With exceptions turned off, a bad line, such as one cut short by a crash, gives a
            // discarded value that can be tested.
            json result = json::parse(line, nullptr, false);
            if (result.is_discarded()) {
                error = "a worker wrote a line that is not JSON";
                continue;
            }
            results.push_back(std::move(result));
        }
    }
    if (!error.empty()) {
        return false;
    }
    // The results were gathered worker by worker, as in 1, 4, 7, 10, 2, 5, and so on; sorting
    // makes the order independent of the number of jobs.
    std::sort(results.begin(), results.end(), [](const json& a, const json& b) { return a["level"].get<int>() < b["level"].get<int>(); });
    // Catches a level that has no line even though no worker reported a failure.
    if (static_cast<int>(results.size()) != levels) {
        error = "the workers reported " + std::to_string(results.size()) + " of " + std::to_string(levels) + " levels";
        return false;
    }
    return true;
}

// Builds a Markdown table with one row per bot and level. The limit and stars are the same for
// both bots, so only the greedy row shows them and the random row leaves those cells empty.
std::string LevelTable(const std::vector<json>& results)
{
    std::ostringstream table;
    table << "| # | Limit | Stars (1/2/3) | Bot | winRate | meanScore | quartiles (25/50/75/90) | lowest win | stars 0/1/2/3 | mean moves | "
             "deadlocks | reshuffles |\n";
    table << "|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    char rate[16];
    for (const json& result : results) {
        for (const char* name : {"greedy", "random"}) {
            // A level that could not be read or played has no figures for the bot, so it gets no
            // row here; its faults are not part of this table.
            if (!result.contains(name)) {
                continue;
            }
            const json& figures = result[name];
            const bool greedy = std::string(name) == "greedy";
            table << "| " << result["level"].get<int>() << " | ";
            if (greedy) {
                table << result["limit"].get<int>() << (result["limitType"] == "Time" ? " s" : " moves") << " | "
                      << result["stars"][0].get<int>() << " / " << result["stars"][1].get<int>() << " / "
                      << result["stars"][2].get<int>();
            } else {
                table << " | ";
            }
            std::snprintf(rate, sizeof rate, "%.3f", figures["winRate"].get<double>());
            table << " | " << name << " | " << rate << " | " << figures["meanScore"].get<double>() << " | ";
            const json& quartiles = figures["scoreQuartiles"];
            for (std::size_t i = 0; i < quartiles.size(); ++i) {
                table << (i ? " / " : "") << std::lround(quartiles[i].get<double>());
            }
            // The dash marks a bot that won no game, for which "winningScores" is absent.
            table << " | " << (figures.contains("winningScores") ? std::to_string(figures["winningScores"]["lowest"].get<int>()) : "-");
            const json& stars = figures["stars"];
            table << " | " << stars[0] << " / " << stars[1] << " / " << stars[2] << " / " << stars[3];
            table << " | " << figures["meanMovesUsed"].get<double>() << " | " << figures["deadlocks"] << " | " << figures["reshuffles"]
                  << " |\n";
        }
    }
    return table.str();
}

} // namespace Cordelo::Tools
