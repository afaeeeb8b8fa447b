// The game scene's flow on virtual time: the goals reminder that starts play, the input gate,
// the end-of-level decision, the win bookkeeping, continuing, restarting and the pause button.

#include "LevelPlayFixture.h"

#include "data/PreferenceKeys.h"
#include "engine/Keys.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "progression/AnalyticsManager.h"

#include <optional>
#include <ostream>
#include <utility>

namespace Cordelo::Game::Testing {
namespace {

namespace Keys = Common::PreferenceKeys;
using Common::CandyColor;

// StartScene leaves the goals reminder on screen and StartPlaying goes on until the board takes
// input, so each test picks the point where it joins the flow. From there many of them set the
// score or the limit on the board by hand and call CheckEndGame, which saves playing a level to
// its end. Popups, fades and falling pieces need virtual time, so a check right after a call sees
// only what happened at once, and a check after Run sees what was delayed.
class GameSceneTest : public LevelPlayTest {};

TEST_F(GameSceneTest, GoalsReminderClosesItselfAfterItsTimeAndStartsPlay)
{
    StartScene(MakeLevel(LimitType::Moves, 10, Goals(ScoreGoal(100))));
    Run(0.2);
    EXPECT_EQ(FrontPopup(), "Popups/LevelGoalsPopup");
    EXPECT_FALSE(scene->gameStarted);
    EXPECT_FALSE(scene->AcceptsInput());

    // The 2.4 s count from the reminder's start, which came a few frames after the scene's.
    Run(Scenes::LevelPlay::GoalsPopupTime - 0.3);
    EXPECT_FALSE(scene->gameStarted) << "still showing the goals";
    // Now 0.2 + 2.1 + 0.3 = 2.6 s have passed, beyond the 2.4 s even with the few frames of delay.
    Run(0.3);
    EXPECT_TRUE(scene->gameStarted);
    EXPECT_TRUE(scene->AcceptsInput()) << "the closing reminder no longer counts as open";
}

TEST_F(GameSceneTest, ReminderClosedEarlyStillStartsPlay)
{
    StartScene(MakeLevel(LimitType::Moves, 10, Goals(ScoreGoal(100))));
    Run(0.2);
    ASSERT_EQ(FrontPopup(), "Popups/LevelGoalsPopup");
    // Closing the reminder starts play within the call. Its own timer is still due, and the longer
    // run below shows that it does no harm when its time comes.
    scene->CloseCurrentPopup();
    EXPECT_TRUE(scene->gameStarted);
    Run(Scenes::LevelPlay::GoalsPopupTime + 1.0);
    EXPECT_TRUE(scene->gameStarted);
}

// Two separate conditions close the gate, an open popup and an ended level. Each is shown alone,
// with the open gate checked in between.
TEST_F(GameSceneTest, InputGateRefusesInputWhileAPopupIsOpenOrTheLevelHasEnded)
{
    StartPlaying(MakeLevel(LimitType::Moves, 10, Goals(ScoreGoal(100))));
    EXPECT_TRUE(scene->AcceptsInput());

    scene->OnPauseButtonPressed();
    Run(0.2);
    ASSERT_EQ(FrontPopup(), "Popups/InGameSettingsPopup");
    EXPECT_FALSE(scene->AcceptsInput());
    // The settings popup's panel takes the press, and the gate keeps the board out of it anyway.
    Press(CellOnScreen(1, 1));
    EXPECT_EQ(scene->gameBoard->selectedTile.Get(), nullptr);
    Release(CellOnScreen(1, 1));

    scene->OnPauseButtonPressed();
    // The closing popup needs this time before it stops counting as open.
    Run(0.7);
    ASSERT_FALSE(scene->IsPopupOpen());
    // The selection is checked between press and release, while the piece is still held.
    Press(CellOnScreen(1, 1));
    EXPECT_EQ(scene->gameBoard->selectedTile.Get(), scene->gameBoard->GetTile(1, 1)) << "the board takes a press on a piece";
    Release(CellOnScreen(1, 1));

    // No popup is open here, so the refusal comes from the ended level alone.
    scene->EndGame();
    EXPECT_FALSE(scene->AcceptsInput());
}

TEST_F(GameSceneTest, ADragThatMeetsTheGoalsWinsWithMovesLeft)
{
    // Dragging the red piece at (1, 1) up lines up three reds in the top row.
    StartPlaying(MakeLevelOn(OneMoveBoard, LimitType::Moves, 10, Goals(CandyGoal(CandyColor::Red, 3))));

    // Row 0 is the top row, so going from y 1 to y 0 is a drag upwards.
    Drag(CellOnScreen(1, 1), CellOnScreen(1, 0));
    EXPECT_EQ(scene->gameBoard->currentLimit, 9) << "the move counts when the swap is accepted";
    EXPECT_FALSE(scene->gameFinished) << "decided only once the pieces have fallen";

    // The swap, the match and the fall all have to finish before the level is decided. The second
    // run covers the award and the opening of the popup.
    Run(3.0);
    EXPECT_TRUE(scene->gameFinished);
    Run(3.0);
    EXPECT_EQ(FrontPopup(), "Popups/WinPopup");
    EXPECT_EQ(scene->gameBoard->currentLimit, 9) << "a level without an award keeps its moves";
}

// A list of tapped cells, the moves they should cost and the cell that should still be selected at
// the end.
struct TapCase {
    const char* name;
    std::vector<std::pair<int, int>> taps;
    int movesUsed;
    /// The cell whose piece waits for a second tap afterwards, if any.
    std::optional<std::pair<int, int>> waiting;
};

class TapToSwapTest : public LevelPlayTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapToSwapTest, TwoTapsOnNeighboursSwapThem)
{
    // The red at (1, 1) tapped and then the green above it lines up three reds in the top row.
    StartPlaying(MakeLevelOn(OneMoveBoard, LimitType::Moves, 10, Goals(ScoreGoal(1000000))));
    // The goal of a million points cannot be met, so the level stays in play whatever the taps do.
    for (const auto& [x, y] : GetParam().taps) {
        Press(CellOnScreen(x, y));
        Release(CellOnScreen(x, y));
        Run(0.1);
    }
    // Long enough for an accepted swap to fall into place or a refused one to go back, after which
    // the move count is final.
    Run(3.0);
    EXPECT_EQ(scene->gameBoard->currentLimit, 10 - GetParam().movesUsed);
    const Common::Tile* waiting = scene->gameBoard->tapSelectedTile.Get();
    if (GetParam().waiting) {
        // Stops here on null, since the trigger is read through this pointer below.
        ASSERT_NE(waiting, nullptr);
        EXPECT_EQ(waiting, scene->gameBoard->GetTile(GetParam().waiting->first, GetParam().waiting->second));
        EXPECT_EQ(waiting->LastTrigger(), "Selected") << "lifted and pulsing while it waits";
    } else {
        EXPECT_EQ(waiting, nullptr);
    }
}

// Neighbours differ by one step in one direction: (1, 1) and (1, 0) swap, which leaves 10 - 1 = 9
// moves. (2, 0) is one step away in both directions, so it only becomes the new selection, as (3,
// 3) does. A swap that matches nothing costs no move and leaves no piece waiting.
INSTANTIATE_TEST_SUITE_P(
    Taps, TapToSwapTest,
    ::testing::Values(TapCase{"OneTapSelects", {{1, 1}}, 0, std::pair{1, 1}},
                      TapCase{"ANeighbourSwaps", {{1, 1}, {1, 0}}, 1, std::nullopt},
                      TapCase{"TheSameTapsTwiceLetGo", {{1, 1}, {1, 1}}, 0, std::nullopt},
                      TapCase{"AFarTapChoosesAgain", {{1, 1}, {3, 3}}, 0, std::pair{3, 3}},
                      TapCase{"ADiagonalIsNoNeighbour", {{1, 1}, {2, 0}}, 0, std::pair{2, 0}},
                      TapCase{"ANonMatchingNeighbourSwapsBack", {{0, 0}, {1, 0}}, 0, std::nullopt}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

// ---- The end-of-level decision ------------------------------------------------------------------

enum class Outcome { Playing, Won, Offer };

// One board state at the moment of decision and what should follow from it. The numbers are put
// straight on the board, so no case has to be played out.
struct DecisionCase {
    const char* name;
    LimitType limitType;
    int limitLeft;
    bool goalsMet;
    bool countdownExpired;
    Outcome expected;
};

// GoogleTest prints the parameter of a failed case with this operator. Without it the output would
// be the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const DecisionCase& c) { return out << c.name; }

class GameSceneDecisionTest : public LevelPlayTest, public ::testing::WithParamInterface<DecisionCase> {};

// Checks the decision at three moments: at once for the flags, after 0.3 s when no popup may be up
// yet, and after 1.0 s when the right one must be in front.
TEST_P(GameSceneDecisionTest, DecidesWonLostOrGoingOn)
{
    const DecisionCase& c = GetParam();
    StartPlaying(MakeLevel(c.limitType, 30, Goals(ScoreGoal(100))));
    Common::GameBoard& board = *scene->gameBoard;
    // Time levels: the timer is stopped so only the case's numbers decide.
    board.EndGame();
    board.currentLimit = c.limitLeft;
    board.countdownExpired = c.countdownExpired;
    // The goal is 100 points, so 150 meets it and 50 does not.
    board.gameState.score = c.goalsMet ? 150 : 50;

    scene->CheckEndGame();
    EXPECT_EQ(scene->gameFinished, c.expected != Outcome::Playing);
    EXPECT_EQ(board.CurrentlyAwarding(), c.expected == Outcome::Won) << "a win starts the award";
    Run(0.3);
    EXPECT_EQ(FrontPopup(), "") << "the offer waits 0.75 s, and so does the award";
    // Together with the 0.3 s above this makes 1.0 s, past the 0.75 s wait.
    Run(0.7);
    EXPECT_EQ(FrontPopup(), c.expected == Outcome::Won     ? "Popups/WinPopup"
                            : c.expected == Outcome::Offer ? "Popups/NoMovesOrTimePopup"
                                                           : "");

    // A second decision while the first one's popups run changes nothing.
    const std::size_t popups = scene->PopupCount();
    scene->CheckEndGame();
    Run(1.0);
    // A repeated decision would put up its own popup 0.75 s later, and the extra second gives it
    // the time to appear.
    EXPECT_EQ(scene->PopupCount(), popups);
}

// Met goals win a moves level at once, whether 12 moves are left or none. On a time level they
// must wait: with 10 seconds left play goes on, and at 0 it is won. An expired countdown ends the
// level even with 5 moves left, but met goals still turn that into a win.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameSceneDecisionTest,
    ::testing::Values(DecisionCase{"MovesGoalsMetWithMovesLeft", LimitType::Moves, 12, true, false, Outcome::Won},
                      DecisionCase{"MovesLastMoveGoalsMet", LimitType::Moves, 0, true, false, Outcome::Won},
                      DecisionCase{"MovesRunOut", LimitType::Moves, 0, false, false, Outcome::Offer},
                      DecisionCase{"MovesGoingOn", LimitType::Moves, 3, false, false, Outcome::Playing},
                      DecisionCase{"TimeGoalsMetBeforeTheEnd", LimitType::Time, 10, true, false, Outcome::Playing},
                      DecisionCase{"TimeUpGoalsMet", LimitType::Time, 0, true, false, Outcome::Won},
                      DecisionCase{"TimeUpGoalsUnmet", LimitType::Time, 0, false, false, Outcome::Offer},
                      DecisionCase{"CountdownRanOut", LimitType::Moves, 5, false, true, Outcome::Offer},
                      DecisionCase{"CountdownRanOutGoalsMet", LimitType::Moves, 5, true, true, Outcome::Won}),
    [](const ::testing::TestParamInfo<DecisionCase>& info) { return std::string(info.param.name); });

TEST_F(GameSceneTest, TimeLevelTicksAtOnceAndIsDecidedOneSecondAfterZero)
{
    StartScene(MakeLevel(LimitType::Time, 3, Goals(ScoreGoal(100))));
    // Set while the reminder is still up, so the goal of 100 is met long before time runs out and
    // the test shows that a time level waits all the same.
    scene->gameBoard->gameState.score = 500;
    Run(0.2);
    scene->CloseCurrentPopup();
    // Both waits below are measured from this moment. The time already spent is subtracted, so the
    // second call advances by about 1 s and not by 3.05 s.
    const double started = loop->Time();
    EXPECT_EQ(scene->gameBoard->currentLimit, 2) << "the first second goes at once";
    EXPECT_EQ(scene->gameUi->limitText->text, "00:02");
    loop->AdvanceBy(2.05 - (loop->Time() - started));
    EXPECT_EQ(scene->gameBoard->currentLimit, 0) << "a 3-second level shows 0 after 2 s";
    EXPECT_FALSE(scene->gameFinished) << "and is decided a second later";
    loop->AdvanceBy(3.05 - (loop->Time() - started));
    EXPECT_TRUE(scene->gameFinished);
    // Covers the 0.75 s that the award waits before the win popup.
    Run(1.0);
    EXPECT_EQ(FrontPopup(), "Popups/WinPopup");
}

// ---- Win bookkeeping ----------------------------------------------------------------------------

struct WinCase {
    const char* name;
    // Zero means that nothing is stored before the win, not that a zero is stored. The same goes
    // for the best score.
    int previousStars;
    int previousBest;
    int score;
    // What this play earned, which can be less than what stays stored: 1200 points after a
    // three-star win show 1 and keep 3.
    int shownStars;
    int storedStars;
    int storedBest;
};

std::ostream& operator<<(std::ostream& out, const WinCase& c) { return out << c.name; }

class GameSceneWinTest : public LevelPlayTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(GameSceneWinTest, StarsAndBestScoreNeverGoDown)
{
    const WinCase& c = GetParam();
    if (c.previousStars > 0) {
        Store().SetInt(Keys::LevelStarsKey(4), c.previousStars);
    }
    if (c.previousBest > 0) {
        Store().SetInt(Keys::LevelScoreKey(4), c.previousBest);
    }
    // Thresholds 1000, 2000, 3000.
    const Scenes::WinResult result = Scenes::StoreWin(4, c.score, 1000, 2000, 3000);
    EXPECT_EQ(result.stars, c.shownStars);
    EXPECT_EQ(Store().GetInt(Keys::LevelStarsKey(4), 0), c.storedStars);
    EXPECT_EQ(Store().GetInt(Keys::LevelScoreKey(4), 0), c.storedBest);
    // A read with default 0 cannot tell a missing key from a stored zero, so the key itself is
    // looked up.
    EXPECT_EQ(Store().HasKey(Keys::LevelStarsKey(4)), c.storedStars > 0) << "a starless win stores no stars";
}

// A score equal to a threshold reaches it: 3000 gives three stars and 2500 gives two. Stars and
// best score are each kept at their own maximum, so 7000 after a best of 9000 raises the stars
// from 2 to 3 and leaves 9000. A stored 7 is kept for the same reason, being more than 3.
INSTANTIATE_TEST_SUITE_P(Cases, GameSceneWinTest,
                         ::testing::Values(WinCase{"FirstWinThreeStars", 0, 0, 3000, 3, 3, 3000},
                                           WinCase{"FirstWinTwoStars", 0, 0, 2500, 2, 2, 2500},
                                           WinCase{"BelowOneStarStoresNoStars", 0, 0, 900, 0, 0, 900},
                                           WinCase{"OneStarAfterThreeKeepsThree", 3, 3500, 1200, 1, 3, 3500},
                                           WinCase{"TwoAfterOneRaisesToTwo", 1, 1100, 2100, 2, 2, 2100},
                                           WinCase{"LowerScoreKeepsBest", 2, 9000, 7000, 3, 3, 9000},
                                           WinCase{"BadStoredStarsAreNotLowered", 7, 0, 3000, 3, 7, 3000}),
                         [](const ::testing::TestParamInfo<WinCase>& info) { return std::string(info.param.name); });

TEST_F(GameSceneTest, WinShowsThisPlaysScoreAndStarsAfterTheAward)
{
    // An earlier best far above this play's 250, so the popup would give itself away if it showed
    // the stored score.
    Store().SetInt(Keys::LevelScoreKey(1), 9000);
    StartPlaying(MakeLevel(LimitType::Moves, 10, Goals(ScoreGoal(100))));
    scene->gameBoard->gameState.score = 250;
    scene->CheckEndGame();
    EXPECT_EQ(Store().GetInt(Keys::LevelStarsKey(1), 0), 0) << "the award may still score";
    // Past the 0.75 s wait before the award, after which the result is stored and the popup
    // opened.
    Run(1.0);
    EXPECT_EQ(Store().GetInt(Keys::LevelStarsKey(1), 0), 2);
    auto* popup = Front<Popups::WinPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->scoreText->text, "250") << "this play's score, not the best";
    EXPECT_EQ(popup->star3->image, "UI/StarOff");
    EXPECT_EQ(popup->star2->image, "UI/StarOn");
    EXPECT_EQ(Store().GetInt(Keys::LevelScoreKey(1), 0), 9000);
    EXPECT_EQ(popup->levelText->text, "Level 1");
}

// The result has to be stored whether or not the popup opens, or a broken template would cost the
// player the win.
TEST_F(GameSceneTest, AWinIsKeptEvenWhenItsPopupCannotOpen)
{
    StartPlaying(MakeLevel(LimitType::Moves, 10, Goals(ScoreGoal(100))));
    // This text is not valid JSON, so no popup can be built from it.
    Core::Resources::SetOverlay("Popups/WinPopup", "{ not a template");
    scene->gameBoard->gameState.score = 320;
    scene->CheckEndGame();
    Run(1.5);
    EXPECT_EQ(FrontPopup(), "");
    // 320 points give three stars on this level, where the 250 of the test before gave two.
    EXPECT_EQ(Store().GetInt(Keys::LevelStarsKey(1), 0), 3);
    EXPECT_EQ(Store().GetInt(Keys::LevelScoreKey(1), 0), 320);
    EXPECT_EQ(Common::ReadNextLevel(Store()), 2);
}

struct NextLevelCase {
    const char* name;
    int storedNextLevel; // 0: absent
    int levelId;
    int expectedNextLevel;
    // Also used to prepare the flag: it is first set to the opposite value, so the test fails if
    // the win does not write it.
    bool unlocked;
};

std::ostream& operator<<(std::ostream& out, const NextLevelCase& c) { return out << c.name; }

class GameSceneNextLevelTest : public LevelPlayTest, public ::testing::WithParamInterface<NextLevelCase> {};

TEST_P(GameSceneNextLevelTest, WinningTheFrontierLevelUnlocksTheNext)
{
    const NextLevelCase& c = GetParam();
    if (c.storedNextLevel > 0) {
        Store().SetInt(Keys::NextLevel, c.storedNextLevel);
    }
    StartPlaying(MakeLevel(LimitType::Moves, 10, Goals(ScoreGoal(100)), c.levelId));
    ASSERT_NE(Common::PuzzleMatchManager::instance, nullptr);
    // Starting from the opposite value also shows that a replayed level clears a flag that was
    // left true.
    Common::PuzzleMatchManager::instance->unlockedNextLevel = !c.unlocked;
    scene->gameBoard->gameState.score = 150;
    scene->CheckEndGame();
    // Read without running any time. The next level is stored with the decision itself, while the
    // stars wait for the award.
    EXPECT_EQ(Common::ReadNextLevel(Store()), c.expectedNextLevel);
    EXPECT_EQ(Common::PuzzleMatchManager::instance->unlockedNextLevel, c.unlocked);
}

// Winning level 8 with 8 stored moves on to 9, and winning 5 with 8 stored leaves 8. With nothing
// stored the player stands at level 1, so that win gives 2.
INSTANTIATE_TEST_SUITE_P(Cases, GameSceneNextLevelTest,
                         ::testing::Values(NextLevelCase{"FirstLevelWithNothingStored", 0, 1, 2, true},
                                           NextLevelCase{"FrontierLevel", 8, 8, 9, true},
                                           NextLevelCase{"ReplayedEarlierLevel", 8, 5, 8, false}),
                         [](const ::testing::TestParamInfo<NextLevelCase>& info) { return std::string(info.param.name); });

// ---- Continue, restart, lose, pause -------------------------------------------------------------

TEST_F(GameSceneTest, ContinueGivesExtraMovesOrARunningTimer)
{
    StartPlaying(MakeLevel(LimitType::Moves, 10, Goals(ScoreGoal(100))));
    // No moves left and the goal not met, which is the state that leads to the offer.
    scene->gameBoard->currentLimit = 0;
    scene->CheckEndGame();
    ASSERT_TRUE(scene->gameFinished);
    scene->Continue();
    EXPECT_FALSE(scene->gameFinished);
    // The offer adds five moves to the 0 that were left, and the HUD follows at once.
    EXPECT_EQ(scene->gameBoard->currentLimit, 5);
    EXPECT_EQ(scene->gameUi->limitText->text, "5");
}

// Five extra moves belong to a level that ran out of them. Here 7 are left and stay 7.
TEST_F(GameSceneTest, ContinuingAfterACountdownRanOutKeepsTheMoves)
{
    StartPlaying(MakeLevel(LimitType::Moves, 10, Goals(ScoreGoal(100))));
    scene->gameBoard->currentLimit = 7;
    scene->gameBoard->countdownExpired = true;
    scene->CheckEndGame();
    ASSERT_TRUE(scene->gameFinished) << "a countdown ends the level with moves left";
    scene->Continue();
    EXPECT_FALSE(scene->gameFinished);
    // The flag has to go, since a board that still carries it would be ended again by the next
    // decision.
    EXPECT_FALSE(scene->gameBoard->countdownExpired);
    EXPECT_EQ(scene->gameBoard->currentLimit, 7);
}

TEST_F(GameSceneTest, ContinuingATimeLevelRestartsItsTimer)
{
    StartPlaying(MakeLevel(LimitType::Time, 2, Goals(ScoreGoal(100))));
    // The limit of 2 drops to 1 when play starts, so two seconds take it to zero and through the
    // last second before the decision.
    Run(2.0);
    ASSERT_TRUE(scene->gameFinished);
    scene->Continue();
    EXPECT_EQ(scene->gameBoard->currentLimit, 14) << "15 seconds, the first gone at once";
    // One further tick, from 14 to 13, shows that the timer is running and not just refilled.
    Run(1.0);
    EXPECT_EQ(scene->gameBoard->currentLimit, 13);
}

TEST_F(GameSceneTest, LosingTakesOneLifeAndShowsTheGoalsWithCrosses)
{
    // Goals are held by unique_ptr, which cannot be copied out of a braced list, so the vector is
    // filled by hand and moved into the level.
    std::vector<std::unique_ptr<Common::Goal>> goals;
    goals.push_back(CandyGoal(CandyColor::Red, 20));
    StartPlaying(MakeLevel(LimitType::Moves, 10, std::move(goals)));
    Store().SetInt(Keys::NumLives, 5);
    scene->OpenLosePopup();
    // The life is taken as soon as the popup is asked for, before any time runs.
    EXPECT_EQ(Store().GetInt(Keys::NumLives, 0), 4);
    Run(0.3);
    auto* popup = Front<Popups::LosePopup>();
    ASSERT_NE(popup, nullptr);
    const auto icons = popup->GoalElements();
    ASSERT_EQ(icons.size(), 1u);
    // No red piece has been collected, so the goal of 20 is open and its icon carries the cross.
    EXPECT_FALSE(icons[0]->isCompleted);
    EXPECT_TRUE(icons[0]->crossImage->IsActiveSelf());
    EXPECT_FALSE(popup->scoreOnlyReachedText->IsActiveSelf());
}

TEST_F(GameSceneTest, RestartRebuildsTheLevelAndShowsTheGoalsAgain)
{
    StartPlaying(MakeLevel(LimitType::Moves, 10, Goals(ScoreGoal(100))));
    scene->gameBoard->currentLimit = 0;
    scene->CheckEndGame();
    // Resets both flags within the call. The goals reminder follows a little later, so play has to
    // be started again as on a first visit.
    scene->RestartGame();
    EXPECT_FALSE(scene->gameStarted);
    EXPECT_FALSE(scene->gameFinished);
    Run(0.3);
    EXPECT_EQ(FrontPopup(), "Popups/LevelGoalsPopup");
    // The level file of the selected level (1) is what is rebuilt.
    EXPECT_EQ(scene->CurrentLevel().id, 1);
    // Compared with the limit of the rebuilt level and not with the 10 of the level this test
    // made, which the restart replaced.
    EXPECT_EQ(scene->gameBoard->currentLimit, scene->CurrentLevel().limit);
}

TEST_F(GameSceneTest, PauseButtonTogglesTheSettingsAndLeavesTheFlowsPopupsAlone)
{
    StartScene(MakeLevel(LimitType::Moves, 10, Goals(ScoreGoal(100))));
    Run(0.2);
    // The goals reminder is in front, so this press must neither close it nor put the settings on
    // top.
    scene->OnPauseButtonPressed();
    Run(0.2);
    EXPECT_EQ(FrontPopup(), "Popups/LevelGoalsPopup") << "the goals reminder is not dismissed";
    Run(Scenes::LevelPlay::GoalsPopupTime + 0.5);

    scene->OnPauseButtonPressed();
    Run(0.2);
    EXPECT_EQ(FrontPopup(), "Popups/InGameSettingsPopup");
    EXPECT_EQ(scene->Find("SettingsButton")->Parent(), scene->canvas) << "the pause button stays above the popup";
    scene->OnPauseButtonPressed();
    Run(0.7);
    EXPECT_FALSE(scene->IsPopupOpen());
    EXPECT_EQ(scene->Find("SettingsButton")->Parent(), scene->gameUi) << "and goes back to the HUD";
    // A second round shows that the first close left the button ready to open the settings again.
    scene->OnPauseButtonPressed();
    Run(0.2);
    EXPECT_EQ(FrontPopup(), "Popups/InGameSettingsPopup");
    scene->OnPauseButtonPressed();
    Run(0.7);

    scene->gameBoard->currentLimit = 0;
    scene->CheckEndGame();
    // The offer waits 0.75 s after the decision.
    Run(1.0);
    ASSERT_EQ(FrontPopup(), "Popups/NoMovesOrTimePopup");
    scene->OnPauseButtonPressed();
    Run(0.7);
    EXPECT_EQ(FrontPopup(), "Popups/NoMovesOrTimePopup") << "the offer is answered, not paused away";
}

TEST_F(GameSceneTest, PauseHoldsTheClockAndTheHintUntilThePopupsClose)
{
    // A 4 x 4 board with one move (the red at (1, 1) up), and a goal no move meets.
    StartPlaying(MakeLevelOn(OneMoveBoard, LimitType::Time, 50, Goals(ScoreGoal(1000000))));
    // Read once play is running, when the first second has already gone, so later values are
    // compared with this and not with 50.
    const int shown = scene->gameBoard->currentLimit;

    // Settings, then the leave question on top of it: ten seconds away from the board.
    scene->OnPauseButtonPressed();
    Run(0.2);
    ASSERT_EQ(FrontPopup(), "Popups/InGameSettingsPopup");
    // Two popups are now open, so closing the upper one must not be enough to start the clock
    // again.
    scene->OpenPopup("Popups/ExitGamePopup");
    Run(10.0);
    EXPECT_EQ(scene->gameBoard->currentLimit, shown) << "the clock stands while paused";
    scene->CloseCurrentPopup();
    Run(5.0);
    EXPECT_EQ(scene->gameBoard->currentLimit, shown) << "still paused under the settings";
    scene->OnPauseButtonPressed();
    Run(1.0);
    EXPECT_EQ(scene->gameBoard->currentLimit, shown - 1) << "the rest of the interrupted second, then the next";
    Run(1.0);
    EXPECT_EQ(scene->gameBoard->currentLimit, shown - 2);

    // The hint's seven seconds count only while the board is in view.
    Drag(CellOnScreen(1, 1), CellOnScreen(1, 0));
    // The pieces settle and part of the hint's wait passes, but not all of it, so the pause that
    // follows interrupts a wait already under way.
    Run(4.0);
    ASSERT_FALSE(scene->gameFinished);
    ASSERT_TRUE(scene->gameBoard->SuggestedTiles().empty());
    const int before = scene->gameBoard->currentLimit;
    scene->OnPauseButtonPressed();
    // Far longer than the whole wait: a hint that counted on under the popup would have appeared
    // by now.
    Run(20.0);
    EXPECT_TRUE(scene->gameBoard->SuggestedTiles().empty()) << "no hint under the pause popup";
    EXPECT_EQ(scene->gameBoard->currentLimit, before);
    scene->OnPauseButtonPressed();
    // A little more than the full seven seconds, so the hint is due however much of its wait had
    // passed before the pause.
    Run(7.5);
    EXPECT_FALSE(scene->gameBoard->SuggestedTiles().empty()) << "the hint comes once the rest of its wait has passed";
}

TEST_F(GameSceneTest, ThePausePopupIsWalkedWithArrowsAndTab)
{
    StartPlaying(MakeLevel(LimitType::Moves, 10, Goals(ScoreGoal(100))));
    scene->OnPauseButtonPressed();
    Run(0.7);
    ASSERT_EQ(FrontPopup(), "Popups/InGameSettingsPopup");
    // Sends one key press, lets a single frame pass and returns the name of the focused widget, or
    // an empty string when nothing has the focus.
    const auto key = [&](int code) {
        Core::InputEvent event;
        event.type = Core::InputEventType::KeyDown;
        event.key = code;
        input->Push(event);
        loop->Step(loop->frameStep);
        const Core::Ui::Selectable* selected = Core::Ui::UiSystem::Instance().Selected();
        return selected ? selected->name : std::string();
    };
    key(Core::KeyDown); // the first key shows where the focus stands
    struct Step {
        int key;
        const char* expected;
    };
    // Each row starts from the focus the row before it left, so the order cannot be changed. Tab
    // goes through Sound, Music, Resume and Exit and then round to Sound again, while the arrows
    // follow the layout.
    const Step steps[] = {{Core::KeyDown, "ExitButton"},  {Core::KeyUp, "ResumeButton"}, {Core::KeyUp, "SoundButton"},
                          {Core::KeyRight, "MusicButton"}, {Core::KeyLeft, "SoundButton"}, {Core::KeyTab, "MusicButton"},
                          {Core::KeyTab, "ResumeButton"},  {Core::KeyTab, "ExitButton"},  {Core::KeyTab, "SoundButton"}};
    for (const Step& step : steps) {
        EXPECT_EQ(key(step.key), step.expected) << "key " << step.key;
    }
}

/// Records the level progression the scene reports.
class RecordingAnalytics final : public Common::AnalyticsManager {
public:
    // The events are kept as plain text in the order they arrive, so one comparison checks order,
    // level, score and number of reports.
    void ReportLevelStart(std::int32_t id) override { events.push_back("start " + std::to_string(id)); }
    void ReportLevelComplete(std::int32_t id, std::int32_t score) override
    {
        events.push_back("complete " + std::to_string(id) + " " + std::to_string(score));
    }
    void ReportLevelFail(std::int32_t id, std::int32_t score) override
    {
        events.push_back("fail " + std::to_string(id) + " " + std::to_string(score));
    }
    std::vector<std::string> events;
};

TEST_F(GameSceneTest, ReportsEachStartAndHowTheLevelEnded)
{
    RecordingAnalytics analytics;
    // The manager is given the address of a local object, so it is set back to null before the
    // test ends. It has to be in place before the level starts, or the start would not be
    // recorded.
    Common::AnalyticsManager::SetInstance(&analytics);
    StartPlaying(MakeLevel(LimitType::Moves, 10, Goals(ScoreGoal(100)), 6));
    scene->gameBoard->gameState.score = 40;
    scene->OpenLosePopup();
    Run(0.5);
    scene->gameBoard->gameState.score = 140;
    // A level that already counts as finished is not decided again, so the flag is cleared to let
    // the same level end a second time, now as a win.
    scene->gameFinished = false;
    scene->CheckEndGame();
    Run(1.5);
    Common::AnalyticsManager::SetInstance(nullptr);
    // The score is the one at each ending, 40 and then 140. The list must match exactly, so a
    // doubled report would fail the test too.
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"start 6", "fail 6 40", "complete 6 140"}));
}

