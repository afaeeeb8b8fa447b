#include "board/Tile.h"

#include "board/BoardPools.h"
#include "board/GameBoard.h"
#include "board/GameState.h"

namespace Cordelo::Game::Common {

// ---- Tile -----------------------------------------------------------------------------------

Tile::Neighbours Tile::GetNeighbours() const
{
    Neighbours result;
    if (!board) {
        return result;
    }
    const std::array<Tile*, 4> around{board->GetTile(x - 1, y), board->GetTile(x + 1, y), board->GetTile(x, y + 1),
                                      board->GetTile(x, y - 1)};
    for (Tile* tile : around) {
        if (tile) {
            result.tiles[static_cast<std::size_t>(result.count++)] = tile;
        }
    }
    return result;
}

bool Tile::IsMoving() const
{
    const Core::TweenManager* tweens = Core::TweenManager::Current();
    return motion != 0 && tweens && tweens->IsActive(motion);
}

void Tile::OnEnable()
{
    PooledObject::OnEnable();
    // A lock opened by a key or a cupcake burst as a group was made destructible on its way out.
    destructable = templateDestructable;
    opacity = 1.0f;
    localScale = {1.0f, 1.0f};
    localRotation = 0.0f;
    // A piece taken again from its pool is a new piece: none of its old animations carries over
    // (a hint's pulse on a piece that was blown up would otherwise go on).
    ClearTriggers();
}

void Tile::OnDisable()
{
    PooledObject::OnDisable();
    opacity = 1.0f;
    localScale = {1.0f, 1.0f};
    localRotation = 0.0f;
    if (!board) {
        return;
    }
    // A candy leaving the board sets off its mark: bonus time is granted here. The mark is taken
    // off at once so a candy handed out again in the same frame carries none.
    if (Property* mark = property) {
        mark->Apply(*board);
        board->DestroyProperty(*mark);
    }
}

// ---- Candies --------------------------------------------------------------------------------

void Candy::Explode(std::vector<Tile*>& reach)
{
    if (IsActiveInHierarchy()) {
        SetTrigger("Kill");
    }
    reach.push_back(this);
}

void Candy::ShowExplosionFx(FxPool& pool)
{
    FxPool::Play(pool.GetCandyExplosionPool(color), localPosition);
}

void Candy::UpdateGameState(GameState& state)
{
    state.AddCandy(color);
}

void StripedCandy::Explode(std::vector<Tile*>& reach)
{
    cachedTiles.clear();
    if (!board) {
        reach.push_back(this);
        return;
    }
    const bool horizontal = direction == StripeDirection::Horizontal;
    const int length = horizontal ? board->Width() : board->Height();
    for (int i = 0; i < length; ++i) {
        Tile* tile = horizontal ? board->GetTile(i, y) : board->GetTile(x, i);
        reach.push_back(tile);
        if (tile) {
            cachedTiles.push_back(tile);
        }
    }
}

void StripedCandy::OnEnable()
{
    Candy::OnEnable();
    cachedTiles.clear();
}

void StripedCandy::ShowExplosionFx(FxPool& pool)
{
    Candy::ShowExplosionFx(pool);
    for (Tile* tile : cachedTiles) {
        FxPool::Play(pool.GetStripedCandyExplosionPool(direction), tile->localPosition);
    }
    if (board) {
        board->GetGameScene().PlaySound("LineVerticalHorizontal", false);
    }
}

void WrappedCandy::Explode(std::vector<Tile*>& reach)
{
    if (!board) {
        reach.push_back(this);
        return;
    }
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            reach.push_back(board->GetTile(x + dx, y + dy));
        }
    }
}

void WrappedCandy::ShowExplosionFx(FxPool& pool)
{
    Candy::ShowExplosionFx(pool);
    FxPool::Play(*pool.wrappedCandyExplosion, localPosition);
    if (board) {
        board->GetGameScene().PlaySound("CandyWrap", false);
    }
}

// ---- Colour bomb ----------------------------------------------------------------------------

void ColorBomb::Explode(std::vector<Tile*>& reach)
{
    reach.push_back(this);
}

void ColorBomb::ShowExplosionFx(FxPool& pool)
{
    FxPool::Play(*pool.colorBombExplosion, localPosition);
    if (board) {
        board->GetGameScene().PlaySound("ColorBomb", false);
    }
}

void ColorBomb::UpdateGameState(GameState&) {}

// ---- Blockers -------------------------------------------------------------------------------

void SpecialBlock::Explode(std::vector<Tile*>&) {}

void SpecialBlock::ShowExplosionFx(FxPool& pool)
{
    if (ObjectPool* effect = pool.GetSpecialBlockExplosion(type)) {
        FxPool::Play(*effect, localPosition);
    }
}

void SpecialBlock::UpdateGameState(GameState& state)
{
    state.AddSpecialBlock(type);
}

// ---- Collectables ---------------------------------------------------------------------------

void Collectable::Explode(std::vector<Tile*>&) {}
void Collectable::ShowExplosionFx(FxPool&) {}
// Counted when they reach the bottom, not when something destroys them.
void Collectable::UpdateGameState(GameState&) {}

} // namespace Cordelo::Game::Common
