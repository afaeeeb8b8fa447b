#pragma once
// The level model: one level's board, limit, goals and colour table, as a level file fills it.
// Pure data; the board builds its pieces from it and the start popup reads its goals.

#include "data/Enums.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Cordelo::Game::Common {

class GameState;

/// A cell coordinate: x the column from 0 at the left, y the row from 0 at the top.
struct TileDef {
    TileDef(std::int32_t x, std::int32_t y) : x(x), y(y) {}
    std::int32_t x;
    std::int32_t y;
    bool operator==(const TileDef&) const = default;
};

/// One colour a level may spawn and its share of the random draws.
struct CandySpawnOption {
    CandyColor color = CandyColor::Blue;
    double weight = 0.0;
    /// "Blue: 0.5": the colour's member name, ": ", and the weight in its shortest form.
    std::string ToString() const;
};

// ---------------------------------------------------------------------------------------------
// Cells
// ---------------------------------------------------------------------------------------------

/// Which LevelTile subclass an object is, so the board can branch without dynamic_cast.
enum class LevelTileKind : std::int32_t { Candy, SpecialCandy, SpecialBlock, Collectable, Hole };

/// The description of one cell. `property` matters only for a CandyTile.
class LevelTile {
public:
    virtual ~LevelTile() = default;
    /// The subclass of this object; fixed at construction.
    LevelTileKind Kind() const { return kind; }
    /// This object as the subclass T (which names its kind as T::StaticKind), or null.
    template <typename T>
    T* As() { return kind == T::StaticKind ? static_cast<T*>(this) : nullptr; }
    template <typename T>
    const T* As() const { return kind == T::StaticKind ? static_cast<const T*>(this) : nullptr; }

    PropertyType property = PropertyType::None;

protected:
    explicit LevelTile(LevelTileKind kind) : kind(kind) {}

private:
    LevelTileKind kind;
};

/// A plain candy of a colour, or of a colour drawn at build time for RandomCandy.
class CandyTile final : public LevelTile {
public:
    static constexpr LevelTileKind StaticKind = LevelTileKind::Candy;
    CandyTile() : LevelTile(StaticKind) {}
    CandyType type = CandyType::BlueCandy;
};

/// A striped candy, wrapped candy or colour bomb; `property` is ignored.
class SpecialCandyTile final : public LevelTile {
public:
    static constexpr LevelTileKind StaticKind = LevelTileKind::SpecialCandy;
    SpecialCandyTile() : LevelTile(StaticKind) {}
    SpecialCandyType type = SpecialCandyType::BlueCandyHorizontalStriped;
};

/// A blocker; `property` is ignored.
class SpecialBlockTile final : public LevelTile {
public:
    static constexpr LevelTileKind StaticKind = LevelTileKind::SpecialBlock;
    SpecialBlockTile() : LevelTile(StaticKind) {}
    SpecialBlockType type = SpecialBlockType::Marshmallow1;
};

/// A fruit or key; `property` is ignored.
class CollectableTile final : public LevelTile {
public:
    static constexpr LevelTileKind StaticKind = LevelTileKind::Collectable;
    CollectableTile() : LevelTile(StaticKind) {}
    CollectableType type = CollectableType::Cherry;
};

/// No cell at all: no tile and no background.
class HoleTile final : public LevelTile {
public:
    static constexpr LevelTileKind StaticKind = LevelTileKind::Hole;
    HoleTile() : LevelTile(StaticKind) {}
};

// ---------------------------------------------------------------------------------------------
// Goals
// ---------------------------------------------------------------------------------------------

/// Which Goal subclass an object is, so callers can branch without dynamic_cast.
enum class GoalKind : std::int32_t {
    ReachScore, CollectCandy, CollectElement, CollectSpecialBlock, CollectCollectable, DestroyAllChocolate
};

/// A win condition of a level. IsComplete is defined by the board next to GameState (board/GameState.cpp).
class Goal {
public:
    virtual ~Goal() = default;
    /// Whether the goal is met for these counters; a pure query.
    virtual bool IsComplete(const GameState& state) const = 0;
    /// Diagnostic text, e.g. "Reach 5000 points" or "Collect 20 Blue".
    virtual std::string ToString() const = 0;

    /// The subclass of this object; fixed at construction.
    GoalKind Kind() const { return kind; }
    /// This object as the subclass T (which names its kind as T::StaticKind), or null.
    template <typename T>
    T* As() { return kind == T::StaticKind ? static_cast<T*>(this) : nullptr; }
    template <typename T>
    const T* As() const { return kind == T::StaticKind ? static_cast<const T*>(this) : nullptr; }

protected:
    explicit Goal(GoalKind kind) : kind(kind) {}

private:
    GoalKind kind;
};

