// Combos: which pairs fire which combo, and what each one takes.

#include "support/BoardFixture.h"

#include <gmock/gmock.h>

#include <typeinfo>

namespace Cordelo::Game::Common::Testing {
namespace {

class ComboTest : public BoardFixture {
protected:
    /// Runs the combo of dragging (x, y) onto (ox, oy) through the real swap, to its end.
    void SwapAndSettle(int x, int y, int ox, int oy)
    {
        board->HandleInput(At(x, y), At(ox, oy));
        Settle();
    }

    int CountOnBoard(TileKind kind) const
    {
        int count = 0;
        for (const Tile* tile : board->GetTiles()) {
            count += IsKind(tile, kind) ? 1 : 0;
        }
        return count;
    }

    int CandiesDestroyed() const
    {
        int count = 0;
        for (const auto& [color, destroyed] : board->gameState.collectedCandies) {
            count += destroyed;
        }
        return count;
    }
};

// ---- Which pair fires which combo ----------------------------------------------------------------

struct PairCase {
    const char* name;
    int a;          // column of tileA in the row below
    int b;          // column of tileB
    const char* combo; // the combo's class, or "" for none
};

class ComboDetectorTest : public ComboTest, public ::testing::WithParamInterface<PairCase> {};

const char* ComboName(const Combo* combo)
{
    if (!combo) return "";
    if (dynamic_cast<const TwoColorBombCombo*>(combo)) return "TwoColorBomb";
    if (dynamic_cast<const ColorBombWithWrappedCandyCombo*>(combo)) return "ColorBombWithWrapped";
    if (dynamic_cast<const ColorBombWithStripedCandyCombo*>(combo)) return "ColorBombWithStriped";
    if (dynamic_cast<const ColorBombWithCandyCombo*>(combo)) return "ColorBombWithCandy";
    if (dynamic_cast<const TwoWrappedCandyCombo*>(combo)) return "TwoWrapped";
    if (dynamic_cast<const WrappedWithStripedCandyCombo*>(combo)) return "WrappedWithStriped";
    if (dynamic_cast<const TwoStripedCandyCombo*>(combo)) return "TwoStriped";
    if (dynamic_cast<const KeyWithLockCombo*>(combo)) return "KeyWithLock";
    return "?";
}

TEST_P(ComboDetectorTest, PicksTheFirstRuleThatFits)
{
    // Columns: 0 bomb, 1 bomb, 2 wrapped, 3 wrapped, 4 striped, 5 striped, 6 candy, 7 key,
    // 8 candy beside the lock at 9 (row 0), 10 fruit, 11 chocolate.
    BuildBoard(R"(
        *  *  R@ G@ R- B| Y k  G  lk fc ch
        Y  O  P  B  G  R  O P  B  Y  O  P)");
    const auto& c = GetParam();
    const auto combo = board->comboDetector.GetCombo(At(c.a, 0), At(c.b, 0));
    EXPECT_STREQ(ComboName(combo.get()), c.combo);
    if (combo) {
        EXPECT_EQ(combo->tileA, At(c.a, 0));
        EXPECT_EQ(combo->tileB, At(c.b, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, ComboDetectorTest, ::testing::Values(
    PairCase{"BombAndBomb", 0, 1, "TwoColorBomb"},
    PairCase{"BombAndWrapped", 0, 2, "ColorBombWithWrapped"},
    PairCase{"WrappedAndBomb", 2, 0, "ColorBombWithWrapped"},
    PairCase{"BombAndStriped", 0, 4, "ColorBombWithStriped"},
    PairCase{"StripedAndBomb", 4, 0, "ColorBombWithStriped"},
    PairCase{"BombAndCandy", 0, 6, "ColorBombWithCandy"},
    PairCase{"CandyAndBomb", 6, 1, "ColorBombWithCandy"},
    PairCase{"WrappedAndWrapped", 2, 3, "TwoWrapped"},
    PairCase{"WrappedAndStriped", 2, 4, "WrappedWithStriped"},
    PairCase{"StripedAndWrapped", 5, 3, "WrappedWithStriped"},
    PairCase{"StripedAndStriped", 4, 5, "TwoStriped"},
    PairCase{"KeyOntoCandyBesideALock", 7, 8, "KeyWithLock"},
    PairCase{"CandyBesideALockAndKey", 8, 7, "KeyWithLock"},
    PairCase{"KeyOntoCandyWithoutALock", 7, 6, ""},
    PairCase{"BombAndFruit", 0, 10, ""},
    PairCase{"BombAndBlocker", 1, 11, ""},
    PairCase{"TwoPlainCandies", 6, 8, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- What each combo takes --------------------------------------------------------------------------

TEST_F(ComboTest, TwoColourBombsClearEveryDestructiblePieceButFruitAndKeysStay)
{
    BuildBoard(R"(
        *  * R  G
        fc k ub B
        Y  O m1 P)");
    board->HandleInput(At(0, 0), At(1, 0));
    loop.AdvanceBy(0.25);
    EXPECT_EQ(CandiesDestroyed(), 6);
    EXPECT_EQ(board->gameState.SpecialBlockCount(SpecialBlockType::Marshmallow1), 1);
    EXPECT_EQ(CountOnBoard(TileKind::SpecialBlock), 1); // the unbreakable block
    // Fruit and key are still there or were collected at the bottom, never destroyed.
    EXPECT_EQ(CountOnBoard(TileKind::Collectable) + board->gameState.CollectableCount(CollectableType::Cherry), 1);
    EXPECT_EQ(CountOnBoard(TileKind::Key) + board->gameState.CollectableCount(CollectableType::Key), 1);
}

TEST_F(ComboTest, ColourBombWithPlainCandyRemovesThatColourWithoutFiringItsSpecials)
{
    BuildBoard(R"(
        * R  G  R-
        B R@ Y  O
        R G  B  P)", 10, "G");
    board->HandleInput(At(0, 0), At(1, 0));
    loop.AdvanceBy(0.25);
    EXPECT_EQ(board->gameState.CandyCount(CandyColor::Red), 4);
    EXPECT_EQ(board->gameState.CandyCount(CandyColor::Green), 0);
    // The red striped and wrapped candies went without their reach: nothing else was taken.
    for (const CandyColor other : {CandyColor::Blue, CandyColor::Yellow, CandyColor::Orange, CandyColor::Purple}) {
        EXPECT_EQ(board->gameState.CandyCount(other), 0) << ToString(other);
    }
    EXPECT_EQ(CountOnBoard(TileKind::ColorBomb), 0);
}

TEST_F(ComboTest, ColourBombWithStripedTurnsItsColourIntoStripesThatFireLater)
{
    BuildBoard(R"(
        * R- G Y
        B R  Y R@
        O G  B P)");
    board->HandleInput(At(0, 0), At(1, 0));
    loop.AdvanceBy(0.25);
    // Every red candy (plain, striped, wrapped) now stands as a striped candy; nothing fired.
    EXPECT_EQ(CountOnBoard(TileKind::StripedCandy), 3);
    EXPECT_EQ(CountOnBoard(TileKind::WrappedCandy), 0);
    EXPECT_TRUE(board->GeneratingCombo());
    // (The swapped striped candy's own effect sounded as it was replaced.)
    const int linesBefore = CountSound("LineVerticalHorizontal");
    // Input is refused while they wait.
    board->HandleInput(At(2, 2), At(3, 2));
    EXPECT_EQ(board->currentLimit, 19);
    loop.AdvanceBy(1.49);
    EXPECT_EQ(CountSound("LineVerticalHorizontal"), linesBefore);
    loop.AdvanceBy(0.01);
    EXPECT_GT(CountSound("LineVerticalHorizontal"), linesBefore);
    EXPECT_FALSE(board->GeneratingCombo());
}

TEST_F(ComboTest, ColourBombWithWrappedTurnsItsColourIntoWrappedCandies)
{
    BuildBoard(R"(
        * G@ R Y
        B G  Y R
        O R  B G)");
    board->HandleInput(At(0, 0), At(1, 0));
    loop.AdvanceBy(0.25);
    EXPECT_EQ(CountOnBoard(TileKind::WrappedCandy), 3);
}

struct StripesCase {
    const char* name;
    const char* first;
    const char* second;
    int destroyed;
};

class TwoStripedTest : public ComboTest, public ::testing::WithParamInterface<StripesCase> {};

TEST_P(TwoStripedTest, ClearsLinesCentredOnTheTargetCell)
{
    const auto& c = GetParam();
    // A 5 x 5 board of candies with no line; the pair sits in the middle row.
    BuildBoard(std::string(R"(
        G B Y O P
        B Y O P G
        Y O )") + c.first + " " + c.second + R"( B
        O P G B Y
        P G B Y O)");
    board->HandleInput(At(2, 2), At(3, 2));
    loop.AdvanceBy(0.25);
    EXPECT_EQ(CandiesDestroyed(), c.destroyed);
}

INSTANTIATE_TEST_SUITE_P(Directions, TwoStripedTest, ::testing::Values(
    StripesCase{"BothHorizontalClearThreeRows", "R-", "R-", 15},
    StripesCase{"BothVerticalClearThreeColumns", "R|", "R|", 15},
    StripesCase{"MixedClearOneRowAndOneColumn", "R-", "R|", 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComboTest, TwoWrappedInACornerClearOnlyTheSquarePartOnTheBoard)
{
    BuildBoard(R"(
        R@ G@ Y O P G
        B  Y  O P G B
        Y  O  P G B Y
        O  P  G B Y O)");
    // Dragging (1,0) onto (0,0): the centre is the target cell, the corner.
    board->HandleInput(At(1, 0), At(0, 0));
    loop.AdvanceBy(0.25);
    EXPECT_EQ(CandiesDestroyed(), 9);
}

TEST_F(ComboTest, WrappedWithStripedClearsACrossThreeWide)
{
    BuildBoard(R"(
        G B Y O P G
        B Y O P G B
        Y O R@ R- B Y
        O P G B Y O
        P G B Y O P)");
    board->HandleInput(At(2, 2), At(3, 2));
    loop.AdvanceBy(0.25);
    // Rows 1-3 (18 cells) and columns 2-4 (15 cells) overlap in 9: 24 pieces.
    EXPECT_EQ(CandiesDestroyed(), 24);
}

TEST_F(ComboTest, KeyDraggedBesideALockOpensItWithoutALine)
{
    // The key arrives in the green candy's cell, which has the lock below it.
    BuildBoard(R"(
        k G  B
        P lk O
        Y R  G)", 10);
    board->level.keyChance = 0;
    SwapAndSettle(0, 0, 1, 0);
    EXPECT_EQ(board->gameState.CollectableCount(CollectableType::Key), 1);
    EXPECT_EQ(board->gameState.SpecialBlockCount(SpecialBlockType::Lock), 1);
    EXPECT_EQ(CountOnBoard(TileKind::Key), 0);
    EXPECT_EQ(board->currentLimit, 9);
}

} // namespace
} // namespace Cordelo::Game::Common::Testing
