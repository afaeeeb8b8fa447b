/*
 * Turns level data into a playable grid: it loads a configuration and a level, creates the pieces,
 * layers and backgrounds from pools, gives each cell a world position, and keeps that layout in
 * step with the screen. Loading runs from the files into BuildLevel, which clears the old build,
 * resets the per-cell lists and then fills them in stages that depend on each other. Pieces, layer
 * objects, positions and flags all share one index, x + y * width, and pieces are written through
 * PutTile so the colour grid follows. Pieces created during play reuse the same pools and the
 * positions stored by the build.
 */
#include "board/GameBoard.h"

#include "data/FileUtils.h"
#include "data/WeightedRandomizer.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"

#include <algorithm>
#include <stdexcept>

namespace Cordelo::Game::Common {

using Core::Vec2;

// ---- Collaborator defaults and events ---------------------------------------------------------

void IGameBoardHost::PlaySound(std::string_view name, bool loop)
{
    Core::Platform::Audio().PlayEffect(name, loop);
}

// ---- Construction -------------------------------------------------------------------------------

GameBoard::GameBoard() : Node("GameBoard")
{
    tilePool = &CreateChild<TilePool>();
    fxPool = &CreateChild<FxPool>();
    // The reserved sizes here are starting capacities, not limits: a vector that needs more grows
    // past them.
    for (auto* buffer : {&tMatches, &lMatches, &hMatches, &vMatches, &merged}) {
        buffer->reserve(32);
    }
    reachBuffers.resize(16);
    for (auto& buffer : reachBuffers) {
        buffer.reserve(32);
    }
    explodedBuffer.reserve(128);
    pathBuffer.reserve(32);
    possibleSwaps.reserve(128);
    SetUpdateEnabled(true);
}

GameBoard::~GameBoard()
{
    // Routines refer to the board's members, which go before the base class stops them.
    StopAllRoutines();
}

void GameBoard::InitializeObjectPools()
{
    for (ObjectPool* pool : tilePool->Pools()) {
        pool->Initialize();
    }
    for (ObjectPool* pool : fxPool->Pools()) {
        pool->Initialize();
    }
}

// Only the level decides the result. A configuration that fails to load is logged, gameConfig
// keeps what it held, and the level is still built with it.
bool GameBoard::LoadLevel()
{
    auto configuration = Core::FileUtils::LoadJsonFile<GameConfiguration>(GameConfigurationPath);
    if (configuration) {
        gameConfig = std::move(*configuration.value);
    } else {
        Core::Log::Error("GameBoard: playing with the default configuration");
    }
    return ResetLevelData();
}

bool GameBoard::ResetLevelData()
{
    const std::string path = LevelResourcePath(host->LastSelectedLevel());
    auto loaded = Core::FileUtils::LoadJsonFile<Level>(path);
    if (!loaded) {
        Core::Log::Error("GameBoard: cannot build " + path + "; the board stays as it was");
        return false;
    }
    return BuildLevel(std::move(*loaded.value));
}

// Empties the pools and the position list but leaves `tiles` and the layer lists holding pointers
// to returned copies, so the caller must reassign those lists before anything reads them;
// BuildLevel does. The marks must come off before the pools are reset, because DestroyProperties
// finds them by walking `tiles`.
void GameBoard::ClearBoard()
{
    // Marks are taken off without effect first: a rebuilt level must not inherit bonus time.
    DestroyProperties();
    for (ObjectPool* pool : tilePool->Pools()) {
        pool->Reset();
    }
    for (ObjectPool* pool : fxPool->Pools()) {
        pool->Reset();
    }
    tilePositions.clear();
    // The swaps hold plain pointers to pieces that have just gone back to their pools.
    possibleSwaps.clear();
    InvalidatePossibleSwaps();
}

// Takes the level by value and moves it into the board only after the size check, so a refused
// level leaves the running one untouched. The steps below are ordered: sizes and flags first, then
// the limits and the HUD, then the pieces, their positions, and the layers, which need those
// positions.
bool GameBoard::BuildLevel(Level newLevel)
{
    // Negative sizes are clamped to 0 before the cast, which would otherwise wrap them to huge
    // values, and the product is taken in size_t. A 9 x 9 level must list exactly 81 cells and 81
    // layers; a size of -3 x 9 gives 0 cells and is refused by the sign test below even if both
    // lists are empty.
    const auto cells = static_cast<std::size_t>(std::max(newLevel.width, 0)) * static_cast<std::size_t>(std::max(newLevel.height, 0));
    if (newLevel.width <= 0 || newLevel.height <= 0 || newLevel.tiles.size() != cells || newLevel.elements.size() != cells) {
        Core::Log::Error("GameBoard: level " + std::to_string(newLevel.id) + " is " + std::to_string(newLevel.width) + " x " +
                         std::to_string(newLevel.height) + " but lists " + std::to_string(newLevel.tiles.size()) + " cells and " +
                         std::to_string(newLevel.elements.size()) + " layers; not built");
        return false;
    }
    // Pieces of the previous build go back while the old size still indexes the lists.
    ClearBoard();
    level = std::move(newLevel);
    boosterBar->SetData(level.limitType);

    // The hint and the starting candies belong to the previous game and would otherwise resume on
    // the new board. The flag is cleared by hand because BoosterInputBusy reads it: left true
    // after the routine was stopped, it would keep booster input refused.
    suggestedMatchRoutine.Stop();
    suggestedMatchRoutine = {};
    ClearSuggestedMatch();
    startingCandiesRoutine.Stop();
    startingCandiesRoutine = {};
    placingStartingCandies = false;

    for (auto* list : {&bgTiles}) {
        list->clear();
    }
    // The piece list and the colour grid get their new size together, since PutTile writes to both
    // with the same index.
    tiles.assign(cells, nullptr);
    colorGrid.Reset(level.width, level.height);
    holes.assign(cells, 0);
    for (std::size_t index = 0; index < cells; ++index) {
        const LevelTile* cell = level.tiles[index].get();
        // Only an explicit hole entry counts. A null entry in the level is a cell without a piece,
        // which still gets a background.
        holes[index] = cell && cell->Kind() == LevelTileKind::Hole ? 1 : 0;
    }
    // Works from the layers and the holes, so the new level and `holes` must both be in place by
    // now.
    RefreshLayerFlags();
    for (auto* list : {&honeys, &ices, &syrups1, &syrups2, &ice2}) {
        list->assign(cells, nullptr);
    }
    bgTiles.reserve(cells);

    // Holds one entry for each collectable that refills still owe. A goal of 3 adds three entries;
    // if the level already places two of that type, the piece loop below takes two out and one is
    // left to fall in later.
    eligibleCollectables.clear();
    for (const auto& goal : level.goals) {
        if (const auto* collect = goal ? goal->As<CollectCollectableGoal>() : nullptr) {
            for (int i = 0; i < collect->amount; ++i) {
                eligibleCollectables.push_back(collect->collectableType);
            }
        }
    }

    // Raises level.limit itself, so the copy into currentLimit has to come after it.
    AddExtraMovesOrTime();
    currentLimit = level.limit;
    // A rebuilt level (a replay after a win or a loss) starts with the board free for input,
    // whatever the last game left set.
    inputLocked = false;
    currentlySwapping = false;
    generatingCombo = false;
    currentlyAwarding = false;
    countdownExpired = false;
    explodedChocolate = false;
    explodedCupcake = false;
    consecutiveCascades = 0;
    cascadePasses = 0;
    gameState.Reset();

    gameUi->SetLimitType(level.limitType);
    UpdateLimitText();
    gameUi->SetGoals(level);
    gameUi->SetProgressBarThresholds(level.score1, level.score2, level.score3);
    UpdateScore(0);

    // Pieces first (their sprite gives the cell size), then positions and backgrounds, then layers.
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width; ++x) {
            const auto index = static_cast<std::size_t>(IndexOf(x, y));
            // The scan runs row by row from the top left, and each piece is stored before the next
            // is made. A random candy relies on this: CreateTile reads the two cells to the left
            // and the two above to avoid a ready-made line.
            Tile* tile = CreateTileFromLevel(level.tiles[index].get(), x, y);
            if (tile) {
                // Each piece overwrites the cell size, so the last one created decides it. A level
                // without pieces keeps the earlier values.
                tileW = tile->sprite.size.x;
                tileH = tile->sprite.size.y;
                if (const Collectable* collectable = AsCollectable(tile)) {
                    // Takes out one entry per piece on the board; a collectable beyond what the
                    // goals ask for finds none and changes nothing.
                    const auto owed = std::find(eligibleCollectables.begin(), eligibleCollectables.end(), collectable->type);
                    if (owed != eligibleCollectables.end()) {
                        eligibleCollectables.erase(owed);
                    }
                }
            }
            PutTile(index, tile);
        }
    }
    const Vec2 center = GetCenter();
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width; ++x) {
            // Centres the grid on `center`, with row 0 at the top because y grows upwards in world
            // space. With 9 columns, column 0 lies 4 cell widths left of the centre, column 4 on
            // it and column 8 lies 4 to the right; with 8 columns the first lies 3.5 to the left.
            const Vec2 position{tileW * static_cast<float>(x) - tileW * static_cast<float>(level.width - 1) * 0.5f + center.x,
                                -tileH * static_cast<float>(y) + tileH * static_cast<float>(level.height - 1) * 0.5f + center.y};
            if (Tile* tile = tiles[static_cast<std::size_t>(IndexOf(x, y))]) {
                tile->localPosition = position;
            }
            // Holes get a position too: skipping one would shift the index of every later cell.
            tilePositions.push_back(position);
            if (!IsHole(x, y)) {
                // A checkerboard: (0, 0) is dark, (1, 0) and (0, 1) are light, (1, 1) is dark
                // again.
                ObjectPool& pool = (x + y) % 2 == 0 ? *tilePool->darkBgTilePool : *tilePool->lightBgTilePool;
                PooledObject& background = pool.GetObject();
                background.localPosition = position;
                bgTiles.push_back(&background);
            }
        }
    }
    // Runs after the loop above because TakeLayerObject reads tilePositions.
    for (int index = 0; index < static_cast<int>(cells); ++index) {
        const ElementType type = level.elements[static_cast<std::size_t>(index)];
        if (type != ElementType::None) {
            if (auto* list = ElementList(type)) {
                (*list)[static_cast<std::size_t>(index)] = TakeLayerObject(type, index);
            }
        }
    }
    UpdateZoom();
    InvalidatePossibleSwaps();
    return true;
}

