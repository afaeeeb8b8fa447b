// What each in-level booster destroys when applied to a piece.

#include "board/Booster.h"

#include "support/BoardFixture.h"

namespace Cordelo::Game::Common::Testing {
namespace {

// Applies boosters straight to a built board, without the board's input handlers, so payment and
// booster mode play no part. Apply makes the booster object and resolves it on one piece; it
// returns false both when the type has no object and when the booster took no effect. The table
// test then compares the grid at once, while the destroyed cells are still empty. The remaining
// tests cover which types have an object and the static list of armed boosters.
class BoosterTest : public BoardFixture {
protected:
    bool Apply(BoosterType type, int x, int y)
    {
        const std::unique_ptr<Booster> booster = MakeBooster(type);
        return booster && booster->Resolve(*board, At(x, y));
    }
};

// One row of the table. In the wrapped candy case the bomb at (1, 1) clears columns 0-2 of rows
// 0-2, and the wrapped candy it hits at (2, 2) clears columns 1-3 of rows 1-3, so (0, 3) survives.
struct ResolveCase {
    const char* name;
    const char* board;
    BoosterType booster;
    int x;
    int y;
    bool tookEffect;
    const char* after; // the grid right after the explosions, before anything falls
};

class BoosterResolveTest : public BoosterTest, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(BoosterResolveTest, LeavesTheExpectedGrid)
{
    const ResolveCase& c = GetParam();
    BuildBoard(c.board);
    EXPECT_EQ(Apply(c.booster, c.x, c.y), c.tookEffect);
    // No time has been advanced since the booster fired, so nothing has fallen or been refilled.
    EXPECT_EQ(BoardText(), Trimmed(c.after));
}

// The quiet boards hold no line, so only the booster's own reach shows.
INSTANTIATE_TEST_SUITE_P(Boosters, BoosterResolveTest,
                         ::testing::Values(
                             ResolveCase{"BombInACornerTakesOnlyTheFourCellsOnTheBoard",
                                         "R G B Y\nG B Y R\nB Y R G\nY R G B", BoosterType::Bomb, 0, 0, true,
                                         ". . B Y\n. . Y R\nB Y R G\nY R G B"},
                             ResolveCase{"BombInTheMiddleTakesTheNineCells", "R G B Y\nG B Y R\nB Y R G\nY R G B",
                                         BoosterType::Bomb, 1, 1, true, ". . . Y\n. . . R\n. . . G\nY R G B"},
                             ResolveCase{"BombSquareHoldingAWrappedCandyFiresItToo",
                                         "R G B Y O\nG B Y R P\nB Y O@ G R\nY R G B O\nP O R Y G", BoosterType::Bomb, 1, 1,
                                         true, ". . . Y O\n. . . . P\n. . . . R\nY . . . O\nP O R Y G"},
                             ResolveCase{"LollipopOnAStripedCandyFiresItsLine", "R G B Y\nG B- Y R\nB Y R G",
                                         BoosterType::Lollipop, 1, 1, true, "R G B Y\n. . . .\nB Y R G"},
                             ResolveCase{"LollipopOnAPlainCandyTakesOnlyIt", "R G B\nG B Y", BoosterType::Lollipop, 2, 1, true,
                                         "R G B\nG B ."},
                             ResolveCase{"ColorBombOnAMarshmallowDoesNothing", "R m2 B\nG B Y", BoosterType::ColorBomb, 1, 0,
                                         false, "R m2 B\nG B Y"},
                             ResolveCase{"ColorBombOnAGreenStripedCandyTakesEveryGreenWithItsEffect",
                                         "R G| B Y\nG B Y R\nB Y R G-\nY R P B", BoosterType::ColorBomb, 1, 0, true,
                                         "R . B Y\n. . Y R\n. . . .\nY . P B"}),
                         [](const ::testing::TestParamInfo<ResolveCase>& info) { return std::string(info.param.name); });

TEST_F(BoosterTest, OnlyThePieceBoostersHaveBoosterObjects)
{
    for (BoosterType type : {BoosterType::Lollipop, BoosterType::Bomb, BoosterType::ColorBomb}) {
        EXPECT_NE(MakeBooster(type), nullptr) << MemberName(type);
    }
    // These types act through the board instead: the switch through its own handler, the others
    // when the level is built or play begins. Callers must expect null for them.
    for (BoosterType type : {BoosterType::Switch, BoosterType::ExtraMoves, BoosterType::ComboClear, BoosterType::SweetStart}) {
        EXPECT_EQ(MakeBooster(type), nullptr) << MemberName(type);
    }
}

TEST(BoosterDataTest, ArmingTwiceArmsOnceAndDisarmingSaysWhetherItWasArmed)
{
    // The list is static, so it is emptied before its size is checked.
    BoosterData::Clear();
    BoosterData::Activate(BoosterType::SweetStart);
    BoosterData::Activate(BoosterType::SweetStart);
    EXPECT_EQ(BoosterData::ActiveBoosters.size(), 1u);
    // Arming twice stored a single entry, so one call removes it and the second finds nothing.
    EXPECT_TRUE(BoosterData::Deactivate(BoosterType::SweetStart));
    EXPECT_FALSE(BoosterData::Deactivate(BoosterType::SweetStart));
    EXPECT_TRUE(BoosterData::ActiveBoosters.empty());
}

} // namespace
} // namespace Cordelo::Game::Common::Testing
