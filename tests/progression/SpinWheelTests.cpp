// The daily wheel: it rests on the drawn segment whatever the segment and the frame rate, its
// stop angle follows the turns already made, the daily bonus ladder over consecutive and missed
// days, and the popup's whole visit from the map's button: stop, prize, bonus, claim, the
// reminder for tomorrow and the button gone for the day.

#include "SceneFlowFixture.h"

#include "ProgressionTestSupport.h"
#include "data/CultureDate.h"
#include "data/PreferenceKeys.h"
#include "data/WheelContent.h"
#include "engine/Log.h"
#include "progression/MapManager.h"
#include "progression/SpinWheel.h"
#include "progression/SpinWheelPopup.h"

#include <cmath>
#include <optional>
#include <string>

namespace Cordelo::Game::Testing {
namespace {

namespace Keys = Common::PreferenceKeys;

// ---- The wheel -------------------------------------------------------------------------------

struct LandingCase {
    int segment;
    double spinSeconds; ///< how long it turns before Stop
    double frameStep;
};

class SpinWheelLanding : public SceneFlowTest, public ::testing::WithParamInterface<LandingCase> {
protected:
    void SetUp() override
    {
        SceneFlowTest::SetUp();
        using Localization::LocalizationManager;
        LocalizationManager::Instance().Initialize("Localization", "enUS", LocalizationManager::GameLanguages(),
                                                   Localization::SystemLanguage::English);
    }
};

TEST_P(SpinWheelLanding, RestsOnTheDrawnSegmentAndPaysIt)
{
    const LandingCase& entry = GetParam();
    const std::optional<Common::WheelContent> content = Common::LoadWheelContent();
    ASSERT_TRUE(content);
    loop->frameStep = entry.frameStep;
    auto& wheel = loop->SceneRoot().CreateChild<UI::SpinWheel>();
    wheel.SetItems(content->items);
    // Only the drawn segment's chance is left, so the draw is known.
    wheel.randomizer.ClearWeights();
    wheel.randomizer.AddOrUpdateWeight(entry.segment, 1.0);
    std::vector<Common::RewardPayout> paid;
    int finishes = 0;
    int ticks = 0;
    wheel.OnFinish.Add([&](const std::vector<Common::RewardPayout>& payouts) {
        paid = payouts;
        ++finishes;
    });
    wheel.OnTick.Add([&] { ++ticks; });
    wheel.StartSpin();
    Run(entry.spinSeconds);
    const float turnedBeforeStop = wheel.AngleTotal();
    wheel.StopSpin();
    EXPECT_EQ(wheel.RewardIndex(), entry.segment);
    EXPECT_GE(wheel.AngleStop(), turnedBeforeStop);
    EXPECT_LT(wheel.AngleStop(), turnedBeforeStop + 360.0f);
    // Up to a turn to the stop angle, then the slow-down.
    Run(360.0 / wheel.velocity + wheel.duration + 1.0);
    EXPECT_FALSE(wheel.IsSpinning());
    EXPECT_EQ(wheel.SegmentUnderPointer(), entry.segment) << "at rest at " << wheel.WheelAngle() << " degrees";
    // On the drawn angle itself, clear of the segment's borders.
    EXPECT_NEAR(std::fmod(wheel.AngleTotal(), 360.0f), std::fmod(wheel.AngleStop(), 360.0f), 0.01f);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(paid, content->items[std::size_t(entry.segment)].payouts);
    // One tick per segment border passed.
    EXPECT_EQ(ticks, int(wheel.AngleTotal() / 45.0f));
}

INSTANTIATE_TEST_SUITE_P(Segments, SpinWheelLanding,
                         ::testing::Values(LandingCase{0, 0.4, 1.0 / 60}, LandingCase{1, 1.7, 1.0 / 60},
                                           LandingCase{2, 2.9, 1.0 / 30}, LandingCase{3, 0.1, 1.0 / 60},
                                           LandingCase{4, 5.3, 1.0 / 120}, LandingCase{5, 3.3, 1.0 / 30},
                                           LandingCase{6, 7.7, 1.0 / 60}, LandingCase{7, 11.1, 1.0 / 20},
                                           // A browser tab's frames: a fifth of a second each.
                                           LandingCase{2, 4.1, 0.2}, LandingCase{5, 0.9, 0.19}),
                         [](const auto& info) {
                             return "Segment" + std::to_string(info.param.segment) + "At" +
                                    std::to_string(int(1.0 / info.param.frameStep + 0.5)) + "Fps";
                         });

// The slow-down ends on a velocity worked out in floats: one left a hair above zero at the end of
// its time would hold the wheel at rest for ever without paying (the browser's smoke test once
// waited on such a wheel). Many stops on uneven browser-like frames must all come to an end.
TEST_F(SpinWheelLanding, EveryStopComesToAnEndOnUnevenFrames)
{
    const std::optional<Common::WheelContent> content = Common::LoadWheelContent();
    ASSERT_TRUE(content);
    for (int attempt = 0; attempt < 60; ++attempt) {
        loop->frameStep = 1.0 / 60 + 0.0037 * (attempt % 7);
        auto& wheel = loop->SceneRoot().CreateChild<UI::SpinWheel>();
        wheel.SetItems(content->items);
        int finishes = 0;
        wheel.OnFinish.Add([&](const std::vector<Common::RewardPayout>&) { ++finishes; });
        wheel.StartSpin();
        Run(0.3 + 0.173 * attempt);
        wheel.StopSpin();
        Run(360.0 / wheel.velocity + wheel.duration + 1.0);
        EXPECT_EQ(finishes, 1) << "stop " << attempt << " at " << wheel.AngleTotal() << " degrees, velocity " << wheel.velocity;
        wheel.Destroy();
        Run(0.1);
    }
}

TEST_F(SpinWheelLanding, TheStopAngleAddsTheTurnsAlreadyMadeAndOneMoreWhenTheSegmentIsBehind)
{
    const std::optional<Common::WheelContent> content = Common::LoadWheelContent();
    ASSERT_TRUE(content);
    struct Case {
        int segment;
        float low;
        float high;
    };
    // Stopped at 1000 degrees, the wheel stands at 280: two turns made. A segment before 280 is
    // reached only on the next turn, one after it on this one.
    for (const Case& entry : {Case{2, 90.0f + 1080.0f, 135.0f + 1080.0f}, Case{7, 315.0f + 720.0f, 360.0f + 720.0f}}) {
        SCOPED_TRACE(entry.segment);
        auto& turning = loop->SceneRoot().CreateChild<UI::SpinWheel>();
        turning.SetItems(content->items);
        turning.randomizer.ClearWeights();
        turning.randomizer.AddOrUpdateWeight(entry.segment, 1.0);
        turning.StartSpin();
        turning.SetAngleTotal(1000.0f);
        EXPECT_FLOAT_EQ(turning.WheelAngle(), 280.0f);
        turning.StopSpin();
        EXPECT_GT(turning.AngleStop(), entry.low);
        EXPECT_LT(turning.AngleStop(), entry.high);
    }
}

// ---- The daily ladder ------------------------------------------------------------------------

struct LadderCase {
    const char* name;
    /// The stored use: days before today (negative: after today), or none.
    std::optional<int> usedDaysAgo;
    int storedStep;
    int expected;
};

class DailyLadder : public SceneFlowTest, public ::testing::WithParamInterface<LadderCase> {};

TEST_P(DailyLadder, GivesTodaysStep)
{
    const LadderCase& entry = GetParam();
    const Core::DateTime today = Core::WallClock::Now();
    if (entry.usedDaysAgo) {
        Common::WriteCultureDate(Store(), Keys::DailyRewardDate, today.AddSeconds(-*entry.usedDaysAgo * 86400.0 + 3600.0));
        Store().SetInt(Keys::DailyRewardDays, entry.storedStep);
    }
    EXPECT_EQ(Popups::SpinWheelPopup::TodaysDailyStep(7, today), entry.expected);
}

INSTANTIATE_TEST_SUITE_P(Days, DailyLadder,
                         ::testing::Values(LadderCase{"FirstUseEver", std::nullopt, 0, 0},
                                           LadderCase{"YesterdayStepTwo", 1, 2, 3},
                                           LadderCase{"YesterdayTheLastStep", 1, 6, 0},
                                           LadderCase{"TwoDaysAgo", 2, 4, 0},
                                           LadderCase{"EarlierToday", 0, 4, 4},
                                           LadderCase{"AfterTodayTheClockWentBack", -3, 5, 5},
                                           LadderCase{"AStoredStepPastTheLadder", 1, 40, 0},
                                           LadderCase{"ANegativeStoredStep", 0, -3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFlowTest, AnUnreadableWheelDateStartsTheLadderAndOffersTheWheel)
{
    Store().SetString(Keys::DailyRewardDate, "2026-12-23T10:00:00Z");
    Store().SetInt(Keys::DailyRewardDays, 3);
    Core::ScopedLogCapture log;
    EXPECT_EQ(Popups::SpinWheelPopup::TodaysDailyStep(7, Core::WallClock::Now()), 0);
    Open("LevelScene");
    auto* map = Scene<Scenes::LevelScene>();
    EXPECT_TRUE(map->mapManager->buttonSpin->IsActiveSelf());
    EXPECT_TRUE(log.Contains("\"daily_reward_date\" holds \"2026-12-23T10:00:00Z\""));
}

// ---- The popup from the map ------------------------------------------------------------------

class SpinWheelVisit : public SceneFlowTest {
protected:
    void SetUp() override
    {
        SceneFlowTest::SetUp();
        Common::NotificationManager::SetInstance(&notifications);
        MarkEveryGiftGiven();
    }
    void TearDown() override
    {
        Common::NotificationManager::SetInstance(nullptr);
        SceneFlowTest::TearDown();
    }

    Scenes::LevelScene* Map() const { return Scene<Scenes::LevelScene>(); }
    Popups::SpinWheelPopup* Wheel() const
    {
        return Map() ? dynamic_cast<Popups::SpinWheelPopup*>(Map()->GetCurrentPopup()) : nullptr;
    }
    Popups::SpinWheelPopup* OpenWheel()
    {
        Open("LevelScene");
        Popups::SpinWheelButton* button = Map()->mapManager->buttonSpin;
        EXPECT_TRUE(button->IsActiveInHierarchy());
        TapAndWait(*button, 0.6);
        return Wheel();
    }

    Cordelo::Testing::RecordingNotifications notifications;
};

TEST_F(SpinWheelVisit, StopPaysThePrizeAndTheDailyBonusClaimSchedulesTomorrowsReminder)
{
    Popups::SpinWheelPopup* popup = OpenWheel();
    ASSERT_NE(popup, nullptr);
    const std::int32_t coinsBefore = Store().GetInt(Keys::NumCoins);
    EXPECT_EQ(popup->CurrentState(), Popups::SpinWheelPopup::State::Spinning);
    EXPECT_EQ(popup->DailyRewardDays(), 0);
    Run(1.5);
    EXPECT_GT(popup->spinWheel->AngleTotal(), 100.0f);
    EXPECT_FALSE(Store().HasKey(Keys::DailyRewardDate)) << "nothing is recorded before Stop";
    TapAndWait(*popup->actionButton, 0.2);
    EXPECT_EQ(popup->CurrentState(), Popups::SpinWheelPopup::State::Stopping);
    EXPECT_TRUE(Store().HasKey(Keys::DailyRewardDate));
    EXPECT_EQ(Store().GetInt(Keys::DailyRewardDays, -1), 0);
    EXPECT_FALSE(popup->actionButton->IsInteractable());
    Run(popup->spinWheel->duration + 2.0);
    ASSERT_EQ(popup->CurrentState(), Popups::SpinWheelPopup::State::Stopped);
    const Common::WheelItem& prize = popup->spinWheel->items[std::size_t(popup->spinWheel->RewardIndex())];
    std::int32_t prizeCoins = 0;
    for (const Common::RewardPayout& payout : prize.payouts) {
        prizeCoins += payout.subtype == "coins" ? std::int32_t(payout.quantity) : 0;
    }
    EXPECT_EQ(Store().GetInt(Keys::NumCoins), coinsBefore + prizeCoins + 10);
    EXPECT_EQ(Map()->coinsBar->numCoinsText->text, std::to_string(coinsBefore + prizeCoins + 10));
    EXPECT_TRUE(popup->rewardsPanel->IsActiveSelf());
    EXPECT_FALSE(Map()->mapManager->buttonSpin->IsActiveSelf());
    EXPECT_FALSE(popup->closeButton->IsInteractable());
    // The controller's back claims, as the button does.
    popup->OnClaimPrize();
    EXPECT_EQ(popup->CurrentState(), Popups::SpinWheelPopup::State::Claimed);
    EXPECT_FALSE(popup->rewardsPanel->IsActiveSelf());
    EXPECT_TRUE(popup->instructionsPanel->IsActiveSelf());
    ASSERT_EQ(notifications.scheduled.size(), 1u);
    EXPECT_EQ(notifications.scheduled[0].tag, "WHEEL_AVAILABLE");
    EXPECT_EQ(notifications.scheduled[0].title, "The Wheel of Fortune awaits you");
    EXPECT_DOUBLE_EQ(notifications.scheduled[0].deliveryTime.SecondsSince(Core::WallClock::Now()), 86400.0);
    Run(0.6);
    TapAndWait(*popup->actionButton, 1.0);
    EXPECT_FALSE(Map()->IsPopupOpen());
    // Gone for the rest of the day, back the next with the next step.
    Open("LevelScene");
    EXPECT_FALSE(Map()->mapManager->buttonSpin->IsActiveSelf());
    Core::WallClock::Advance(86400.0);
    popup = OpenWheel();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->DailyRewardDays(), 1);
}

TEST_F(SpinWheelVisit, ClosingWhileTheWheelTurnsRecordsNothing)
{
    Popups::SpinWheelPopup* popup = OpenWheel();
    ASSERT_NE(popup, nullptr);
    Run(1.0);
    TapAndWait(*popup->closeButton, 1.0);
    EXPECT_FALSE(Map()->IsPopupOpen());
    EXPECT_FALSE(Store().HasKey(Keys::DailyRewardDate));
    EXPECT_TRUE(Map()->mapManager->buttonSpin->IsActiveSelf());
}

TEST_F(SpinWheelVisit, ACorruptWheelFileHidesTheButtonAndNothingBreaks)
{
    Core::Resources::SetOverlay("DailyWheel", R"({"items": [{"weight": -1}], "coinRewards": [10]})");
    Core::ScopedLogCapture log;
    Open("LevelScene");
    EXPECT_FALSE(Map()->mapManager->buttonSpin->IsActiveSelf());
    EXPECT_TRUE(log.Contains("DailyWheel: items: must list exactly 8 segments"));
    // Opened anyway (a controller shortcut racing the check), it closes itself and records nothing.
    Map()->OpenPopup<Popups::SpinWheelPopup>(Popups::SpinWheelButton::PopupPath, {}, true, 0.0);
    Run(1.0);
    EXPECT_FALSE(Map()->IsPopupOpen());
    EXPECT_FALSE(Store().HasKey(Keys::DailyRewardDate));
}

} // namespace
} // namespace Cordelo::Game::Testing