// ---- Factory ------------------------------------------------------------------------------------

Tile* GameBoard::TakeTile(ObjectPool& pool, int x, int y)
{
    // Every copy of a piece pool is a Tile, so the cast is by construction.
    auto* tile = static_cast<Tile*>(&pool.GetObject());
    // A pooled copy may come from another cell, so its board and cell are set on every take.
    // Position and storage are left to the caller: BuildLevel does them in separate loops,
    // PlaceNewTile does both at once.
    tile->board = this;
    tile->x = x;
    tile->y = y;
    return tile;
}

// Creates a piece during play: takes a copy, positions it, stores it and plays the spawn effect.
// The result is null when the cell is outside the grid, so callers of the Create functions built
// on it must allow for that.
Tile* GameBoard::PlaceNewTile(ObjectPool& pool, int x, int y)
{
    // The size comparison refuses placement while positions are missing: in the piece loop of a 9
    // x 9 build there are 81 cells but no positions yet, and the index below would read past the
    // end.
    if (!IsInside(x, y) || tilePositions.size() != tiles.size()) {
        Core::Log::Error("GameBoard: cannot place a piece at (" + std::to_string(x) + ", " + std::to_string(y) +
                         "), outside the board");
        return nullptr;
    }
    Tile* tile = TakeTile(pool, x, y);
    const auto index = static_cast<std::size_t>(IndexOf(x, y));
    tile->localPosition = tilePositions[index];
    // Whatever stood here is the caller's to return; the new piece simply takes the cell.
    PutTile(index, tile);
    CreateSpawnParticles(tile->localPosition);
    return tile;
}

