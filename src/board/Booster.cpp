/*
 * Turns a booster type into an object that explodes pieces on the board, and keeps the texts and
 * the shared list of armed boosters. GameBoard::HandleBoosterInput checks the pressed piece, makes
 * the booster and calls Resolve; only a true result leads to payment and then gravity. Gravity
 * thus runs after the whole effect, not between explosions. The armed list is static, so arming
 * and using a booster need no common object.
 */
#include "board/Booster.h"

#include "board/GameBoard.h"

#include <algorithm>

namespace Cordelo::Game::Common {

namespace {

/// Explodes a piece the way every booster does: a full explosion in which special candies fire
/// their own effects, scored as a match in which a special candy exploded.
void ExplodeByBooster(GameBoard& board, Tile* tile)
{
    // A special candy's effect can take other pieces as well, so a caller must look its remaining
    // pieces up again after each call.
    board.ExplodeTile(tile, 1, MatchType::Horizontal, true);
}

} // namespace

bool LollipopBooster::Resolve(GameBoard& board, Tile* tile)
{
    // No test is needed here: HandleBoosterInput has already turned away a null or indestructible
    // piece.
    ExplodeByBooster(board, tile);
    return true;
}

bool BombBooster::Resolve(GameBoard& board, Tile* tile)
{
    // Copied first, because the pressed piece is itself exploded midway. A press at (4, 2) visits
    // x 3 to 5 in rows 1 to 3, reaching the pressed cell fifth.
    const int cx = tile->x;
    const int cy = tile->y;
    for (int y = cy - 1; y <= cy + 1; ++y) {
        for (int x = cx - 1; x <= cx + 1; ++x) {
            // Read each cell when its turn comes: an earlier piece's effect (a striped or wrapped
            // candy) may already have taken it.
            Tile* piece = board.GetTile(x, y);
            if (piece && piece->destructable) {
                ExplodeByBooster(board, piece);
            }
        }
    }
    return true;
}

bool ColorBombBooster::Resolve(GameBoard& board, Tile* tile)
{
    const Candy* pressed = AsCandy(tile);
    if (!pressed) {
        // False leaves the booster unpaid and the board as it was.
        return false;
    }
    const CandyColor color = pressed->color;
    // Held by handles: a piece an earlier one's effect took may be handed out again meanwhile.
    std::vector<Core::PoolHandle<Tile>> sameColor;
    // Collect first, explode afterwards: explosions change the board this loop walks.
    for (Tile* piece : board.GetTiles()) {
        if (const Candy* candy = AsCandy(piece); candy && candy->color == color) {
            sameColor.emplace_back(*piece);
        }
    }
    for (const auto& handle : sameColor) {
        Tile* piece = handle.Get();
        // A piece may be live yet off the board, so the handle alone is not enough.
        if (piece && board.FindTileIndex(piece) >= 0) {
            ExplodeByBooster(board, piece);
        }
    }
    return true;
}

std::unique_ptr<Booster> MakeBooster(BoosterType type)
{
    switch (type) {
    case BoosterType::Lollipop: return std::make_unique<LollipopBooster>();
    case BoosterType::Bomb: return std::make_unique<BombBooster>();
    case BoosterType::ColorBomb: return std::make_unique<ColorBombBooster>();
    // HandleBoosterInput answers Ignored to a null booster, so nothing is paid.
    default: return nullptr;
    }
}

bool IsInLevelBooster(BoosterType type)
{
    // Switch counts here although MakeBooster gives null for it, so true does not promise an
    // object.
    return type == BoosterType::Lollipop || type == BoosterType::Bomb || type == BoosterType::Switch || type == BoosterType::ColorBomb;
}

BoosterTexts TextsOf(BoosterType type)
{
    switch (type) {
    case BoosterType::Lollipop:
        return {"Booster.LollipopTitle", "Lollipop", "Booster.LollipopDesc", "Remove or damage any single item on the board."};
    case BoosterType::Bomb:
        return {"Booster.BombTitle", "Bomb", "Booster.BombDesc", "Remove an item and all neighbours from the board."};
    case BoosterType::Switch: return {"Booster.SwitchTitle", "Switch", "Booster.SwitchDesc", "Switch two adjacent candies."};
    case BoosterType::ColorBomb:
        return {"Booster.ColorBombTitle", "Color Bomb", "Booster.ColorBombDesc", "Remove all items of one color from the board."};
    case BoosterType::ExtraMoves:
        return {"Booster.ExtraMovesTitle", "Extra Moves", "Booster.ExtraMovesDesc", "Start the level with 5 extra moves."};
    case BoosterType::ComboClear:
        return {"Booster.ComboClearTitle", "Combo Clear", "Booster.ComboClearDesc",
                "Start the level with adjecent striped and wrapped candies."};
    case BoosterType::SweetStart:
        return {"Booster.SweetStartTitle", "Sweet Start", "Booster.SweetStartDesc", "Start the level with 3 striped candies."};
    }
    // A value outside the cases gets four empty views.
    return {};
}

BoosterTexts ExtraTimeTexts()
{
    return {"Booster.ExtraTimeTitle", "Extra Time", "Booster.ExtraTimeDesc", "Start the level with 15 extra seconds."};
}

bool BoosterData::IsActive(BoosterType type)
{
    return std::find(ActiveBoosters.begin(), ActiveBoosters.end(), type) != ActiveBoosters.end();
}

void BoosterData::Activate(BoosterType type)
{
    // Keeping entries unique lets Deactivate disarm a type by erasing a single entry.
    if (!IsActive(type)) {
        ActiveBoosters.push_back(type);
    }
}

bool BoosterData::Deactivate(BoosterType type)
{
    const auto found = std::find(ActiveBoosters.begin(), ActiveBoosters.end(), type);
    if (found == ActiveBoosters.end()) {
        return false;
    }
    ActiveBoosters.erase(found);
    return true;
}

std::string_view BoosterOutcomeName(BoosterOutcome outcome)
{
    switch (outcome) {
    case BoosterOutcome::Used: return "used";
    case BoosterOutcome::Ignored: return "ignored";
    case BoosterOutcome::Refused: return "refused";
    }
    return "refused";
}

} // namespace Cordelo::Game::Common
