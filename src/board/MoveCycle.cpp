// Swap input and the move cycle: a drag becomes a swap, a valid swap is counted and resolved, and
// the cascade alternates gravity and resolution until the board is still.

#include "board/GameBoard.h"

#include "data/ListShuffle.h"
#include "engine/Log.h"
#include "engine/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace Cordelo::Game::Common {

using Core::Vec2;

// ---- Pointer input -------------------------------------------------------------------------------

Tile* GameBoard::TileAtWorldPosition(Vec2 position) const
{
    // Walks the grid and takes the first piece whose drawn rectangle holds the point. Pieces are
    // tested where they are now, not at their home cell, and the edges count: a point exactly
    // between two resting pieces goes to the one with the lower index. Null if none is hit.
    for (Tile* tile : tiles) {
        if (tile && std::abs(position.x - tile->localPosition.x) <= tileW * 0.5f &&
            std::abs(position.y - tile->localPosition.y) <= tileH * 0.5f) {
            return tile;
        }
    }
    return nullptr;
}

// Handles press, release and drag in that order, so a press and a release in the same frame both
// take effect. A press picks a piece; then either a drag onto another piece or a tap followed by a
// second tap hands a pair to the two-argument HandleInput.
void GameBoard::HandleInput()
{
    // Refused while a cascade, a swap, the award, a combo's generated candies or the starting
    // candies are under way.
    if (inputLocked || currentlySwapping || currentlyAwarding || generatingCombo || placingStartingCandies) {
        return;
    }
    if (pointer.pressedThisFrame) {
        drag = true;
        swapTriedThisPress = false;
        Tile* pressed = TileAtWorldPosition(pointer.worldPosition);
        // Read before ClearTapSelection, which empties the handle.
        Tile* waiting = tapSelectedTile.Get();
        ClearTapSelection();
        if (pressed && pressed->tag == "Tile") {
            // The second tap of tap, tap: the waiting piece swaps with its tapped neighbour.
            if (waiting && waiting != pressed && AreNeighbours(waiting, pressed)) {
                drag = false;
                swapTriedThisPress = true;
                HandleInput(waiting, pressed);
                return;
            }
            if (IsStaticTile(pressed)) {
                return;
            }
            selectedTile = Core::HandleOf(pressed);
            // A press on the piece that is already waiting puts it down: the release below then
            // sends "Unpressed" instead of selecting it again.
            tapLetsGo = pressed == waiting;
            pressed->SetTrigger("Pressed");
        }
    }
    if (pointer.releasedThisFrame) {
        drag = false;
        // After an exchange or a rejected swap the handle is empty and nothing happens here. It is
        // still set if the swap was refused earlier, for example by a static piece;
        // swapTriedThisPress then keeps that release from counting as a tap.
        if (selectedTile && selectedTile->IsActiveInHierarchy()) {
            // Let go on the piece it pressed, without a swap: a tap, and the piece waits for the
            // second one.
            const bool tapped = !swapTriedThisPress && !tapLetsGo && TileAtWorldPosition(pointer.worldPosition) == selectedTile.Get();
            if (tapped) {
                tapSelectedTile = selectedTile;
                selectedTile->SetTrigger("Selected");
            } else {
                selectedTile->SetTrigger("Unpressed");
            }
        }
        tapLetsGo = false;
    }
    // Runs again on each frame of a held drag. PerformExchange and PerformRejectedSwap empty
    // selectedTile, so one drag yields at most one of them, while a drag refused before that can
    // still go on to another neighbour.
    if (drag && selectedTile) {
        Tile* under = TileAtWorldPosition(pointer.worldPosition);
        if (under && under != selectedTile.Get()) {
            swapTriedThisPress = true;
            HandleInput(selectedTile.Get(), under);
        }
    }
}