// Picks a pool from the kind and type of the level entry. Types come from level data and may hold
// any integer, so each is checked against its enum before it selects a pool; an unknown one is
// logged and leaves its cell empty while the build goes on.
Tile* GameBoard::CreateTileFromLevel(const LevelTile* levelTile, int x, int y)
{
    if (!levelTile) {
        return nullptr;
    }
    Tile* tile = nullptr;
    switch (levelTile->Kind()) {
    case LevelTileKind::Hole: return nullptr;
    case LevelTileKind::Candy: {
        const auto* candy = levelTile->As<CandyTile>();
        if (!IsMemberValue<CandyType>(static_cast<std::int32_t>(candy->type))) {
            Core::Log::Error("GameBoard: unknown candy " + std::to_string(static_cast<int>(candy->type)) + " at (" + std::to_string(x) +
                             ", " + std::to_string(y) + ") left empty");
            return nullptr;
        }
        // A candy type with no fixed colour becomes a random one. Passing false for `runtime`
        // keeps the refill draws out, so it can only be a plain candy.
        if (const auto color = ColorOf(candy->type)) {
            tile = TakeTile(tilePool->GetCandyPool(*color), x, y);
        } else {
            tile = CreateTile(x, y, false);
        }
        // The piece has no position yet, which does no harm: the mark sits at (0, 0) relative to
        // its candy.
        if (tile && candy->property != PropertyType::None) {
            CreateProperty(*tile, candy->property);
        }
        return tile;
    }
    case LevelTileKind::SpecialCandy: {
        const auto type = levelTile->As<SpecialCandyTile>()->type;
        if (!IsMemberValue<SpecialCandyType>(static_cast<std::int32_t>(type))) {
            Core::Log::Error("GameBoard: unknown special candy " + std::to_string(static_cast<int>(type)) + " at (" +
                             std::to_string(x) + ", " + std::to_string(y) + ") left empty");
            return nullptr;
        }
        const CandyColor color = ColorOf(type);
        switch (KindOf(type)) {
        case SpecialCandyKind::HorizontalStriped: return TakeTile(tilePool->GetStripedCandyPool(StripeDirection::Horizontal, color), x, y);
        case SpecialCandyKind::VerticalStriped: return TakeTile(tilePool->GetStripedCandyPool(StripeDirection::Vertical, color), x, y);
        case SpecialCandyKind::Wrapped: return TakeTile(tilePool->GetWrappedCandyPool(color), x, y);
        case SpecialCandyKind::ColorBomb: return TakeTile(*tilePool->colorBombCandyPool, x, y);
        }
        return nullptr;
    }
    case LevelTileKind::SpecialBlock: {
        const auto type = levelTile->As<SpecialBlockTile>()->type;
        if (!IsMemberValue<SpecialBlockType>(static_cast<std::int32_t>(type))) {
            Core::Log::Error("GameBoard: unknown blocker " + std::to_string(static_cast<int>(type)) + " at (" + std::to_string(x) +
                             ", " + std::to_string(y) + ") left empty");
            return nullptr;
        }
        return TakeTile(tilePool->GetSpecialBlockPool(type), x, y);
    }
    case LevelTileKind::Collectable: {
        const auto type = levelTile->As<CollectableTile>()->type;
        if (!IsMemberValue<CollectableType>(static_cast<std::int32_t>(type))) {
            Core::Log::Error("GameBoard: unknown collectable at (" + std::to_string(x) + ", " + std::to_string(y) + ") left empty");
            return nullptr;
        }
        return TakeTile(tilePool->GetCollectablePool(type), x, y);
    }
    }
    return nullptr;
}