/// Met when the level's score reaches `score`.
class ReachScoreGoal final : public Goal {
public:
    static constexpr GoalKind StaticKind = GoalKind::ReachScore;
    ReachScoreGoal() : Goal(StaticKind) {}
    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;
    std::int32_t score = 0;
};

/// Met when `amount` candies of `candyType` have been destroyed.
class CollectCandyGoal final : public Goal {
public:
    static constexpr GoalKind StaticKind = GoalKind::CollectCandy;
    CollectCandyGoal() : Goal(StaticKind) {}
    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;
    CandyColor candyType = CandyColor::Blue;
    std::int32_t amount = 0;
};

/// Met when `amount` layers of `elementType` have been destroyed.
class CollectElementGoal final : public Goal {
public:
    static constexpr GoalKind StaticKind = GoalKind::CollectElement;
    CollectElementGoal() : Goal(StaticKind) {}
    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;
    ElementType elementType = ElementType::None;
    std::int32_t amount = 0;
};

/// Met when `amount` blockers of exactly `specialBlockType` have been hit away.
class CollectSpecialBlockGoal final : public Goal {
public:
    static constexpr GoalKind StaticKind = GoalKind::CollectSpecialBlock;
    CollectSpecialBlockGoal() : Goal(StaticKind) {}
    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;
    SpecialBlockType specialBlockType = SpecialBlockType::Marshmallow1;
    std::int32_t amount = 0;
};

/// Met when `amount` collectables of `collectableType` have been collected. Also seeds the
/// collectables that refill may still create.
class CollectCollectableGoal final : public Goal {
public:
    static constexpr GoalKind StaticKind = GoalKind::CollectCollectable;
    CollectCollectableGoal() : Goal(StaticKind) {}
    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;
    CollectableType collectableType = CollectableType::Cherry;
    std::int32_t amount = 0;
};

/// Met once `completed` is set during play; a level file leaves it false.
class DestroyAllChocolateGoal final : public Goal {
public:
    static constexpr GoalKind StaticKind = GoalKind::DestroyAllChocolate;
    DestroyAllChocolateGoal() : Goal(StaticKind) {}
    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;
    bool completed = false;
};

// ---------------------------------------------------------------------------------------------
// Level
// ---------------------------------------------------------------------------------------------

/// One level as its file describes it. Every per-cell list is indexed x + y * width.
/// Move-only: the cells and goals are polymorphic and owned here.
struct Level {
    std::int32_t id = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    /// width * height cells, row by row from the top; an entry may be null (an empty cell).
    std::vector<std::unique_ptr<LevelTile>> tiles;
    /// The layer of each cell, same order and length as `tiles`.
    std::vector<ElementType> elements;
    LimitType limitType = LimitType::Moves;
    std::int32_t limit = 0;
    std::vector<std::unique_ptr<Goal>> goals;
    std::vector<CandySpawnOption> availableCandies;
    std::int32_t score1 = 0;
    std::int32_t score2 = 0;
    std::int32_t score3 = 0;
    bool awardSpecialCandies = false;
    AwardedSpecialCandyType awardedSpecialCandyType = AwardedSpecialCandyType::Striped;
    std::int32_t collectableChance = 0;
    std::int32_t licoriceChance = 0;
    std::int32_t keyChance = 0;
    std::int32_t bonusTimeChance = 0;
    std::int32_t countdown5Chance = 0;
    std::int32_t countdown10Chance = 0;
    std::int32_t countdown15Chance = 0;

    /// The cell at (x, y), or null outside the grid or for an empty entry.
    // Inline: the board's falls and scans ask these for every cell several times a move.
    const LevelTile* TileAt(std::int32_t x, std::int32_t y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return nullptr;
        }
        const auto index = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        return index < tiles.size() ? tiles[index].get() : nullptr;
    }
    /// The layer at (x, y); None outside the grid.
    ElementType ElementAt(std::int32_t x, std::int32_t y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return ElementType::None;
        }
        const auto index = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        return index < elements.size() ? elements[index] : ElementType::None;
    }
};

/// The resource path of a level's file: "Levels/" and the number without leading zeros.
std::string LevelResourcePath(std::int32_t levelNumber);

} // namespace Cordelo::Game::Common
