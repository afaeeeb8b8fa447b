// Playing a level headless: the headless game scene, scenario files and result documents.
//
// Sections: names; headless host and HUD; headless game; candidate swaps and the estimate;
// state text and results; reading scenarios; running scenarios; comparing results.

#include "level/ScenarioRunner.h"

#include "board/BoardNotation.h"
#include "data/FileUtils.h"
#include "data/JsonSerializer.h"
#include "engine/JsonText.h"
#include "data/ListShuffle.h"
#include "engine/Random.h"
#include "engine/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace Cordelo::Game::Common {

using nlohmann::json;

// ---- Names ---------------------------------------------------------------------------------------

std::string_view OutcomeName(GameOutcome outcome)
{
    switch (outcome) {
    case GameOutcome::Playing: return "playing";
    case GameOutcome::Won: return "won";
    case GameOutcome::Lost: return "lost";
    }
    // Reached only by a value that matches no case. With no default label a compiler can point out
    // an enumerator that was added without a name here.
    return "playing";
}

std::string_view SwapOutcomeName(SwapOutcome outcome)
{
    switch (outcome) {
    case SwapOutcome::Accepted: return "accepted";
    case SwapOutcome::Rejected: return "rejected";
    case SwapOutcome::Refused: return "refused";
    }
    // A value without a case reads as refused, the outcome that claims no effect on the board.
    return "refused";
}

void SeedGame(std::uint64_t seed)
{
    // The order matters: the shuffle takes its seed from the engine, so the engine's generator
    // must already hold the new one. The other way round, shuffles would depend on whatever was
    // drawn before.
    Core::Random::SetSeed(seed);
    Core::ListShuffle::ReseedFromEngine();
}

namespace {

/// Virtual times are sums of short waits; rounding keeps the documents free of 0.7500000001.
double RoundedTime(double time) { return std::round(time * 1e6) / 1e6; }

/// The HUD's one rule that changes play: the chocolate goal's element completes its goal when it
/// refreshes after the last chocolate went.
class HeadlessUi final : public IGameUi {
public:
    explicit HeadlessUi(GameBoard& board) : board(board) {}
    void UpdateGoals(const GameState& state) override
    {
        // The goals are left alone until the state says that the chocolate is gone, so a level
        // that still has some cannot be completed from here.
        if (!state.destroyedAllChocolates) {
            return;
        }
        for (auto& goal : board.level.goals) {
            // A goal entry may be null, and As() gives null for the other kinds, so only chocolate
            // goals are marked. They are the board's own objects, the same ones DecideEndOfLevel()
            // asks about completion.
            if (auto* chocolate = goal ? goal->As<DestroyAllChocolateGoal>() : nullptr) {
                chocolate->completed = true;
            }
        }
    }

private:
    // Not owned. The goals are looked up through the board at each update, so a newly loaded level
    // needs no new HUD.
    GameBoard& board;
};

// Used in error messages: the cell with x 3 and y 4 reads "(3, 4)".
std::string CellText(BoardCell cell)
{
    // Appended piece by piece: gcc 12 warns wrongly (-Wrestrict) about "(" + std::string at -O3.
    std::string text = "(";
    text += std::to_string(cell.x);
    text += ", ";
    text += std::to_string(cell.y);
    text += ")";
    return text;
}

} // namespace

// ---- Headless host ---------------------------------------------------------------------------------

void HeadlessHost::CheckEndGame() { game.DecideEndOfLevel(); }

void HeadlessHost::ShowComplimentText(UI::ComplimentType type)
{
    // The scene shows no praise once the level has ended.
    if (!game.gameFinished) {
        game.Record(game.compliments, MemberName(type));
    }
}

void HeadlessHost::PlaySound(std::string_view name, bool loop)
{
    (void)loop;
    // Swap() compares this counter before and after the input to tell a rejected swap from a
    // refused one. It is therefore counted here and not taken from the recorded sounds, which stay
    // empty while recording is off.
    if (name == "Error") {
        ++game.errorSounds;
    }
    game.Record(game.sounds, name);
}

void HeadlessHost::OpenPopup(std::string_view path) { game.Record(game.popups, path); }

void HeadlessHost::OpenWinPopup()
{
    game.Record(game.popups, "Popups/WinPopup");
    // IsBoardStill() waits for this flag on a won level, so Settle() on such a level runs on until
    // the popup has been opened. It is set whether or not recording is on.
    game.winPopupOpened = true;
    // The scene counts the stars when the win popup has opened, after the award.
    game.starsWon = game.Stars();
}

// ---- Headless game ---------------------------------------------------------------------------------

struct HeadlessGame::Parts {
    // Kept behind Parts because HeadlessUi is local to this file, so a class declaration elsewhere
    // cannot name it.
    std::unique_ptr<HeadlessUi> ui;
};

HeadlessGame::HeadlessGame() : host(*this), parts(std::make_unique<Parts>())
{
    // The scene owns the board and this is only a pointer to it. The HUD takes the board by
    // reference, so it can be made only after this line.
    board = &loop.SceneRoot().CreateChild<GameBoard>();
    parts->ui = std::make_unique<HeadlessUi>(*board);
    board->SetHost(&host);
    board->SetGameUi(parts->ui.get());
    board->InitializeObjectPools();
    // These callbacks and the host keep the address of this object, so a game has to stay where it
    // was constructed.
    board->onStart.Add([this] { Record(events, "onStart"); });
    board->onMatchStarted.Add([this] {
        // Counted apart from the record, so it works with recording off. Swap() reads the counter
        // straight after HandleInput(), which means that a swap is seen as accepted only if this
        // event or onComboStarted fires during that call.
        ++movesUsed;
        Record(events, "onMatchStarted");
    });
    board->onComboStarted.Add([this] {
        ++movesUsed;
        Record(events, "onComboStarted");
    });
    board->onActionEnded.Add([this] { Record(events, "onActionEnded"); });
    board->onBoosterSelected.Add([this] { Record(events, "onBoosterSelected"); });
    board->onBoosterUsed.Add([this] { Record(events, "onBoosterUsed"); });
}

// This body runs before any member is destroyed, so the board has let go of host and HUD whichever
// member goes first.
HeadlessGame::~HeadlessGame()
{
    // The board lives in the loop's scene; it must go while the host and HUD it calls still exist.
    board->SetHost(nullptr);
    board->SetGameUi(nullptr);
}