namespace {

using ColorRandomizer = Randomization::WeightedRandomizer<CandyColor>;

void FillFromLevel(ColorRandomizer& randomizer, const Level& level)
{
    for (const auto& option : level.availableCandies) {
        if (!IsMemberValue<CandyColor>(static_cast<std::int32_t>(option.color))) {
            Core::Log::Error("GameBoard: level " + std::to_string(level.id) + " lists an unknown candy colour; skipped");
            continue;
        }
        // A weight the randomizer rejects costs only its own entry; the remaining colours are
        // still added.
        try {
            randomizer.AddOrUpdateWeight(option.color, option.weight);
        } catch (const std::invalid_argument& error) {
            Core::Log::Error(std::string("GameBoard: level ") + std::to_string(level.id) + ": " + error.what());
        }
    }
}

/// Two candies of one colour: a third beside them would complete a line.
bool SameCandyColor(const Tile* first, const Tile* second)
{
    // The casts only fit the parameter of AsCandy; neither piece is changed.
    const Candy* a = AsCandy(const_cast<Tile*>(first));
    const Candy* b = AsCandy(const_cast<Tile*>(second));
    return a && b && a->color == b->color;
}

/// Takes out a colour that would complete a line and shares its weight among the others.
void ExcludeColor(ColorRandomizer& randomizer, const Tile* first, const Tile* second)
{
    if (!SameCandyColor(first, second)) {
        return;
    }
    const Candy* a = AsCandy(const_cast<Tile*>(first));
    // The removed weight is split equally, not in proportion, so the total stays the same. With
    // weights 10, 20 and 30, taking out the 30 gives each remaining colour 15 more: 25 and 35,
    // still 60 in all. A removed weight of 0 leaves nothing to share, and an empty list would make
    // the division below invalid.
    const double removed = randomizer.RemoveWeight(a->color);
    auto& items = randomizer.GetItems();
    if (removed == 0.0 || items.empty()) {
        return;
    }
    const double share = removed / static_cast<double>(items.size());
    for (auto& item : items) {
        randomizer.AddOrUpdateWeight(item.Value(), item.Weight() + share);
    }
}

} // namespace

