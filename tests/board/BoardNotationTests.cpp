// The board text notation: every token reads and prints back, and bad text is refused clearly.

#include "support/BoardFixture.h"

namespace Cordelo::Game::Common::Testing {
namespace {

// Checks the text form of boards in both directions. Good text goes through ParseBoard or
// BuildBoard and is compared either with the text printed back or with the fields of the parsed
// Level. Bad text comes from a table of rows, and each row must fail with one exact message. The
// refusal test stops at ParseBoard and builds no board, so it does without the board fixture.
class BoardNotationTest : public BoardFixture {};

TEST_F(BoardNotationTest, EveryPieceLayerAndPropertyPrintsBackAsWritten)
{
    // Rows must be equally long or the parser refuses the text, so each row here holds eight
    // tokens; the plain candies in the last row fill it up.
    const char* text = R"(
        B  G  O  P  R  Y  .  #
        B- G| O@ *  m1 m5 c1 c5
        ch ub li lk fc fw fa fs
        k  R:h R:s R:S R:i R:I .:h G+t
        B+5 B+10 B+15 Y Y:i+5 G O P)";
    BuildBoard(text);
    EXPECT_EQ(BoardText(), Trimmed(text));
}

TEST_F(BoardNotationTest, RandomCandyPrintsAsItsDrawnColourFromABoardAndAsQuestionMarkFromALevel)
{
    ParsedBoard parsed = ParseBoard("? R");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(Trimmed(PrintLevel(*parsed.level)), "? R\n");
    BuildBoard("? R");
    // The colour is drawn at random, so only the kind can be checked.
    EXPECT_TRUE(IsKind(At(0, 0), TileKind::Candy));
}

TEST_F(BoardNotationTest, ParsedCellsMapToTheLevelModel)
{
    // Cells are stored row by row, index = y * width + x: with width 2 the '#' at (0, 1) is index
    // 2. The honey layer sits in elements, under the same index as its tile.
    ParsedBoard parsed = ParseBoard("R| m3:h\n# k");
    ASSERT_TRUE(parsed) << parsed.error;
    const Level& level = *parsed.level;
    EXPECT_EQ(level.width, 2);
    EXPECT_EQ(level.height, 2);
    EXPECT_EQ(level.tiles[0]->As<SpecialCandyTile>()->type, SpecialCandyType::RedCandyVerticalStriped);
    EXPECT_EQ(level.tiles[1]->As<SpecialBlockTile>()->type, SpecialBlockType::Marshmallow3);
    EXPECT_EQ(level.elements[1], ElementType::Honey);
    EXPECT_EQ(level.tiles[2]->Kind(), LevelTileKind::Hole);
    EXPECT_EQ(level.tiles[3]->As<CollectableTile>()->type, CollectableType::Key);
}

struct BadText {
    const char* name;
    const char* text;
    const char* error;
};

class BadBoardTextTest : public ::testing::TestWithParam<BadText> {};

TEST_P(BadBoardTextTest, IsRefusedWithTheCellAndTheFault)
{
    const ParsedBoard parsed = ParseBoard(GetParam().text);
    EXPECT_FALSE(parsed);
    EXPECT_EQ(parsed.error, GetParam().error);
}

// Rows and columns in the messages count from 1, so the 'Q' at x = 1, y = 1 is reported as row 2,
// column 2.
INSTANTIATE_TEST_SUITE_P(Texts, BadBoardTextTest, ::testing::Values(
    BadText{"UnknownPiece", "R G\nR Q", "row 2, column 2: unknown piece 'Q'"},
    BadText{"UnknownLayer", "R:x", "row 1, column 1: unknown layer 'x'"},
    BadText{"UnknownProperty", "R+7", "row 1, column 1: unknown property '7'"},
    BadText{"PropertyOnABlocker", "m1+5", "row 1, column 1: a property needs a plain candy"},
    BadText{"RaggedRows", "R G B\nR G", "row 2 has 2 cells, the first row 3"},
    BadText{"Empty", "  \n ", "the board text holds no cells"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Cordelo::Game::Common::Testing