void HeadlessGame::Record(std::vector<TimedRecord>& list, std::string_view name)
{
    // Turning recording off only leaves the lists empty. The move and error counters, the stars
    // and the popup flag are kept outside this method, so outcomes are the same either way. The
    // time is the loop's virtual time, not the wall clock.
    if (recording) {
        list.push_back({std::string(name), RoundedTime(loop.Time())});
    }
}

void HeadlessGame::SetConfiguration(GameConfiguration configuration) { board->SetGameConfiguration(std::move(configuration)); }

// Clears what was counted and recorded of the last level before building the next, so one game can
// load several in turn. The loop's clock is not set back: records of a second level carry on from
// the time the first one reached.
bool HeadlessGame::Load(Level level, std::string& error)
{
    outcome = GameOutcome::Playing;
    gameStarted = false;
    gameFinished = false;
    movesUsed = 0;
    errorSounds = 0;
    events.clear();
    compliments.clear();
    sounds.clear();
    popups.clear();
    starsWon = 0;
    winPopupOpened = false;
    // Read before the level is moved into the board, since the message below needs the size and a
    // moved-from level should not be asked for it.
    const int width = level.width;
    const int height = level.height;
    if (!board->BuildLevel(std::move(level))) {
        error = "the level is " + std::to_string(width) + " x " + std::to_string(height) +
                " but its tiles or elements list another number of cells";
        return false;
    }
    return true;
}

void HeadlessGame::Start()
{
    // Swap() refuses everything until this is set, so a level that was loaded but not started
    // takes no input.
    gameStarted = true;
    board->StartGame();
}

bool HeadlessGame::IsBoardStill() const
{
    // A won level's award keeps input locked to the end and ends by opening the win popup.
    if (outcome == GameOutcome::Won) {
        // The four flags below are not asked on a won level. They could all be clear for a moment
        // before the popup opens, and the wait would then end too early.
        return winPopupOpened;
    }
    // A running or lost level goes by these flags, and one that is set is enough to make the board
    // busy. BusyText() names the same four.
    return !board->InputLocked() && !board->CurrentlySwapping() && !board->GeneratingCombo() && !board->CurrentlyAwarding();
}

// Jumps from event to event instead of stepping by frames, so long falls cost only as many steps
// as they have events. The result tells whether the board came to rest; a board already still
// returns true without moving the clock.
bool HeadlessGame::Settle(double limitSeconds)
{
    const double deadline = loop.Time() + limitSeconds;
    while (!IsBoardStill()) {
        // The deadline is checked before each step and does not cut the step short. With a
        // deadline of 10 and the clock at 9.9, one more event is run even if it lies at 10.4. The
        // wait also ends when the loop cannot advance, as repeating the call would then change
        // nothing.
        if (loop.Time() >= deadline || !loop.AdvanceToNextEvent()) {
            // Asked again, since AdvanceToNextEvent() may have been called after the loop's own
            // check.
            return IsBoardStill();
        }
    }
    return true;
}

// Waits for a board that is still and remains so after a pause, which catches things that begin
// some time after a fall has ended. Only the state at the end of the pause is looked at.
bool HeadlessGame::Rest(double seconds, double limitSeconds)
{
    const double deadline = loop.Time() + limitSeconds;
    // Traced with a pause of 2: the board settles at 5.0 and the clock goes to 7.0. If it is busy
    // at 7.0, it is settled again and gets another full pause of 2; if it is still, the call is
    // done.
    do {
        // Each pass gets only the time left, so the limit holds for the whole call and not for
        // every settle anew.
        if (!Settle(deadline - loop.Time())) {
            return false;
        }
        // The pause is run in full even when the deadline falls inside it, so the call can end
        // later than the limit by up to that pause.
        loop.AdvanceBy(seconds);
    } while (!IsBoardStill() && loop.Time() < deadline);
    return IsBoardStill();
}

// Says why a board does not come to rest, for messages. A locked board that is being awarded, with
// events to come, gives "inputLocked, currentlyAwarding, still running".
std::string HeadlessGame::BusyText() const
{
    std::string text;
    const auto add = [&text](bool set, const char* name) {
        if (set) {
            text += (text.empty() ? "" : ", ") + std::string(name);
        }
    };
    add(board->InputLocked(), "inputLocked");
    add(board->CurrentlySwapping(), "currentlySwapping");
    add(board->GeneratingCombo(), "generatingCombo");
    add(board->CurrentlyAwarding(), "currentlyAwarding");
    if (text.empty()) {
        return "still";
    }
    // The ending separates two cases: with an event pending the flags may yet clear by themselves,
    // while without one further waiting cannot help.
    return text + (loop.NextEventTime() ? ", still running" : ", nothing pending that could clear it");
}

// Lets time pass without looking at the board, so it can end in the middle of a fall. Settle() and
// Rest() are the calls that wait for stillness.
void HeadlessGame::Wait(double seconds) { loop.AdvanceBy(seconds); }

// Hands the board one drag and works out what became of it. It does not wait for the falls that
// follow, so a caller who wants them finished calls Settle() next.
SwapOutcome HeadlessGame::Swap(BoardCell from, BoardCell to)
{
    // The scene hands no input to the board before play starts or once the level has ended.
    if (!gameStarted || gameFinished) {
        return SwapOutcome::Refused;
    }
    Tile* dragged = board->GetTile(from.x, from.y);
    Tile* other = board->GetTile(to.x, to.y);
    // Only the dragged piece is tested for being static. A static partner is passed on, and the
    // board decides about it.
    if (!dragged || !other || board->IsStaticTile(dragged)) {
        return SwapOutcome::Refused;
    }
    // The verdict is read from the counters' change. If movesUsed goes from 4 to 5 the swap was
    // accepted; if only errorSounds grew it was rejected; if neither moved, the input had no
    // effect and counts as refused. A move is checked first, so it wins over an error sound.
    const int movesBefore = movesUsed;
    const int errorsBefore = errorSounds;
    board->HandleInput(dragged, other);
    if (movesUsed != movesBefore) {
        return SwapOutcome::Accepted;
    }
    return errorSounds != errorsBefore ? SwapOutcome::Rejected : SwapOutcome::Refused;
}

