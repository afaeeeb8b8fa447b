/*
 * Turns a headless game into text, a hash of that text, and a JSON document. The text feeds the
 * hash, so a change to its wording, order or line breaks changes the hash of an otherwise
 * identical game. The JSON form reads the same board and state for itself and adds the goals, the
 * timed records and the hash. Counters sit in std::map, which gives the text lines a fixed order.
 */
#include "GameReport.h"

#include "board/BoardNotation.h"

#include <cmath>
#include <cstdio>

namespace Cordelo::Game::Common {

using nlohmann::json;

namespace {

// Writes one line per entry in key order; an empty map adds no line at all.
template <typename Key>
void AppendCounts(std::string& text, std::string_view name, const std::map<Key, std::int32_t>& counts)
{
    for (const auto& [key, count] : counts) {
        text += std::string(name) + "." + ToString(key) + " " + std::to_string(count) + "\n";
    }
}

// Starts from an explicit object, so an empty map gives {} and not null.
template <typename Key>
json CountsJson(const std::map<Key, std::int32_t>& counts)
{
    json object = json::object();
    for (const auto& [key, count] : counts) {
        object[ToString(key)] = count;
    }
    return object;
}

// The caller's key becomes the field that holds the record's name, so one helper serves all four
// record lists.
json RecordsJson(const std::vector<TimedRecord>& records, const char* key)
{
    json list = json::array();
    for (const TimedRecord& record : records) {
        list.push_back({{key, record.name}, {"time", record.time}});
    }
    return list;
}

// Trims trailing spaces and tabs and drops blank lines, so there can be fewer rows than printed
// lines. Leading spaces stay, which keeps the columns aligned.
std::vector<std::string> BoardRows(const GameBoard& board)
{
    std::vector<std::string> rows;
    std::istringstream lines(PrintBoard(board));
    std::string line;
    while (std::getline(lines, line)) {
        const auto last = line.find_last_not_of(" \t");
        if (last != std::string::npos) {
            rows.push_back(line.substr(0, last + 1));
        }
    }
    return rows;
}

} // namespace

std::string StateText(const HeadlessGame& game)
{
    const GameBoard* board = &game.Board();
    const GameState& state = board->gameState;
    std::string text = PrintBoard(*board);
    text += "score " + std::to_string(state.score) + "\n";
    text += "currentLimit " + std::to_string(board->currentLimit) + "\n";
    AppendCounts(text, "collectedCandies", state.collectedCandies);
    AppendCounts(text, "collectedElements", state.collectedElements);
    AppendCounts(text, "collectedSpecialBlocks", state.collectedSpecialBlocks);
    AppendCounts(text, "collectedCollectables", state.collectedCollectables);
    text += std::string("destroyedAllChocolates ") + (state.destroyedAllChocolates ? "1" : "0") + "\n";
    text += "outcome " + std::string(OutcomeName(game.Outcome())) + "\n";
    return text;
}

std::string StateHash(const HeadlessGame& game)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : StateText(game)) {
        // Without the cast, a char with its high bit set could sign-extend and alter the upper
        // bits, making the hash depend on the platform's char type.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    // Sixteen digits, zero-padded, plus the terminating null.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

json ResultJson(const HeadlessGame& game)
{
    const GameBoard* board = &game.Board();
    const GameState& state = board->gameState;
    json goals = json::array();
    for (const auto& goal : board->level.goals) {
        // Null goals are left out; the others are judged against the state as it is now.
        if (goal) {
            goals.push_back({{"goal", goal->ToString()}, {"complete", goal->IsComplete(state)}});
        }
    }
    json result;
    result["board"] = BoardRows(*board);
    result["time"] = RoundedTime(game.Loop().Time());
    result["currentLimit"] = board->currentLimit;
    result["score"] = state.score;
    result["movesUsed"] = game.MovesUsed();
    result["outcome"] = OutcomeName(game.Outcome());
    result["stars"] = game.StarsWon();
    result["boardStill"] = game.IsBoardStill();
    result["gameState"] = {
        {"score", state.score},
        {"collectedCandies", CountsJson(state.collectedCandies)},
        {"collectedElements", CountsJson(state.collectedElements)},
        {"collectedSpecialBlocks", CountsJson(state.collectedSpecialBlocks)},
        {"collectedCollectables", CountsJson(state.collectedCollectables)},
        {"destroyedAllChocolates", state.destroyedAllChocolates},
    };
    result["goals"] = goals;
    result["events"] = RecordsJson(game.Events(), "event");
    result["sounds"] = RecordsJson(game.Sounds(), "sound");
    result["compliments"] = RecordsJson(game.Compliments(), "compliment");
    result["popups"] = RecordsJson(game.Popups(), "popup");
    result["stateHash"] = StateHash(game);
    return result;
}

} // namespace Cordelo::Game::Common