// The chances are laid end to end as bands of the draw. With chances of 5, 10 and 5, draws 0 to 4
// give a collectable, 5 to 14 licorice, 15 to 19 a key and 20 to 99 a candy. When no collectable
// is owed its band yields candies; the other bands neither move nor widen.
RefillSpawn ChooseRefillSpawn(int draw, const Level& level, bool collectableOwed)
{
    int bandEnd = level.collectableChance;
    if (draw < bandEnd) {
        return collectableOwed ? RefillSpawn::Collectable : RefillSpawn::Candy;
    }
    bandEnd += level.licoriceChance;
    if (draw < bandEnd) {
        return RefillSpawn::Licorice;
    }
    bandEnd += level.keyChance;
    if (draw < bandEnd) {
        return RefillSpawn::Key;
    }
    return RefillSpawn::Candy;
}

// Adds the chances up in the listed order and takes the first band the draw falls into. With bonus
// time at 5 and the first countdown at 5, a draw of 7 fails 7 < 5, passes 7 < 10 and gives
// Countdown5. A chance of 0 leaves bandEnd where it was, so that property cannot be drawn.
PropertyType ChooseRefillProperty(int draw, const Level& level)
{
    int bandEnd = 0;
    const std::array<std::pair<int, PropertyType>, 4> bands{{{level.bonusTimeChance, PropertyType::BonusTime},
                                                              {level.countdown5Chance, PropertyType::Countdown5},
                                                              {level.countdown10Chance, PropertyType::Countdown10},
                                                              {level.countdown15Chance, PropertyType::Countdown15}}};
    for (const auto& [chance, property] : bands) {
        bandEnd += chance;
        if (draw < bandEnd) {
            return property;
        }
    }
    return PropertyType::None;
}

// Prepares the weighted colours for the cell, then either takes a plain candy (level build) or
// first draws what kind of piece falls in (refill). The piece is returned without a position and
// is not in the grid yet; both are the caller's job.
Tile* GameBoard::CreateTile(int x, int y, bool runtime)
{
    // One randomizer for the board, refilled per piece: a refill draws dozens of pieces a move.
    ColorRandomizer& randomizer = colorDraw;
    // Cells outside the grid read as null, so at x = 1 the far left neighbour is missing and no
    // colour is excluded on that side.
    const Tile* left = GetTile(x - 1, y);
    const Tile* farLeft = GetTile(x - 2, y);
    const Tile* above = GetTile(x, y - 1);
    const Tile* farAbove = GetTile(x, y - 2);
    // Most pieces are drawn from the level's table as it is: the randomizer then keeps it, sorted,
    // from one draw to the next, and is filled again only for a piece that must avoid a colour
    // or after the table changed. The draws are the same either way.
    const bool excludes = SameCandyColor(left, farLeft) || SameCandyColor(above, farAbove);
    // Compares by value, because a newly built level replaces the table while the randomizer still
    // holds the old colours.
    const auto sameTable = [this] {
        return std::equal(colorDrawTable.begin(), colorDrawTable.end(), level.availableCandies.begin(), level.availableCandies.end(),
                          [](const CandySpawnOption& a, const CandySpawnOption& b) { return a.color == b.color && a.weight == b.weight; });
    };
    if (excludes || !colorDrawHoldsTable || !sameTable()) {
        randomizer.ClearWeights();
        FillFromLevel(randomizer, level);
        // The second call works on the weights the first one left. When both pairs have the same
        // colour, that colour is already gone and there is nothing more to share out.
        ExcludeColor(randomizer, left, farLeft);
        ExcludeColor(randomizer, above, farAbove);
        if (randomizer.GetItems().empty()) {
            // A level of one or two colours can have every colour excluded; a line is then better
            // than no piece, so the draw falls back to the level's full table.
            FillFromLevel(randomizer, level);
        }
        // A draw with a colour taken out must not serve the next piece. An empty table is not kept
        // either, so the Blue put in below never passes for the level's own table and is cleared
        // at the next call.
        colorDrawHoldsTable = !excludes && !randomizer.GetItems().empty();
        colorDrawTable = level.availableCandies;
    }
    if (randomizer.GetItems().empty()) {
        Core::Log::Error("GameBoard: level " + std::to_string(level.id) + " lists no candy colours; using Blue");
        randomizer.AddOrUpdateWeight(CandyColor::Blue, 1.0);
    }
    if (!runtime) {
        return TakeTile(tilePool->GetCandyPool(randomizer.GetNext()), x, y);
    }
    // Passing whether anything is owed means the Collectable case is reached only with a non-empty
    // list, which the index draw inside it needs.
    switch (ChooseRefillSpawn(Core::Random::Range(0, 100), level, !eligibleCollectables.empty())) {
    case RefillSpawn::Collectable: {
        const auto pick = static_cast<std::size_t>(Core::Random::Range(0, static_cast<int>(eligibleCollectables.size())));
        const CollectableType type = eligibleCollectables[pick];
        // Each owed collectable is handed out once; erasing the picked entry settles it.
        eligibleCollectables.erase(eligibleCollectables.begin() + static_cast<std::ptrdiff_t>(pick));
        return TakeTile(tilePool->GetCollectablePool(type), x, y);
    }
    case RefillSpawn::Licorice: return TakeTile(tilePool->GetSpecialBlockPool(SpecialBlockType::Licorice), x, y);
    case RefillSpawn::Key: return TakeTile(tilePool->GetCollectablePool(CollectableType::Key), x, y);
    case RefillSpawn::Candy: break;
    }
    Tile* candy = TakeTile(tilePool->GetCandyPool(randomizer.GetNext()), x, y);
    // A second, separate draw that only candies reach; licorice, keys and collectables have
    // returned by now.
    const PropertyType property = ChooseRefillProperty(Core::Random::Range(0, 100), level);
    if (property != PropertyType::None) {
        CreateProperty(*candy, property);
    }
    return candy;
}

