/*
 * Clones a level or a game configuration member by member, so that the copy owns its own objects
 * and playing with it leaves the source as it was. Cells, goals and score entries sit behind
 * owning pointers to a base type; each is cloned by asking for its kind and copying the concrete
 * type, because a copy through the base would lose the derived members. The plain members are
 * listed by hand. A member added to Level or GameConfiguration therefore keeps its default value
 * in the copy until a line for it is added here.
 */
#include "LevelCopy.h"

#include <memory>

namespace Cordelo::Game::Common {

namespace {

// The kind picks the concrete type, so each As cast asks for the type that the kind names. An
// empty cell is null and stays null. A kind without a case here would also come back as null and
// look like an empty cell in the copy, so a new tile kind needs its own case.
std::unique_ptr<LevelTile> CopyTile(const LevelTile* tile)
{
    if (!tile) {
        return nullptr;
    }
    switch (tile->Kind()) {
    case LevelTileKind::Candy: return std::make_unique<CandyTile>(*tile->As<CandyTile>());
    case LevelTileKind::SpecialCandy: return std::make_unique<SpecialCandyTile>(*tile->As<SpecialCandyTile>());
    case LevelTileKind::SpecialBlock: return std::make_unique<SpecialBlockTile>(*tile->As<SpecialBlockTile>());
    case LevelTileKind::Collectable: return std::make_unique<CollectableTile>(*tile->As<CollectableTile>());
    case LevelTileKind::Hole: return std::make_unique<HoleTile>(*tile->As<HoleTile>());
    }
    return nullptr;
}

// Works as CopyTile does for cells: a null goal stays null, and a goal kind without a case would
// turn into null. The whole concrete goal is copied, whatever members its type has.
std::unique_ptr<Goal> CopyGoal(const Goal* goal)
{
    if (!goal) {
        return nullptr;
    }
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

Level CopyLevel(const Level& level)
{
    Level copy;
    copy.id = level.id;
    copy.width = level.width;
    copy.height = level.height;
    for (const auto& tile : level.tiles) {
        // Null cells are pushed as well, which keeps the list as long as the source's and each
        // cell at its index: 81 cells with 5 empty ones give 81 entries again.
        copy.tiles.push_back(CopyTile(tile.get()));
    }
    copy.elements = level.elements;
    copy.limitType = level.limitType;
    copy.limit = level.limit;
    for (const auto& goal : level.goals) {
        // Goals keep their order and number for the same reason.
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
        // A null entry keeps its place, so the copy has as many overrides, in the same order, as
        // the source.
        if (!entry) {
            copy.scoreOverrides.push_back(nullptr);
        } else if (entry->Kind() == ScoreOverrideKind::Tile) {
            // The static_cast rests on Kind() alone: an entry that reports Tile has to be a
            // TileScore, and one that reports Element an ElementScore.
            copy.scoreOverrides.push_back(std::make_unique<TileScore>(static_cast<const TileScore&>(*entry)));
        } else if (entry->Kind() == ScoreOverrideKind::Element) {
            copy.scoreOverrides.push_back(std::make_unique<ElementScore>(static_cast<const ElementScore&>(*entry)));
        } else {
            // Other kinds are copied as a plain ScoreOverride. A new derived entry type needs its
            // own branch above, or its extra members are cut off here.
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

} // namespace Cordelo::Game::Common
