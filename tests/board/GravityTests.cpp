// Gravity and refill: the four phases, holes, spawn stacking, spawn chances, collectables at the
// bottom, keys and locks. Refill uses one colour so the new pieces are known.

#include "support/BoardFixture.h"

#include <gmock/gmock.h>

#include <string>

namespace Cordelo::Game::Common::Testing {
namespace {

class GravityTest : public BoardFixture {
protected:
    /// One gravity step with refill in `refillColor`, run until every movement has landed.
    std::string Fall(std::string_view text, std::string_view refillColor = "R")
    {
        BuildBoard(text, 20, refillColor);
        board->ApplyGravityInternal();
        Settle();
        return BoardText();
    }
};

TEST_F(GravityTest, PiecesFallStraightAndTheColumnIsRefilledFromAbove)
{
    EXPECT_EQ(Fall(R"(
        G
        .
        B
        .)"), Trimmed(R"(
        R
        R
        G
        B)"));
}

TEST_F(GravityTest, PieceOnIceStaysAndTheCellUnderItIsNotRefilled)
{
    EXPECT_EQ(Fall(R"(
        G:i
        .)"), Trimmed(R"(
        G:i
        .)"));
}

// The fixed-piece test reads a flag kept per cell with the layers: a layer hit away under a
// piece must free it, a thinner one still holds it.
struct IceHitCase {
    const char* name;
    const char* board;
    const char* afterFall;
};

class IceHitTest : public GravityTest, public ::testing::WithParamInterface<IceHitCase> {};

TEST_P(IceHitTest, PieceFallsOnceTheIceUnderItIsGone)
{
    BuildBoard(GetParam().board, 20, "R");
    board->DestroyElements(At(0, 0));
    board->ApplyGravityInternal();
    Settle();
    EXPECT_EQ(BoardText(), Trimmed(GetParam().afterFall));
}

INSTANTIATE_TEST_SUITE_P(Layers, IceHitTest,
                         ::testing::Values(IceHitCase{"SingleIceGoes", "G:i\n.", "R\nG"},
                                           IceHitCase{"DoubleIceLeavesOneLayer", "G:I\n.", "G:i\n."}),
                         [](const ::testing::TestParamInfo<IceHitCase>& info) { return std::string(info.param.name); });

TEST_F(GravityTest, CellsUnderAFixedBlockerFillFromTheLeftColumnFirstLowestFirst)
{
    // The left column gives its two pieces next to and above the blocker; its remaining piece
    // drops by two. The blue candy left above the gap then slides down-left (phase 3) before
    // the refill.
    EXPECT_EQ(Fall(R"(
        G O B
        Y O P
        R ub G
        P .  O
        B .  Y)"), Trimmed(R"(
        R R  B
        O O  P
        G ub G
        P Y  O
        B R  Y)"));
}

TEST_F(GravityTest, RestingPieceSlidesDownLeftBeforeDownRightAndRefillSlidesToo)
{
    EXPECT_EQ(Fall(R"(
        . G .
        . B .
        Y O Y)"), Trimmed(R"(
        R R R
        G B R
        Y O Y)"));
}

TEST_F(GravityTest, PiecesPassThroughAHoleWithClosedSides)
{
    EXPECT_EQ(Fall(R"(
        ub G ub
        ub # ub
        ub . ub
        ub B ub)"), Trimmed(R"(
        ub R ub
        ub # ub
        ub G ub
        ub B ub)"));
}

TEST_F(GravityTest, AHoleClosesOnceTheCellUnderItIsFilled)
{
    // The lower piece falls first. With one cell under the hole it fills that cell and the hole
    // becomes a wall for the piece above; with two cells both pieces pass through.
    struct Case {
        std::string_view before, after;
    };
    const Case cases[] = {
        {R"(
        ub G ub
        ub Y ub
        ub # ub
        ub . ub
        ub B ub)", R"(
        ub R ub
        ub G ub
        ub # ub
        ub Y ub
        ub B ub)"},
        {R"(
        ub G ub
        ub Y ub
        ub # ub
        ub . ub
        ub . ub)", R"(
        ub R ub
        ub R ub
        ub # ub
        ub G ub
        ub Y ub)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fall(c.before), Trimmed(c.after)) << c.before;
    }
}

TEST_F(GravityTest, HoleWithAnOpenSideStopsTheFall)
{
    // The yellow candy beside the hole makes it a wall: the green candy stays above it, and the
    // cell under the hole is filled from the side instead.
    const std::string after = Fall(R"(
        ub G ub
        Y  # ub
        ub . ub
        ub B ub)");
    EXPECT_TRUE(IsKind(At(1, 2), TileKind::Candy));
    EXPECT_EQ(static_cast<Candy*>(At(1, 2))->color, CandyColor::Yellow) << after;
}

TEST_F(GravityTest, SideFillingLooksAgainAtAColumnOnceTheOneBesideItHasChanged)
{
    // The cells under the hole and beside the empty ones are filled from the sides row by row.
    // A column that found nothing beside it to take is passed over for the rows below until a
    // filling changes it or a column next to it. A column left passed over after its neighbour
    // changed keeps gaps the side filling should have filled, the diagonal slides fill them
    // with other pieces, and the middle rows end up in other colours.
    EXPECT_EQ(Fall(R"(
        . O ub
        Y # Y
        . R .
        O . B
        O . G)"), Trimmed(R"(
        R R ub
        R # R
        Y R Y
        O O B
        O R G)"));
}

TEST_F(GravityTest, ColumnUnderAClosedTopHoleIsRefilledThroughIt)
{
    EXPECT_EQ(Fall(R"(
        ub # ub
        ub . ub
        ub . ub
        ub B ub)"), Trimmed(R"(
        ub # ub
        ub R ub
        ub R ub
        ub B ub)"));
}

TEST_F(GravityTest, NewPiecesStartStackedOneTwoThreeCellsAboveTheEntry)
{
    BuildBoard(R"(
        .
        .
        .
        G)", 20, "R");
    const Core::Vec2 entry = board->TilePosition(0, 0);
    board->ApplyGravityInternal();
    EXPECT_FLOAT_EQ(At(0, 2)->localPosition.y, entry.y + 1 * board->tileH);
    EXPECT_FLOAT_EQ(At(0, 1)->localPosition.y, entry.y + 2 * board->tileH);
    EXPECT_FLOAT_EQ(At(0, 0)->localPosition.y, entry.y + 3 * board->tileH);
    Settle();
    EXPECT_FLOAT_EQ(At(0, 0)->localPosition.y, entry.y);
    EXPECT_EQ(At(0, 0)->y, 0);
}

TEST_F(GravityTest, FallsTakeHalfASecondAndLandOnTheirCell)
{
    BuildBoard(R"(
        G
        .)");
    Tile* green = At(0, 0);
    board->ApplyGravityInternal();
    EXPECT_EQ(At(0, 1), green);
    EXPECT_EQ(green->y, 0); // its own cell follows when the movement ends
    loop.AdvanceBy(0.49);
    EXPECT_EQ(green->y, 0);
    loop.AdvanceBy(0.01);
    EXPECT_EQ(green->y, 1);
    EXPECT_EQ(green->localPosition, board->TilePosition(0, 1));
    EXPECT_EQ(green->TriggerCount("Falling"), 1);
}

TEST_F(GravityTest, ManyLandingsPlayTheFallSoundOnce)
{
    Fall(R"(
        G B Y O P G B Y O P
        . . . . . . . . . .)");
    EXPECT_EQ(CountSound("CandyFalling"), 1);
}

TEST_F(GravityTest, OwedCollectablesComeFirstThenCandies)
{
    BuildBoard(R"(
        .
        .
        .
        .)", 20, "R");
    board->level.collectableChance = 100;
    board->eligibleCollectables = {CollectableType::Cherry, CollectableType::Cherry};
    board->ApplyGravityInternal();
    Settle();
    EXPECT_EQ(BoardText(), Trimmed(R"(
        R
        R
        fc
        fc)"));
    EXPECT_TRUE(board->eligibleCollectables.empty());
}

struct SpawnCase {
    int draw;
    RefillSpawn expected;
};

TEST(RefillBands, ChancesAreLaidEndToEndFromZero)
{
    Level level;
    level.collectableChance = 10;
    level.licoriceChance = 5;
    level.keyChance = 5;
    for (const auto& [draw, expected] : std::vector<SpawnCase>{{0, RefillSpawn::Candy},
                                                                {9, RefillSpawn::Candy},
                                                                {10, RefillSpawn::Licorice},
                                                                {14, RefillSpawn::Licorice},
                                                                {15, RefillSpawn::Key},
                                                                {19, RefillSpawn::Key},
                                                                {20, RefillSpawn::Candy},
                                                                {99, RefillSpawn::Candy}}) {
        EXPECT_EQ(ChooseRefillSpawn(draw, level, false), expected) << "draw " << draw;
    }
    EXPECT_EQ(ChooseRefillSpawn(9, level, true), RefillSpawn::Collectable);
}

TEST(RefillBands, PropertyBandsFollowBonusTimeThenTheCountdowns)
{
    Level level;
    level.bonusTimeChance = 10;
    level.countdown5Chance = 10;
    level.countdown10Chance = 10;
    level.countdown15Chance = 10;
    EXPECT_EQ(ChooseRefillProperty(0, level), PropertyType::BonusTime);
    EXPECT_EQ(ChooseRefillProperty(10, level), PropertyType::Countdown5);
    EXPECT_EQ(ChooseRefillProperty(25, level), PropertyType::Countdown10);
    EXPECT_EQ(ChooseRefillProperty(39, level), PropertyType::Countdown15);
    EXPECT_EQ(ChooseRefillProperty(40, level), PropertyType::None);
}

// ---- Collectables and keys -----------------------------------------------------------------------

TEST_F(GravityTest, FruitIsCollectedOnlyAsTheLowestPieceOfItsColumn)
{
    BuildBoard(R"(
        fc fw
        #  Y)");
    EXPECT_TRUE(board->CheckCollectables());
    EXPECT_EQ(BoardText(), Trimmed(R"(
        . fw
        # Y)"));
    EXPECT_EQ(board->gameState.CollectableCount(CollectableType::Cherry), 1);
    EXPECT_EQ(board->gameState.CollectableCount(CollectableType::Watermelon), 0);
    EXPECT_EQ(board->gameState.score, 10);
    EXPECT_EQ(CountSound("Collectable"), 1);
    EXPECT_FALSE(board->CheckCollectables());
}

TEST_F(GravityTest, KeyBesideALockOpensItAndTheLastLockTakesEveryKey)
{
    BuildBoard(R"(
        k lk G
        B Y  k
        lk O k)");
    board->level.keyChance = 30;
    // The first key opens the lock to its right; the lock at the bottom left is not touched by
    // a key, so keys stay and keys keep coming.
    EXPECT_TRUE(board->CheckKeysAndLocks());
    EXPECT_EQ(BoardText(), Trimmed(R"(
        .  . G
        B  Y k
        lk O k)"));
    EXPECT_EQ(board->level.keyChance, 30);
    EXPECT_EQ(board->gameState.CollectableCount(CollectableType::Key), 1);
    EXPECT_FALSE(board->CheckKeysAndLocks());
}

TEST_F(GravityTest, OpeningTheLastLockCollectsTheOtherKeysAndStopsNewOnes)
{
    BuildBoard(R"(
        k lk G
        B Y  k)");
    board->level.keyChance = 30;
    EXPECT_TRUE(board->CheckKeysAndLocks());
    EXPECT_EQ(BoardText(), Trimmed(R"(
        . . G
        B Y .)"));
    EXPECT_EQ(board->gameState.CollectableCount(CollectableType::Key), 2);
    EXPECT_EQ(board->level.keyChance, 0);
    EXPECT_EQ(CountSound("Key"), 2);
    EXPECT_EQ(CountSound("Lock"), 1);
}

TEST_F(GravityTest, OpenedLockIsFixedAgainWhenItsCopyIsReused)
{
    BuildBoard("k lk");
    Tile* lock = At(1, 0);
    ASSERT_TRUE(board->CheckKeysAndLocks());
    Tile* again = board->CreateTile(0, 0, false); // any piece; then a lock from the same pool
    (void)again;
    Tile* reused = static_cast<Tile*>(&board->tilePool->GetSpecialBlockPool(SpecialBlockType::Lock).GetObject());
    EXPECT_EQ(reused, lock);
    EXPECT_FALSE(reused->destructable);
}

} // namespace
} // namespace Cordelo::Game::Common::Testing