Tile* GameBoard::CreateHorizontalStripedTile(int x, int y, CandyColor color)
{
    return PlaceNewTile(tilePool->GetStripedCandyPool(StripeDirection::Horizontal, color), x, y);
}

Tile* GameBoard::CreateVerticalStripedTile(int x, int y, CandyColor color)
{
    return PlaceNewTile(tilePool->GetStripedCandyPool(StripeDirection::Vertical, color), x, y);
}

Tile* GameBoard::CreateWrappedTile(int x, int y, CandyColor color)
{
    return PlaceNewTile(tilePool->GetWrappedCandyPool(color), x, y);
}

Tile* GameBoard::CreateColorBomb(int x, int y)
{
    return PlaceNewTile(*tilePool->colorBombCandyPool, x, y);
}

Tile* GameBoard::CreateChocolate(int x, int y)
{
    return PlaceNewTile(tilePool->GetSpecialBlockPool(SpecialBlockType::Chocolate), x, y);
}

Tile* GameBoard::CreateCupcake(int x, int y, SpecialBlockType type)
{
    // Relies on the enum listing Cupcake2 to Cupcake5 in a row. A value outside that range, even
    // one of another blocker, gives a Cupcake1.
    const bool layered = type >= SpecialBlockType::Cupcake2 && type <= SpecialBlockType::Cupcake5;
    return PlaceNewTile(tilePool->GetSpecialBlockPool(layered ? type : SpecialBlockType::Cupcake1), x, y);
}

Tile* GameBoard::CreateMarshmallow(int x, int y, SpecialBlockType type)
{
    // The same range test as for cupcakes, with Marshmallow1 as the fallback.
    const bool layered = type >= SpecialBlockType::Marshmallow2 && type <= SpecialBlockType::Marshmallow5;
    return PlaceNewTile(tilePool->GetSpecialBlockPool(layered ? type : SpecialBlockType::Marshmallow1), x, y);
}

Property* GameBoard::CreateProperty(Tile& tile, PropertyType propertyType)
{
    ObjectPool* pool = tilePool->GetPropertiesPool(propertyType);
    if (!pool) {
        Core::Log::Error("GameBoard: no property mark for value " + std::to_string(static_cast<int>(propertyType)));
        return nullptr;
    }
    if (tile.property) {
        // One mark per candy: the new one replaces the old without effect.
        DestroyProperty(*tile.property);
    }
    // Every copy of a property pool is a Property, by construction.
    auto* mark = static_cast<Property*>(&pool->GetObject());
    // The parent is set so that the mark moves with its candy, and the two are linked both ways:
    // `carrier` on the mark, `property` on the piece. Initialize comes last, when the mark can
    // already reach its carrier.
    mark->SetParent(tile);
    mark->localPosition = {0.0f, 0.0f};
    mark->carrier = &tile;
    tile.property = mark;
    mark->Initialize(*this);
    return mark;
}

// Releases the mark while it still knows its carrier, then undoes both links before the copy goes
// back, so the next use of the copy starts without a candy.
void GameBoard::DestroyProperty(Property& property)
{
    property.Release();
    // Clears the candy's link only if it still points to this mark; a different mark on the same
    // candy stays attached.
    if (property.carrier && property.carrier->property == &property) {
        property.carrier->property = nullptr;
    }
    property.carrier = nullptr;
    property.ReturnToPool();
}

// Reaches only marks on pieces stored in the grid. DestroyProperty changes the piece and not the
// list, so the loop can go on while marks are removed.
void GameBoard::DestroyProperties()
{
    for (Tile* tile : tiles) {
        if (tile && tile->property) {
            DestroyProperty(*tile->property);
        }
    }
}

