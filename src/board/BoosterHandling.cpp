// Boosters on the board: a press with an in-level booster armed, the switch's exchange, paying
// for a booster, and the pre-level boosters (extra moves when the level is built, combo clear
// and sweet start when play begins).

#include "board/GameBoard.h"

#include "data/ListShuffle.h"
#include "data/PreferenceKeys.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"

#include <numeric>

namespace Cordelo::Game::Common {

namespace {

/// Pause between two starting candies.
constexpr double StartingCandyInterval = 0.5;
/// Striped candies sweet start places.
constexpr int SweetStartCandies = 3;

} // namespace

// ---- In-level boosters ------------------------------------------------------------------------------

void GameBoard::HandleBoosterInput(IBoosterButton* button)
{
    // A press while the board moves is dropped, not kept for later: the board must be still.
    if (!pointer.pressedThisFrame || BoosterInputBusy()) {
        return;
    }
    Tile* pressed = TileAtWorldPosition(pointer.worldPosition);
    if (pressed && pressed->tag == "Tile") {
        HandleBoosterInput(button, pressed);
    }
}

BoosterOutcome GameBoard::HandleBoosterInput(IBoosterButton* button, Tile* currentTile)
{
    if (!button || !currentTile) {
        return BoosterOutcome::Ignored;
    }
    // Overlapping cascades are not allowed: the booster waits for the board to be still.
    if (BoosterInputBusy()) {
        return BoosterOutcome::Refused;
    }
    if (enabledTiles && (enabledTiles->empty() || (enabledTiles->size() == 1 && (*enabledTiles)[0] != currentTile))) {
        return BoosterOutcome::Ignored;
    }
    if (!currentTile->destructable) {
        return BoosterOutcome::Ignored;
    }
    const BoosterType type = button->GetBoosterType();
    const std::unique_ptr<Booster> booster = MakeBooster(type);
    if (!booster || !booster->Resolve(*this, currentTile)) {
        return BoosterOutcome::Ignored;
    }
    ConsumeBooster(type, button);
    ApplyGravity(false);
    host->DisableBoosterMode();
    return BoosterOutcome::Used;
}

void GameBoard::HandleSwitchBoosterInput(IBoosterButton* button)
{
    if (pointer.pressedThisFrame) {
        drag = true;
        selectedTile.Reset();
        Tile* pressed = TileAtWorldPosition(pointer.worldPosition);
        if (!pressed || pressed->tag != "Tile") {
            return;
        }
        selectedTile = Core::HandleOf(pressed);
    }
    if (pointer.releasedThisFrame) {
        drag = false;
        selectedTile.Reset();
        return;
    }
    if (drag && selectedTile) {
        Tile* under = TileAtWorldPosition(pointer.worldPosition);
        if (under && under != selectedTile.Get()) {
            HandleSwitchBoosterInput(button, selectedTile.Get(), under);
            // One exchange per press: the finger carries on over other pieces.
            selectedTile.Reset();
        }
    }
}

BoosterOutcome GameBoard::HandleSwitchBoosterInput(IBoosterButton* button, Tile* currentTile, Tile* otherTile)
{
    if (!currentTile || !otherTile || currentTile == otherTile) {
        return BoosterOutcome::Ignored;
    }
    if (BoosterInputBusy()) {
        return BoosterOutcome::Refused;
    }
    selectedTile = Core::HandleOf(currentTile);
    if (enabledTiles && (enabledTiles->empty() || (enabledTiles->size() == 2 &&
                                                  ((*enabledTiles)[0] != currentTile || (*enabledTiles)[1] != otherTile)))) {
        return BoosterOutcome::Ignored;
    }
    if (FindTileIndex(currentTile) < 0 || FindTileIndex(otherTile) < 0) {
        return BoosterOutcome::Ignored;
    }
    // The exchange is a switch, not a swap: no neighbour or fixed-piece test, no move counted,
    // no swap sound. It is recorded as the last swap, so a line it makes is resolved as a
    // player's match (the special candy lands in the dragged candy's new cell).
    PerformExchange(currentTile, otherTile, [this, currentTile, button] {
        currentlySwapping = false;
        currentTile->drawOrder = 0;
        host->DisableBoosterMode();
        bool special = false;
        if (HandleMatches(true, special)) {
            ApplyGravity(special);
        } else {
            onActionEnded.Raise();
        }
        ConsumeBooster(BoosterType::Switch, button);
    });
    InvalidatePossibleSwaps();
    return BoosterOutcome::Used;
}

void GameBoard::ConsumeBooster(BoosterType boosterType, IBoosterButton* button)
{
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    const int amount = ReadBoosterCount(store, boosterType) - 1;
    WriteBoosterCount(store, boosterType, amount);
    if (button) {
        button->UpdateAmount(ReadBoosterCount(store, boosterType));
    }
}

void GameBoard::OnBoosterModeEnabled()
{
    suggestedMatchRoutine.Stop();
    suggestedMatchRoutine = {};
    ClearSuggestedMatch();
    onBoosterSelected.Raise();
}

void GameBoard::OnBoosterModeDisabled()
{
    onBoosterUsed.Raise();
    // Cancelled, or a switch that made no line: no cascade will end to start the hint timer, and
    // a board left without a move would otherwise never be regenerated.
    if (!BoosterInputBusy()) {
        RestartHintTimer();
    }
}

void GameBoard::RestartHintTimer()
{
    suggestedMatchRoutine.Stop();
    suggestedMatchRoutine = StartRoutine(HighlightRandomMatchAsync());
}

// ---- Pre-level boosters -----------------------------------------------------------------------------

void GameBoard::AddExtraMovesOrTime()
{
    if (!BoosterData::Deactivate(BoosterType::ExtraMoves)) {
        return;
    }
    if (level.limitType == LimitType::Moves) {
        level.limit += gameConfig.numExtraMoves;
    } else if (level.limitType == LimitType::Time) {
        level.limit += gameConfig.numExtraTime;
    }
    ConsumeBooster(BoosterType::ExtraMoves, nullptr);
}

void GameBoard::AddStartingCandies()
{
    const bool comboClear = BoosterData::Deactivate(BoosterType::ComboClear);
    const bool sweetStart = BoosterData::Deactivate(BoosterType::SweetStart);
    startingCandiesRoutine.Stop();
    startingCandiesRoutine = StartRoutine(StartingCandiesAsync(comboClear, sweetStart));
}

Core::Routine GameBoard::StartingCandiesAsync(bool comboClear, bool sweetStart)
{
    // No swap lands on a candy that is being replaced.
    placingStartingCandies = comboClear || sweetStart;
    if (comboClear) {
        bool placed = false;
        co_await ComboClearAsync(placed);
        // A board with no room for the pair keeps the player's booster.
        if (placed) {
            ConsumeBooster(BoosterType::ComboClear, nullptr);
        }
    }
    if (sweetStart) {
        int placed = 0;
        co_await SweetStartAsync(placed);
        if (placed > 0) {
            ConsumeBooster(BoosterType::SweetStart, nullptr);
        }
    }
    placingStartingCandies = false;
    RestartHintTimer();
}

void GameBoard::MakeStriped(int index)
{
    Tile* old = tiles[static_cast<std::size_t>(index)];
    const CandyColor color = AsCandy(old)->color;
    ReturnTile(*old);
    const int x = index % level.width;
    const int y = index / level.width;
    if (Core::Random::Range(0, 2) == 0) {
        CreateHorizontalStripedTile(x, y, color);
    } else {
        CreateVerticalStripedTile(x, y, color);
    }
}

Core::Routine GameBoard::ComboClearAsync(bool& placed)
{
    // The cells in a random order, each tried once: the same odds as drawing cells until one fits,
    // and an end when none does.
    std::vector<int> cells(tiles.size());
    std::iota(cells.begin(), cells.end(), 0);
    Core::ListShuffle::Shuffle(cells);
    Tile* picked = nullptr;
    Tile* partner = nullptr;
    for (int index : cells) {
        Tile* tile = tiles[static_cast<std::size_t>(index)];
        if (!IsNormalCandy(tile)) {
            continue;
        }
        for (Tile* neighbour : tile->GetNeighbours()) {
            if (IsNormalCandy(neighbour)) {
                picked = tile;
                partner = neighbour;
                break;
            }
        }
        if (picked) {
            break;
        }
    }
    if (!picked) {
        co_return;
    }
    const int partnerIndex = FindTileIndex(partner);
    const CandyColor partnerColor = AsCandy(partner)->color;
    MakeStriped(FindTileIndex(picked));
    placed = true;
    InvalidatePossibleSwaps();
    PlaySound("BoosterAward");
    co_await Core::WaitForSeconds(StartingCandyInterval);

    // The partner is read again: nothing may have changed it, but a held pointer proves nothing.
    Tile* stillThere = tiles[static_cast<std::size_t>(partnerIndex)];
    if (!IsNormalCandy(stillThere)) {
        co_return;
    }
    ReturnTile(*stillThere);
    CreateWrappedTile(partnerIndex % level.width, partnerIndex / level.width, partnerColor);
    InvalidatePossibleSwaps();
    PlaySound("BoosterAward");
}

Core::Routine GameBoard::SweetStartAsync(int& placed)
{
    std::vector<int> cells(tiles.size());
    std::iota(cells.begin(), cells.end(), 0);
    for (int candy = 0; candy < SweetStartCandies; ++candy) {
        Core::ListShuffle::Shuffle(cells);
        int found = -1;
        for (int index : cells) {
            if (IsNormalCandy(tiles[static_cast<std::size_t>(index)])) {
                found = index;
                break;
            }
        }
        if (found < 0) {
            co_return;
        }
        MakeStriped(found);
        ++placed;
        InvalidatePossibleSwaps();
        PlaySound("BoosterAward");
        co_await Core::WaitForSeconds(StartingCandyInterval);
    }
}

} // namespace Cordelo::Game::Common