void GameBoard::ClearTapSelection()
{
    // "Unpressed" is sent only while "Selected" is still the last trigger, so a newer animation is
    // not cut off. The handle is emptied in either case.
    if (tapSelectedTile && tapSelectedTile->IsActiveInHierarchy() && tapSelectedTile->LastTrigger() == "Selected") {
        tapSelectedTile->SetTrigger("Unpressed");
    }
    tapSelectedTile.Reset();
}

// Compares columns and rows, not indices: on a board nine wide, cells 8 and 9 follow each other
// but lie at (8, 0) and (0, 1), so dx + dy is 9 and they are no neighbours. A piece outside the
// grid has none.
bool GameBoard::AreNeighbours(const Tile* first, const Tile* second) const
{
    const int a = FindTileIndex(first);
    const int b = FindTileIndex(second);
    if (a < 0 || b < 0) {
        return false;
    }
    const int dx = std::abs(a % level.width - b % level.width);
    const int dy = std::abs(a / level.width - b / level.width);
    return dx + dy == 1;
}

// Takes a pair through the refusals, then one of three ways: a combo, a listed swap, or the
// there-and-back move of a rejected one. The checks come before the exchange because
// PerformExchange uses both grid indices unchecked.
void GameBoard::HandleInput(Tile* currentTile, Tile* otherTile)
{
    // A piece dropped back on its own cell is no swap: refused before anything is selected,
    // moved or locked.
    if (!currentTile || !otherTile || currentTile == otherTile || inputLocked || currentlySwapping || currentlyAwarding ||
        generatingCombo || placingStartingCandies) {
        return;
    }
    selectedTile = Core::HandleOf(currentTile);
    ClearTapSelection();
    // No list means no restriction, and an empty one refuses each swap. Only a list of exactly two
    // limits the pair; other sizes let it through.
    if (enabledTiles) {
        if (enabledTiles->empty()) {
            return;
        }
        // The tutorial allows one swap, in one direction.
        if (enabledTiles->size() == 2 && ((*enabledTiles)[0] != currentTile || (*enabledTiles)[1] != otherTile)) {
            return;
        }
    }
    if (IsStaticTile(otherTile)) {
        return;
    }
    if (currentTile->IsActiveInHierarchy()) {
        currentTile->SetTrigger("Unpressed");
    }
    const int a = FindTileIndex(currentTile);
    const int b = FindTileIndex(otherTile);
    if (a < 0 || b < 0) {
        return;
    }
    // A fast drag can reach a piece several cells away within one frame, so adjacency has to be
    // tested here as well.
    const int dx = std::abs(a % level.width - b % level.width);
    const int dy = std::abs(a / level.width - b / level.width);
    if (dx > 1 || dy > 1 || (dx == 1 && dy == 1)) {
        return;
    }

    // The combo sees the target as tileA and the dragged piece as tileB, before the exchange.
    if (std::shared_ptr<Combo> combo = comboDetector.GetCombo(otherTile, currentTile)) {
        onComboStarted.Raise();
        // A combo needs no line, so it skips the list of possible swaps. The callback holds its
        // own shared_ptr, which keeps the combo alive until the dragged piece arrives.
        PerformExchange(currentTile, otherTile, [this, currentTile, combo] {
            currentlySwapping = false;
            currentTile->drawOrder = 0;
            combo->Resolve(*this, tiles, *fxPool);
        });
    } else {
        // The list holds each pair once, with the left or upper piece first, so a drag to the left
        // or upwards is found only by the reversed comparison.
        const bool listed = std::any_of(PossibleSwaps().begin(), PossibleSwaps().end(), [&](const Swap& swap) {
            return (swap.tileA == currentTile && swap.tileB == otherTile) || (swap.tileA == otherTile && swap.tileB == currentTile);
        });
        if (!listed) {
            PerformRejectedSwap(currentTile, otherTile);
            return;
        }
        onMatchStarted.Raise();
        // Matches are resolved on arrival, not now. HandleMatches(true, ...) reads the swapped
        // pieces, cells and colours that PerformExchange stores.
        PerformExchange(currentTile, otherTile, [this, currentTile] {
            currentlySwapping = false;
            currentTile->drawOrder = 0;
            bool special = false;
            if (HandleMatches(true, special)) {
                ApplyGravity(special);
            }
        });
        // The cached list describes the grid before the exchange.
        InvalidatePossibleSwaps();
    }
    // Reached by combos and listed swaps alike; a rejected swap has returned above and costs no
    // move.
    PerformMove();
    PlaySound("Swipe");
}

