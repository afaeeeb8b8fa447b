// Replaying recorded games and checking them move by move.

#include "Replay.h"

#include "engine/Random.h"
#include "BotPlay.h"
#include "GameReport.h"
#include "Scenario.h"
#include "level/HeadlessGame.h"

namespace Cordelo::Tools {

using Game::Common::BoardCell;
using Game::Common::HeadlessGame;
using Game::Common::SwapOutcome;
using nlohmann::json;

namespace {

// Takes exactly two integers; 2.0 is a float in the parsed JSON and is refused. `cell` is written
// only on success, and whether it lies on the board is left to the caller, who knows the size.
bool ReadCell(const json& value, BoardCell& cell)
{
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() || !value[1].is_number_integer()) {
        return false;
    }
    cell = {value[0].get<int>(), value[1].get<int>()};
    return true;
}

/// Compares or stores one value of a move's record.
void Check(json& move, const char* key, const json& actual, bool update, const std::string& where,
           std::vector<std::string>& faults)
{
    if (update) {
        move[key] = actual;
    } else if (!move.contains(key)) {
        faults.push_back(where + "." + key + ": not stored; run replay with --update to record it");
    } else if (move[key] != actual) {
        faults.push_back(where + "." + key + ": stored " + move[key].dump() + ", replay gives " + actual.dump());
    }
}

} // namespace

// The order matters: seeding comes before Load, so random numbers drawn while the board is built
// already belong to the recording. A game started in another order would part from its stored
// hashes at the first move.
bool StartRecordedGame(HeadlessGame& game, std::uint64_t seed, Game::Common::GameConfiguration configuration,
                       Game::Common::Level level, std::string& error)
{
    game.SetRecording(false);
    Game::Common::SeedGame(seed);
    game.SetConfiguration(std::move(configuration));
    if (!game.Load(std::move(level), error)) {
        return false;
    }
    game.Start();
    game.Settle();
    return true;
}

// Checks the document's parts first, then plays the steps one after another and stops at the first
// one that fails or differs. `document` is changed in place, so with update the caller can write
// it out afterwards.
bool ReplayGame(const std::string& label, json& document, bool update, std::vector<std::string>& faults)
{
    // Returns false so that a check can end with "return fault(...)".
    auto fault = [&](const std::string& text) {
        faults.push_back(label + ": " + text);
        return false;
    };
    if (!document.is_object() || !document.contains("level") || !document.contains("moves") || !document["moves"].is_array()) {
        return fault("expected an object with \"level\", \"seed\" and a \"moves\" list");
    }
    std::string error;
    auto level = Game::Common::ReadLevelValue(label + ": level", document["level"], error);
    if (!level) {
        // Pushed without the label, because ReadLevelValue was given a location that already
        // starts with it.
        faults.push_back(error);
        return false;
    }
    auto configuration = Game::Common::ReadConfiguration(
        label + ": configuration", document.contains("configuration") ? &document["configuration"] : nullptr, error);
    if (!configuration) {
        faults.push_back(error);
        return false;
    }
    // A whole number without a minus sign is parsed as unsigned, so 7 passes while -1 and 7.0 are
    // refused.
    if (!document.contains("seed") || !document["seed"].is_number_unsigned()) {
        return fault("seed: expected a whole number, 0 or more");
    }
    // A record without a "rest" is replayed with the bots' default pause.
    double rest = Tools::DefaultRestSeconds;
    if (document.contains("rest")) {
        if (!document["rest"].is_number() || document["rest"].get<double>() <= 0.0) {
            return fault("rest: expected a number of seconds above 0");
        }
        rest = document["rest"].get<double>();
    }
    // Kept for the bounds check of the swaps, since the level is moved into the game below.
    const int width = level->width;
    const int height = level->height;

    HeadlessGame game;
    if (!StartRecordedGame(game, document["seed"].get<std::uint64_t>(), std::move(*configuration), std::move(*level), error)) {
        return fault("level: " + error);
    }
    // A reference into the document, so values stored by Check land in the caller's copy.
    json& moves = document["moves"];
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const std::string where = label + ": moves[" + std::to_string(i) + "]";
        json& move = moves[i];
        // The player rests before each step as the bot did when it played the game.
        if (!game.Rest(rest)) {
            faults.push_back(where + ": the board does not come to rest (" + game.BusyText() + ")");
            return false;
        }
        if (move.is_object() && move.contains("wait")) {
            // The player waited (for a reshuffle, or thinking on a time level).
            if (!move["wait"].is_number() || move["wait"].get<double>() < 0.0) {
                faults.push_back(where + ".wait: expected a number of seconds, 0 or more");
                return false;
            }
            // Nothing is compared after a wait. What it changed shows up in the values of the next
            // swap or in the final ones.
            game.Wait(move["wait"].get<double>());
            continue;
        }
        BoardCell from;
        BoardCell to;
        if (!move.is_object() || !move.contains("swap") || !move["swap"].is_array() || move["swap"].size() != 2 ||
            !ReadCell(move["swap"][0], from) || !ReadCell(move["swap"][1], to)) {
            faults.push_back(where + ".swap: expected [[x1, y1], [x2, y2]]");
            return false;
        }
        for (const BoardCell cell : {from, to}) {
            if (cell.x < 0 || cell.y < 0 || cell.x >= width || cell.y >= height) {
                faults.push_back(where + ".swap: cell (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) +
                                 ") is outside the " + std::to_string(width) + " x " + std::to_string(height) + " board");
                return false;
            }
        }
        // A refused swap ends the replay with update too: the stored steps no longer fit the game,
        // and new values would describe a different one.
        const SwapOutcome outcome = game.Swap(from, to);
        if (outcome != SwapOutcome::Accepted) {
            faults.push_back(where + ".swap: the board " + std::string(Game::Common::SwapOutcomeName(outcome)) +
                             " the swap; the game has changed before this move");
            return false;
        }
        game.Settle();
        // Check only appends, so a longer list afterwards means a difference. All three values are
        // checked before stopping, so one run shows whether the hash alone moved or the score and
        // limit as well.
        const std::size_t before = faults.size();
        Check(move, "hash", StateHash(game), update, where, faults);
        Check(move, "score", game.Board().gameState.score, update, where, faults);
        Check(move, "currentLimit", game.Board().currentLimit, update, where, faults);
        if (faults.size() != before) {
            // The first move that differs is the one to look at; later ones differ as a consequence.
            faults.push_back(where + ": board after the move:\n" + StateText(game));
            return false;
        }
    }
    // The last step may have been a wait, after which the board can still be moving.
    game.Settle();
    // Creates a null entry when there is none. With update Check turns it into an object; without,
    // each value is reported as not stored.
    json& final = document["final"];
    const std::size_t before = faults.size();
    Check(final, "outcome", std::string(Game::Common::OutcomeName(game.Outcome())), update, label + ": final", faults);
    Check(final, "score", game.Board().gameState.score, update, label + ": final", faults);
    return faults.size() == before;
}

} // namespace Cordelo::Tools
