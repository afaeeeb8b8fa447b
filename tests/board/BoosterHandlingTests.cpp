// The board's booster handlers: a press with a booster armed, the switch, paying for boosters,
// and the pre-level boosters when the level is built and when play begins.

#include "board/Booster.h"
#include "data/PreferenceKeys.h"
#include "engine/PreferenceStore.h"

#include "support/BoardFixture.h"

#include <gmock/gmock.h>

namespace Cordelo::Game::Common::Testing {
namespace {

/// A booster button that remembers the counts it was shown.
class RecordingButton : public IBoosterButton {
public:
    explicit RecordingButton(BoosterType boosterType) : type(boosterType) {}
    BoosterType GetBoosterType() const override { return type; }
    void UpdateAmount(int amount) override { shown.push_back(amount); }
    BoosterType type;
    // Holds one entry per call, so a test sees how often the button was updated as well as the
    // last count.
    std::vector<int> shown;
};

// Counts how often the board ends booster mode; popups are still recorded by the base class.
class BoosterHost : public RecordingHost {
public:
    void DisableBoosterMode() override { ++boosterModeEnds; }
    int boosterModeEnds = 0;
};

class BoosterHandlingTest : public BoardFixture {
protected:
    // The base set-up runs first because the steps below use the board. The preference store is a
    // shared instance, so a new in-memory one keeps counts owned in one test out of the next.
    void SetUp() override
    {
        BoardFixture::SetUp();
        Core::PreferenceStore::SetInstance(std::make_unique<Core::MemoryPreferenceStore>());
        BoosterData::Clear();
        board->SetHost(&boosterHost);
        board->onActionEnded.Add([this] { ++actionsEnded; });
    }
    // Armed boosters are static and outlive the fixture; one left over would change the next board
    // built, for example by adding moves to its limit.
    void TearDown() override { BoosterData::Clear(); }

    void Own(BoosterType type, int count) { WriteBoosterCount(Core::PreferenceStore::Instance(), type, count); }
    int Owned(BoosterType type) { return ReadBoosterCount(Core::PreferenceStore::Instance(), type); }
    int CountKind(TileKind kind) const
    {
        int count = 0;
        // Empty cells are null in the grid, hence the check before Kind().
        for (const Tile* tile : board->GetTiles()) {
            count += tile && tile->Kind() == kind ? 1 : 0;
        }
        return count;
    }

