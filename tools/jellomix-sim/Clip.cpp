// Trick clips rendered from recorded games.

#include "Clip.h"

#include "BotPlay.h"
#include "GameReport.h"
#include "Replay.h"
#include "board/BoardNotation.h"
#include "engine/JsonFields.h"
#include "level/HeadlessGame.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace Cordelo::Tools {

using Game::Common::BoardCell;
using Game::Common::HeadlessGame;
using Game::Common::SwapOutcome;
using nlohmann::json;

namespace {

/// The clip player shows boards of 2 to 12 cells each way.
constexpr int MaxClipCells = 12;
/// The last move number a recording's clip may name: no recorded game is longer.
constexpr std::int64_t MaxClipMove = 100000;
/// A move's cascade that has not come to rest after this long is a fault of the recording.
constexpr double WatchLimit = 120.0;

/// Seconds each kind of frame stands: long enough to see, short enough that a cascade fits.
constexpr double StartHold = 2.0;
constexpr double SwapHold = 0.3;
constexpr double BurstHold = 0.4;
constexpr double RefillHold = 0.5;
constexpr double SettledHold = 3.0;
/// Passes of a cascade shown one by one; a longer cascade drops straight to its settled board, so
/// a clip stays about twelve seconds.
constexpr std::size_t ShownPasses = 4;

using Grid = std::vector<std::vector<std::string>>;

// Takes the board through its printed text, so a clip shows what the notation says and nothing
// else. The result is indexed grid[y][x], the reverse of the (x, y) order of a BoardCell.
Grid ReadGrid(const HeadlessGame& game)
{
    Grid grid;
    std::istringstream lines(Game::Common::PrintBoard(game.Board()));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream cells(line);
        std::vector<std::string> row;
        std::string token;
        while (cells >> token) {
            row.push_back(ClipToken(token));
        }
        // A blank line must not become a row, or the rows below it would no longer stand at their
        // y.
        if (!row.empty()) {
            grid.push_back(std::move(row));
        }
    }
    return grid;
}

// Expects a token that ClipToken has already reduced: a plain candy and "." are one character
// long, while "R-", "R|" and "R*" are two.
bool IsSpecial(const std::string& token) { return token == "CB" || token.size() == 2; }

/// The part of the board a clip shows: all of it when it fits, else the window around the swap.
struct Window {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Centres the window on the swap and pushes it back inside the board near an edge. On a board 20
// wide with a swap at x 15 and 16 the centre is 15, the start would be 15 - 6 = 9, and the clamp
// to 0..8 makes it 8, so columns 8 to 19 show.
Window WindowAround(int boardWidth, int boardHeight, BoardCell from, BoardCell to)
{
    Window window{0, 0, std::min(boardWidth, MaxClipCells), std::min(boardHeight, MaxClipCells)};
    // The upper bound size - span is never negative, because the span was cut to the board's size
    // above; std::clamp needs its bounds in order.
    const auto place = [](int size, int span, int centre) { return std::clamp(centre - span / 2, 0, size - span); };
    window.x = place(boardWidth, window.width, (from.x + to.x) / 2);
    window.y = place(boardHeight, window.height, (from.y + to.y) / 2);
    return window;
}

// One string per row with the tokens parted by spaces. The indexes are not checked here, so the
// window has to lie inside the grid, as one from WindowAround does.
json Rows(const Grid& grid, const Window& window)
{
    json rows = json::array();
    for (int y = window.y; y < window.y + window.height; ++y) {
        std::string text;
        for (int x = window.x; x < window.x + window.width; ++x) {
            text += (text.empty() ? "" : " ") + grid[std::size_t(y)][std::size_t(x)];
        }
        rows.push_back(text);
    }
    return rows;
}

// Checks the shape alone, two whole numbers; whether the cell is on the board is for the caller to
// test. On false the cell keeps its old value.
bool ReadCell(const json& value, BoardCell& cell)
{
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() || !value[1].is_number_integer()) {
        return false;
    }
    cell = {value[0].get<int>(), value[1].get<int>()};
    return true;
}