// Exchanges the pair in the grid at once, while the pieces are still travelling on screen;
// currentlySwapping keeps input out until the callback clears it. Both pieces must be in the grid.
void GameBoard::PerformExchange(Tile* dragged, Tile* other, std::function<void()> onDraggedArrived)
{
    dragged->drawOrder = 1;
    currentlySwapping = true;
    const Vec2 draggedPosition = dragged->localPosition;
    const Vec2 otherPosition = other->localPosition;
    MoveTile(*dragged, otherPosition, SwapDuration, Core::Ease::Linear, std::move(onDraggedArrived));
    MoveTile(*other, draggedPosition, SwapDuration, Core::Ease::Linear, nullptr);

    // Both indices are looked up before PutTile changes the grid. With nine columns, 20 and 21 lie
    // in columns 2 and 3, a horizontal swap; 20 and 29 are both in column 2, a vertical one.
    // HandleMatches later picks the stripe's direction from this.
    const int a = FindTileIndex(dragged);
    const int b = FindTileIndex(other);
    swapDirection = (a % level.width == b % level.width) ? SwapDirection::Vertical : SwapDirection::Horizontal;
    PutTile(static_cast<std::size_t>(a), other);
    PutTile(static_cast<std::size_t>(b), dragged);
    dragged->x = b % level.width;
    dragged->y = b / level.width;
    other->x = a % level.width;
    other->y = a / level.width;

    // Stored after x and y were updated, so these are the cells after the exchange, where
    // HandleMatches puts a special candy. A piece that is no candy leaves the old colour standing;
    // that colour is read only for a piece inside a match, and matches consist of candies.
    lastSelectedTile = Core::HandleOf(dragged);
    lastSelectedTileX = dragged->x;
    lastSelectedTileY = dragged->y;
    if (const Candy* candy = AsCandy(dragged)) {
        lastSelectedCandyColor = candy->color;
    }
    lastOtherSelectedTile = Core::HandleOf(other);
    lastOtherSelectedTileX = other->x;
    lastOtherSelectedTileY = other->y;
    if (const Candy* candy = AsCandy(other)) {
        lastOtherSelectedCandyColor = candy->color;
    }
    selectedTile.Reset();
}

// Moves the pair there and back on screen only: the grid, x and y stay as they are. The way back
// starts when `other` arrives, and input opens again once `dragged` is home.
void GameBoard::PerformRejectedSwap(Tile* dragged, Tile* other)
{
    dragged->drawOrder = 1;
    // Homes are computed from the cells, so the pieces end exactly in place wherever they were
    // drawn at the start.
    const Vec2 draggedHome = TilePosition(dragged->x, dragged->y);
    const Vec2 otherHome = TilePosition(other->x, other->y);
    if (dragged->x == other->x || dragged->y == other->y) {
        currentlySwapping = true;
        MoveTile(*dragged, otherHome, RejectedSwapDuration, Core::Ease::Linear, nullptr);
        MoveTile(*other, draggedHome, RejectedSwapDuration, Core::Ease::Linear, [this, dragged, other, draggedHome, otherHome] {
            MoveTile(*dragged, draggedHome, RejectedSwapDuration, Core::Ease::Linear, [this, dragged, other] {
                currentlySwapping = false;
                dragged->drawOrder = 0;
                dragged->localRotation = 0.0f;
                other->localRotation = 0.0f;
            });
            MoveTile(*other, otherHome, RejectedSwapDuration, Core::Ease::Linear, nullptr);
        });
    }
    selectedTile.Reset();
    PlaySound("Error");
}

