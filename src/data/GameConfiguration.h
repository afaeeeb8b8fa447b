#pragma once
// The game-wide numbers that belong to no single level, read from "game_configuration", and
// the scoring rule built on them.

#include "data/Enums.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Cordelo::Game::Common {

/// Which ScoreOverride subclass an object is.
enum class ScoreOverrideKind : std::int32_t { Bare, Tile, Element };

/// A score entry of the configuration. A bare one (no "$type" in the file) takes part in no
/// lookup; only TileScore and ElementScore do.
class ScoreOverride {
public:
    ScoreOverride() = default;
    virtual ~ScoreOverride() = default;
    ScoreOverrideKind Kind() const { return kind; }
    /// "{type}: {score}" for the subclasses; the score alone for a bare entry.
    virtual std::string ToString() const;

    std::int32_t score = 0;

protected:
    explicit ScoreOverride(ScoreOverrideKind kind) : kind(kind) {}

private:
    ScoreOverrideKind kind = ScoreOverrideKind::Bare;
};

/// Points for every destroyed tile of one score class, whatever the match.
class TileScore final : public ScoreOverride {
public:
    TileScore() : ScoreOverride(ScoreOverrideKind::Tile) {}
    std::string ToString() const override;
    TileScoreType type = TileScoreType::NormalCandy;
};

/// Points for every destroyed layer of one kind.
class ElementScore final : public ScoreOverride {
public:
    ElementScore() : ScoreOverride(ScoreOverrideKind::Element) {}
    std::string ToString() const override;
    ElementType type = ElementType::None;
};

/// Board zoom and interface scaling for one exact screen size in pixels.
struct ResolutionOverride {
    std::string name; // a label for whoever edits the file; nothing reads it
    std::int32_t width = 0;
    std::int32_t height = 0;
    float zoomLevel = 0.0f;
    float canvasScalingMatch = 0.0f;
};

/// What the board knows about a destroyed piece, for scoring. A striped or wrapped candy is
/// also a candy: set every flag that applies and GetTileScore picks by precedence.
struct TileScoreTraits {
    bool isStriped = false;
    bool isWrapped = false;
    bool isColorBomb = false;
    bool isSpecialBlock = false;
    bool isCollectable = false; // keys included
    bool isCandy = false;
};

/// The placeholder address of the four link fields when the file names none.
inline constexpr const char* PlaceholderWebAddress = "https://example.com";

/// Every game-wide number. Built with the defaults below; a file overwrites what it names.
/// Move-only: the score overrides are polymorphic and owned here.
struct GameConfiguration {
    GameConfiguration();

    std::int32_t maxLives = 0;
    std::int32_t timeToNextLife = 0;
    std::int32_t livesRefillCost = 0;
    std::int32_t initialCoins = 0;
    std::int32_t numExtraMoves = 0;
    std::int32_t numExtraTime = 0;
    std::int32_t continueCost = 0;
    std::int32_t releaseDate = 2018;
    std::string shortName = "Game Name";
    std::string version = "v1.0";
    std::string studio = "Game Studio";
    std::string urlWebsite = PlaceholderWebAddress;
    std::string urlPrivacy = PlaceholderWebAddress;
    std::string urlDownloadWSA10 = PlaceholderWebAddress;
    std::string urlDownloadGooglePlay = PlaceholderWebAddress;
    std::string appIdWSA10 = "appId";
    std::string packageId = "com.company.game";
    std::int32_t defaultTileScore = 0;
    std::int32_t specialTileScore = 0;
    std::int32_t match3TileScore = 0;
    std::int32_t match4TileScore = 0;
    std::int32_t matchLTileScore = 0;
    std::int32_t matchTTileScore = 0;
    std::int32_t match5TileScore = 0;
    std::vector<std::unique_ptr<ScoreOverride>> scoreOverrides;
    /// Pack size of one purchase per booster; every booster starts at 1.
    std::map<BoosterType, std::int32_t> ingameBoosterAmount;
    /// Coin price of one purchase per booster; every booster starts at 100.
    std::map<BoosterType, std::int32_t> ingameBoosterCost;
    float defaultZoomLevel = 0.0f;
    // Halfway between width and height, as the screens are laid out, when the file leaves it out.
    float defaultCanvasScalingMatch = 0.5f;
    std::vector<ResolutionOverride> resolutionOverrides;
    std::int32_t rewardedAdCoins = 0;

    /// The score class of a piece: the first of striped, wrapped, colour bomb, blocker,
    /// collectable, plain candy that it is; empty for a piece of none of these.
    static std::optional<TileScoreType> ScoreTypeOf(const TileScoreTraits& tile);

    /// Points for one destroyed tile: a TileScore entry of its class (first in list order) wins
    /// outright; else specialTileScore when a special candy exploded during the match; else by
    /// match size (below 3: defaultTileScore, 3, 4, and from 5 on by shape). Never fails.
    std::int32_t GetTileScore(const TileScoreTraits& tile, std::int32_t matchCount, MatchType matchType,
                              bool didAnySpecialCandyExplode) const;
    /// Same, for a piece whose class the caller already knows (empty: no class).
    std::int32_t GetTileScore(std::optional<TileScoreType> scoreType, std::int32_t matchCount, MatchType matchType,
                              bool didAnySpecialCandyExplode) const;
    /// Points for one destroyed layer: its first ElementScore entry, else defaultTileScore.
    std::int32_t GetElementScore(ElementType type) const;
    /// Board zoom for a screen of exactly this size (first matching entry), else defaultZoomLevel.
    float GetZoomLevel(std::int32_t screenWidth, std::int32_t screenHeight) const;
    /// Interface scaling weight for a screen of exactly this size, else defaultCanvasScalingMatch.
    float GetCanvasScalingMatch(std::int32_t screenWidth, std::int32_t screenHeight) const;
};

/// The resource path of the configuration file.
inline constexpr const char* GameConfigurationPath = "game_configuration";

} // namespace Cordelo::Game::Common
