// Building a level: cells, positions, backgrounds, layers, owed collectables, the random candy
// that avoids ready-made lines, rebuilds, bad levels and orientation changes.

#include "support/BoardFixture.h"

#include "data/JsonSerializer.h"
#include "engine/Resources.h"

#include <gmock/gmock.h>

namespace Cordelo::Game::Common::Testing {
namespace {

// Builds levels from text boards or from Level objects changed by hand, and checks the pieces,
// layers, backgrounds and positions that result. Building draws on shared pools and on the random
// generator, so some tests build twice and compare pool counts, and others repeat a build over
// many seeds. The tests for bad input capture the log and expect either a refusal or an empty
// cell, with a message in both cases. The last test swaps the window between updates to move a
// finished board.
class GameBoardTest : public BoardFixture {};

TEST_F(GameBoardTest, NineByNineLevelHasEveryPerCellListAndABackgroundPerRealCell)
{
    std::string row = "? ? ? ? ? ? ? ? ?\n";
    std::string text;
    for (int y = 0; y < 8; ++y) {
        text += row;
    }
    text += "# ? ? ? ? ? ? ? ?\n";
    BuildBoard(text);
    // The hole at (0,8) keeps its place in these lists, so they hold 9 x 9 = 81 entries although
    // one cell has no piece.
    EXPECT_EQ(board->GetTiles().size(), 81u);
    EXPECT_EQ(board->tilePositions.size(), 81u);
    for (const auto* list : {&board->honeys, &board->ices, &board->syrups1, &board->syrups2, &board->ice2}) {
        EXPECT_EQ(list->size(), 81u);
    }
    // 81 cells less the hole, which gets no background.
    EXPECT_EQ(board->GetBackgroundTiles().size(), 80u);
    EXPECT_EQ(At(0, 8), nullptr);
}

TEST_F(GameBoardTest, CellsAreCentredOnTheBoardWithRowZeroOnTop)
{
    BuildBoard("R G B\nY O P");
    const float w = board->tileW;
    const float h = board->tileH;
    // The board's centre is the origin and y grows upwards. With three columns the middle one lies
    // at x = 0, so column 0 is a whole tile to the left; with two rows the centre falls between
    // them, so row 0 is half a tile up.
    EXPECT_EQ(board->TilePosition(0, 0), Core::Vec2(-w, h * 0.5f));
    EXPECT_EQ(board->TilePosition(2, 1), Core::Vec2(w, -h * 0.5f));
    EXPECT_EQ(At(1, 1)->localPosition, board->TilePosition(1, 1));
}

TEST_F(GameBoardTest, BackgroundsAlternateStartingDarkAtTheTopLeft)
{
    BuildBoard("R G\nB Y");
    const auto& backgrounds = board->GetBackgroundTiles();
    ASSERT_EQ(backgrounds.size(), 4u);
    // A cell is dark when x + y is even: the sums 0, 1, 1, 2 give dark, light, light, dark.
    EXPECT_EQ(backgrounds[0]->sprite.image, "Game/BackgroundDark");
    EXPECT_EQ(backgrounds[1]->sprite.image, "Game/BackgroundLight");
    EXPECT_EQ(backgrounds[2]->sprite.image, "Game/BackgroundLight");
    EXPECT_EQ(backgrounds[3]->sprite.image, "Game/BackgroundDark");
}

TEST_F(GameBoardTest, LayersAreDrawnBehindOrInFrontOfThePieces)
{
    BuildBoard("R:h G:i B:S");
    EXPECT_EQ(board->GetElementObject(ElementType::Honey, 0, 0)->drawOrder, -1);
    EXPECT_EQ(board->GetElementObject(ElementType::Ice, 1, 0)->drawOrder, 2);
    EXPECT_EQ(board->GetElementObject(ElementType::Syrup2, 2, 0)->sprite.image, "Game/Syrup2");
    // Each kind of layer is looked up on its own: the honey in this cell does not show up as ice,
    // and a missing layer reads as null.
    EXPECT_EQ(board->GetElementObject(ElementType::Ice, 0, 0), nullptr);
}

TEST_F(GameBoardTest, PiecesCarryTheArtOfTheirKind)
{
    BuildBoard("B R- G@ * m3 fc");
    EXPECT_EQ(At(0, 0)->sprite.image, "Game/BlueCandy");
    EXPECT_EQ(At(1, 0)->sprite.image, "Game/RedCandyHorizontalStriped");
    EXPECT_EQ(At(2, 0)->sprite.image, "Game/GreenCandyWrapped");
    EXPECT_EQ(At(3, 0)->sprite.image, "Game/ColorBomb");
    EXPECT_EQ(At(4, 0)->sprite.image, "Game/Marshmallow3");
    EXPECT_EQ(At(5, 0)->sprite.image, "Game/Cherry");
}

TEST_F(GameBoardTest, CollectablesPlacedByTheLevelAreNotOwedToRefill)
{
    ParsedBoard parsed = ParseBoard("fc R G");
    ASSERT_TRUE(parsed);
    // The level is taken out of the parser's result because the goal must be in it before
    // BuildLevel works out what is owed.
    Level level = std::move(*parsed.level);
    level.availableCandies = {{CandyColor::Red, 1.0}};
    auto goal = std::make_unique<CollectCollectableGoal>();
    goal->collectableType = CollectableType::Cherry;
    goal->amount = 3;
    level.goals.push_back(std::move(goal));
    ASSERT_TRUE(board->BuildLevel(std::move(level)));
    // The goal asks for 3 cherries and the board starts with 1, which leaves 2 for refill to
    // bring.
    EXPECT_THAT(board->eligibleCollectables, ::testing::ElementsAre(CollectableType::Cherry, CollectableType::Cherry));
}

TEST_F(GameBoardTest, RandomCandyAvoidsCompletingALineWithTheTwoToTheLeft)
{
    // With blue and green at half each and two blues on the left, green is certain.
    for (int seed = 1; seed <= 20; ++seed) {
        // A draw that ignored the neighbours would give blue about half the time; it would pass
        // all 20 seeds only about once in a million runs.
        Core::Random::SetSeed(static_cast<std::uint64_t>(seed));
        BuildBoard("B B ?", 20, "BG");
        ASSERT_EQ(static_cast<Candy*>(At(2, 0))->color, CandyColor::Green) << "seed " << seed;
    }
}

TEST_F(GameBoardTest, RandomCandyAvoidsCompletingALineWithTheTwoAbove)
{
    for (int seed = 1; seed <= 20; ++seed) {
        Core::Random::SetSeed(static_cast<std::uint64_t>(seed));
        // The same rule down a column with the colours swapped: two greens above rule out green.
        BuildBoard("G\nG\n?", 20, "BG");
        ASSERT_EQ(static_cast<Candy*>(At(0, 2))->color, CandyColor::Blue) << "seed " << seed;
    }
}

TEST_F(GameBoardTest, RandomCandyWithEveryColourExcludedDrawsFromTheFullTable)
{
    // Two blues on the left and two greens above leave no colour of the two: a candy is still
    // made, from the level's whole table.
    BuildBoard(R"(
        . . G
        . . G
        B B ?)", 20, "BG");
    ASSERT_NE(At(2, 2), nullptr);
    // Either colour completes a line here, so the test asks for a candy and leaves its colour
    // open.
    EXPECT_TRUE(At(2, 2)->IsCandy());
}

TEST_F(GameBoardTest, RebuildingReturnsEveryPieceAndGrantsNoBonusFromOldMarks)
{
    BuildBoard("R+t G B\nY O P", 20);
    // Taken after the first build as the yardstick: if the second build did not return the old red
    // candy, the count would grow by one.
    const int candiesOut = board->tilePool->GetCandyPool(CandyColor::Red).ActiveCount();
    BuildBoard("R+t G B\nY O P", 20);
    EXPECT_EQ(board->tilePool->GetCandyPool(CandyColor::Red).ActiveCount(), candiesOut);
    EXPECT_EQ(board->tilePool->GetPropertiesPool(PropertyType::BonusTime)->ActiveCount(), 1);
    // Clearing the old board must not treat its marked candy as exploded, which would add 5.
    EXPECT_EQ(board->currentLimit, 20);
    // One background for each of the 3 x 2 cells; 12 would mean the old ones were never returned.
    EXPECT_EQ(board->tilePool->darkBgTilePool->ActiveCount() + board->tilePool->lightBgTilePool->ActiveCount(), 6);
}

TEST_F(GameBoardTest, LevelWhoseListsDoNotFitItsSizeIsRefusedWithALoggedError)
{
    BuildBoard("R G B");
    Level broken;
    broken.width = 3;
    broken.height = 3;
    // A 3 x 3 level needs 9 cells. The element list has them, so the short tile list alone gets
    // the level refused.
    broken.tiles.resize(4);
    broken.elements.resize(9);
    Core::ScopedLogCapture log;
    EXPECT_FALSE(board->BuildLevel(std::move(broken)));
    EXPECT_TRUE(log.Contains("not built"));
    EXPECT_EQ(board->Width(), 3); // the old board stays
    EXPECT_NE(At(0, 0), nullptr);
}

TEST_F(GameBoardTest, UnknownCellValuesAreLeftEmptyWithALoggedError)
{
    ParsedBoard parsed = ParseBoard("R R- G");
    ASSERT_TRUE(parsed);
    Level level = std::move(*parsed.level);
    level.availableCandies = {{CandyColor::Red, 1.0}};
    // These casts are unchecked and rely on the text above: "R" parses to a CandyTile and "R-" to
    // a SpecialCandyTile. Change the text and the casts together.
    static_cast<CandyTile*>(level.tiles[0].get())->type = static_cast<CandyType>(42);
    static_cast<SpecialCandyTile*>(level.tiles[1].get())->type = static_cast<SpecialCandyType>(-3);
    Core::ScopedLogCapture log;
    // Unlike a list of the wrong size, an unknown value does not refuse the level; just its own
    // cell stays empty.
    ASSERT_TRUE(board->BuildLevel(std::move(level)));
    EXPECT_EQ(BoardText(), Trimmed(". . G"));
    EXPECT_TRUE(log.Contains("unknown candy 42"));
    EXPECT_TRUE(log.Contains("unknown special candy -3"));
}

TEST_F(GameBoardTest, MissingLevelFileIsALoggedErrorAndNotACrash)
{
    // ResetLevelData takes the level number from its host, so a host naming a level without a file
    // is enough to reach the error.
    class MissingLevelHost : public RecordingHost {
    public:
        int LastSelectedLevel() const override { return 987654; }
    } missing;
    board->SetHost(&missing);
    Core::ScopedLogCapture log;
    EXPECT_FALSE(board->ResetLevelData());
    EXPECT_TRUE(log.Contains("Levels/987654"));
}

TEST_F(GameBoardTest, SpecialCandyOutsideTheBoardIsRefusedWithALoggedError)
{
    BuildBoard("R G B");
    Core::ScopedLogCapture log;
    // Column 5 does not exist on a board three cells wide, so the call must stop before it stores
    // a piece there.
    EXPECT_EQ(board->CreateColorBomb(5, 0), nullptr);
    EXPECT_EQ(board->GetTile(5, 0), nullptr);
    EXPECT_TRUE(log.Contains("outside the board"));
}

TEST_F(GameBoardTest, TurningToPortraitMovesEveryPieceByTheDifferenceOfTheCentres)
{
    Core::Platform::SetWindow(std::make_unique<Core::HeadlessWindow>(Core::ScreenSize{1920, 1080}));
    board->boardCenterLandscape = {0.0f, 0.0f};
    board->boardCenterPortrait = {0.0f, 2.0f};
    BuildBoard("R G");
    // Lets the board settle in landscape before the position is noted, so that the difference
    // measured later comes from the turn alone.
    board->Update(0.0f);
    const Core::Vec2 before = At(0, 0)->localPosition;
    Core::Platform::SetWindow(std::make_unique<Core::HeadlessWindow>(Core::ScreenSize{1080, 1920}));
    board->Update(0.0f);
    EXPECT_EQ(At(0, 0)->localPosition, before + Core::Vec2(0.0f, 2.0f));
    // The cell positions must move along with the pieces, or later falls would head for the old
    // places.
    EXPECT_EQ(board->TilePosition(0, 0), before + Core::Vec2(0.0f, 2.0f));
    EXPECT_GT(board->cameraHalfHeight, 0.0f);
}

} // namespace
} // namespace Cordelo::Game::Common::Testing