void GameBoard::PerformMove()
{
    ClearSuggestedMatch();
    // Only levels limited by moves count here; in timed levels the countdown lowers the same
    // currentLimit.
    if (level.limitType == LimitType::Moves) {
        currentLimit = std::max(0, currentLimit - 1);
        UpdateLimitText();
    }
}

// ---- Cascade ------------------------------------------------------------------------------------------

void GameBoard::ApplyGravity(bool didAnySpecialCandyExplode)
{
    StartRoutine(ApplyGravityAsync(didAnySpecialCandyExplode ? SpecialCandyDelay : 0.0));
}

// Bursts the cupcakes only when all that remain are down to Cupcake1. With types 1, 1 and 2 the
// counts are 3 and 2, so nothing bursts and the flag is cleared until it is set again. The range
// test relies on Cupcake1 to Cupcake5 being consecutive in the enum.
Core::Routine GameBoard::CupcakeStep()
{
    if (!explodedCupcake) {
        co_return;
    }
    int cupcakes = 0;
    int lastLayer = 0;
    for (const Tile* tile : tiles) {
        if (const SpecialBlock* block = AsSpecialBlock(const_cast<Tile*>(tile));
            block && block->type >= SpecialBlockType::Cupcake1 && block->type <= SpecialBlockType::Cupcake5) {
            ++cupcakes;
            lastLayer += block->type == SpecialBlockType::Cupcake1 ? 1 : 0;
        }
    }
    // The test for zero is needed: without cupcakes both counts are 0 and equal, and the cascade
    // would wait a full second for nothing.
    if (cupcakes == 0 || cupcakes != lastLayer) {
        explodedCupcake = false;
        co_return;
    }
    // Every cupcake is on its last layer: they burst together.
    co_await Core::WaitForSeconds(0.5);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (IsBlock(tiles[i], SpecialBlockType::Cupcake1)) {
            tiles[i]->destructable = true;
            DestroySpecialBlockInternal(tiles[i]);
        }
    }
    co_await Core::WaitForSeconds(0.5);
    explodedCupcake = false;
}

namespace {
/// Counts a cascade step for as long as its routine lives, also when it is stopped early.
struct PendingStep {
    explicit PendingStep(int& counter) : count(counter) { ++count; }
    ~PendingStep() { --count; }
    // A copy would lower the counter in its destructor without ever having raised it.
    PendingStep(const PendingStep&) = delete;
    PendingStep& operator=(const PendingStep&) = delete;
    int& count;
};
} // namespace

