// The level model's text forms, cell lookups and the kind tests the board relies on.

#include "data/Level.h"

#include <gtest/gtest.h>

namespace Cordelo::Game::Common {
namespace {

// Checks the level model through its public surface: the exact text that spawn options and goals
// print, the As<T>() casts on tiles and goals, and the cell lookups by column and row. The
// printing tests run over tables of object and expected text. The lookup test builds its grid by
// hand and fills tiles and elements in step, because both are read by the same cell index.
TEST(Level, SpawnOptionsPrintTheirColourAndShortestWeight) {
    const struct {
        CandyColor color;
        double weight;
        const char* expected;
    } cases[] = {{CandyColor::Blue, 0.5, "Blue: 0.5"}, {CandyColor::Yellow, 0.1, "Yellow: 0.1"},
                 {CandyColor::Red, 1.0, "Red: 1"}, {CandyColor::Green, 0.16666666666666666, "Green: 0.16666666666666666"}};
    for (const auto& c : cases) {
        EXPECT_EQ((CandySpawnOption{c.color, c.weight}.ToString()), c.expected);
    }
}

TEST(Level, GoalsPrintTheirText) {
    ReachScoreGoal score;
    score.score = 5000;
    CollectCandyGoal candy;
    candy.candyType = CandyColor::Purple;
    candy.amount = 20;
    CollectElementGoal element;
    element.elementType = ElementType::Syrup2;
    element.amount = 6;
    CollectSpecialBlockGoal block;
    block.specialBlockType = SpecialBlockType::Cupcake3;
    block.amount = 2;
    CollectCollectableGoal fruit;
    fruit.collectableType = CollectableType::Watermelon;
    fruit.amount = 1;
    DestroyAllChocolateGoal chocolate;
    const struct {
        // The table points at the goals above through their base class, so the text has to come
        // from each goal's own ToString().
        const Goal* goal;
        const char* expected;
    } cases[] = {{&score, "Reach 5000 points"}, {&candy, "Collect 20 Purple"}, {&element, "Collect 6 Syrup2"},
                 {&block, "Collect 2 Cupcake3"}, {&fruit, "Collect 1 Watermelon"}, {&chocolate, "Destroy all chocolate"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.goal->ToString(), c.expected);
    }
}

TEST(Level, KindTestsReturnOnlyTheirOwnClass) {
    CandyTile candy;
    HoleTile hole;
    const LevelTile& asCandy = candy;
    const LevelTile& asHole = hole;
    EXPECT_EQ(asCandy.As<CandyTile>(), &candy);
    EXPECT_EQ(asCandy.As<HoleTile>(), nullptr);
    EXPECT_EQ(asHole.As<HoleTile>(), &hole);
    EXPECT_EQ(asHole.Kind(), LevelTileKind::Hole);
    CollectCandyGoal goal;
    const Goal& asGoal = goal;
    EXPECT_EQ(asGoal.As<CollectCandyGoal>(), &goal);
    EXPECT_EQ(asGoal.As<ReachScoreGoal>(), nullptr);
}

TEST(Level, LooksUpCellsRowByRowAndNothingOutsideTheGrid) {
    Level level;
    level.width = 3;
    level.height = 2;
    // Six cells for 3 x 2, pushed row by row. Only the last holds Ice, so ElementAt(2, 1) has to
    // read index 2 + 1 * 3 = 5.
    for (int i = 0; i < 6; ++i) {
        level.tiles.push_back(std::make_unique<CandyTile>());
        level.elements.push_back(i == 5 ? ElementType::Ice : ElementType::None);
    }
    EXPECT_EQ(level.TileAt(2, 1), level.tiles[5].get());
    EXPECT_EQ(level.TileAt(1, 0), level.tiles[1].get());
    EXPECT_EQ(level.ElementAt(2, 1), ElementType::Ice);
    EXPECT_EQ(level.TileAt(3, 0), nullptr) << "x + y * width would wrap into the next row";
    EXPECT_EQ(level.TileAt(0, 2), nullptr);
    EXPECT_EQ(level.TileAt(-1, 0), nullptr);
    // Outside the grid an element reads as None, the same as an empty cell, while a tile reads as
    // null.
    EXPECT_EQ(level.ElementAt(0, -1), ElementType::None);
    EXPECT_EQ(LevelResourcePath(12), "Levels/12");
}

} // namespace
} // namespace Cordelo::Game::Common