void HeadlessGame::DecideEndOfLevel()
{
    // Makes the decision final: later calls return here, so the award and the outcome record
    // cannot happen twice for one level.
    if (gameFinished) {
        return;
    }
    const Level& level = board->level;
    // A moves level may be won at any settled pass; a time level only when its time is up.
    bool won = level.limitType == LimitType::Moves || (level.limitType == LimitType::Time && board->currentLimit == 0);
    // One unmet goal is enough to deny the win, and null entries are skipped. A moves level with
    // no goals at all therefore counts as won at the first call.
    for (const auto& goal : level.goals) {
        if (goal && !goal->IsComplete(board->gameState)) {
            won = false;
            break;
        }
    }
    // The level is over here whatever the goals say, but this does not yet mean that it is lost. A
    // moves level whose last move met all goals has limit 0 and `won` still true, and is won
    // below.
    if (board->currentLimit == 0 || board->countdownExpired) {
        gameFinished = true;
        board->EndGame();
    }
    if (gameFinished || won) {
        if (onDecision) {
            // Runs while the outcome still reads Playing and before any award, so the callback
            // sees the board as the last move left it.
            onDecision();
        }
    }
    if (won) {
        gameFinished = true;
        // When the limit had also run out, EndGame() was already called above, so it has to bear a
        // second call.
        board->EndGame();
        // Set before the award begins, because from here on IsBoardStill() must wait for the win
        // popup and not for the flags.
        outcome = GameOutcome::Won;
        Record(events, "levelWon");
        // The moves left become special candies that go off; the win popup opens after.
        board->AwardSpecialCandies();
    } else if (gameFinished) {
        outcome = GameOutcome::Lost;
        Record(events, "levelLost");
    }
}

int HeadlessGame::Stars() const
{
    const Level& level = board->level;
    const int score = board->gameState.score;
    // Tested from the highest threshold down, which relies on score1, score2 and score3 rising.
    // With 100, 200 and 300 a score of 250 gives 2 stars, and exactly 300 gives 3.
    return score >= level.score3 ? 3 : score >= level.score2 ? 2 : score >= level.score1 ? 1 : 0;
}

// ---- Candidate swaps and the estimate ------------------------------------------------------------

void HeadlessGame::FindCandidateSwaps(std::vector<CandidateSwap>& swaps)
{
    // The caller's vector is emptied and refilled, so its storage can be reused from one search to
    // the next.
    swaps.clear();
    // The board's own list, kept current after every fall: the swaps it will accept.
    for (const GameBoard::Swap& swap : board->possibleSwaps) {
        // The same bar as in Swap() for the first piece, but applied to both, so that a static
        // partner is not offered either.
        if (!swap.tileA || !swap.tileB || board->IsStaticTile(swap.tileA) || board->IsStaticTile(swap.tileB)) {
            continue;
        }
        // Cells from the grid, not from the pieces' own x and y, which a fall sets when it lands.
        const int a = board->FindTileIndex(swap.tileA);
        const int b = board->FindTileIndex(swap.tileB);
        // A negative index means that the piece is not in the grid, so there is no cell to name.
        if (a < 0 || b < 0) {
            continue;
        }
        // Cells are numbered row by row. On a board 9 wide, index 20 is x = 20 % 9 = 2 and y = 20
        // / 9 = 2. The last field says that this is a line swap and not a combo.
        swaps.push_back({{a % board->Width(), a / board->Width()}, {b % board->Width(), b / board->Width()}, false});
    }
    // Combos are accepted without a line, so they are looked for apart; only a pair holding a
    // special candy can form one.
    const int width = board->Width();
    const int height = board->Height();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Tile* a = board->GetTile(x, y);
            if (!a || board->IsStaticTile(a)) {
                continue;
            }
            // Looking only right and down visits each pair of neighbours once. In the last column
            // or row the neighbour lies past the edge, where GetTile() has to give null for the
            // check below to skip it.
            for (const BoardCell to : {BoardCell{x + 1, y}, BoardCell{x, y + 1}}) {
                Tile* b = board->GetTile(to.x, to.y);
                if (!b || board->IsStaticTile(b) || (!GameBoard::IsSpecialCandy(a) && !GameBoard::IsSpecialCandy(b))) {
                    continue;
                }
                if (!board->comboDetector.GetCombo(b, a)) {
                    continue;
                }
                const BoardCell from{x, y};
                // The pair may already be listed as a line swap, in either direction. It is then
                // turned into a combo in place, so that no pair is offered twice and
                // EstimateSwapScore() values it as a combo.
                auto listed = std::find_if(swaps.begin(), swaps.end(), [&](const CandidateSwap& swap) {
                    return (swap.from == from && swap.to == to) || (swap.from == to && swap.to == from);
                });
                if (listed != swaps.end()) {
                    *listed = {from, to, true};
                } else {
                    // A combo that forms no line is missing from the board's list and enters here.
                    swaps.push_back({from, to, true});
                }
            }
        }
    }
}

namespace {

/// The colour a piece matches with, or none for blockers, fruit and colour bombs.
std::optional<CandyColor> MatchColor(const Tile* tile)
{
    // The cast is there because AsCandy() takes a non-const pointer; the piece is only read.
    if (const Candy* candy = AsCandy(const_cast<Tile*>(tile))) {
        return candy->color;
    }
    return std::nullopt;
}

/// Points of the pieces a special candy takes with it when its line goes off.
int SpecialReach(const GameBoard& board, const Tile* tile)
{
    // An estimate per special piece, without looking at what stands in its way. With
    // specialTileScore 20 on a board 9 wide and 8 high, a horizontal stripe adds 180 and a
    // vertical one 160.
    const int special = board.gameConfig.specialTileScore;
    switch (tile->Kind()) {
    case TileKind::StripedCandy:
        // The cast relies on the kind just matched, so a new kind must not share this case unless
        // it derives from StripedCandy.
        return special * (static_cast<const StripedCandy*>(tile)->direction == StripeDirection::Horizontal ? board.Width()
                                                                                                              : board.Height());
    // A flat nine pieces, also at the edge or in a corner of the board. With specialTileScore 20
    // that is 180.
    case TileKind::WrappedCandy: return special * 9;
    default: return 0;
    }
}

} // namespace

