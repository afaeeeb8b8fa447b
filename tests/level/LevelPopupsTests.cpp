// The level popups' rules: the continuation offer by level and losing streak, paying for it only
// with enough coins, the rating count, the retry buttons with and without a ready video, the
// replay without lives, the goal panels and the exit popup's life rule.

#include "engine/PlatformServices.h"
#include "board/Booster.h"
#include "LevelPlayFixture.h"

#include "data/PreferenceKeys.h"

#include <algorithm>
#include <ostream>

namespace Cordelo::Game::Testing {
namespace {

namespace Keys = Common::PreferenceKeys;
using Common::BoosterType;
using Common::CandyColor;
using Popups::NoMovesOrTimePopup;

// These tests play a real GameScene through to its popups. A test starts play, forces an end by
// writing the limit or the score and calling CheckEndGame, or opens a popup directly, then runs
// virtual time so the popup can load before Front casts it to the expected type. Button handlers
// are called as methods, and their effects are read from the preference store, the board and the
// popup. Coins, lives and booster counts live in that store, while the losing streak is a static,
// so tests that depend on it set it themselves.
std::vector<std::unique_ptr<Common::Goal>> ScoreOnly()
{
    std::vector<std::unique_ptr<Common::Goal>> goals;
    goals.push_back(ScoreGoal(100));
    return goals;
}

class LevelPopupTest : public LevelPlayTest {
protected:
    /// Plays a moves level to its end without the goals, so the offer opens.
    NoMovesOrTimePopup* RunOutOfMoves()
    {
        // Needs a running scene, so StartPlaying comes first. No move is made: the limit is
        // written as 0 and CheckEndGame judges it as it stands, which is a loss because the test's
        // goals are still unmet.
        scene->gameBoard->currentLimit = 0;
        scene->CheckEndGame();
        Run(1.0);
        // Gives null when the popup in front is of another type or there is none, so callers
        // assert on it before use.
        return Front<NoMovesOrTimePopup>();
    }
};

// ---- The continuation offer ---------------------------------------------------------------------

struct OfferCase {
    // Also becomes the last part of the test's name, where GoogleTest takes only letters, digits
    // and underscores and wants no duplicates.
    const char* name;
    // The level reached, as kept in the store. The level being played has id 1 in all cases, so
    // the offer has to depend on the stored value.
    int nextLevel;
    // Losses in a row before this one, so 2 describes the third loss.
    int streakBefore;
    LimitType limitType;
    // One of these is drawn per offer; over all draws the whole list must turn up and nothing
    // outside it.
    std::vector<BoosterType> secondCandidates; // empty: no second item
    std::vector<BoosterType> thirdCandidates;  // empty: no third item
    // Only the start of the popup's text, so what follows about further items is left open.
    const char* firstText;
};

// GoogleTest prints a failing case through this operator; without it the message would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const OfferCase& c) { return out << c.name; }

// LevelPlayTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class LevelPopupOfferTest : public LevelPopupTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(LevelPopupOfferTest, GrowsWithTheLevelReachedAndTheLosingStreak)
{
    const OfferCase& c = GetParam();
    Store().SetInt(Keys::NextLevel, c.nextLevel);
    NoMovesOrTimePopup::LoseStreak = c.streakBefore;
    StartPlaying(MakeLevel(c.limitType, 10, ScoreOnly()));
    // Many draws, so every candidate can show up and nothing else does.
    std::vector<BoosterType> seenSecond;
    std::vector<BoosterType> seenThird;
    // If four candidates are equally likely, 40 draws miss a given one with a chance of 0.75 to
    // the power of 40, about 1 in 100,000. Fewer draws would make the set comparison at the end
    // less dependable.
    for (int draw = 0; draw < 40; ++draw) {
        // Only the first round ends the level. The later ones draw again on the same popup, which
        // stays in front.
        auto* popup = draw == 0 ? RunOutOfMoves() : Front<NoMovesOrTimePopup>();
        ASSERT_NE(popup, nullptr);
        // Each draw is the offer made after the same streak.
        NoMovesOrTimePopup::LoseStreak = c.streakBefore;
        // Makes a new draw and counts one more loss. That is why the streak is put back before it:
        // otherwise a case meant for the third loss would be judged as the fourth, fifth and so
        // on.
        popup->SetGameScene(scene);
        EXPECT_EQ(NoMovesOrTimePopup::LoseStreak, c.streakBefore + 1);
        // The extra moves or seconds are not in the list, so it holds none, one or two items: a
        // fifth loss on level 20 gives 1 + 1 = 2.
        const std::size_t expectedCount = (c.secondCandidates.empty() ? 0 : 1) + (c.thirdCandidates.empty() ? 0 : 1);
        ASSERT_EQ(popup->boosters.size(), expectedCount);
        EXPECT_EQ(popup->boosterImage2->IsActiveSelf(), !c.secondCandidates.empty());
        EXPECT_EQ(popup->plus1->IsActiveSelf(), !c.secondCandidates.empty());
        EXPECT_EQ(popup->boosterImage3->IsActiveSelf(), !c.thirdCandidates.empty());
        EXPECT_EQ(popup->plus2->IsActiveSelf(), !c.thirdCandidates.empty());
        // A search backwards from position 0 can match only at the start, so this is a test for a
        // prefix.
        EXPECT_EQ(popup->boosterText->text.rfind(c.firstText, 0), 0u) << popup->boosterText->text;
        EXPECT_EQ(popup->boosterText->text.back(), '!');
        // The list has no gaps: the third item sits at 1 behind a second one, but at 0 when there
        // is none.
        std::size_t index = 0;
        if (!c.secondCandidates.empty()) {
            seenSecond.push_back(popup->boosters[index++]);
        }
        if (!c.thirdCandidates.empty()) {
            seenThird.push_back(popup->boosters[index]);
        }
    }
    // Duplicates are dropped from the draws only, and sorting first is needed because std::unique
    // removes just neighbours. The expected list must therefore hold no duplicates. Both a
    // candidate that was not drawn and a stranger that was make the sets differ.
    auto sameSet = [](std::vector<BoosterType> seen, std::vector<BoosterType> expected) {
        std::sort(seen.begin(), seen.end());
        seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
        std::sort(expected.begin(), expected.end());
        return seen == expected;
    };
    EXPECT_TRUE(sameSet(seenSecond, c.secondCandidates));
    EXPECT_TRUE(sameSet(seenThird, c.thirdCandidates));
}

// The level and the streak both count. Level 35 with no streak offers only moves or seconds, and a
// streak of 2 gives nothing on level 11 but a lollipop on 15. A streak of 4 fills both places,
// from longer lists on level 35 than on 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelPopupOfferTest,
    ::testing::Values(
        OfferCase{"FirstLossExtraMovesOnly", 35, 0, LimitType::Moves, {}, {}, "+5 moves"},
        OfferCase{"TimeLevelOffersExtraTime", 35, 0, LimitType::Time, {}, {}, "+15 seconds"},
        OfferCase{"ThirdLossOnLevel15LollipopOnly", 15, 2, LimitType::Moves, {BoosterType::Lollipop}, {}, "+5 moves"},
        OfferCase{"ThirdLossBelowLevel12Nothing", 11, 2, LimitType::Moves, {}, {}, "+5 moves"},
        OfferCase{"FifthLossOnLevel20", 20, 4, LimitType::Moves, {BoosterType::Lollipop, BoosterType::Bomb},
                  {BoosterType::ComboClear}, "+5 moves"},
        OfferCase{"FifthLossOnLevel35",
                  35,
                  4,
                  LimitType::Moves,
                  {BoosterType::Lollipop, BoosterType::Bomb, BoosterType::Switch, BoosterType::ColorBomb},
                  {BoosterType::ComboClear, BoosterType::SweetStart},
                  "+5 moves"}),
    [](const ::testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

TEST_F(LevelPopupTest, AWinEndsTheLosingStreak)
{
    Store().SetInt(Keys::NextLevel, 15);
    // Starts above zero, so the 0 at the end must come from the win.
    NoMovesOrTimePopup::LoseStreak = 2;
    StartPlaying(MakeLevel(LimitType::Moves, 10, ScoreOnly()));
    // Above the goal of 100 while moves are left, so CheckEndGame finds a win and not a loss.
    scene->gameBoard->gameState.score = 150;
    scene->CheckEndGame();
    Run(1.0);
    ASSERT_NE(Front<Popups::WinPopup>(), nullptr);
    EXPECT_EQ(NoMovesOrTimePopup::LoseStreak, 0);
}

TEST_F(LevelPopupTest, ContinuingIsBoughtOnlyWhenTheCoinsCoverIt)
{
    // Level 15 and a streak of 2 make the coming loss the third, the case in which a lollipop is
    // the only extra. The purchase below can then be checked against one known item.
    Store().SetInt(Keys::NextLevel, 15);
    NoMovesOrTimePopup::LoseStreak = 2;
    StartPlaying(MakeLevel(LimitType::Moves, 10, ScoreOnly()));
    auto* popup = RunOutOfMoves();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->boosters, std::vector<BoosterType>{BoosterType::Lollipop});
    EXPECT_EQ(popup->costText->text, "100");

    // One coin short of the cost of 100.
    Store().SetInt(Keys::NumCoins, 99);
    popup->OnPlayButtonPressed();
    EXPECT_EQ(Store().GetInt(Keys::NumCoins, 0), 99);
    EXPECT_EQ(Store().GetInt(Keys::BoosterCountKey(BoosterType::Lollipop), 0), 0) << "nothing handed out unpaid";
    EXPECT_TRUE(scene->gameFinished);
    // Time enough for the popup to go away, had the refused press begun to close it.
    Run(0.7);
    EXPECT_EQ(Front<NoMovesOrTimePopup>(), popup) << "the offer stays";

    // 130 - 100 leaves 30. The spent limit of 0 then grows by numExtraMoves to 5, and the level
    // counts as unfinished again.
    Store().SetInt(Keys::NumCoins, 130);
    popup->OnPlayButtonPressed();
    EXPECT_EQ(Store().GetInt(Keys::NumCoins, 0), 30);
    EXPECT_EQ(Store().GetInt(Keys::BoosterCountKey(BoosterType::Lollipop), 0), 1);
    EXPECT_FALSE(scene->gameFinished);
    EXPECT_EQ(scene->gameBoard->currentLimit, 5);
    EXPECT_EQ(CountSound("CoinsPopButton"), 1);
    popup->OnPlayButtonPressed();
    EXPECT_EQ(Store().GetInt(Keys::NumCoins, 0), 30) << "one purchase per offer";
}

TEST_F(LevelPopupTest, DecliningTheOfferCostsALifeAndOpensTheLosePopup)
{
    StartPlaying(MakeLevel(LimitType::Moves, 10, ScoreOnly()));
    Store().SetInt(Keys::NumLives, 3);
    auto* popup = RunOutOfMoves();
    ASSERT_NE(popup, nullptr);
    // The life goes at the press itself, so it is checked before time runs; the lose popup needs
    // the run that follows.
    popup->OnExitButtonPressed();
    EXPECT_EQ(Store().GetInt(Keys::NumLives, 0), 2);
    Run(0.7);
    auto* lose = Front<Popups::LosePopup>();
    ASSERT_NE(lose, nullptr);
    EXPECT_TRUE(lose->scoreOnlyReachedText->IsActiveSelf()) << "a score-only level shows no icons";
    EXPECT_TRUE(lose->GoalElements().empty());
}

// ---- Win popup: the rating count ----------------------------------------------------------------

struct RatingCase {
    const char* name;
    // 0 leaves the key out of the store, so the first win is counted from an absent value.
    int winsBefore; // -1: rated
    int triggerStored; // 0: absent
    int winsAfter;
};

std::ostream& operator<<(std::ostream& out, const RatingCase& c) { return out << c.name; }

// Its own class, because a parameterised suite has one parameter type and the offer tests already
// use OfferCase.
class LevelPopupRatingTest : public LevelPopupTest, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(LevelPopupRatingTest, CountsWinsUntilThePlayerHasRated)
{
    const RatingCase& c = GetParam();
    // A zero is not written, which keeps "absent" apart from a stored number.
    if (c.winsBefore != 0) {
        Store().SetInt(Keys::NumWins, c.winsBefore);
    }
    if (c.triggerStored != 0) {
        Store().SetInt(Keys::RatingTrigger, c.triggerStored);
    }
    StartPlaying(MakeLevel(LimitType::Moves, 10, ScoreOnly()));
    scene->gameBoard->gameState.score = 150;
    scene->CheckEndGame();
    Run(1.0);
    ASSERT_NE(Front<Popups::WinPopup>(), nullptr);
    EXPECT_EQ(Store().GetInt(Keys::NumWins, 0), c.winsAfter);
    // There is no rating popup in this game yet: reaching the trigger opens nothing.
    Run(2.0);
    // The win popup is still the only one after two more seconds.
    EXPECT_EQ(scene->PopupCount(), 1u);
}

// A win adds one, whether the count is absent, at 10, or at 12 with a stored trigger of 16. The -1
// of a player who has rated must stay: one more would turn it into 0 and start the count again.
INSTANTIATE_TEST_SUITE_P(Cases, LevelPopupRatingTest,
                         ::testing::Values(RatingCase{"FirstWin", 0, 0, 1}, RatingCase{"EleventhWin", 10, 0, 11},
                                           RatingCase{"AfterARaisedTrigger", 12, 16, 13},
                                           RatingCase{"RatedStopsCounting", -1, 0, -1}),
                         [](const ::testing::TestParamInfo<RatingCase>& info) { return std::string(info.param.name); });

TEST_F(LevelPopupTest, WinStarsGoDarkAboveTheScore)
{
    StartPlaying(MakeLevel(LimitType::Moves, 10, ScoreOnly()));
    scene->gameBoard->gameState.score = 150;
    scene->CheckEndGame();
    Run(1.0);
    auto* popup = Front<Popups::WinPopup>();
    ASSERT_NE(popup, nullptr);
    // The number of stars, then which are lit from the left: 2 leaves the third dark.
    const std::vector<std::pair<int, std::vector<bool>>> cases = {
        {3, {true, true, true}}, {2, {true, true, false}}, {1, {true, false, false}}, {0, {false, false, false}}};
    for (const auto& [stars, lit] : cases) {
        // Stars and particles are all switched on again before each call, so a dark one is the
        // work of this SetStars and not a leftover of the round before.
        for (Core::Ui::Image* star : {popup->star1, popup->star2, popup->star3}) {
            star->image = "UI/StarOn";
        }
        for (int index = 0; index < 3; ++index) {
            popup->starParticles[index]->SetActive(true);
            popup->starWhiteParticles[index]->SetActive(true);
        }
        popup->SetStars(stars);
        // Puts the stars in the order of the particle arrays, so one index checks a star with both
        // of its effects.
        Core::Ui::Image* images[3] = {popup->star1, popup->star2, popup->star3};
        for (int index = 0; index < 3; ++index) {
            EXPECT_EQ(images[index]->image == "UI/StarOn", lit[static_cast<std::size_t>(index)]) << stars << " stars, star " << index;
            EXPECT_EQ(popup->starParticles[index]->IsActiveSelf(), lit[static_cast<std::size_t>(index)]);
            EXPECT_EQ(popup->starWhiteParticles[index]->IsActiveSelf(), lit[static_cast<std::size_t>(index)]);
        }
    }
}

TEST_F(LevelPopupTest, ShareTextCarriesThisPlaysScoreAndTheStoreLink)
{
    StartPlaying(MakeLevel(LimitType::Moves, 10, ScoreOnly()));
    // High enough to win, and distinct from the goal and star scores, so the number in the text
    // can only be this play's.
    scene->gameBoard->gameState.score = 4321;
    scene->CheckEndGame();
    Run(1.0);
    auto* popup = Front<Popups::WinPopup>();
    ASSERT_NE(popup, nullptr);
    popup->OnShareButtonClick();
    const std::string link = Common::PuzzleMatchManager::instance->gameConfig.urlDownloadGooglePlay;
    EXPECT_EQ(popup->lastShareText.rfind("I’ve scored 4321 points in #Jellomix", 0), 0u) << popup->lastShareText;
    // Stops the test on a text that is too short: the subtraction below is unsigned and would wrap
    // to a huge position, at which substr throws.
    ASSERT_GE(popup->lastShareText.size(), link.size() + 1);
    EXPECT_EQ(popup->lastShareText.substr(popup->lastShareText.size() - link.size() - 1), " " + link);
    // The text reaches the system under the game's short name; without a share sheet it goes to
    // the clipboard and the scene says so.
    auto& services = dynamic_cast<Core::RecordingPlatformServices&>(Core::PlatformServices::Instance());
    // One press makes one share. The assert also guards the reads of the first entry.
    ASSERT_EQ(services.shared.size(), 1u);
    EXPECT_EQ(services.shared[0].title, Common::PuzzleMatchManager::instance->gameConfig.shortName);
    EXPECT_EQ(services.shared[0].text, popup->lastShareText);
    EXPECT_EQ(services.shared[0].outcome, Core::ShareOutcome::Clipboard);
    EXPECT_NE(scene->canvas->Find("Notice"), nullptr);
}

// ---- Lose popup: retry buttons ------------------------------------------------------------------

TEST_F(LevelPopupTest, FreeBoosterRetryShowsOnlyWithAReadyVideoAndALife)
{
    struct Case {
        bool videoReady;
        // What is left after the loss: 3 is stored as 4 because opening the popup takes one, while
        // 0 is stored as it is and has to stay at 0.
        int lives;
        bool offersVideo;
    };
    const Case cases[] = {{false, 3, false}, {true, 3, true}, {true, 0, false}};
    // AdManager is given the address of this object, so it has to live as long as the popups that
    // ask for a video.
    ReadyAdService ads;
    // The title screen initialises the videos in a real run.
    Common::AdManager::InitializeVideoAd();
    StartPlaying(MakeLevel(LimitType::Moves, 10, ScoreOnly()));
    for (const Case& c : cases) {
        // Null stands for having no video service, which is the case without a ready video.
        Common::AdManager::SetService(c.videoReady ? &ads : nullptr);
        // OpenLosePopup takes a life itself; the lives count is what is left after it.
        Store().SetInt(Keys::NumLives, c.lives + (c.lives > 0 ? 1 : 0));
        scene->OpenLosePopup();
        Run(0.3);
        auto* popup = Front<Popups::LosePopup>();
        ASSERT_NE(popup, nullptr);
        // Either the plain retry shows or the pair with and without a free booster, not both. With
        // a video but no life the plain one remains.
        EXPECT_EQ(popup->buttonRetry->IsActiveSelf(), !c.offersVideo);
        EXPECT_EQ(popup->buttonRetryWithoutBooster->IsActiveSelf(), c.offersVideo);
        EXPECT_EQ(popup->buttonRetryWithFreeBooster->IsActiveSelf(), c.offersVideo);
        popup->Close();
        // Lets the closed popup leave, so the next round finds its own in front.
        Run(0.7);
    }
}

TEST_F(LevelPopupTest, WatchedVideoGrantsABoosterAndRestarts)
{
    ReadyAdService ads;
    Common::AdManager::SetService(&ads);
    Common::AdManager::InitializeVideoAd();
    StartPlaying(MakeLevel(LimitType::Moves, 10, ScoreOnly()));
    Store().SetInt(Keys::NumLives, 3);
    scene->OpenLosePopup();
    Run(0.3);
    auto* popup = Front<Popups::LosePopup>();
    ASSERT_NE(popup, nullptr);

    // The service reports its result within ShowVideo, so the outcome can be checked right after
    // the press without running time.
    ads.completes = false;
    popup->OnReplayWithAFreeBooster();
    EXPECT_FALSE(popup->grantedBooster.has_value()) << "an unfinished video does nothing";
    EXPECT_EQ(Front<Popups::LosePopup>(), popup);

    ads.completes = true;
    // The same popup is pressed again, so the unfinished video must have left the button working.
    popup->OnReplayWithAFreeBooster();
    ASSERT_TRUE(popup->grantedBooster.has_value());
    const BoosterType granted = *popup->grantedBooster;
    // The gift is drawn from these three, and the test follows whichever came. Extra moves act
    // while the level is built; the other two wait until play starts.
    EXPECT_TRUE(granted == BoosterType::ExtraMoves || granted == BoosterType::ComboClear || granted == BoosterType::SweetStart);
    EXPECT_FALSE(scene->gameStarted) << "the level starts again from its goals";
    // The gift is armed for the restart, so its use leaves the player's own count as it was.
    if (granted == BoosterType::ExtraMoves) {
        EXPECT_EQ(scene->gameBoard->currentLimit, 10 + 5) << "used as the level was built again";
        EXPECT_EQ(Store().GetInt(Keys::BoosterCountKey(granted), 0), 0);
    } else {
        // Granting raises the count from 0 to 1, and placing the booster takes it back to 0. Until
        // then it is only armed.
        EXPECT_TRUE(Common::BoosterData::IsActive(granted));
        EXPECT_EQ(Store().GetInt(Keys::BoosterCountKey(granted), 0), 1);
    }
    Run(0.7);
    EXPECT_EQ(FrontPopup(), "Popups/LevelGoalsPopup");
    // Longer than the reminder alone needs, to leave time for an armed booster to be placed once
    // play runs.
    Run(Scenes::LevelPlay::GoalsPopupTime + 2.0);
    EXPECT_TRUE(scene->gameStarted);
    EXPECT_FALSE(Common::BoosterData::IsActive(granted));
    EXPECT_EQ(Store().GetInt(Keys::BoosterCountKey(granted), 0), 0) << "the free booster was used";
}

TEST_F(LevelPopupTest, BoostersBoughtWithAContinueAreOnTheBarOrPlacedAtOnce)
{
    Store().SetInt(Keys::NextLevel, 40);
    Store().SetInt(Keys::NumCoins, 500);
    std::vector<std::unique_ptr<Common::Goal>> goals;
    // 99 reds are far out of reach here, so writing the limit as 0 leads to a loss.
    goals.push_back(CandyGoal(Common::CandyColor::Red, 99));
    StartPlaying(MakeLevel(LimitType::Moves, 10, std::move(goals)));
    scene->gameBoard->currentLimit = 0;
    scene->CheckEndGame();
    Run(1.5);
    auto* offer = Front<Popups::NoMovesOrTimePopup>();
    ASSERT_NE(offer, nullptr);
    // Replaces the drawn items with one of each kind: a bomb that waits on the bar and a sweet
    // start that acts on the board. The purchase hands out what this list holds when the button is
    // pressed.
    offer->boosters = {BoosterType::Bomb, BoosterType::SweetStart};
    offer->OnPlayButtonPressed();
    EXPECT_EQ(scene->gameBoard->currentLimit, 5);
    // Read before time runs: the bar has to show the new bomb as part of the purchase.
    EXPECT_EQ(scene->gameUi->boosterBar->ButtonFor(BoosterType::Bomb)->amountText->text, "1");
    Run(1.6);
    int striped = 0;
    for (const Common::Tile* tile : scene->gameBoard->GetTiles()) {
        // A cell may have no tile, so the pointer is tested before its kind is read.
        striped += tile && tile->Kind() == Common::TileKind::StripedCandy ? 1 : 0;
    }
    // The sweet start becomes three striped candies and its count drops to 0, while the bomb keeps
    // its 1 until the player uses it.
    EXPECT_EQ(striped, 3);
    EXPECT_EQ(Store().GetInt(Keys::BoosterCountKey(BoosterType::SweetStart), 0), 0);
    EXPECT_EQ(Store().GetInt(Keys::BoosterCountKey(BoosterType::Bomb), 0), 1);
}

TEST_F(LevelPopupTest, ReplayWithoutLivesKeepsTheLosePopupOpen)
{
    StartPlaying(MakeLevel(LimitType::Moves, 10, ScoreOnly()));
    // The only life, which opening the popup takes, so the first press on replay finds none.
    Store().SetInt(Keys::NumLives, 1);
    scene->OpenLosePopup();
    Run(0.3);
    auto* popup = Front<Popups::LosePopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(Store().GetInt(Keys::NumLives, 0), 0);
    popup->OnReplayButtonPressed();
    Run(0.7);
    EXPECT_FALSE(popup->IsClosing());
    EXPECT_TRUE(scene->gameStarted) << "no restart without a life";

    // With a life in the store the same popup now accepts the press. It closes, and the level goes
    // back to before its start.
    Store().SetInt(Keys::NumLives, 1);
    popup->OnReplayButtonPressed();
    EXPECT_TRUE(popup->IsClosing());
    EXPECT_FALSE(scene->gameStarted);
}

// ---- Goal panels --------------------------------------------------------------------------------

TEST_F(LevelPopupTest, GoalsReminderShowsTheScorePanelThatFitsTheGoals)
{
    struct Case {
        const char* name;
        int collectGoals;
        bool scoreGoal;
        // The score beside collect icons; the large panel is for a score goal on its own. Without
        // a score goal both stay hidden.
        bool smallScorePanel;
        bool largeScorePanel;
    };
    const Case cases[] = {{"ScoreOnly", 0, true, false, true},
                          {"CollectAndScore", 3, true, true, false},
                          {"CollectOnly", 2, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<Common::Goal>> goals;
        for (int index = 0; index < c.collectGoals; ++index) {
            // Colours and amounts differ from goal to goal, so no two icons stand for the same
            // one.
            goals.push_back(CandyGoal(static_cast<CandyColor>(index), 10 + index));
        }
        if (c.scoreGoal) {
            goals.push_back(ScoreGoal(2500));
        }
        // All cases share one loop, so the old scene goes before the next is built. Until
        // StartScene sets it again, `scene` points to a destroyed object and must not be used.
        loop->SceneRoot().Destroy();
        loop->ClearScene();
        // StartScene and not StartPlaying, which would wait until the reminder has closed. The
        // short run after it only lets the popup open.
        StartScene(MakeLevel(LimitType::Moves, 10, std::move(goals)));
        Run(0.2);
        auto* popup = Front<Popups::LevelGoalsPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GoalElements().size(), static_cast<std::size_t>(c.collectGoals));
        EXPECT_EQ(popup->panel.scoreGoalGroup->IsActiveSelf(), c.smallScorePanel);
        EXPECT_EQ(popup->panel.scoreGoalOnlyItem->IsActiveSelf(), c.largeScorePanel);
        if (c.largeScorePanel) {
            EXPECT_EQ(popup->panel.scoreGoalOnlyItemText->text, "2500");
        }
        if (c.smallScorePanel) {
            EXPECT_EQ(popup->panel.scoreGoalAmountText->text, "2500");
        }
    }
}

// ---- Exit popup ---------------------------------------------------------------------------------

TEST_F(LevelPopupTest, LeavingCostsALifeOnlyOnceTheLevelHasBeenPlayed)
{
    StartPlaying(MakeLevel(LimitType::Moves, 10, ScoreOnly()));
    Store().SetInt(Keys::NumLives, 5);
    for (const bool played : {false, true}) {
        SCOPED_TRACE(played ? "after a move" : "before the first move");
        // Written directly in place of a move: 9 left of the level's 10 counts as played, a full
        // 10 does not.
        scene->gameBoard->currentLimit = played ? 9 : 10;
        scene->OnPauseButtonPressed();
        Run(0.3);
        auto* settings = Front<Popups::InGameSettingsPopup>();
        ASSERT_NE(settings, nullptr);
        // The exit popup is reached through the settings popup, and each needs a moment to load
        // before Front can find it.
        settings->OnExitButtonPressed();
        Run(0.3);
        auto* exit = Front<Popups::ExitGamePopup>();
        ASSERT_NE(exit, nullptr);
        EXPECT_EQ(exit->lifeText->IsActiveSelf(), played) << "the warning shows only when a life is at stake";
        EXPECT_EQ(scene->Find("SettingsButton")->Parent(), scene->gameUi);
        // Read just before the press, so each round compares with its own start: 5 stays 5 before
        // the first move and becomes 4 after one.
        const int lives = Store().GetInt(Keys::NumLives, 0);
        exit->OnExitButtonPressed();
        EXPECT_EQ(Store().GetInt(Keys::NumLives, 0), played ? lives - 1 : lives);
        // Closed here, with time to leave, so the second round can begin again from the pause
        // button.
        exit->Close();
        Run(1.5);
    }
}

TEST_F(LevelPopupTest, SettingsSwitchesShowAndToggleTheStoredChoice)
{
    // The two start out opposite, so a popup that mixed up sound and music would show it.
    Store().SetInt(Keys::SoundEnabled, 1);
    Store().SetInt(Keys::MusicEnabled, 0);
    StartPlaying(MakeLevel(LimitType::Moves, 10, ScoreOnly()));
    scene->OnPauseButtonPressed();
    Run(0.3);
    auto* settings = Front<Popups::InGameSettingsPopup>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->soundButton->image, "UI/SoundOn");
    EXPECT_EQ(settings->musicButton->image, "UI/MusicOff");
    settings->OnSoundButtonPressed();
    settings->OnMusicButtonPressed();
    // The fallback is the old value in both reads, so a switch that stored nothing would fail
    // here.
    EXPECT_EQ(Store().GetInt(Keys::SoundEnabled, 1), 0);
    EXPECT_EQ(Store().GetInt(Keys::MusicEnabled, 0), 1);
    // The pictures change with the press itself; no time runs in between.
    EXPECT_EQ(settings->soundButton->image, "UI/SoundOff");
    EXPECT_EQ(settings->musicButton->image, "UI/MusicOn");
}

} // namespace
} // namespace Cordelo::Game::Testing