// One cascade step: lock input, let effects play, drop the pieces, wait, then look for matches. A
// match starts a further step at the end; otherwise the board rests, chocolate grows and input may
// open.
Core::Routine GameBoard::ApplyGravityAsync(double delay)
{
    // Lives in the coroutine's frame, so the step stays counted across each co_await.
    const PendingStep pending(pendingGravitySteps);
    ClearSuggestedMatch();
    suggestedMatchRoutine.Stop();
    suggestedMatchRoutine = {};
    inputLocked = true;
    if (delay > 0.0) {
        co_await Core::WaitForSeconds(delay);
    }
    // Before gravity, so that the cells the cupcakes leave are there when the pieces fall.
    co_await CupcakeStep();
    ApplyGravityInternal();
    InvalidatePossibleSwaps();
    co_await Core::WaitForSeconds(CascadeSettleWait);
    CheckInvariants(false);

    bool cascadeContinues = false;
    bool special = false;
    if (currentlyAwarding) {
        host->CheckEndGame();
    } else if (cascadePasses < MaxCascadePasses && HandleMatches(false, special)) {
        // Counts matching passes in a row. The limit is tested before HandleMatches, so once it is
        // reached nothing more is cleared and the else branch ends the cascade.
        ++cascadePasses;
        cascadeContinues = true;
    } else {
        if (cascadePasses >= MaxCascadePasses) {
            Core::Log::Error("GameBoard: level " + std::to_string(level.id) + ": the cascade ran " + std::to_string(cascadePasses) +
                             " passes without coming to rest; stopped with its lines on the board, and the player moves on");
        }
        cascadePasses = 0;
        // Stopped again because a hint may have been started during the waits above, by another
        // step that finished first.
        suggestedMatchRoutine.Stop();
        // Must run before explodedChocolate is cleared below, since it reads that flag: chocolate
        // destroyed during this cascade holds back the growth.
        ExpandChocolate();
        // The count includes this step, so 1 means no other is under way. Of two overlapping
        // steps, the first to get here sees 2 and leaves the lock on; the second sees 1 and opens
        // it.
        if (pendingGravitySteps == 1) {
            inputLocked = false;
        }
        explodedChocolate = false;
        suggestedMatchRoutine = StartRoutine(HighlightRandomMatchAsync());
        onActionEnded.Raise();
    }
    // Both results are stored first: joined directly with ||, a collected piece would skip the
    // check of keys and locks.
    const bool collected = CheckCollectables();
    const bool opened = CheckKeysAndLocks();
    if (collected || opened) {
        // Can start alongside the continuing cascade's next step below; pendingGravitySteps
        // accounts for such overlaps.
        ApplyGravity(false);
    }
    host->CheckEndGame();
    // The next pass starts after this one has looked at the bottom row and the end of the level,
    // as it would a frame later; starting it first could collect a fruit at the start of its fall.
    if (cascadeContinues) {
        ApplyGravity(special);
    } else if (!inputLocked) {
        // The board has come to rest: every piece has landed on its cell.
        CheckInvariants(true);
    }
}

// ---- Between moves -------------------------------------------------------------------------------

void GameBoard::ExpandChocolate()
{
    if (explodedChocolate) {
        return;
    }
    // Grows by at most one cell per call: the chocolates are tried in random order and the first
    // neighbour that can be swallowed ends the search. Iced cells and blocks that are not dynamic
    // are passed over; if no other neighbour is left, nothing changes.
    std::vector<Tile*> chocolates;
    for (Tile* tile : tiles) {
        if (IsBlock(tile, SpecialBlockType::Chocolate)) {
            chocolates.push_back(tile);
        }
    }
    if (chocolates.empty()) {
        return;
    }
    Core::ListShuffle::Shuffle(chocolates);
    for (Tile* chocolate : chocolates) {
        for (Tile* neighbour : chocolate->GetNeighbours()) {
            const ElementType element = GetElement(neighbour->x, neighbour->y);
            if (element == ElementType::Ice || element == ElementType::Ice2) {
                continue;
            }
            const SpecialBlock* block = AsSpecialBlock(neighbour);
            if (block && !block->dynamic) {
                continue;
            }
            // Copied while the neighbour still holds its place, before the new chocolate takes the
            // cell.
            const int nx = neighbour->x;
            const int ny = neighbour->y;
            CreateChocolate(nx, ny);
            // Swallowed, not destroyed: no effect, score or count (its mark still acts).
            neighbour->ReturnToPool();
            PlaySound("ChocolateExpand");
            InvalidatePossibleSwaps();
            return;
        }
    }
}

// ---- Level flow ----------------------------------------------------------------------------------

void GameBoard::StartGame()
{
    // With a tutorial pending, the starting candies and the clock wait for CompleteTutorial;
    // onStart is raised either way.
    if (!host->HasPendingTutorial(level.id)) {
        CompleteTutorial();
    }
    onStart.Raise();
}

void GameBoard::CompleteTutorial()
{
    AddStartingCandies();
    if (level.limitType == LimitType::Time) {
        StartCountdown();
    }
}

void GameBoard::StartCountdown()
{
    countdownRoutine = StartRoutine(StartCountdownAsync());
}