TEST_F(GameSceneTest, ComplimentsShowOnlyWhilePlayAndReuseTheirBanner)
{
    StartPlaying(MakeLevel(LimitType::Moves, 10, Goals(ScoreGoal(100))));
    scene->ShowComplimentText(UI::ComplimentType::Super);
    ASSERT_EQ(scene->ComplimentTexts().size(), 1u);
    EXPECT_EQ(scene->ComplimentTexts()[0]->image, "UI/Compliment/Super");
    EXPECT_EQ(CountSound("ComplimentText"), 1);
    // Just past the time a banner stays up, so it is hidden and free to be used again.
    Run(UI::ComplimentText::ShowTime + 0.1);
    EXPECT_FALSE(scene->ComplimentTexts()[0]->IsActiveSelf());
    scene->ShowComplimentText(UI::ComplimentType::Good);
    EXPECT_EQ(scene->ComplimentTexts().size(), 1u) << "the hidden banner is taken again";
    EXPECT_EQ(scene->ComplimentTexts()[0]->image, "UI/Compliment/Good");

    scene->EndGame();
    scene->ShowComplimentText(UI::ComplimentType::Yummy);
    // The two sounds are those of Super and Good. The third request comes after EndGame and adds
    // none.
    EXPECT_EQ(CountSound("ComplimentText"), 2) << "no praise once the level has ended";
}

