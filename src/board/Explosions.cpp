// Explosions: what an exploding piece takes with it, what happens to the layers and blockers
// around it, what is counted and scored.

#include "board/GameBoard.h"

#include "engine/GameLoop.h"

#include <algorithm>

namespace Cordelo::Game::Common {

void GameBoard::ExplodeTile(Tile* tile, int matchCount, MatchType matchType, bool didAnySpecialCandyExplode)
{
    std::vector<Tile*> local;
    // The shared buffer is taken by an outer explosion when one is running (a mark's effect can
    // end up here); a nested call then uses its own list.
    const bool useShared = explodedBuffer.empty();
    std::vector<Tile*>& explodedTiles = useShared ? explodedBuffer : local;
    ExplodeTileRecursive(tile, explodedTiles);
    int score = 0;
    for (std::size_t i = 0; i < explodedTiles.size(); ++i) {
        score += ExplodeTileInternal(explodedTiles[i], matchCount, matchType, didAnySpecialCandyExplode);
        PlaySound("CandyMatch");
    }
    explodedTiles.clear();
    UpdateScore(score);
    RefreshGoals();
}

void GameBoard::ExplodeTileRecursive(Tile* tile, std::vector<Tile*>& explodedTiles)
{
    if (!tile) {
        return;
    }
    const int depth = reachDepth;
    if (static_cast<std::size_t>(depth) >= reachBuffers.size()) {
        reachBuffers.resize(reachBuffers.size() * 2);
    }
    reachBuffers[static_cast<std::size_t>(depth)].clear();
    tile->Explode(reachBuffers[static_cast<std::size_t>(depth)]);
    // Appended after its reach is known: every piece reached through another is listed twice,
    // once by the reacher and once here, so it goes through destruction twice. That second pass
    // is what takes a second layer of ice off a piece in a striped candy's line.
    explodedTiles.push_back(tile);
    ++reachDepth;
    // Indexed access: deeper calls may grow the list of buffers.
    for (std::size_t i = 0; i < reachBuffers[static_cast<std::size_t>(depth)].size(); ++i) {
        Tile* reached = reachBuffers[static_cast<std::size_t>(depth)][i];
        if (reached && reached->destructable &&
            std::find(explodedTiles.begin(), explodedTiles.end(), reached) == explodedTiles.end()) {
            explodedTiles.push_back(reached);
            ExplodeTileRecursive(reached, explodedTiles);
        }
    }
    --reachDepth;
}

int GameBoard::ExplodeTileInternal(Tile* tile, int matchCount, MatchType matchType, bool didAnySpecialCandyExplode)
{
    if (FindTileIndex(tile) < 0) {
        return 0; // already destroyed
    }
    const bool absorbed = DestroyElements(tile);
    const bool wasBlock = DestroySpecialBlocks(tile);
    if (absorbed || wasBlock) {
        return 0;
    }
    onTileExploded.Raise(tile->x, tile->y);
    tile->ShowExplosionFx(*fxPool);
    tile->UpdateGameState(gameState);
    const int score = GetTileScore(*tile, matchCount, matchType, didAnySpecialCandyExplode);
    ReturnTile(*tile);
    return score;
}

void GameBoard::ExplodeTileNonRecursive(Tile* tile, int matchCount, MatchType matchType, bool didAnySpecialCandyExplode)
{
    if (!tile || tile->IsCollectable() || !tile->destructable) {
        return;
    }
    const int score = ExplodeTileInternal(tile, matchCount, matchType, didAnySpecialCandyExplode);
    PlaySound("CandyMatch");
    UpdateScore(score);
    RefreshGoals();
}

void GameBoard::ExplodeGeneratedTiles(std::vector<Tile*> genTiles)
{
    generatingCombo = true;
    std::vector<Core::PoolHandle<Tile>> handles;
    handles.reserve(genTiles.size());
    for (Tile* tile : genTiles) {
        if (tile) {
            handles.emplace_back(*tile);
        }
    }
    StartRoutine(ExplodeGeneratedTilesAsync(std::move(handles)));
}

Core::Routine GameBoard::ExplodeGeneratedTilesAsync(std::vector<Core::PoolHandle<Tile>> genTiles)
{
    generatingCombo = true;
    co_await Core::WaitForSeconds(GeneratedTilesDelay);
    for (const auto& handle : genTiles) {
        Tile* tile = handle.Get();
        if (tile && FindTileIndex(tile) >= 0) {
            ExplodeTile(tile, 1, MatchType::Horizontal, true);
        }
    }
    generatingCombo = false;
    StartRoutine(ApplyGravityAsync(SpecialCandyDelay));
}

bool GameBoard::DestroyElements(Tile* tile)
{
    if (!tile || !IsInside(tile->x, tile->y)) {
        return false;
    }
    if (const SpecialBlock* block = AsSpecialBlock(tile); block && !block->dynamic) {
        return false; // a fixed blocker shields its cell's layer
    }
    const int index = IndexOf(tile->x, tile->y);
    const ElementType hit = level.elements[static_cast<std::size_t>(index)];
    ElementType left = ElementType::None;
    bool absorbed = false;
    const char* sound = nullptr;
    switch (hit) {
    case ElementType::None: return false;
    case ElementType::Honey: sound = "Honey"; break;
    case ElementType::Syrup1: sound = "Syrup"; break;
    case ElementType::Syrup2:
        left = ElementType::Syrup1;
        sound = "Syrup";
        break;
    case ElementType::Ice:
        absorbed = true;
        sound = "Ice";
        break;
    case ElementType::Ice2:
        left = ElementType::Ice;
        absorbed = true;
        sound = "Ice";
        break;
    }
    ReplaceElement(index, left);
    gameState.AddElement(hit);
    UpdateScore(gameConfig.GetElementScore(hit));
    if (ObjectPool* effect = fxPool->GetElementExplosion(hit)) {
        FxPool::Play(*effect, tilePositions[static_cast<std::size_t>(index)]);
    }
    PlaySound(sound);
    if (absorbed && tile->IsActiveInHierarchy()) {
        // The ice took the hit, so the piece under it must not play its vanishing animation.
        tile->ResetTrigger("Kill");
    }
    return absorbed;
}

bool GameBoard::DestroySpecialBlocks(Tile* tile)
{
    bool hitChocolate = false;
    for (Tile* neighbour : tile->GetNeighbours()) {
        hitChocolate = hitChocolate || IsBlock(neighbour, SpecialBlockType::Chocolate);
        DestroySpecialBlockInternal(neighbour);
    }
    hitChocolate = hitChocolate || IsBlock(tile, SpecialBlockType::Chocolate);
    const bool destroyed = DestroySpecialBlockInternal(tile);
    // Only a hit on chocolate can leave the board without any; a board that never had
    // chocolate must not count as cleared of it.
    if (hitChocolate && std::none_of(tiles.begin(), tiles.end(), [](const Tile* t) { return IsBlock(t, SpecialBlockType::Chocolate); })) {
        gameState.destroyedAllChocolates = true;
    }
    return destroyed;
}

bool GameBoard::DestroySpecialBlockInternal(Tile* tile)
{
    SpecialBlock* block = AsSpecialBlock(tile);
    if (!block || !block->destructable || FindTileIndex(block) < 0) {
        return false;
    }
    const SpecialBlockType type = block->type;
    const int x = block->x;
    const int y = block->y;
    gameState.AddSpecialBlock(type);
    UpdateScore(GetTileScore(*block, 1, MatchType::Horizontal, false));
    block->ShowExplosionFx(*fxPool);
    ReturnTile(*block);
    switch (type) {
    case SpecialBlockType::Chocolate:
        explodedChocolate = true;
        PlaySound("Chocolate");
        break;
    case SpecialBlockType::Marshmallow2:
    case SpecialBlockType::Marshmallow3:
    case SpecialBlockType::Marshmallow4:
    case SpecialBlockType::Marshmallow5:
        CreateMarshmallow(x, y, static_cast<SpecialBlockType>(static_cast<int>(type) - 1));
        PlaySound("Marshmallow");
        break;
    case SpecialBlockType::Marshmallow1: PlaySound("Marshmallow"); break;
    case SpecialBlockType::Licorice: PlaySound("Licorice"); break;
    case SpecialBlockType::Cupcake2:
    case SpecialBlockType::Cupcake3:
    case SpecialBlockType::Cupcake4:
    case SpecialBlockType::Cupcake5:
        explodedCupcake = true;
        CreateCupcake(x, y, static_cast<SpecialBlockType>(static_cast<int>(type) - 1));
        PlaySound("Cupcake");
        break;
    case SpecialBlockType::Cupcake1: PlaySound("Cupcake"); break;
    case SpecialBlockType::Lock: PlaySound("Lock"); break;
    case SpecialBlockType::Unbreakable: break;
    }
    return true;
}

} // namespace Cordelo::Game::Common