// The tests run left to right, so a key is looked up with [] after contains has found it; on a
// const json a missing key must not be read that way. `from` may already be set when `to` turns
// out malformed.
bool ReadSwap(const json& move, BoardCell& from, BoardCell& to)
{
    return move.is_object() && move.contains("swap") && move["swap"].is_array() && move["swap"].size() == 2 &&
           ReadCell(move["swap"][0], from) && ReadCell(move["swap"][1], to);
}

} // namespace

// Cuts the token at its first ':' or '+' and judges what stands before it; without either mark the
// whole token is kept. "R" and "R-" come back unchanged, "R@" becomes "R*" and "*" becomes "CB".
std::string ClipToken(const std::string& boardToken)
{
    const std::string piece = boardToken.substr(0, boardToken.find_first_of(":+"));
    if (piece == "*") {
        return "CB";
    }
    // The empty test comes first because piece[0] is read right after it.
    if (piece.empty() || std::string_view("RGBYOP").find(piece[0]) == std::string_view::npos || piece.size() > 2) {
        return ".";
    }
    if (piece.size() == 1) {
        return piece;
    }
    switch (piece[1]) {
    case '-':
    case '|':
        return piece;
    case '@':
        return piece.substr(0, 1) + "*";
    default:
        return ".";
    }
}

bool ReadClipRequest(const std::string& label, const json& document, ClipRequest& request, std::string& error)
{
    namespace Fields = Core::JsonFields;
    // Having no clip object is no fault: the request stays as the caller set it.
    if (!document.is_object() || !document.contains("clip")) {
        return true;
    }
    try {
        const json& clip = document["clip"];
        Fields::RequireObject(clip, "clip");
        Fields::Field(clip, "move", "clip", [&](const json& value, const std::string& at) {
            // Read as 64 bits and range-checked before the cast, so a huge number is refused
            // instead of wrapping into a valid int.
            const std::int64_t move = Fields::ReadInt64(value, at);
            if (move < 0 || move > MaxClipMove) {
                Fields::Fail(at, "expected a move number from 0 to " + std::to_string(MaxClipMove) + ", got " + std::to_string(move));
            }
            request.move = int(move);
        });
        Fields::Field(clip, "caption", "clip", [&](const json& caption, const std::string& at) {
            Fields::RequireObject(caption, at);
            request.captionKey = Fields::ReadString(Fields::Required(caption, "key", at), Fields::Child(at, "key"));
            request.captionText = Fields::ReadString(Fields::Required(caption, "text", at), Fields::Child(at, "text"));
        });
    } catch (const Fields::Fault& fault) {
        // The field readers report by throwing; here the fault becomes the one-line error. Values
        // stored before the fault stay in the request.
        error = label + ": " + fault.location + ": " + fault.message;
        return false;
    }
    return true;
}