// Gives a figure for ranking swaps against each other. It exchanges the two pieces in the grid,
// adds up the lines through either cell and puts the pieces back. Later falls, refills and
// cascades are not counted.
int HeadlessGame::EstimateSwapScore(const CandidateSwap& swap)
{
    GameBoard& b = *board;
    if (swap.combo) {
        // A combo is valued at half the board whatever its two pieces are: 20 points on 9 x 8
        // cells give 20 * 9 * 8 / 2 = 720. The division comes last, so an odd product loses less
        // than one point.
        return b.gameConfig.specialTileScore * b.Width() * b.Height() / 2;
    }
    const int width = b.Width();
    const auto indexA = static_cast<std::size_t>(b.IndexOf(swap.from.x, swap.from.y));
    const auto indexB = static_cast<std::size_t>(b.IndexOf(swap.to.x, swap.to.y));
    // Trial exchange in the grid only; the pieces' own coordinates are not read here.
    std::swap(b.tiles[indexA], b.tiles[indexB]);
    // Cells past the edge and pieces without a colour both answer with no colour, so the walks
    // below end at either without bounds checks of their own.
    auto colorAt = [&](int x, int y) -> std::optional<CandyColor> {
        return b.IsInside(x, y) ? MatchColor(b.tiles[static_cast<std::size_t>(x + y * width)]) : std::nullopt;
    };
    int total = 0;
    // Either piece can complete a line in its new place, so both cells are examined and their
    // points added.
    for (const BoardCell cell : {swap.to, swap.from}) {
        const std::optional<CandyColor> color = colorAt(cell.x, cell.y);
        // This check also keeps the walks below finite. Two empty optionals compare equal, so
        // starting without a colour would match every cell past the edge and never stop.
        if (!color) {
            continue;
        }
        int left = 0, right = 0, up = 0, down = 0;
        while (colorAt(cell.x - left - 1, cell.y) == color) ++left;
        while (colorAt(cell.x + right + 1, cell.y) == color) ++right;
        while (colorAt(cell.x, cell.y - up - 1) == color) ++up;
        while (colorAt(cell.x, cell.y + down + 1) == color) ++down;
        // The moved piece itself is the 1. With left 1 and right 1 the run is 3 long and counts;
        // with left 1 and right 0 it is 2 and does not.
        const bool horizontal = left + right + 1 >= 3;
        const bool vertical = up + down + 1 >= 3;
        if (!horizontal && !vertical) {
            continue;
        }
        // A member buffer, reused to spare an allocation for every line. Its contents are valid
        // only until the next line is gathered, here or in another call.
        std::vector<BoardCell>& line = lineBuffer;
        line.clear();
        // The moved cell goes in once, and both loops skip offset 0. A row of three crossing a
        // column of three therefore gives 5 cells, not 6.
        line.push_back(cell);
        if (horizontal) {
            for (int dx = -left; dx <= right; ++dx) {
                if (dx != 0) line.push_back({cell.x + dx, cell.y});
            }
        }
        if (vertical) {
            for (int dy = -up; dy <= down; ++dy) {
                if (dy != 0) line.push_back({cell.x, cell.y + dy});
            }
        }
        const int count = static_cast<int>(line.size());
        // Every crossing of a row and a column is scored as LShaped, whatever its exact shape.
        const MatchType type = horizontal && vertical ? MatchType::LShaped : horizontal ? MatchType::Horizontal : MatchType::Vertical;
        // Found out for the whole line first, because one special candy changes the argument that
        // each piece of the line is scored with.
        bool special = false;
        for (const BoardCell piece : line) {
            special = special || GameBoard::IsSpecialCandy(b.GetTile(piece.x, piece.y));
        }
        for (const BoardCell piece : line) {
            const Tile* tile = b.GetTile(piece.x, piece.y);
            // Each cell here matched a colour during the walks, so a piece stands in it and can be
            // dereferenced.
            total += b.GetTileScore(*tile, count, type, special) + SpecialReach(b, tile);
            // Elements belong to cells and are not moved by the trial exchange, so their points
            // depend only on which cells the line covers.
            if (const ElementType element = b.GetElement(piece.x, piece.y); element != ElementType::None) {
                total += b.gameConfig.GetElementScore(element);
            }
        }
    }
    // Undoes the trial. The loops above leave a cell only by `continue`, so every path gets here;
    // a return added between the two exchanges would leave the real board changed.
    std::swap(b.tiles[indexA], b.tiles[indexB]);
    return total;
}

// ---- State text and results ---------------------------------------------------------------------------

namespace {

// One line per entry, made of the name, a dot, the key and the count. A std::map is walked in key
// order, so equal counts give equal text in whatever order they were collected, which StateHash()
// depends on.
template <typename Key>
void AppendCounts(std::string& text, std::string_view name, const std::map<Key, std::int32_t>& counts)
{
    for (const auto& [key, count] : counts) {
        text += std::string(name) + "." + ToString(key) + " " + std::to_string(count) + "\n";
    }
}

template <typename Key>
json CountsJson(const std::map<Key, std::int32_t>& counts)
{
    // Started as an object so that an empty map is written as {} and not as null.
    json object = json::object();
    for (const auto& [key, count] : counts) {
        object[ToString(key)] = count;
    }
    return object;
}

json RecordsJson(const std::vector<TimedRecord>& records, const char* key)
{
    // Started as an array so that an empty list is written as [] and not as null. Each entry holds
    // the name under the given key and its time, and entries stay in the order in which they were
    // recorded.
    json list = json::array();
    for (const TimedRecord& record : records) {
        list.push_back({{key, record.name}, {"time", record.time}});
    }
    return list;
}

std::vector<std::string> BoardRows(const GameBoard& board)
{
    std::vector<std::string> rows;
    std::istringstream lines(PrintBoard(board));
    std::string line;
    while (std::getline(lines, line)) {
        // Trailing blanks are cut and lines of nothing but blanks are dropped, so padding in the
        // printed board does not show up as a difference. For "ab  " the last kept position is 1,
        // and two characters remain.
        const auto last = line.find_last_not_of(" \t");
        if (last != std::string::npos) {
            rows.push_back(line.substr(0, last + 1));
        }
    }
    return rows;
}

} // namespace