    BoosterHost boosterHost;
    int actionsEnded = 0;
};

TEST_F(BoosterHandlingTest, ABoosterThatTookEffectIsPaidForEndsBoosterModeAndStartsACascade)
{
    BuildBoard("R G B Y\nG B Y R\nB Y R G\nY R G B");
    // Two are owned, so the press refused during the cascade still has one to lose; the last count
    // check shows it did not.
    Own(BoosterType::Lollipop, 2);
    RecordingButton button(BoosterType::Lollipop);
    EXPECT_EQ(board->HandleBoosterInput(&button, At(3, 3)), BoosterOutcome::Used);
    EXPECT_EQ(Owned(BoosterType::Lollipop), 1);
    EXPECT_THAT(button.shown, ::testing::ElementsAre(1));
    EXPECT_EQ(boosterHost.boosterModeEnds, 1);
    EXPECT_TRUE(board->InputLocked());
    // While the cascade runs the next press is refused, not kept.
    EXPECT_EQ(board->HandleBoosterInput(&button, At(0, 0)), BoosterOutcome::Refused);
    Settle();
    EXPECT_FALSE(board->InputLocked());
    EXPECT_EQ(Owned(BoosterType::Lollipop), 1);
    EXPECT_EQ(board->currentLimit, 20); // a booster is no move
}

TEST_F(BoosterHandlingTest, APressThatTakesNoEffectCostsNothingAndKeepsBoosterMode)
{
    struct Case {
        const char* name;
        BoosterType booster;
        int x;
        int y;
    };
    // The bomb's square around (2, 0) also reaches the marshmallow and two candies, yet they must
    // stay: a press on the unbreakable block is ignored as a whole.
    for (const Case& c : {Case{"colour bomb on a marshmallow", BoosterType::ColorBomb, 1, 0},
                          Case{"lollipop on an unbreakable block", BoosterType::Lollipop, 2, 0},
                          Case{"bomb on an unbreakable block", BoosterType::Bomb, 2, 0}}) {
        BuildBoard("R m2 ub\nG B Y");
        Own(c.booster, 1);
        // The host lives as long as the fixture while the board is rebuilt each round, so its
        // counter is reset by hand.
        boosterHost.boosterModeEnds = 0;
        RecordingButton button(c.booster);
        EXPECT_EQ(board->HandleBoosterInput(&button, At(c.x, c.y)), BoosterOutcome::Ignored) << c.name;
        EXPECT_EQ(Owned(c.booster), 1) << c.name;
        EXPECT_EQ(boosterHost.boosterModeEnds, 0) << c.name;
        EXPECT_EQ(BoardText(), Trimmed("R m2 ub\nG B Y")) << c.name;
    }
}

TEST_F(BoosterHandlingTest, TheTutorialLetsOnlyItsPiecesTakeABooster)
{
    BuildBoard("R G B Y\nG B Y R\nB Y R G");
    Own(BoosterType::Lollipop, 5);
    Own(BoosterType::Switch, 5);
    RecordingButton lollipop(BoosterType::Lollipop);
    RecordingButton switcher(BoosterType::Switch);

    // From here a piece takes a booster only once it is passed to AddEnabledTiles; both handlers
    // answer Ignored for the others.
    board->DisableAllTiles();
    EXPECT_EQ(board->HandleBoosterInput(&lollipop, At(0, 0)), BoosterOutcome::Ignored);
    EXPECT_EQ(board->HandleSwitchBoosterInput(&switcher, At(0, 0), At(1, 0)), BoosterOutcome::Ignored);

    board->AddEnabledTiles({At(1, 1)});
    EXPECT_EQ(board->HandleBoosterInput(&lollipop, At(0, 0)), BoosterOutcome::Ignored);
    EXPECT_EQ(board->HandleBoosterInput(&lollipop, At(1, 1)), BoosterOutcome::Used);
    Settle();

    // Looked up after the cascade has settled, since the lollipop made pieces fall and cells may
    // hold other pieces now.
    Tile* first = At(0, 2);
    Tile* second = At(1, 2);
    // The order of the pair counts for the switch: dragging from the second piece to the first is
    // ignored, from the first to the second is accepted.
    board->AddEnabledTiles({first, second});
    EXPECT_EQ(board->HandleSwitchBoosterInput(&switcher, second, first), BoosterOutcome::Ignored);
    EXPECT_EQ(board->HandleSwitchBoosterInput(&switcher, first, second), BoosterOutcome::Used);
    Settle();
    // Five owned less one used leaves 4 of each, so the ignored presses cost nothing.
    EXPECT_EQ(Owned(BoosterType::Lollipop), 4);
    EXPECT_EQ(Owned(BoosterType::Switch), 4);
}

TEST_F(BoosterHandlingTest, SwitchWithoutALineLeavesBothExchangedAndPaysOnArrival)
{
    BuildBoard("R G B Y\nG B Y R\nB Y R G");
    Own(BoosterType::Switch, 1);
    RecordingButton button(BoosterType::Switch);
    // The cells lie three columns and two rows apart: the switch, unlike a normal move, is not
    // bound to neighbours. Afterwards red stands twice in the bottom row and green twice in the
    // top row, too few for a line.
    EXPECT_EQ(board->HandleSwitchBoosterInput(&button, At(0, 0), At(3, 2)), BoosterOutcome::Used);
    EXPECT_TRUE(board->CurrentlySwapping());
    EXPECT_EQ(Owned(BoosterType::Switch), 1); // paid when the exchange arrives
    loop.AdvanceBy(GameBoard::SwapDuration);
    EXPECT_EQ(BoardText(), Trimmed("G G B Y\nG B Y R\nB Y R R"));
    EXPECT_EQ(Owned(BoosterType::Switch), 0);
    EXPECT_EQ(boosterHost.boosterModeEnds, 1);
    // With no line there is no cascade to wait for, so the action ends as soon as the exchange
    // arrives.
    EXPECT_EQ(actionsEnded, 1);
    EXPECT_EQ(board->currentLimit, 20);
    EXPECT_EQ(CountSound("Swipe"), 0);
}

TEST_F(BoosterHandlingTest, SwitchIntoALineOfFourMakesAStripedCandyWhereTheDraggedCandyLands)
{
    // Exchanging the red at (2, 1) with the blue at (2, 0) turns the top row from R R B R into R R
    // R R. The blue lands beside one other blue only, so no second line forms.
    BuildBoard(R"(
        R R B R
        G B R Y
        B Y G G)");
    Own(BoosterType::Switch, 1);
    RecordingButton button(BoosterType::Switch);
    // The red candy below is dragged up into the gap of the top row.
    EXPECT_EQ(board->HandleSwitchBoosterInput(&button, At(2, 1), At(2, 0)), BoosterOutcome::Used);
    // Advances just to the end of the exchange, so the new candy is seen in the cell where it was
    // made, before the rest of the cascade runs.
    loop.AdvanceBy(GameBoard::SwapDuration);
    const Tile* made = At(2, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Kind(), TileKind::StripedCandy);
    EXPECT_EQ(AsCandy(const_cast<Tile*>(made))->color, CandyColor::Red);
    EXPECT_EQ(actionsEnded, 0); // a cascade follows instead
    Settle();
    EXPECT_EQ(Owned(BoosterType::Switch), 0);
    // The action ends once, after the cascade, and not a second time for the exchange itself.
    EXPECT_EQ(actionsEnded, 1);
}

TEST_F(BoosterHandlingTest, ExtraMovesArmedAddsTheConfiguredMovesOnceAndIsUsedUp)
{
    Own(BoosterType::ExtraMoves, 2);
    // Arming has to come before BuildBoard, because the extra moves are added while the level is
    // built: 20 + 5 = 25.
    BoosterData::Activate(BoosterType::ExtraMoves);
    BuildBoard("R G B\nG B Y", 20);
    EXPECT_EQ(board->currentLimit, 25);
    EXPECT_EQ(Owned(BoosterType::ExtraMoves), 1);
    EXPECT_FALSE(BoosterData::IsActive(BoosterType::ExtraMoves));
    BuildBoard("R G B\nG B Y", 20); // a replay without arming it again
    EXPECT_EQ(board->currentLimit, 20);
}

TEST_F(BoosterHandlingTest, ExtraMovesOnATimeLevelAddsTheConfiguredSeconds)
{
    GameConfiguration configuration = TestConfiguration();
    configuration.numExtraTime = 15;
    board->SetGameConfiguration(std::move(configuration));
    Own(BoosterType::ExtraMoves, 1);
    BoosterData::Activate(BoosterType::ExtraMoves);
    ParsedBoard parsed = ParseBoard("R G B\nG B Y");
    // The level is taken from the parser and changed by hand, since it needs a time limit before
    // BuildLevel reads it.
    Level level = std::move(*parsed.level);
    level.limitType = LimitType::Time;
    level.limit = 60;
    level.availableCandies.push_back({CandyColor::Blue, 1.0});
    ASSERT_TRUE(board->BuildLevel(std::move(level)));
    // The same booster adds numExtraTime on a time level: 60 + 15 = 75.
    EXPECT_EQ(board->currentLimit, 75);
    EXPECT_EQ(Owned(BoosterType::ExtraMoves), 0);
}

TEST_F(BoosterHandlingTest, SweetStartPlacesThreeStripedCandiesHalfASecondApartOnPlainCandies)
{
    BuildBoard(R"(
        R G B Y
        G m1 Y R
        B Y ub G
        Y R G B)");
    Own(BoosterType::SweetStart, 1);
    // Arming after the build is early enough here, because this booster takes effect in
    // AddStartingCandies and not in BuildLevel.
    BoosterData::Activate(BoosterType::SweetStart);
    board->AddStartingCandies();
    // The first candy is placed within the call itself; the second follows at 0.5 s and the third
    // at 1.0 s. Booster input counts as busy in between.
    EXPECT_EQ(CountKind(TileKind::StripedCandy), 1);
    EXPECT_TRUE(board->BoosterInputBusy());
    loop.AdvanceBy(0.49);
    EXPECT_EQ(CountKind(TileKind::StripedCandy), 1);
    loop.AdvanceBy(0.01);
    EXPECT_EQ(CountKind(TileKind::StripedCandy), 2);
    loop.AdvanceBy(0.5);
    EXPECT_EQ(CountKind(TileKind::StripedCandy), 3);
    // One more interval passes to show that no fourth candy follows.
    loop.AdvanceBy(0.5);
    EXPECT_EQ(CountKind(TileKind::StripedCandy), 3);
    EXPECT_EQ(CountSound("BoosterAward"), 3);
    EXPECT_FALSE(board->BoosterInputBusy());
    // The blockers stayed; the striped candies took plain candies' places.
    EXPECT_EQ(CountKind(TileKind::SpecialBlock), 2);
    // Of 16 cells, 2 hold blockers and 3 striped candies, which leaves 11 plain ones. A striped
    // candy placed over an earlier one would break this sum.
    EXPECT_EQ(CountKind(TileKind::Candy), 16 - 2 - 3);
    EXPECT_EQ(Owned(BoosterType::SweetStart), 0);
    EXPECT_FALSE(BoosterData::IsActive(BoosterType::SweetStart));
}

TEST_F(BoosterHandlingTest, ComboClearPlacesAStripedAndAWrappedCandySideBySide)
{
    BuildBoard(R"(
        R G B Y
        G B Y R)");
    Own(BoosterType::ComboClear, 1);
    BoosterData::Activate(BoosterType::ComboClear);
    board->AddStartingCandies();
    EXPECT_EQ(CountKind(TileKind::StripedCandy), 1);
    EXPECT_EQ(CountKind(TileKind::WrappedCandy), 0);
    loop.AdvanceBy(0.5);
    // An assertion that stops the test, because the wrapped pointer found below is dereferenced
    // without a check.
    ASSERT_EQ(CountKind(TileKind::WrappedCandy), 1);
    const Tile* striped = nullptr;
    const Tile* wrapped = nullptr;
    for (const Tile* tile : board->GetTiles()) {
        striped = tile && tile->Kind() == TileKind::StripedCandy ? tile : striped;
        wrapped = tile && tile->Kind() == TileKind::WrappedCandy ? tile : wrapped;
    }
    // The sum of the column and row distances is 1 only for direct neighbours; a diagonal pair
    // would give 2.
    EXPECT_EQ(std::abs(striped->x - wrapped->x) + std::abs(striped->y - wrapped->y), 1);
    EXPECT_EQ(Owned(BoosterType::ComboClear), 0);
}

TEST_F(BoosterHandlingTest, StartingBoostersWithNoRoomPlaceWhatFitsAndKeepTheRest)
{
    // No two plain candies are neighbours, and only one plain candy exists.
    BuildBoard("R m1 ub");
    // The combo needs two neighbouring plain candies and finds none, while the sweet start can
    // place one of its three.
    Own(BoosterType::ComboClear, 1);
    Own(BoosterType::SweetStart, 1);
    BoosterData::Activate(BoosterType::ComboClear);
    BoosterData::Activate(BoosterType::SweetStart);
    board->AddStartingCandies();
    Settle();
    EXPECT_EQ(CountKind(TileKind::StripedCandy), 1);
    EXPECT_EQ(Owned(BoosterType::ComboClear), 1); // nothing placed: kept
    EXPECT_EQ(Owned(BoosterType::SweetStart), 0); // one placed: used
    // Both are disarmed, even the combo that placed nothing and was not paid for.
    EXPECT_TRUE(BoosterData::ActiveBoosters.empty());
    EXPECT_FALSE(board->BoosterInputBusy());
}

TEST_F(BoosterHandlingTest, AnIdlePlayerSeesAHintSevenSecondsAfterPlayStarts)
{
    // Exchanging the green at (2, 0) with the red on its right makes three reds, so there is a
    // move to suggest.
    BuildBoard(R"(
        R R G R
        Y B R O)");
    board->StartGame();
    loop.AdvanceBy(GameBoard::TimeBetweenRandomMatchSuggestions - 0.1);
    EXPECT_TRUE(board->SuggestedTiles().empty());
    loop.AdvanceBy(0.1);
    EXPECT_FALSE(board->SuggestedTiles().empty());
}

TEST_F(BoosterHandlingTest, ABoardThatStartsWithoutAMoveIsRegeneratedAfterTheHintWait)
{
    // No colour occurs more than twice, so no exchange can make a line of three.
    BuildBoard(R"(
        R G B
        Y O P
        G B R)");
    ASSERT_TRUE(board->PossibleSwaps().empty());
    // A copy of the piece pointers, kept to compare with the grid after it has been regenerated.
    const std::vector<Tile*> before = board->GetTiles();
    board->StartGame();
    loop.AdvanceBy(GameBoard::TimeBetweenRandomMatchSuggestions);
    EXPECT_THAT(boosterHost.popups, ::testing::ElementsAre("Popups/RegenLevelPopup"));
    loop.AdvanceBy(2.0);
    EXPECT_NE(board->GetTiles(), before);
}

TEST_F(BoosterHandlingTest, AContinueStartsTheHintTimerAgain)
{
    BuildBoard(R"(
        R R G R
        Y B R O)");
    board->currentLimit = 0;
    // StartGame is left out on purpose of the check: the hint has to come from the timer that
    // Continue starts. The limit goes from 0 to 5.
    board->Continue();
    EXPECT_EQ(board->currentLimit, 5);
    loop.AdvanceBy(GameBoard::TimeBetweenRandomMatchSuggestions);
    EXPECT_FALSE(board->SuggestedTiles().empty());
}

TEST_F(BoosterHandlingTest, BoosterModeStopsTheHintAndACancelOnAStillBoardStartsItAgain)
{
    BuildBoard(R"(
        R R G R
        Y B R O)");
    int selected = 0;
    int used = 0;
    board->onBoosterSelected.Add([&] { ++selected; });
    board->onBoosterUsed.Add([&] { ++used; });
    board->StartGame();
    loop.AdvanceBy(GameBoard::TimeBetweenRandomMatchSuggestions);
    ASSERT_FALSE(board->SuggestedTiles().empty());
    board->OnBoosterModeEnabled();
    EXPECT_TRUE(board->SuggestedTiles().empty());
    EXPECT_EQ(selected, 1);
    // Waits two full intervals, so a timer that was merely restarted by booster mode would show
    // its hint here.
    loop.AdvanceBy(GameBoard::TimeBetweenRandomMatchSuggestions * 2);
    EXPECT_TRUE(board->SuggestedTiles().empty());
    // A cancel raises onBoosterUsed too, although no booster was spent, and the hint then needs a
    // full new wait.
    board->OnBoosterModeDisabled();
    EXPECT_EQ(used, 1);
    loop.AdvanceBy(GameBoard::TimeBetweenRandomMatchSuggestions);
    EXPECT_FALSE(board->SuggestedTiles().empty());
}

} // namespace
} // namespace Cordelo::Game::Common::Testing
