// The end-of-level award: the moves left become special candies, and every special candy on the
// board goes off, one after another with its cascades, before the win popup opens.

#include "board/GameBoard.h"

#include "engine/Log.h"
#include "engine/Random.h"

#include <algorithm>

namespace Cordelo::Game::Common {

void GameBoard::AwardSpecialCandies()
{
    StartRoutine(AwardSpecialCandiesAsync());
}

Core::Routine GameBoard::AwardSpecialCandiesAsync()
{
    currentlyAwarding = true;
    co_await Core::WaitForSeconds(0.75);
    const bool shouldAwardCandies = level.limitType == LimitType::Moves && level.awardSpecialCandies;
    if (shouldAwardCandies && currentLimit >= 1) {
        host->OpenPopup("Popups/SpecialCandiesAwardPopup");
        co_await Core::WaitForSeconds(1.5);
    }
    std::vector<int> plainCells;
    // Passes of the explosions' cascades, for the whole award. The explosions themselves are
    // bounded by the candies placed and those the counted passes make.
    int passes = 0;
    for (;;) {
        int placed = 0;
        if (shouldAwardCandies) {
            const int count = std::min(currentLimit, 10);
            for (int i = 0; i < count; ++i) {
                // A uniform pick among the plain candies: the same odds as drawing cells until one
                // holds a plain candy, without the endless draw when none is left.
                plainCells.clear();
                for (int index = 0; index < static_cast<int>(tiles.size()); ++index) {
                    if (IsNormalCandy(tiles[static_cast<std::size_t>(index)])) {
                        plainCells.push_back(index);
                    }
                }
                if (plainCells.empty()) {
                    break;
                }
                const int index = plainCells[static_cast<std::size_t>(Core::Random::Range(0, static_cast<int>(plainCells.size())))];
                Tile* old = tiles[static_cast<std::size_t>(index)];
                PutTile(static_cast<std::size_t>(index), nullptr);
                old->ReturnToPool();
                const int x = index % level.width;
                const int y = index / level.width;
                const CandyColor color = GetRandomCandyColor();
                if (level.awardedSpecialCandyType == AwardedSpecialCandyType::Wrapped) {
                    CreateWrappedTile(x, y, color);
                } else if (Core::Random::Range(0, 2) == 0) {
                    CreateVerticalStripedTile(x, y, color);
                } else {
                    CreateHorizontalStripedTile(x, y, color);
                }
                ++placed;
            }
            if (count >= 1) {
                PlaySound("BoosterAward");
                // Only the moves that became candies are spent.
                currentLimit -= placed;
                UpdateLimitText();
                co_await Core::WaitForSeconds(GameplayConstants::TimeBetweenRewardedCandiesExplosion);
            }
        }
        for (;;) {
            const auto special = std::find_if(tiles.begin(), tiles.end(), [](const Tile* t) { return IsSpecialCandy(t); });
            if (special == tiles.end()) {
                break;
            }
            Tile* tile = *special;
            if (tile->Kind() == TileKind::ColorBomb) {
                const CandyColor color = GetRandomCandyColor();
                for (int index = static_cast<int>(tiles.size()) - 1; index >= 0; --index) {
                    const Candy* candy = AsCandy(tiles[static_cast<std::size_t>(index)]);
                    if (candy && candy->color == color) {
                        ExplodeTileNonRecursive(tiles[static_cast<std::size_t>(index)], 1, MatchType::Horizontal, true);
                    }
                }
            }
            ExplodeTile(tile, 1, MatchType::Horizontal, true);
            co_await ApplyGravityAsync(0.0);
            bool exploded = false;
            while (passes < MaxCascadePasses && HandleMatches(false, exploded)) {
                ++passes;
                co_await ApplyGravityAsync(exploded ? SpecialCandyDelay : 0.0);
            }
            if (passes >= MaxCascadePasses) {
                break;
            }
        }
        if (passes >= MaxCascadePasses) {
            // Lines that keep making special candies that make lines would hold the win popup
            // back for ever; the points so far stand.
            Core::Log::Error("GameBoard: level " + std::to_string(level.id) + ": the award's cascades ran " + std::to_string(passes) +
                             " passes without coming to rest; the rest of it is skipped");
            break;
        }
        // Moves that found no plain candy to become stay unspent rather than loop forever.
        if (!(shouldAwardCandies && currentLimit > 0 && placed > 0)) {
            break;
        }
    }
    host->OpenWinPopup();
}

} // namespace Cordelo::Game::Common