// The position as text, and the input of StateHash(). Clock time, events and movesUsed are left
// out, so two runs that reach the same position at different times give the same text. Changing a
// label, the order or a separator here changes the hashes too, and stored ones no longer match.
std::string HeadlessGame::StateText() const
{
    const GameState& state = board->gameState;
    std::string text = PrintBoard(*board);
    text += "score " + std::to_string(state.score) + "\n";
    text += "currentLimit " + std::to_string(board->currentLimit) + "\n";
    AppendCounts(text, "collectedCandies", state.collectedCandies);
    AppendCounts(text, "collectedElements", state.collectedElements);
    AppendCounts(text, "collectedSpecialBlocks", state.collectedSpecialBlocks);
    AppendCounts(text, "collectedCollectables", state.collectedCollectables);
    text += std::string("destroyedAllChocolates ") + (state.destroyedAllChocolates ? "1" : "0") + "\n";
    text += "outcome " + std::string(OutcomeName(outcome)) + "\n";
    return text;
}

std::string HeadlessGame::StateHash() const
{
    // FNV-1a with 64 bits: each byte is mixed in by XOR and then multiplied. The product is meant
    // to overflow, which for an unsigned type wraps and is well defined, so the hash comes out the
    // same on every platform.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : StateText()) {
        // Through unsigned char, because a plain char may be signed and a byte above 127 would
        // then set all the upper bits as well.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    // Sixteen hex digits and the terminating zero. The padding with zeros keeps every hash the
    // same length.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

// Describes the game as it stands at the call, without waiting for anything. It can be taken while
// pieces still fall, and "boardStill" then says false.
json HeadlessGame::ResultJson() const
{
    const GameState& state = board->gameState;
    json goals = json::array();
    for (const auto& goal : board->level.goals) {
        if (goal) {
            goals.push_back({{"goal", goal->ToString()}, {"complete", goal->IsComplete(state)}});
        }
    }
    json result;
    result["board"] = BoardRows(*board);
    result["time"] = RoundedTime(loop.Time());
    result["currentLimit"] = board->currentLimit;
    result["score"] = state.score;
    result["movesUsed"] = movesUsed;
    result["outcome"] = OutcomeName(outcome);
    // The stars counted when the win popup opened. This stays 0 on a lost level, and on a won one
    // until its award has finished, even if the score has already passed a threshold.
    result["stars"] = starsWon;
    result["boardStill"] = IsBoardStill();
    result["gameState"] = {
        {"score", state.score},
        {"collectedCandies", CountsJson(state.collectedCandies)},
        {"collectedElements", CountsJson(state.collectedElements)},
        {"collectedSpecialBlocks", CountsJson(state.collectedSpecialBlocks)},
        {"collectedCollectables", CountsJson(state.collectedCollectables)},
        {"destroyedAllChocolates", state.destroyedAllChocolates},
    };
    result["goals"] = goals;
    result["events"] = RecordsJson(events, "event");
    result["sounds"] = RecordsJson(sounds, "sound");
    result["compliments"] = RecordsJson(compliments, "compliment");
    result["popups"] = RecordsJson(popups, "popup");
    result["stateHash"] = StateHash();
    return result;
}

// ---- Copying levels ------------------------------------------------------------------------------------

namespace {

std::unique_ptr<LevelTile> CopyTile(const LevelTile* tile)
{
    // An empty cell stays a null entry, so that the tiles after it keep their index and with it
    // their cell.
    if (!tile) {
        return nullptr;
    }
    // The level holds its tiles by base pointer, so each is copied as its real type; a copy
    // through the base would lose the fields of the derived one. A kind without a case comes out
    // as null, so a new one needs its line here.
    switch (tile->Kind()) {
    case LevelTileKind::Candy: return std::make_unique<CandyTile>(*tile->As<CandyTile>());
    case LevelTileKind::SpecialCandy: return std::make_unique<SpecialCandyTile>(*tile->As<SpecialCandyTile>());
    case LevelTileKind::SpecialBlock: return std::make_unique<SpecialBlockTile>(*tile->As<SpecialBlockTile>());
    case LevelTileKind::Collectable: return std::make_unique<CollectableTile>(*tile->As<CollectableTile>());
    case LevelTileKind::Hole: return std::make_unique<HoleTile>(*tile->As<HoleTile>());
    }
    return nullptr;
}

std::unique_ptr<Goal> CopyGoal(const Goal* goal)
{
    if (!goal) {
        return nullptr;
    }
    // Copied by kind for the same reason as the tiles. The copy takes the goal's state along,
    // including the completed mark of a chocolate goal, so a fresh level has to be copied before
    // it is played.
    switch (goal->Kind()) {
    case GoalKind::ReachScore: return std::make_unique<ReachScoreGoal>(*goal->As<ReachScoreGoal>());
    case GoalKind::CollectCandy: return std::make_unique<CollectCandyGoal>(*goal->As<CollectCandyGoal>());
    case GoalKind::CollectElement: return std::make_unique<CollectElementGoal>(*goal->As<CollectElementGoal>());
    case GoalKind::CollectSpecialBlock: return std::make_unique<CollectSpecialBlockGoal>(*goal->As<CollectSpecialBlockGoal>());
    case GoalKind::CollectCollectable: return std::make_unique<CollectCollectableGoal>(*goal->As<CollectCollectableGoal>());
    case GoalKind::DestroyAllChocolate: return std::make_unique<DestroyAllChocolateGoal>(*goal->As<DestroyAllChocolateGoal>());
    }
    return nullptr;
}

} // namespace

// Tiles and goals are held by unique_ptr, so a Level has no copy of its own and is copied field by
// field. A field added to Level must be added here too, or copies silently keep its default.
Level CopyLevel(const Level& level)
{
    Level copy;
    copy.id = level.id;
    copy.width = level.width;
    copy.height = level.height;
    for (const auto& tile : level.tiles) {
        copy.tiles.push_back(CopyTile(tile.get()));
    }
    copy.elements = level.elements;
    copy.limitType = level.limitType;
    copy.limit = level.limit;
    for (const auto& goal : level.goals) {
        copy.goals.push_back(CopyGoal(goal.get()));
    }
    copy.availableCandies = level.availableCandies;
    copy.score1 = level.score1;
    copy.score2 = level.score2;
    copy.score3 = level.score3;
    copy.awardSpecialCandies = level.awardSpecialCandies;
    copy.awardedSpecialCandyType = level.awardedSpecialCandyType;
    copy.collectableChance = level.collectableChance;
    copy.licoriceChance = level.licoriceChance;
    copy.keyChance = level.keyChance;
    copy.bonusTimeChance = level.bonusTimeChance;
    copy.countdown5Chance = level.countdown5Chance;
    copy.countdown10Chance = level.countdown10Chance;
    copy.countdown15Chance = level.countdown15Chance;
    return copy;
}

// Copied by hand like a level, since the score entries are owned pointers. A new configuration
// field that is not listed here would have its default in every copy.
GameConfiguration CopyConfiguration(const GameConfiguration& configuration)
{
    GameConfiguration copy;
    // Everything but the score entries copies as it is; those are cloned by kind below.
    copy.maxLives = configuration.maxLives;
    copy.timeToNextLife = configuration.timeToNextLife;
    copy.livesRefillCost = configuration.livesRefillCost;
    copy.initialCoins = configuration.initialCoins;
    copy.numExtraMoves = configuration.numExtraMoves;
    copy.numExtraTime = configuration.numExtraTime;
    copy.continueCost = configuration.continueCost;
    copy.releaseDate = configuration.releaseDate;
    copy.shortName = configuration.shortName;
    copy.version = configuration.version;
    copy.studio = configuration.studio;
    copy.urlWebsite = configuration.urlWebsite;
    copy.urlPrivacy = configuration.urlPrivacy;
    copy.urlDownloadWSA10 = configuration.urlDownloadWSA10;
    copy.urlDownloadGooglePlay = configuration.urlDownloadGooglePlay;
    copy.appIdWSA10 = configuration.appIdWSA10;
    copy.packageId = configuration.packageId;
    copy.defaultTileScore = configuration.defaultTileScore;
    copy.specialTileScore = configuration.specialTileScore;
    copy.match3TileScore = configuration.match3TileScore;
    copy.match4TileScore = configuration.match4TileScore;
    copy.matchLTileScore = configuration.matchLTileScore;
    copy.matchTTileScore = configuration.matchTTileScore;
    copy.match5TileScore = configuration.match5TileScore;
    for (const auto& entry : configuration.scoreOverrides) {
        // Null entries are kept, so the copied list has the same length and order as the source.
        if (!entry) {
            copy.scoreOverrides.push_back(nullptr);
        } else if (entry->Kind() == ScoreOverrideKind::Tile) {
            copy.scoreOverrides.push_back(std::make_unique<TileScore>(static_cast<const TileScore&>(*entry)));
        } else if (entry->Kind() == ScoreOverrideKind::Element) {
            copy.scoreOverrides.push_back(std::make_unique<ElementScore>(static_cast<const ElementScore&>(*entry)));
        } else {
            // Any other kind is copied as the plain base, which keeps just the base's fields.
            copy.scoreOverrides.push_back(std::make_unique<ScoreOverride>(*entry));
        }
    }
    copy.ingameBoosterAmount = configuration.ingameBoosterAmount;
    copy.ingameBoosterCost = configuration.ingameBoosterCost;
    copy.defaultZoomLevel = configuration.defaultZoomLevel;
    copy.defaultCanvasScalingMatch = configuration.defaultCanvasScalingMatch;
    copy.resolutionOverrides = configuration.resolutionOverrides;
    copy.rewardedAdCoins = configuration.rewardedAdCoins;
    return copy;
}

// ---- Reading scenarios ---------------------------------------------------------------------------------

std::optional<Level> ReadLevelValue(std::string_view location, const json& value, std::string& error)
{
    JsonResult<Level> read;
    // A string names a level resource and an object is the level itself. Both end in the same
    // JsonSerializer, the object by way of its text, so a level written inline meets the same
    // checks as one from a file.
    if (value.is_string()) {
        const std::string path = value.get<std::string>();
        const auto text = Core::Resources::LoadText(path);
        if (!text) {
            error = std::string(location) + ": no level resource \"" + path + "\"";
            return std::nullopt;
        }
        read = JsonSerializer{}.ReadLevel(path, *text);
    } else if (value.is_object()) {
        read = JsonSerializer{}.ReadLevel(location, value.dump());
    } else {
        error = std::string(location) + ": expected a resource path such as \"Levels/1\" or a level object";
        return std::nullopt;
    }
    if (!read) {
        error = read.error;
        return std::nullopt;
    }
    return std::move(read.value);
}

// Reads the game's own configuration file and lays the scenario's keys over it, so a scenario
// lists only what differs. A null `overrides` means the file as it stands.
std::optional<GameConfiguration> ReadConfiguration(std::string_view location, const json* overrides, std::string& error)
{
    const auto text = Core::Resources::LoadText(GameConfigurationPath);
    if (!text) {
        error = std::string(GameConfigurationPath) + ": the resource is missing or unreadable";
        return std::nullopt;
    }
    std::string fault;
    auto parsedDocument = Core::ParseJson(*text, fault);
    if (!parsedDocument || !parsedDocument->is_object()) {
        error = std::string(GameConfigurationPath) + ": " + (parsedDocument ? "not a JSON object" : "invalid JSON " + fault);
        return std::nullopt;
    }
    json& document = *parsedDocument;
    if (overrides) {
        if (!overrides->is_object()) {
            error = std::string(location) + ": expected an object of configuration keys";
            return std::nullopt;
        }
        for (const auto& [key, value] : overrides->items()) {
            // Only keys the file has: a misspelt key would otherwise be ignored without a word.
            if (!document.contains(key)) {
                error = std::string(location) + "." + key + ": not a key of the game configuration";
                return std::nullopt;
            }
            // The whole value is replaced. A nested object or list is not merged, so an override
            // of one has to give all of its content.
            document[key] = value;
        }
    }
    // The merged document is read in one go, so a fault in it is reported under the scenario's
    // location, even where the value came from the file.
    auto read = JsonSerializer{}.ReadGameConfiguration(location, document.dump());
    if (!read) {
        error = read.error;
        return std::nullopt;
    }
    return std::move(read.value);
}

namespace {

bool ReadCell(const json& value, BoardCell& cell)
{
    // The size is checked before the entries are read. Both must be written as whole numbers: [2,
    // 3] passes, while [2.0, 3] is refused.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() || !value[1].is_number_integer()) {
        return false;
    }
    const auto x = value[0].get<std::int64_t>();
    const auto y = value[1].get<std::int64_t>();
    // Bounds the 64-bit values so that the narrowing to int below cannot change them. Whether the
    // cell lies on the board is checked later by ReadScenario(), which knows the size.
    if (x < -1000000 || x > 1000000 || y < -1000000 || y > 1000000) {
        return false;
    }
    cell = {static_cast<int>(x), static_cast<int>(y)};
    return true;
}

// Takes the notation as one string or as a list of rows, which are joined with line breaks. A
// single entry that is not a string refuses the whole list.
std::optional<std::string> ReadBoardText(const json& value)
{
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_array()) {
        std::string text;
        for (const json& row : value) {
            if (!row.is_string()) {
                return std::nullopt;
            }
            text += row.get<std::string>() + "\n";
        }
        return text;
    }
    return std::nullopt;
}

} // namespace