// Replays the game from its seed, since the board before a move exists only as the result of the
// moves before it. The first wanted swap is watched through a listener, turned into frames and
// returned at once; the moves after it are not played.
std::optional<json> RenderClip(const std::string& label, const json& document, const ClipRequest& request, std::string& error)
{
    const auto fail = [&](const std::string& text) -> std::optional<json> {
        error = label + ": " + text;
        return std::nullopt;
    };
    if (!document.is_object() || !document.contains("level") || !document.contains("moves") || !document["moves"].is_array()) {
        return fail("expected a recorded game with \"level\", \"seed\" and a \"moves\" list");
    }
    // A negative number or one with a fraction is not stored as unsigned by the JSON parser and is
    // refused here.
    if (!document.contains("seed") || !document["seed"].is_number_unsigned()) {
        return fail("seed: expected a whole number, 0 or more");
    }
    auto level = Game::Common::ReadLevelValue(label + ": level", document["level"], error);
    if (!level) {
        return std::nullopt;
    }
    auto configuration = Game::Common::ReadConfiguration(
        label + ": configuration", document.contains("configuration") ? &document["configuration"] : nullptr, error);
    if (!configuration) {
        return std::nullopt;
    }
    // A missing, non-numeric, zero or negative rest falls back to the bots' default. The value
    // matters for the replay: another rest could let pending cascades run at other times than in
    // the recorded game.
    const double rest = document.contains("rest") && document["rest"].is_number() && document["rest"].get<double>() > 0.0
                            ? document["rest"].get<double>()
                            : Tools::DefaultRestSeconds;
    const json& moves = document["moves"];
    if (request.move && (*request.move < 0 || std::size_t(*request.move) >= moves.size())) {
        return fail("moves[" + std::to_string(*request.move) + "]: the game has " + std::to_string(moves.size()) + " moves");
    }
    // Copied now because the level is moved into the game below, while the bounds checks and the
    // window still need its size.
    const int boardWidth = level->width;
    const int boardHeight = level->height;

    HeadlessGame game;
    if (!StartRecordedGame(game, document["seed"].get<std::uint64_t>(), std::move(*configuration), std::move(*level), error)) {
        return fail("level: " + error);
    }
    for (std::size_t index = 0; index < moves.size(); ++index) {
        const std::string where = "moves[" + std::to_string(index) + "]";
        const json& move = moves[index];
        // As the recorded player did: a rest before each step.
        if (!game.Rest(rest)) {
            return fail(where + ": the board does not come to rest");
        }
        if (move.is_object() && move.contains("wait") && move["wait"].is_number()) {
            // Waits count as moves in the numbering, so a requested number can fall on one; it has
            // no swap to show.
            if (request.move && std::size_t(*request.move) == index) {
                return fail(where + ": the player waited there; a clip shows a swap");
            }
            game.Wait(move["wait"].get<double>());
            continue;
        }
        BoardCell from;
        BoardCell to;
        // The bounds have to hold before the grid is indexed with these cells below.
        if (!ReadSwap(move, from, to) || from.x < 0 || from.y < 0 || to.x < 0 || to.y < 0 || from.x >= boardWidth ||
            to.x >= boardWidth || from.y >= boardHeight || to.y >= boardHeight) {
            return fail(where + ".swap: expected [[x1, y1], [x2, y2]] inside the board");
        }
        // Taken after the rest and before the swap. `moved` and `met` refer into this grid, so it
        // must stay unchanged while they are in use.
        const Grid before = ReadGrid(game);
        const std::string& moved = before[std::size_t(from.y)][std::size_t(from.x)];
        const std::string& met = before[std::size_t(to.y)][std::size_t(to.x)];
        // A named move is matched by number alone. Otherwise "R-" with "B*" qualifies, "R-" with
        // plain "B" does not, and "CB" qualifies with whatever it meets.
        const bool wanted = request.move ? std::size_t(*request.move) == index
                                         : (IsSpecial(moved) && IsSpecial(met)) || moved == "CB" || met == "CB";
        // The move's logic runs at once; each explosion is seen with the board as it stands then.
        // A cell of the current group filled again means gravity ran: the next pass begins.
        struct Pass {
            Grid before;
            std::vector<BoardCell> cells;
        };
        std::vector<Pass> passes;
        // The listener holds references to this iteration's locals, so it has to be removed before
        // the iteration ends, on failing paths too.
        const auto listener = game.Board().onTileExploded.Add([&](int x, int y) {
            if (!wanted) {
                return;
            }
            Grid now = ReadGrid(game);
            // Compares with the cells of the latest pass: if (2, 3) burst in it and shows "." now,
            // the new explosion joins that pass; if a candy stands there again, a new pass starts
            // with the present board.
            const bool refilled = !passes.empty() && std::any_of(passes.back().cells.begin(), passes.back().cells.end(), [&](BoardCell cell) {
                return now[std::size_t(cell.y)][std::size_t(cell.x)] != ".";
            });
            if (passes.empty() || refilled) {
                passes.push_back({std::move(now), {}});
            }
            // A cell that explodes twice within a pass is listed once.
            if (std::find(passes.back().cells.begin(), passes.back().cells.end(), BoardCell{x, y}) == passes.back().cells.end()) {
                passes.back().cells.push_back({x, y});
            }
        });
        const SwapOutcome outcome = game.Swap(from, to);
        const bool settled = game.Settle(WatchLimit);
        // Removed after Settle, so the whole cascade was heard, and before the checks below, which
        // may return.
        game.Board().onTileExploded.Remove(listener);
        if (outcome != SwapOutcome::Accepted) {
            return fail(where + ".swap: the board refuses the swap; the game has changed since it was recorded");
        }
        if (!settled) {
            return fail(where + ": the move's cascade does not come to rest");
        }
        if (!wanted) {
            // A recording the game no longer plays the same way would give a clip of another game.
            if (move.contains("hash") && move["hash"] != StateHash(game)) {
                return fail(where + ": the board differs from the recording; replay the file to see where");
            }
            continue;
        }

        // One window serves all frames, so cells keep their place from frame to frame.
        const Window window = WindowAround(boardWidth, boardHeight, from, to);
        const auto inWindow = [&](BoardCell cell) {
            return cell.x >= window.x && cell.y >= window.y && cell.x < window.x + window.width && cell.y < window.y + window.height;
        };
        Grid swapped = before;
        std::swap(swapped[std::size_t(from.y)][std::size_t(from.x)], swapped[std::size_t(to.y)][std::size_t(to.x)]);
        json frames = json::array();
        frames.push_back({{"hold", StartHold}, {"board", Rows(before, window)}});
        // Cells are given relative to the window: with window.x = 8, a swap from x 15 is written
        // as 7.
        frames.push_back({{"swap", {{from.x - window.x, from.y - window.y}, {to.x - window.x, to.y - window.y}}},
                          {"hold", SwapHold},
                          {"board", Rows(swapped, window)}});
        // This index counts passes and hides the move's index; `where` was built from the outer
        // one and still names the move.
        for (std::size_t index = 0; index < std::min(passes.size(), ShownPasses); ++index) {
            Pass& pass = passes[index];
            if (index > 0) {
                // The candies that fell in before this pass.
                frames.push_back({{"hold", RefillHold}, {"board", Rows(pass.before, window)}});
            }
            json burst = json::array();
            for (const BoardCell cell : pass.cells) {
                // Emptied after the refill frame was written from the same grid, so that frame
                // still shows the candies. Cells outside the window are emptied too but not
                // listed.
                pass.before[std::size_t(cell.y)][std::size_t(cell.x)] = ".";
                if (inWindow(cell)) {
                    burst.push_back({cell.x - window.x, cell.y - window.y});
                }
            }
            // A pass that burst wholly outside the window gets no burst frame.
            if (!burst.empty()) {
                frames.push_back({{"burst", burst}, {"hold", BurstHold}, {"board", Rows(pass.before, window)}});
            }
        }
        // Read from the game after it settled, so it includes the passes beyond the shown ones.
        frames.push_back({{"hold", SettledHold}, {"board", Rows(ReadGrid(game), window)}});
        // Every change takes its animation's time as well as its hold; a long cascade makes a longer clip.
        double total = 0.0;
        for (const json& frame : frames) {
            // With four passes in view the holds add up to 2.0 + 0.3 + 4 x 0.4 + 3 x 0.5 + 3.0 =
            // 8.4, and the animations to 0.3 + 9 x 0.35 = 3.45, together 11.85 seconds.
            total += frame["hold"].get<double>() + (frame.contains("swap") ? 0.3 : 0.35);
        }
        json clip;
        clip["comment"] = "Rendered by jellomix-sim clip from " + document.value("recordedFrom", std::string("a recorded game")) +
                          ", " + where + "; render it again rather than editing it (docs/trick-clips.md).";
        if (!request.captionKey.empty() || !request.captionText.empty()) {
            clip["caption"] = {{"key", request.captionKey}, {"text", request.captionText}};
        }
        // Rounded up to whole seconds, at least the requested length and at most 60: 11.85 becomes
        // 12, and a short 7.05 also ends at 12 with the default request.
        clip["seconds"] = std::min(60.0, std::max(request.seconds, std::ceil(total)));
        clip["frames"] = std::move(frames);
        return clip;
    }
    // Without a named move this is reached when all steps replayed and none was a combo, or when
    // the list is empty.
    return fail(request.move ? "the game ends before that move"
                             : "no move of this game is a special-candy combo; name one with --move");
}

} // namespace Cordelo::Tools