// Takes a second off first and waits afterwards: from 2 the display goes to 1 at once, to 0 a
// second later, and the end is checked one second after that. countdownTickEnd lets PauseTimers
// work out how much of the current second is left.
Core::Routine GameBoard::StartCountdownAsync()
{
    for (;;) {
        if (currentLimit <= 0) {
            host->CheckEndGame();
            co_return;
        }
        --currentLimit;
        UpdateLimitText();
        countdownTickEnd = Core::RoutineScheduler::Current().Time() + 1.0;
        co_await Core::WaitForSeconds(1.0);
    }
}

// Waits out the rest of a second that was already taken off the limit, then counts on as usual.
// The tick's end is set anew so that another pause during this rest measures correctly.
Core::Routine GameBoard::ResumeCountdownAsync(double remaining)
{
    countdownTickEnd = Core::RoutineScheduler::Current().Time() + remaining;
    co_await Core::WaitForSeconds(remaining);
    co_await StartCountdownAsync();
}

void GameBoard::PauseTimers()
{
    // A second pause would find both routines stopped, clear the held flags and so lose the clock
    // and the hint.
    if (timersPaused) {
        return;
    }
    timersPaused = true;
    const double now = Core::RoutineScheduler::Current().Time();
    countdownHeld = countdownRoutine.IsRunning();
    if (countdownHeld) {
        // Paused 0.3 seconds into a tick, this keeps 0.7. The clamp turns a tick that is already
        // overdue into 0 instead of a negative wait.
        countdownLeft = std::clamp(countdownTickEnd - now, 0.0, 1.0);
        countdownRoutine.Stop();
    }
    hintHeld = suggestedMatchRoutine.IsRunning();
    if (hintHeld) {
        hintLeft = std::clamp(hintDueTime - now, 0.0, static_cast<double>(TimeBetweenRandomMatchSuggestions));
        suggestedMatchRoutine.Stop();
    }
}

void GameBoard::ResumeTimers()
{
    if (!timersPaused) {
        return;
    }
    timersPaused = false;
    // Only what was running at the pause is started again, each with the time it had left.
    if (countdownHeld) {
        countdownHeld = false;
        countdownRoutine = StartRoutine(ResumeCountdownAsync(countdownLeft));
    }
    if (hintHeld) {
        hintHeld = false;
        suggestedMatchRoutine = StartRoutine(ResumeHintAsync(hintLeft));
    }
}

void GameBoard::EndGame()
{
    countdownRoutine.Stop();
    // A clock held by a pause must not come back after the end.
    countdownHeld = false;
}

void GameBoard::Continue()
{
    boosterBar->SetData(level.limitType);
    if (countdownExpired) {
        // The countdowns ran out, not the limit: they get more turns and the limit stays.
        for (Tile* tile : tiles) {
            // IsCountdown guards the static_cast below, which checks nothing itself.
            if (tile && tile->property && tile->property->IsCountdown()) {
                static_cast<PropertyCountdown*>(tile->property)->AddTurns(gameConfig.numExtraMoves);
            }
        }
        countdownExpired = false;
    } else if (level.limitType == LimitType::Moves) {
        // Set, not added: the extra moves replace whatever the limit held.
        currentLimit = gameConfig.numExtraMoves;
        UpdateLimitText();
    } else if (level.limitType == LimitType::Time) {
        currentLimit = gameConfig.numExtraTime;
        UpdateLimitText();
        // The countdown routine returns once it finds the limit at 0, so a new one is needed.
        StartCountdown();
    }
    AddStartingCandies();
}

void GameBoard::UpdateScore(int score)
{
    // `score` is the gain; the display and the progress bar both get the new total.
    gameState.score += score;
    gameUi->SetScore(gameState.score);
    gameUi->SetProgressBar(gameState.score);
}

void GameBoard::UpdateLimitText()
{
    gameUi->SetLimit(currentLimit, level.limitType == LimitType::Time);
}

} // namespace Cordelo::Game::Common