ScenarioRead ReadScenario(std::string_view label, std::string_view text)
{
    ScenarioRead read;
    const std::string name(label);
    // Builds a new result instead of filling `read`, so a refused document carries an error and no
    // half-read scenario. Checking stops at the first fault.
    auto fail = [&](const std::string& fault) {
        ScenarioRead refused;
        refused.error = name + ": " + fault;
        return refused;
    };
    std::string fault;
    auto parsedDocument = Core::ParseJson(text, fault);
    if (!parsedDocument) {
        return fail("not valid JSON " + fault);
    }
    json& document = *parsedDocument;
    if (!document.is_object()) {
        return fail("expected a JSON object with \"level\" and \"actions\"");
    }
    for (const auto& [key, value] : document.items()) {
        (void)value;
        static constexpr std::string_view Known[] = {"level", "configuration", "seed", "board", "start", "actions", "comment"};
        // An unknown key is refused so that a misspelt "seed" does not quietly play with the
        // default. "comment" is accepted and not read anywhere below.
        if (std::find(std::begin(Known), std::end(Known), key) == std::end(Known)) {
            return fail("unknown key \"" + key + "\"");
        }
    }
    if (!document.contains("level")) {
        return fail("level: missing; give a resource path such as \"Levels/1\" or a level object");
    }

    Scenario scenario;
    scenario.label = name;
    std::optional<ParsedBoard> parsed;
    if (document.contains("board")) {
        const auto boardText = ReadBoardText(document["board"]);
        if (!boardText) {
            return fail("board: expected the board notation as a string or a list of row strings");
        }
        parsed = ParseBoard(*boardText);
        // The star matters: this asks the ParsedBoard whether it was read well, not the optional
        // whether it is set.
        if (!*parsed) {
            return fail("board: " + parsed->error);
        }
    }
    json levelValue = document["level"];
    if (parsed && levelValue.is_object()) {
        // The board gives the cells; empty placeholders of its size let the level be read.
        const auto cells = static_cast<std::size_t>(parsed->level->width) * static_cast<std::size_t>(parsed->level->height);
        levelValue["width"] = parsed->level->width;
        levelValue["height"] = parsed->level->height;
        // With round brackets this is a list of that many nulls, six for a board of 3 x 2. Braces
        // would make a list of two entries instead.
        levelValue["tiles"] = json(cells, nullptr);
        levelValue["elements"] = json(cells, "None");
    }
    std::string error;
    auto level = ReadLevelValue(name + ": level", levelValue, error);
    if (!level) {
        // The message already says where the fault lies, so it does not go through fail(), which
        // would put the label in front.
        read.error = error;
        return read;
    }
    // The drawn board replaces the level's size, tiles and elements, also when the level came from
    // a resource. Goals, limit, colours and chances remain the level's own.
    if (parsed) {
        level->width = parsed->level->width;
        level->height = parsed->level->height;
        level->tiles = std::move(parsed->level->tiles);
        level->elements = std::move(parsed->level->elements);
    }
    // Checked only now because a level may leave its cells to "board", which has just been
    // applied.
    if (level->width <= 0 || level->height <= 0) {
        return fail("level: the level has no cells; give its tiles or a \"board\"");
    }
    if (level->availableCandies.empty()) {
        return fail("level: availableCandies is empty; refill needs at least one colour");
    }
    scenario.level = std::move(*level);

    auto configuration = ReadConfiguration(name + ": configuration",
                                           document.contains("configuration") ? &document["configuration"] : nullptr, error);
    if (!configuration) {
        read.error = error;
        return read;
    }
    scenario.configuration = std::move(*configuration);

    if (document.contains("seed")) {
        const json& seed = document["seed"];
        // The unsigned test comes first so that seeds above the signed 64-bit range are accepted
        // too. Negative numbers and fractions are refused, and so is 1.0. Without this key the
        // seed keeps the default of Scenario.
        if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<std::int64_t>() >= 0)) {
            return fail("seed: expected a whole number, 0 or more");
        }
        scenario.seed = seed.get<std::uint64_t>();
    }
    if (document.contains("start")) {
        if (!document["start"].is_boolean()) {
            return fail("start: expected true or false");
        }
        scenario.start = document["start"].get<bool>();
    }

    // A missing list counts as an empty one: the scenario then only loads the level, starts it if
    // asked and reports the result.
    const json actions = document.contains("actions") ? document["actions"] : json::array();
    if (!actions.is_array()) {
        return fail("actions: expected a list");
    }
    const std::string size = std::to_string(scenario.level.width) + " x " + std::to_string(scenario.level.height);
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const std::string where = "actions[" + std::to_string(i) + "]";
        const json& entry = actions[i];
        // One action per entry, because the keys of a JSON object carry no order and two in one
        // entry would leave open which runs first.
        if (!entry.is_object() || entry.size() != 1) {
            return fail(where + ": expected one of {\"swap\": [[x1, y1], [x2, y2]]}, {\"wait\": seconds}, {\"settle\": true}, {\"rest\": seconds}");
        }
        ScenarioAction action;
        if (entry.contains("swap")) {
            const json& swap = entry["swap"];
            action.kind = ScenarioAction::Kind::Swap;
            if (!swap.is_array() || swap.size() != 2 || !ReadCell(swap[0], action.from) || !ReadCell(swap[1], action.to)) {
                return fail(where + ".swap: expected [[x1, y1], [x2, y2]] with whole numbers");
            }
            for (const BoardCell cell : {action.from, action.to}) {
                // Only the board's edges are checked. Cells that are not neighbours pass, and the
                // board answers for them when the swap is played.
                if (cell.x < 0 || cell.y < 0 || cell.x >= scenario.level.width || cell.y >= scenario.level.height) {
                    return fail(where + ".swap: cell " + CellText(cell) + " is outside the " + size + " board");
                }
            }
            if (action.from.x == action.to.x && action.from.y == action.to.y) {
                return fail(where + ".swap: cell " + CellText(action.from) + " is swapped with itself");
            }
        } else if (entry.contains("wait")) {
            const json& wait = entry["wait"];
            action.kind = ScenarioAction::Kind::Wait;
            if (!wait.is_number() || wait.get<double>() < 0.0 || !std::isfinite(wait.get<double>())) {
                return fail(where + ".wait: expected a number of seconds, 0 or more");
            }
            action.seconds = wait.get<double>();
        } else if (entry.contains("rest")) {
            const json& rest = entry["rest"];
            action.kind = ScenarioAction::Kind::Rest;
            // Zero is allowed for a wait but not here: a rest without a pause would do no more
            // than a settle.
            if (!rest.is_number() || rest.get<double>() <= 0.0 || !std::isfinite(rest.get<double>())) {
                return fail(where + ".rest: expected a number of seconds above 0");
            }
            action.seconds = rest.get<double>();
        } else if (entry.contains("settle")) {
            // Settling takes no amount, so `true` is the only value accepted; false would
            // otherwise look like a way to switch the action off.
            if (entry["settle"] != json(true)) {
                return fail(where + ".settle: expected true");
            }
            action.kind = ScenarioAction::Kind::Settle;
        } else {
            return fail(where + ": unknown action \"" + entry.begin().key() + "\"; expected swap, wait, settle or rest");
        }
        scenario.actions.push_back(action);
    }
    read.scenario = std::move(scenario);
    return read;
}

