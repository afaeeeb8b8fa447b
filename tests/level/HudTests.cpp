// The in-level HUD as the board drives it: the limit with its alert, the goal icons with their
// counts, ticks and the crowded-panel scale, and the star bar.

#include "board/EndOfLevel.h"
#include "LevelPlayFixture.h"

namespace Cordelo::Game::Testing {
namespace {

using Common::CandyColor;

// Each test here takes the board's place: it makes a GameUi under the loop's scene root with no
// GameScene behind it, calls the setters itself and reads the widgets back. Goals and the star bar
// have an order: SetGoals before UpdateGoals, InitializeProgressBar before SetProgressBar. Texts,
// icons and sounds are checked straight after the call, while the pulse and the screen layout need
// virtual time, which passes only through Run. The sound log gathers over a whole test, so it is
// cleared just before the calls whose sounds are counted.
class HudTest : public LevelPlayTest {
protected:
    void SetUp() override
    {
        // The base makes the loop and its scene root, so it has to run first. It leaves `scene`
        // null, and nothing here sets it, so fixture helpers that go through it, such as
        // FrontPopup or CellOnScreen, cannot be used in these tests.
        LevelPlayTest::SetUp();
        hud = &loop->SceneRoot().CreateChild<UI::GameUi>();
    }
    UI::GameUi* hud = nullptr;
};

TEST_F(HudTest, LimitTurnsToTheAlertBelowFiveAndTheClockAlsoPulsesAndTicks)
{
    struct Case {
        int amount;
        // Picks the format as well as the sound: 75 shows as "75" for moves and as "01:15" for
        // time.
        bool time;
        const char* text;
        bool alert;
        // Stands for the pulse too: the check half way through expects a shrunken text exactly
        // where a sound is expected.
        bool countdownSound;
        /// What the next move or second will show, made ahead; empty when nothing follows.
        const char* next;
    };
    // The alert starts at 4, not at 5, for moves and time alike. At 0 the clock still alerts and
    // ticks, but there is no later text to make ahead.
    const Case cases[] = {
        {12, false, "12", false, false, "11"}, {5, false, "5", false, false, "4"},  {4, false, "4", true, false, "3"},
        {75, true, "01:15", false, false, "01:14"}, {4, true, "00:04", true, true, "00:03"}, {0, true, "00:00", true, true, ""},
        {3600, true, "60:00", false, false, "59:59"}, // an hour shows as 60 minutes, not as nothing left
        {1, false, "1", true, false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Audio().ClearLog();
        // The same text object serves all cases, so a scale left by an earlier pulse must not
        // count as this one's.
        hud->limitText->localScale = {1.0f, 1.0f};
        hud->SetLimit(c.amount, c.time);
        EXPECT_EQ(hud->limitText->text, c.text);
        EXPECT_EQ(hud->IsLimitAlert(), c.alert);
        EXPECT_EQ(hud->limitText->color, c.alert ? hud->limitAlertColor : hud->limitNormalColor);
        EXPECT_EQ(CountSound("Countdown"), c.countdownSound ? 1 : 0);
        EXPECT_EQ(hud->limitText->textsAhead, *c.next ? std::vector<std::string>{c.next} : std::vector<std::string>{});
        // A pulse takes two PulseTime spans, one to shrink and one to grow back, so this stops at
        // the smallest point. The second run adds 0.05 seconds to get past the end.
        Run(UI::GameUi::PulseTime);
        const bool shrunk = hud->limitText->localScale.x < 0.99f;
        EXPECT_EQ(shrunk, c.countdownSound) << "the pulse is half way at its smallest";
        Run(UI::GameUi::PulseTime + 0.05);
        EXPECT_NEAR(hud->limitText->localScale.x, 1.0f, 1e-3f) << "and back";
    }
}

TEST_F(HudTest, GoalIconsCountDownToATickAndNeverBelowZero)
{
    Common::Level level = MakeLevel(LimitType::Moves, 10, {});
    level.goals.push_back(CandyGoal(CandyColor::Red, 20));
    hud->SetGoals(level);
    const auto icons = hud->GoalElements();
    ASSERT_EQ(icons.size(), 1u);
    // UpdateGoals changes this icon in place, so the reference serves the whole test; another
    // SetGoals would replace the icon.
    UI::GoalUiElement& icon = *icons[0];
    EXPECT_EQ(icon.image->image, "Game/RedCandy");
    EXPECT_EQ(icon.amountText->text, "20");
    EXPECT_EQ(icon.amountText->textsAhead, (std::vector<std::string>{"19", "18", "17", "16", "15"})) << "the next amounts, made ahead";

    Common::GameState state;
    // 20 wanted less 15 collected leaves 5. The trigger below has fired although the goal is still
    // open, so it marks progress, not completion.
    state.collectedCandies[CandyColor::Red] = 15;
    hud->UpdateGoals(state);
    EXPECT_EQ(icon.amountText->text, "5");
    EXPECT_EQ(icon.amountText->textsAhead, (std::vector<std::string>{"4", "3", "2", "1"})) << "0 is never shown: the tick is";
    EXPECT_EQ(icon.amountText->TriggerCount("GoalAchieved"), 1);
    EXPECT_FALSE(icon.isCompleted);

    // One more than the 20 asked for, so a plain subtraction would show -1.
    state.collectedCandies[CandyColor::Red] = 21;
    Audio().ClearLog();
    // The second call brings the same state again and must not repeat the sound.
    hud->UpdateGoals(state);
    hud->UpdateGoals(state);
    EXPECT_EQ(icon.amountText->text, "0");
    EXPECT_TRUE(icon.isCompleted);
    EXPECT_TRUE(icon.tickImage->IsActiveSelf());
    EXPECT_FALSE(icon.amountText->IsActiveSelf());
    EXPECT_EQ(CountSound("ReachedGoal"), 1);
}

TEST_F(HudTest, TheScoresLikelyNextValuesComeFromTheMatchScoresThenFromItsOwnRises)
{
    Common::GameConfiguration configuration;
    // The expected rises are line length times tile score: 3 x 60 = 180, 4 x 80 = 320 and 5 x 100
    // = 500. They must be known before SetScore, which turns them into texts.
    configuration.match3TileScore = 60;
    configuration.match4TileScore = 80;
    configuration.matchLTileScore = 100;
    hud->ExpectScoreRises(configuration);
    hud->SetScore(0);
    EXPECT_EQ(hud->scoreText->textsAhead, (std::vector<std::string>{"180", "320", "500"})) << "lines of three, four and five";

    struct Step {
        int score;
        std::vector<std::string> ahead;
    };
    // Rises are kept with the latest first and added to the current score. At 300 the rise is 120,
    // so 120, 180, 320 and 500 give 420, 480, 620 and 800. At 7300 the rise of 7000 goes in front
    // and 500 drops out.
    const Step steps[] = {
        {180, {"360", "500", "680"}},             // a rise seen again comes first
        {300, {"420", "480", "620", "800"}},      // a new rise joins at the front
        {7300, {"14300", "7420", "7480", "7620"}}, // four kept: the oldest goes
        {7300, {"14300", "7420", "7480", "7620"}}, // no rise: the same
    };
    for (const Step& step : steps) {
        hud->SetScore(step.score);
        EXPECT_EQ(hud->scoreText->text, std::to_string(step.score));
        EXPECT_EQ(hud->scoreText->textsAhead, step.ahead) << step.score;
    }
}

TEST_F(HudTest, AGoalOfNothingShowsAsMetFromTheStart)
{
    Common::Level level = MakeLevel(LimitType::Moves, 10, {});
    level.goals.push_back(CandyGoal(CandyColor::Blue, 0));
    // Cleared before SetGoals, so a sound made while the icons are built would be counted.
    Audio().ClearLog();
    hud->SetGoals(level);
    UI::GoalUiElement& icon = *hud->GoalElements().at(0);
    EXPECT_TRUE(icon.isCompleted);
    EXPECT_TRUE(icon.tickImage->IsActiveSelf());
    EXPECT_EQ(CountSound("ReachedGoal"), 0) << "nothing was reached by play";
}

TEST_F(HudTest, ChocolateGoalIconIsTickedOnceTheBoardMetTheGoal)
{
    Common::Level level = MakeLevel(LimitType::Moves, 10, {});
    level.goals.push_back(std::make_unique<Common::DestroyAllChocolateGoal>());
    hud->SetGoals(level);
    auto& goal = *level.goals[0]->As<Common::DestroyAllChocolateGoal>();
    UI::GoalUiElement& icon = *hud->GoalElements().at(0);
    EXPECT_EQ(icon.image->image, "Game/Chocolate");
    EXPECT_EQ(icon.amountText->text, "All");

    Common::GameState state;
    hud->UpdateGoals(state);
    EXPECT_FALSE(goal.IsComplete(state));
    // The flag alone must leave the icon unticked. The tick needs CompleteChocolateGoals first and
    // another UpdateGoals after it.
    state.destroyedAllChocolates = true;
    hud->UpdateGoals(state);
    EXPECT_FALSE(icon.isCompleted) << "the HUD shows the goal the board met; it meets none itself";
    // The board's refresh: the rule (board/EndOfLevel), then the HUD.
    ASSERT_TRUE(Common::CompleteChocolateGoals(level, state));
    hud->UpdateGoals(state);
    EXPECT_TRUE(goal.IsComplete(state));
    EXPECT_TRUE(icon.isCompleted);
}

TEST_F(HudTest, ScorePanelsAndIconScaleFollowTheGoals)
{
    struct Case {
        const char* name;
        int collectGoals;
        bool scoreGoal;
        std::size_t icons;
        float scale;
        bool small;
        bool large;
    };
    // A score goal gets a panel, not an icon: the small one beside collect goals, the large one
    // when it stands alone. Three icons with the score panel shrink to 0.8 just as four icons do,
    // while two keep full size.
    const Case cases[] = {{"ScoreOnly", 0, true, 0, 1.0f, false, true},
                          {"ThreeCollectAndScore", 3, true, 3, 0.8f, true, false},
                          {"TwoCollect", 2, false, 2, 1.0f, false, false},
                          {"FourCollect", 4, false, 4, 0.8f, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Common::Level level = MakeLevel(LimitType::Moves, 10, {});
        for (int index = 0; index < c.collectGoals; ++index) {
            level.goals.push_back(CandyGoal(static_cast<CandyColor>(index), 5));
        }
        if (c.scoreGoal) {
            level.goals.push_back(ScoreGoal(4000));
        }
        // One HUD goes through all cases, so icons left from the three of the second case would
        // make the third case count five, not two.
        hud->SetGoals(level);
        const auto icons = hud->GoalElements();
        ASSERT_EQ(icons.size(), c.icons) << "a rebuild replaces the old icons";
        for (const UI::GoalUiElement* icon : icons) {
            EXPECT_FLOAT_EQ(icon->localScale.x, c.scale);
        }
        EXPECT_EQ(hud->scoreGoalItem->IsActiveSelf(), c.small);
        EXPECT_EQ(hud->scoreGoalOnlyItem->IsActiveSelf(), c.large);
        if (c.large) {
            EXPECT_EQ(hud->scoreGoalOnlyItemText->text, "4000");
        }
    }
}

TEST_F(HudTest, StarBarLightsEveryStarPassedAndPlaysEachSound)
{
    UI::ProgressBar& bar = *hud->progressBar;
    hud->InitializeProgressBar(1000, 2000, 3000);
    Audio().ClearLog();
    // One jump passes both 1000 and 2000, so two stars must light, two sounds play and the avatar
    // cheer twice.
    hud->SetProgressBar(2500);
    EXPECT_TRUE(bar.star1Image->IsOn());
    EXPECT_TRUE(bar.star2Image->IsOn());
    EXPECT_FALSE(bar.star3Image->IsOn());
    EXPECT_EQ(CountSound("StarProgressBar1"), 1);
    EXPECT_EQ(CountSound("StarProgressBar2"), 1);
    EXPECT_EQ(bar.avatarAnimator->TriggerCount("Happy"), 2);
    // 2500 / 3000 is 0.8333, which the tolerance of 0.001 would reject: the fill is held to two
    // decimals.
    EXPECT_NEAR(bar.progressBarImage->fillAmount, 0.83f, 0.001f);
    hud->SetProgressBar(2600);
    EXPECT_EQ(CountSound("StarProgressBar2"), 1) << "a star plays once";
    // Three times the top score must stop at a full bar.
    hud->SetProgressBar(9000);
    EXPECT_FLOAT_EQ(bar.progressBarImage->fillAmount, 1.0f);

    hud->InitializeProgressBar(0, 0, 0);
    EXPECT_FLOAT_EQ(bar.progressBarImage->fillAmount, 0.0f);
    EXPECT_FALSE(bar.star1Achieved) << "a new level starts with every star out";
    // With a 3-star score of 0 the share would be 500 / 0, so this case needs its own answer.
    hud->SetProgressBar(500);
    EXPECT_FLOAT_EQ(bar.progressBarImage->fillAmount, 0.0f) << "no 3-star score keeps the bar empty";
}

TEST_F(HudTest, TurningTheScreenRelaysTheHud)
{
    Run(0.1);
    EXPECT_FALSE(hud->IsLandscapeLayout());
    const Core::Vec2 portraitPause = hud->settingsButton->anchorMin;
    // The resize shows in the layout only after frames have run. The cast to a reference throws if
    // the window is not the headless one.
    dynamic_cast<Core::HeadlessWindow&>(Core::Platform::Window()).Resize({1920, 1080});
    Run(0.1);
    EXPECT_TRUE(hud->IsLandscapeLayout());
    EXPECT_NE(hud->settingsButton->anchorMin, portraitPause) << "the pause button moves to the column's corner";
    dynamic_cast<Core::HeadlessWindow&>(Core::Platform::Window()).Resize({1080, 1920});
    Run(0.1);
    EXPECT_FALSE(hud->IsLandscapeLayout());
}

TEST_F(HudTest, TheChosenAvatarCheers)
{
    for (const int choice : {0, 1}) {
        // Stored before the bar is made, because the bar picks its avatar from the choice at that
        // point. The HUD from SetUp was built earlier, so the test makes fresh bars.
        Store().SetInt(Common::PreferenceKeys::AvatarSelected, choice);
        UI::ProgressBar& bar = loop->SceneRoot().CreateChild<UI::ProgressBar>();
        EXPECT_EQ(bar.avatarAnimator, choice == 0 ? bar.girlAvatar : bar.boyAvatar);
        EXPECT_EQ(bar.girlAvatar->IsActiveSelf(), choice == 0);
        EXPECT_EQ(bar.boyAvatar->IsActiveSelf(), choice != 0);
    }
}

} // namespace
} // namespace Cordelo::Game::Testing
