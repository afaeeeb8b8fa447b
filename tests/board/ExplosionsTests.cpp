// Explosions: reach of each kind, chains, layers (the ice quirk of the doubled listing), blockers
// stepping down, counts and scores.

#include "support/BoardFixture.h"

#include <gmock/gmock.h>

namespace Cordelo::Game::Common::Testing {
namespace {

// Explodes pieces on small boards drawn as text and checks what is left, counted, scored and
// heard. Tests enter by one of two roads: ExplodeAt destroys the piece at a cell and sets off its
// reach, while Resolve lets the board find its own lines and tells whether there were any. The
// boards are read before any refill, so emptied cells still show as dots. Counters are kept per
// exact kind, which lets a test tell a layer that was thinned from one that was removed.
class ExplosionTest : public BoardFixture {
protected:
    void ExplodeAt(int x, int y) { board->ExplodeTile(At(x, y), 1, MatchType::Horizontal, false); }
    bool Resolve()
    {
        bool special = false;
        return board->HandleMatches(false, special);
    }
};

// ---- Reach ------------------------------------------------------------------------------------

TEST_F(ExplosionTest, HorizontalStripesClearTheRowButNotAnUnbreakableBlock)
{
    BuildBoard(R"(
        G B Y O P G B Y O
        B Y O P G B Y O P
        Y O P G B Y O P G
        O P G B Y O P G B
        P G B Y R- ub B Y O
        G B Y O P G B Y O)");
    // The block survives without stopping the reach: columns 6 to 8 beyond it are cleared too.
    ExplodeAt(4, 4);
    EXPECT_EQ(BoardText(), Trimmed(R"(
        G B Y O P G B Y O
        B Y O P G B Y O P
        Y O P G B Y O P G
        O P G B Y O P G B
        . . . . . ub . . .
        G B Y O P G B Y O)"));
}

TEST_F(ExplosionTest, VerticalStripesClearTheColumn)
{
    BuildBoard(R"(
        G B
        B| Y
        Y O)");
    // Starting from the middle row shows that the reach runs both up and down.
    ExplodeAt(0, 1);
    EXPECT_EQ(BoardText(), Trimmed(R"(
        . B
        . Y
        . O)"));
}

TEST_F(ExplosionTest, WrappedCandyInACornerReachesOnlyTheCellsOnTheBoard)
{
    BuildBoard(R"(
        G@ B Y
        B  Y O
        Y  O P)");
    // The reach is the 3 x 3 square around the candy; from (0,0) the cells at column or row -1 do
    // not exist and must be skipped, which leaves four.
    ExplodeAt(0, 0);
    EXPECT_EQ(BoardText(), Trimmed(R"(
        . . Y
        . . O
        Y O P)"));
}

TEST_F(ExplosionTest, StripedCandySetsOffAWrappedCandyInItsRow)
{
    BuildBoard(R"(
        G B Y O P
        B R- Y G@ P
        Y O P G B)");
    ExplodeAt(1, 1);
    // The wrapped candy at (3,1) takes columns 2 to 4 of the rows around it.
    EXPECT_EQ(BoardText(), Trimmed(R"(
        G B . . .
        . . . . .
        Y O . . .)"));
}

TEST_F(ExplosionTest, TwoStripedCandiesInOneRowSetEachOtherOffOnce)
{
    BuildBoard(R"(
        G B Y O
        R- Y B- P)");
    ExplodeAt(0, 1);
    EXPECT_EQ(BoardText(), Trimmed(R"(
        G B Y O
        . . . .)"));
    // One sound for each striped candy. Each lies in the other's row, so a chain that forgot which
    // pieces had already gone off would pass back and forth between them without end.
    EXPECT_EQ(CountSound("LineVerticalHorizontal"), 2);
}

TEST_F(ExplosionTest, StripedCandyReusedFromItsPoolShowsNoLineOfItsPreviousLife)
{
    BuildBoard("R- G B");
    ExplodeAt(0, 0);
    const int effectsAfterFirst = board->fxPool->horizontalStripedCandyExplosion->ActiveCount();
    EXPECT_EQ(effectsAfterFirst, 3);
    // The same pooled copy comes back and is destroyed without its reach.
    Tile* again = board->CreateHorizontalStripedTile(0, 0, CandyColor::Red);
    board->ExplodeTileNonRecursive(again, 1, MatchType::Horizontal, true);
    // Nothing advances the clock in between, so the first effects are still active and an equal
    // count means the second destruction added none.
    EXPECT_EQ(board->fxPool->horizontalStripedCandyExplosion->ActiveCount(), effectsAfterFirst);
}

TEST_F(ExplosionTest, ColourBombExplodedAloneTakesOnlyItselfAndCountsNothing)
{
    BuildBoard("* R R G");
    ExplodeAt(0, 0);
    EXPECT_EQ(BoardText(), Trimmed(". R R G"));
    // The bomb belongs to no colour, so its going must not raise any colour's counter.
    for (const auto& [color, count] : board->gameState.collectedCandies) {
        EXPECT_EQ(count, 0) << ToString(color);
    }
    EXPECT_EQ(board->gameState.score, 10); // still scored: one piece outside a line
    EXPECT_EQ(CountSound("ColorBomb"), 1);
}

// ---- Layers -----------------------------------------------------------------------------------

TEST_F(ExplosionTest, DoubleIceInAMatchLosesOneLevelAndTheCandyStays)
{
    BuildBoard("R:I R R G");
    ASSERT_TRUE(Resolve());
    EXPECT_EQ(BoardText(), Trimmed("R:i . . G"));
    // The hit is counted under the layer it struck, Ice2, and not under the single ice that
    // remains. Red stands at 2 and not 3 because the iced candy was spared.
    EXPECT_EQ(board->gameState.ElementCount(ElementType::Ice2), 1);
    EXPECT_EQ(board->gameState.CandyCount(CandyColor::Red), 2);
    // The candy that stays under the ice does not play its vanishing animation.
    ASSERT_NE(board->GetTile(0, 0), nullptr);
    EXPECT_EQ(board->GetTile(0, 0)->TriggerCount("Kill"), 0);
}

TEST_F(ExplosionTest, StripedLineHitsIcedCandiesTwice)
{
    // Every piece reached through the stripes is destroyed twice: double ice goes entirely and
    // its candy stays; single ice goes in the first pass and its candy in the second.
    BuildBoard("R- G:I B:i Y");
    ExplodeAt(0, 0);
    EXPECT_EQ(BoardText(), Trimmed(". G . ."));
    EXPECT_EQ(board->gameState.ElementCount(ElementType::Ice2), 1);
    // One of these is the single ice over blue; the other is what the first hit left of green's
    // double ice, taken by the second hit.
    EXPECT_EQ(board->gameState.ElementCount(ElementType::Ice), 2);
    // Both hits on this cell were spent on the ice, so none reached the green candy. Blue had one
    // layer, and its second hit took the candy.
    EXPECT_EQ(board->gameState.CandyCount(CandyColor::Green), 0);
    EXPECT_EQ(board->gameState.CandyCount(CandyColor::Blue), 1);
    EXPECT_EQ(board->GetElementObject(ElementType::Ice, 1, 0), nullptr);
    // The stripes' own piece is listed once, the three it reached twice each.
    EXPECT_EQ(CountSound("CandyMatch"), 7);
}

// The layer suffix is put after the first R, and left is the suffix that cell must show
// afterwards. With ":S" and ":s", the row "R:S R R G" must become ".:s . . G", while counted names
// the kind that was struck, Syrup2.
struct LayerCase {
    const char* name;
    const char* layer;
    const char* left;
    ElementType counted;
    const char* sound;
};

class LayerUnderMatchTest : public ExplosionTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerUnderMatchTest, MatchedCandyTakesItsLayerAndGoes)
{
    BuildBoard(std::string("R") + GetParam().layer + " R R G");
    // Without overrides the pieces fall back to the default scores, so the total below is 90 for
    // the candies plus 10 for the layer, 100 in all.
    board->gameConfig.scoreOverrides.clear();
    ASSERT_TRUE(Resolve());
    // Unlike ice, these layers do not hold the candy: the cell is emptied by the same hit, even
    // where a thinner syrup stays behind.
    EXPECT_EQ(BoardText(), Trimmed(std::string(".") + GetParam().left + " . . G"));
    EXPECT_EQ(board->gameState.ElementCount(GetParam().counted), 1);
    EXPECT_EQ(CountSound(GetParam().sound), 1);
    // Three candies of a line of three, and the layer at the default score.
    EXPECT_EQ(board->gameState.score, 3 * 30 + 10);
}

INSTANTIATE_TEST_SUITE_P(Layers, LayerUnderMatchTest, ::testing::Values(
    LayerCase{"Honey", ":h", "", ElementType::Honey, "Honey"},
    LayerCase{"Syrup", ":s", "", ElementType::Syrup1, "Syrup"},
    LayerCase{"DoubleSyrupLeavesSyrup", ":S", ":s", ElementType::Syrup2, "Syrup"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExplosionTest, FixedBlockerShieldsTheLayerOfItsCell)
{
    // The marshmallow is reached by the stripes and stepped down by its neighbours; the honey
    // under it is never touched, even when the last layer goes.
    BuildBoard("R- m2:h G");
    ExplodeAt(0, 0);
    // The middle cell reads as empty with its honey still in place.
    EXPECT_EQ(BoardText(), Trimmed(". .:h ."));
    EXPECT_EQ(board->gameState.ElementCount(ElementType::Honey), 0);
    // Each step counts the kind that was hit, so going from m2 to m1 to nothing adds one to both
    // counters.
    EXPECT_EQ(board->gameState.SpecialBlockCount(SpecialBlockType::Marshmallow2), 1);
    EXPECT_EQ(board->gameState.SpecialBlockCount(SpecialBlockType::Marshmallow1), 1);
}

// ---- Blockers -----------------------------------------------------------------------------------

TEST_F(ExplosionTest, MarshmallowStepsDownOnceForEveryNeighbourThatExplodes)
{
    // The L's corner (0,0) column and row touch (1,1) from above and from the left.
    BuildBoard(R"(
        R R  R
        R m3 G
        R B  Y)");
    // Of the five reds, (1,0) and (0,1) share a side with the marshmallow. The other three touch
    // it at a corner and do not count, so it takes two steps, from m3 to m2 to m1.
    ASSERT_TRUE(Resolve());
    EXPECT_TRUE(IsBlock(At(1, 1), SpecialBlockType::Marshmallow1));
    EXPECT_EQ(board->gameState.SpecialBlockCount(SpecialBlockType::Marshmallow3), 1);
    EXPECT_EQ(board->gameState.SpecialBlockCount(SpecialBlockType::Marshmallow2), 1);
    EXPECT_EQ(CountSound("Marshmallow"), 2);
}

TEST_F(ExplosionTest, LastMarshmallowLayerLeavesItsCellEmpty)
{
    BuildBoard(R"(
        R  R R
        m1 G B)");
    ASSERT_TRUE(Resolve());
    EXPECT_EQ(At(0, 1), nullptr);
    EXPECT_EQ(board->gameState.SpecialBlockCount(SpecialBlockType::Marshmallow1), 1);
}

TEST_F(ExplosionTest, LicoriceBetweenTwoMatchesGoesAtTheFirstHit)
{
    BuildBoard(R"(
        R li R
        R G  R
        R B  R)");
    ASSERT_TRUE(Resolve());
    EXPECT_EQ(At(1, 0), nullptr);
    // The reds at (0,0) and (2,0) both touch this cell, but the second finds it already empty. A
    // count of 2 would mean one block had been collected twice.
    EXPECT_EQ(board->gameState.SpecialBlockCount(SpecialBlockType::Licorice), 1);
    EXPECT_EQ(CountSound("Licorice"), 1);
}

TEST_F(ExplosionTest, LayeredCupcakeStepsDownAndLastLayerResists)
{
    BuildBoard(R"(
        R  R R  G
        c2 B c1 Y)");
    ASSERT_TRUE(Resolve());
    EXPECT_TRUE(IsBlock(At(0, 1), SpecialBlockType::Cupcake1));
    // This one began as c1 and was hit without changing, whereas the cupcake at (0,1) got to the
    // same kind by losing a layer.
    EXPECT_TRUE(IsBlock(At(2, 1), SpecialBlockType::Cupcake1));
    EXPECT_TRUE(board->explodedCupcake);
    // A cupcake that resists at its last layer must not be counted as collected.
    EXPECT_EQ(board->gameState.SpecialBlockCount(SpecialBlockType::Cupcake1), 0);
}

TEST_F(ExplosionTest, UnbreakableAndLockResistEveryExplosion)
{
    BuildBoard(R"(
        R  R  R
        ub lk G)");
    ASSERT_TRUE(Resolve());
    // Both blocks lie directly under matched reds, so they are truly hit and not merely out of
    // reach.
    EXPECT_TRUE(IsBlock(At(0, 1), SpecialBlockType::Unbreakable));
    EXPECT_TRUE(IsBlock(At(1, 1), SpecialBlockType::Lock));
}

TEST_F(ExplosionTest, DestroyingTheLastChocolateMarksAllChocolateDestroyed)
{
    BuildBoard(R"(
        R  R R
        ch G B)");
    ASSERT_TRUE(Resolve());
    EXPECT_TRUE(board->gameState.destroyedAllChocolates);
    // A separate flag from the one above: this tells that a chocolate went, the other that none is
    // left.
    EXPECT_TRUE(board->explodedChocolate);
}

TEST_F(ExplosionTest, ChocolateLeftElsewhereKeepsTheFlagDown)
{
    BuildBoard(R"(
        R  R R G
        ch G B Y
        Y  O P ch)");
    // The chocolate at (0,1) goes with the match, but the one at (3,2) touches no matched candy
    // and stays.
    ASSERT_TRUE(Resolve());
    EXPECT_FALSE(board->gameState.destroyedAllChocolates);
}

TEST_F(ExplosionTest, BoardThatNeverHadChocolateNeverCountsItAsDestroyed)
{
    BuildBoard(R"(
        R R R
        G B Y)");
    // Finding no chocolate on the board is not enough to raise the flag; one must have been
    // destroyed. Otherwise the first match on a board like this would meet a chocolate goal.
    ASSERT_TRUE(Resolve());
    EXPECT_FALSE(board->gameState.destroyedAllChocolates);
}

TEST_F(ExplosionTest, FruitSurvivesTheReachOfStripes)
{
    BuildBoard("R- fc G");
    ExplodeAt(0, 0);
    EXPECT_EQ(BoardText(), Trimmed(". fc ."));
    // Being reached by an explosion neither removes a fruit nor collects it.
    EXPECT_EQ(board->gameState.CollectableCount(CollectableType::Cherry), 0);
}

// ---- Marks ----------------------------------------------------------------------------------------

TEST_F(ExplosionTest, BonusTimeCandyAddsFiveWhenItGoes)
{
    BuildBoard("R+t R R G", 20);
    ASSERT_TRUE(Resolve());
    // The 20 passed to BuildBoard plus the 5 of the mark.
    EXPECT_EQ(board->currentLimit, 25);
    EXPECT_EQ(ui.limit, 25);
    // The mark is a pooled object of its own and has to go back when its candy does.
    EXPECT_EQ(board->tilePool->GetPropertiesPool(PropertyType::BonusTime)->ActiveCount(), 0);
}

TEST_F(ExplosionTest, DestroyPropertiesTakesMarksOffWithoutEffect)
{
    BuildBoard("R+t G+5 B", 20);
    board->DestroyProperties();
    // Taking the bonus mark off this way must not pay out its 5.
    EXPECT_EQ(board->currentLimit, 20);
    EXPECT_EQ(At(0, 0)->property, nullptr);
    // A listener that outlived its mark would still be called when the next action ends.
    EXPECT_EQ(board->onActionEnded.Count(), 0u);
    EXPECT_EQ(BoardText(), Trimmed("R G B"));
}

} // namespace
} // namespace Cordelo::Game::Common::Testing