// ---- Running scenarios -----------------------------------------------------------------------------------

ScenarioRun RunScenario(Scenario scenario)
{
    ScenarioRun run;
    HeadlessGame game;
    // Seeded after the game is constructed and before the level is loaded. Draws made while
    // building the level thus start at the seed, and nothing drawn during construction can shift
    // the sequence.
    SeedGame(scenario.seed);
    std::string error;
    game.SetConfiguration(std::move(scenario.configuration));
    // On failure the error is set and the result stays as it was constructed, so a caller checks
    // the error first.
    if (!game.Load(std::move(scenario.level), error)) {
        run.error = scenario.label + ": level: " + error;
        return run;
    }
    // With `start` false the level is only built. Waits still pass time, but each swap comes back
    // as refused.
    if (scenario.start) {
        game.Start();
    }
    json actions = json::array();
    for (const ScenarioAction& action : scenario.actions) {
        json done;
        switch (action.kind) {
        case ScenarioAction::Kind::Swap:
            // Written as [[x1, y1], [x2, y2]], the same form in which the scenario gives it.
            done["swap"] = {{action.from.x, action.from.y}, {action.to.x, action.to.y}};
            // The time of the input, taken before the swap is played. The other actions note the
            // time after they have run.
            done["time"] = RoundedTime(game.Loop().Time());
            done["outcome"] = SwapOutcomeName(game.Swap(action.from, action.to));
            break;
        case ScenarioAction::Kind::Wait:
            game.Wait(action.seconds);
            done["wait"] = action.seconds;
            done["time"] = RoundedTime(game.Loop().Time());
            break;
        case ScenarioAction::Kind::Settle:
            done["settle"] = true;
            // False when the time limit ran out or nothing was left to run while the board was
            // busy. The scenario goes on with its next action either way.
            done["still"] = game.Settle();
            done["time"] = RoundedTime(game.Loop().Time());
            break;
        case ScenarioAction::Kind::Rest:
            done["rest"] = action.seconds;
            done["still"] = game.Rest(action.seconds);
            done["time"] = RoundedTime(game.Loop().Time());
            break;
        }
        actions.push_back(std::move(done));
    }
    // Taken after the last action without settling first, so a scenario that wants the final
    // position ends with a settle or a rest.
    json result = game.ResultJson();
    result["actions"] = std::move(actions);
    run.result = std::move(result);
    return run;
}

