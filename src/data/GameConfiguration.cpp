/*
 * Works out the points for destroyed tiles and layers, and the board zoom and interface scaling
 * for a screen size, from the numbers held in one configuration. A tile's traits are reduced to a
 * score class, which then passes the override list, the explosion flag, the match size and last
 * the match shape; the first that applies decides. Layer and screen lookups scan their lists from
 * the front and end in a default, so list order settles duplicates.
 */
#include "data/GameConfiguration.h"

namespace Cordelo::Game::Common {

std::string ScoreOverride::ToString() const {
    return std::to_string(score);
}

std::string TileScore::ToString() const {
    return Common::ToString(type) + ": " + std::to_string(score);
}

std::string ElementScore::ToString() const {
    return Common::ToString(type) + ": " + std::to_string(score);
}

GameConfiguration::GameConfiguration() {
    // Walking the reflection table gives each listed booster an entry in both maps before a file
    // overwrites any.
    for (const auto& member : EnumInfo<BoosterType>::members) {
        ingameBoosterAmount[member.value] = 1;
        ingameBoosterCost[member.value] = 100;
    }
}

std::optional<TileScoreType> GameConfiguration::ScoreTypeOf(const TileScoreTraits& tile) {
    // Striped and wrapped candies are candies too; testing them first makes them score as
    // their special class.
    if (tile.isStriped) {
        return TileScoreType::StripedCandy;
    }
    if (tile.isWrapped) {
        return TileScoreType::WrappedCandy;
    }
    if (tile.isColorBomb) {
        return TileScoreType::ColorBomb;
    }
    if (tile.isSpecialBlock) {
        return TileScoreType::SpecialBlock;
    }
    if (tile.isCollectable) {
        return TileScoreType::Collectable;
    }
    if (tile.isCandy) {
        return TileScoreType::NormalCandy;
    }
    return std::nullopt;
}

std::int32_t GameConfiguration::GetTileScore(const TileScoreTraits& tile, std::int32_t matchCount,
                                             MatchType matchType, bool didAnySpecialCandyExplode) const {
    return GetTileScore(ScoreTypeOf(tile), matchCount, matchType, didAnySpecialCandyExplode);
}

std::int32_t GameConfiguration::GetTileScore(std::optional<TileScoreType> scoreType, std::int32_t matchCount,
                                             MatchType matchType, bool didAnySpecialCandyExplode) const {
    if (scoreType) {
        for (const auto& entry : scoreOverrides) {
            // Null entries are skipped, and Kind is tested before the cast because a static_cast
            // to the wrong subclass would be undefined behaviour. A matching entry with score 0
            // still wins.
            if (entry && entry->Kind() == ScoreOverrideKind::Tile &&
                static_cast<const TileScore&>(*entry).type == *scoreType) {
                return entry->score;
            }
        }
    }
    if (didAnySpecialCandyExplode) {
        return specialTileScore;
    }
    // Shape is not looked at for this size: 4 tiles marked TShaped still give match4TileScore.
    if (matchCount == 4) {
        return match4TileScore;
    }
    if (matchCount == 3) {
        return match3TileScore;
    }
    if (matchCount < 3) {
        return defaultTileScore;
    }
    // Only counts of 5 and up get here: 6 tiles in an LShaped match give matchLTileScore, 6 in a
    // Horizontal one match5TileScore.
    switch (matchType) {
    case MatchType::TShaped: return matchTTileScore;
    case MatchType::LShaped: return matchLTileScore;
    default: return match5TileScore;
    }
}

std::int32_t GameConfiguration::GetElementScore(ElementType type) const {
    for (const auto& entry : scoreOverrides) {
        if (entry && entry->Kind() == ScoreOverrideKind::Element &&
            static_cast<const ElementScore&>(*entry).type == type) {
            return entry->score;
        }
    }
    return defaultTileScore;
}

float GameConfiguration::GetZoomLevel(std::int32_t screenWidth, std::int32_t screenHeight) const {
    for (const auto& entry : resolutionOverrides) {
        // Both sides must be equal, so an entry for 1080 by 1920 does not serve a 1920 by 1080
        // screen.
        if (entry.width == screenWidth && entry.height == screenHeight) {
            return entry.zoomLevel;
        }
    }
    return defaultZoomLevel;
}

float GameConfiguration::GetCanvasScalingMatch(std::int32_t screenWidth, std::int32_t screenHeight) const {
    for (const auto& entry : resolutionOverrides) {
        if (entry.width == screenWidth && entry.height == screenHeight) {
            return entry.canvasScalingMatch;
        }
    }
    return defaultCanvasScalingMatch;
}

} // namespace Cordelo::Game::Common