void GameBoard::CreateSpawnParticles(Vec2 position)
{
    FxPool::Play(*fxPool->spawnParticles, position);
}

CandyColor GameBoard::GetRandomCandyColor()
{
    // Uses a randomizer of its own so that colorDraw, which may hold the level's table for the
    // next CreateTile, is left alone. Neighbouring cells play no part in this draw.
    ColorRandomizer randomizer;
    FillFromLevel(randomizer, level);
    if (randomizer.GetItems().empty()) {
        Core::Log::Error("GameBoard: level " + std::to_string(level.id) + " lists no candy colours; using Blue");
        return CandyColor::Blue;
    }
    return randomizer.GetNext();
}

// ---- Access -------------------------------------------------------------------------------------

void GameBoard::SetTile(Tile* tile, int x, int y)
{
    if (IsInside(x, y)) {
        PutTile(static_cast<std::size_t>(IndexOf(x, y)), tile);
    }
}

int GameBoard::FindTileIndex(const Tile* tile) const
{
    if (!tile) {
        return -1;
    }
    // The piece's own cell is the usual answer; the scan covers pieces still moving.
    if (IsInside(tile->x, tile->y) && tiles[static_cast<std::size_t>(IndexOf(tile->x, tile->y))] == tile) {
        // On a board 9 wide, a piece at (2, 3) is found at 2 + 3 * 9 = 29 without a scan.
        return IndexOf(tile->x, tile->y);
    }
    const auto found = std::find(tiles.begin(), tiles.end(), tile);
    return found == tiles.end() ? -1 : static_cast<int>(found - tiles.begin());
}

// Maps a layer kind to its per-cell list. None, or a value outside the enum, gives null, which
// callers must check before indexing.
std::vector<PooledObject*>* GameBoard::ElementList(ElementType type)
{
    switch (type) {
    case ElementType::Honey: return &honeys;
    case ElementType::Ice: return &ices;
    case ElementType::Syrup1: return &syrups1;
    case ElementType::Syrup2: return &syrups2;
    case ElementType::Ice2: return &ice2;
    case ElementType::None: break;
    }
    return nullptr;
}

PooledObject* GameBoard::GetElementObject(ElementType type, int x, int y) const
{
    if (!IsInside(x, y)) {
        return nullptr;
    }
    // The cast lets this const method share ElementList; the list is only read here.
    auto* list = const_cast<GameBoard*>(this)->ElementList(type);
    return list ? (*list)[static_cast<std::size_t>(IndexOf(x, y))] : nullptr;
}

// Takes and places a layer object, but the caller must store it in the matching list.
// tilePositions must already cover the index.
PooledObject* GameBoard::TakeLayerObject(ElementType type, int index)
{
    ObjectPool* pool = tilePool->GetElementPool(type);
    if (!pool) {
        return nullptr;
    }
    PooledObject& layer = pool->GetObject();
    layer.localPosition = tilePositions[static_cast<std::size_t>(index)];
    // Ice sorts after the other layers: 2 against -1.
    layer.drawOrder = (type == ElementType::Ice || type == ElementType::Ice2) ? 2 : -1;
    return &layer;
}

// Swaps the layer of one cell: the old object goes back to its pool, then the level data, the
// flags and the new object follow. None as the new type simply removes the layer. The index is not
// checked, so it must lie inside the grid.
void GameBoard::ReplaceElement(int index, ElementType newType)
{
    const auto cell = static_cast<std::size_t>(index);
    const ElementType oldType = level.elements[cell];
    if (auto* list = ElementList(oldType)) {
        if (PooledObject* layer = (*list)[cell]) {
            layer->ReturnToPool();
        }
        (*list)[cell] = nullptr;
    }
    level.elements[cell] = newType;
    // Must follow the write to level.elements, since the flags are worked out from the layers.
    RefreshLayerFlags(index);
    if (auto* list = ElementList(newType)) {
        (*list)[cell] = TakeLayerObject(newType, index);
    }
}

// Empties the cell through PutTile, so the colour grid forgets the piece as well, and only then
// gives the copy back. A piece that is in no cell is still returned to its pool.
void GameBoard::ReturnTile(Tile& tile)
{
    const int index = FindTileIndex(&tile);
    if (index >= 0) {
        PutTile(static_cast<std::size_t>(index), nullptr);
    }
    tile.ReturnToPool();
}