// ---- Comparing results ------------------------------------------------------------------------------------

namespace {

// Walks the expected document and notes every difference instead of stopping at the first. Objects
// are compared key by key along a dotted path such as "gameState.score".
void Compare(const std::string& path, const json& expected, const json& actual, std::vector<std::string>& differences)
{
    const std::string where = path.empty() ? "(document)" : path;
    if (expected.is_object()) {
        if (!actual.is_object()) {
            differences.push_back(where + ": expected an object, got " + actual.dump());
            return;
        }
        // Only the expected keys are visited, so further keys in the result are ignored and an
        // expectation can list just what it cares about.
        for (const auto& [key, value] : expected.items()) {
            const std::string child = path.empty() ? key : path + "." + key;
            if (!actual.contains(key)) {
                differences.push_back(child + ": missing from the result");
                continue;
            }
            Compare(child, value, actual[key], differences);
        }
        return;
    }
    // Numbers compare by value, so 2 and 2.0 agree.
    if (expected.is_number() && actual.is_number()) {
        // The tolerance absorbs rounding in the last digits of a double; 0.75 and 0.7500000000001
        // agree.
        if (std::abs(expected.get<double>() - actual.get<double>()) > 1e-9) {
            differences.push_back(where + ": expected " + expected.dump() + ", got " + actual.dump());
        }
        return;
    }
    // Lists are compared whole and reported as one difference. Inside them the tolerance does not
    // apply, and an object must match in all its keys, unlike one reached by path.
    if (expected != actual) {
        differences.push_back(where + ": expected " + expected.dump() + ", got " + actual.dump());
    }
}

} // namespace

std::vector<std::string> CompareWithExpected(const json& expected, const json& actual)
{
    std::vector<std::string> differences;
    // Starts at the root with an empty path, which messages show as "(document)". An empty list in
    // return means that the result meets the expectation.
    Compare("", expected, actual, differences);
    return differences;
}

} // namespace Cordelo::Game::Common