// A praise still showing when the screen turns goes where a praise shown in landscape stands.
TEST_F(GameSceneTest, AComplimentShowingWhenTheScreenTurnsMovesToItsLandscapePlace)
{
    StartPlaying(MakeLevel(LimitType::Moves, 10, Goals(ScoreGoal(100))));
    scene->ShowComplimentText(UI::ComplimentType::Super);
    ASSERT_EQ(scene->ComplimentTexts().size(), 1u);
    // A copy and not a reference, because the banner itself is about to move.
    const Core::Vec2 portrait = scene->ComplimentTexts()[0]->anchoredPosition;
    dynamic_cast<Core::HeadlessWindow&>(Core::Platform::Window()).Resize({1920, 1080});
    // Time to lay the screen out anew, yet short enough that the first banner is still showing and
    // the second request needs one of its own.
    Run(0.2);
    scene->ShowComplimentText(UI::ComplimentType::Good);
    ASSERT_EQ(scene->ComplimentTexts().size(), 2u) << "the first still shows";
    const UI::ComplimentText& turned = *scene->ComplimentTexts()[0];
    const UI::ComplimentText& shownInLandscape = *scene->ComplimentTexts()[1];
    EXPECT_TRUE(turned.IsActiveSelf());
    // Makes sure the two layouts really differ. If they did not, the equal positions below would
    // prove nothing.
    EXPECT_NE(shownInLandscape.anchoredPosition.x, portrait.x);
    EXPECT_EQ(turned.anchoredPosition.x, shownInLandscape.anchoredPosition.x);
    EXPECT_EQ(turned.anchoredPosition.y, shownInLandscape.anchoredPosition.y);
}

} // namespace
} // namespace Cordelo::Game::Testing