int GameBoard::GetTileScore(const Tile& tile, int matchCount, MatchType matchType, bool didAnySpecialCandyExplode) const
{
    // Reduces the piece to plain flags, so the scoring rules in the configuration do not depend on
    // Tile.
    TileScoreTraits traits;
    traits.isCandy = tile.IsCandy();
    traits.isStriped = tile.Kind() == TileKind::StripedCandy;
    traits.isWrapped = tile.Kind() == TileKind::WrappedCandy;
    traits.isColorBomb = tile.Kind() == TileKind::ColorBomb;
    traits.isSpecialBlock = tile.Kind() == TileKind::SpecialBlock;
    traits.isCollectable = tile.IsCollectable();
    return gameConfig.GetTileScore(traits, matchCount, matchType, didAnySpecialCandyExplode);
}

// ---- Layout -------------------------------------------------------------------------------------

Vec2 GameBoard::GetCenter() const
{
    const Core::ScreenSize screen = Core::Platform::Window().Size();
    // A square screen counts as landscape.
    return screen.width < screen.height ? boardCenterPortrait : boardCenterLandscape;
}

void GameBoard::UpdateZoom()
{
    const Core::ScreenSize screen = Core::Platform::Window().Size();
    // Without a usable screen size the ratio below could divide by zero; the last camera extent
    // stays in force.
    if (screen.width <= 0 || screen.height <= 0) {
        return;
    }
    // The larger extent of the board is scaled by height / width to give a vertical half-extent.
    // For 9 x 9 cells with tileH 1 and zoom 1, the larger of 8 * 1.3 = 10.4 and 8 is 10.4: at 1920
    // x 1080 that gives 5.85, and at 1080 x 1920 about 18.49, which the portrait factor cuts to
    // 8.32.
    const float zoom = gameConfig.GetZoomLevel(screen.width, screen.height);
    // 1.3 world units per column is the layout's own measure, not the sprite width.
    float halfHeight = zoom * std::max(static_cast<float>(level.width - 1) * 1.3f, tileH * static_cast<float>(level.height - 1)) *
                       (static_cast<float>(screen.height) / static_cast<float>(screen.width));
    if (screen.height > screen.width) {
        halfHeight *= 0.45f;
    }
    cameraHalfHeight = halfHeight;
}

void GameBoard::RepositionTiles()
{
    const Core::ScreenSize screen = Core::Platform::Window().Size();
    // screenWidth and screenHeight still hold the size from the last check, so this must run
    // before Update overwrites them. At the first check both are 0, neither flag is set and
    // nothing moves; BuildLevel has already used the centre for the real screen.
    const bool wasLandscape = screenWidth > screenHeight;
    const bool wasPortrait = screenWidth < screenHeight;
    Vec2 shift;
    if (wasLandscape && screen.width < screen.height) {
        shift = boardCenterPortrait - boardCenterLandscape;
    } else if (wasPortrait && screen.width > screen.height) {
        shift = boardCenterLandscape - boardCenterPortrait;
    } else {
        return;
    }
    // Shifting by the difference of the centres keeps each piece's offset from its cell, even in
    // mid-fall. From a landscape centre of (2, 0) to a portrait centre of (0, -1) everything moves
    // by (-2, -1).
    for (ObjectPool* pool : tilePool->Pools()) {
        for (PooledObject* copy : pool->Copies()) {
            // Marks ride on their candy at (0, 0) and move with it.
            if (copy->Parent() == pool) {
                copy->localPosition += shift;
            }
        }
    }
    // The stored positions move too, because pieces and layers created later are placed from them.
    for (Vec2& position : tilePositions) {
        position += shift;
    }
}

// Does work only when the screen size differs from the one last seen. The new size is stored at
// the end, since RepositionTiles compares the old orientation with the current one.
void GameBoard::Update(float)
{
    const Core::ScreenSize screen = Core::Platform::Window().Size();
    if (screen.width != screenWidth || screen.height != screenHeight) {
        RepositionTiles();
        UpdateZoom();
        screenWidth = screen.width;
        screenHeight = screen.height;
    }
}

bool GameBoard::ClipsChildren(const Core::DrawContext& context, Core::PixelRect& clip) const
{
    if (tilePositions.empty() || level.width <= 0) {
        return false;
    }
    // The first position belongs to cell (0, 0), so half a cell above it is the top edge of the
    // top row, even when that cell is a hole.
    const float topEdge = tilePositions.front().y + tileH * 0.5f;
    const float topPixel = context.toScreen.Apply({0.0f, topEdge}).y;
    // The visible area spans the full screen width from the board's top edge down to the bottom.
    // On a screen 1080 pixels high with the edge at pixel 200, the height is 880.
    clip = {0.0f, topPixel, float(context.screen.width), float(context.screen.height) - topPixel};
    return true;
}

} // namespace Cordelo::Game::Common
