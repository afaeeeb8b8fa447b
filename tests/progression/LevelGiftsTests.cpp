// The level gifts a visit to the map hands out, on the virtual clock across calendar days, and
// the gift popup's chest: it lands, opens at a touch into its reward, and the reward is in the
// store and the coins bar.

#include "SceneFlowFixture.h"

#include "data/CultureDate.h"
#include "data/PreferenceKeys.h"
#include "engine/Log.h"
#include "presentation/FrameAnimator.h"
#include "progression/LevelGifts.h"
#include "progression/MapManager.h"
#include "progression/RewardPopups.h"

#include <optional>
#include <string>
#include <vector>

namespace Cordelo::Game::Testing {
namespace {

namespace Keys = Common::PreferenceKeys;

// False both when no gift date can be read and when the stored date is of another day than the
// clock's.
bool GiftPopupHasTodaysDate()
{
    const auto date = Popups::GiftPopup::GetGiftDate();
    return date && Popups::GiftPopup::IsTheCurrentDay(*date, Core::WallClock::Now());
}

class LevelGiftTest : public SceneFlowTest {
protected:
    Scenes::LevelScene* Map() const { return Scene<Scenes::LevelScene>(); }
    // Null when the map is not the current scene, when no popup is in front, and when the one in
    // front is no gift popup.
    Popups::GiftPopup* Gift() const
    {
        return Map() ? dynamic_cast<Popups::GiftPopup*>(Map()->GetCurrentPopup()) : nullptr;
    }

    /// One visit: opens the map, lets the gift step run and, if a chest came, opens it when asked
    /// and closes the popup. Returns the gift's key, or "" when none came.
    std::string Visit(bool openTheChest = true)
    {
        Open("LevelScene");
        Run(1.0);
        Popups::GiftPopup* gift = Gift();
        const Common::LevelGift* handedOut = Map()->mapManager->HandedOutGift();
        // The popup on the screen and the map manager's record must agree: both there or neither.
        // A gift recorded without its popup fails here, even if the case expects none.
        EXPECT_EQ(gift != nullptr, handedOut != nullptr);
        if (!gift || !handedOut) {
            return "";
        }
        // Opening the chest is what pays out and stores the day's date; a visit that closes the
        // popup unopened leaves the date as it was.
        if (openTheChest) {
            gift->OnButtonPressed();
            Run(1.0);
        }
        gift->Close();
        Run(1.0);
        return std::string(handedOut->key);
    }

    void NextDay() { Core::WallClock::Advance(24 * 3600.0); }
};

/// A visit of a case: on which day (0 = the start) and which gift it hands out ("" none).
struct GiftVisit {
    // Counted from the start and not from the visit before, so the days of a case must not go
    // down: the clock is moved forward and not back.
    int day;
    const char* gift;
};

struct GiftCase {
    const char* name;
    int nextLevel;
    std::vector<std::string_view> given;
    /// "gift_date" before the first visit: days from the start, or a text when `dateText` is set.
    std::optional<int> giftDay;
    // Read when giftDay is empty; if both were set, giftDay would win.
    const char* dateText;
    std::vector<GiftVisit> visits;
};

class LevelGiftVisits : public LevelGiftTest, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(LevelGiftVisits, HandOutTheGiftsDueOnePerVisitAndTheCoinsOncePerDay)
{
    const GiftCase& entry = GetParam();
    Store().SetInt(Keys::NextLevel, entry.nextLevel);
    for (std::string_view key : entry.given) {
        Store().SetInt(key, 1);
    }
    if (entry.giftDay) {
        // Written through the game's own date format, at 86400 seconds a day; 2 puts the stored
        // date two days ahead of the clock. The text of the other branch goes in raw, so that it
        // can be one that does not parse.
        Common::WriteCultureDate(Store(), Keys::GiftDate, Core::WallClock::Now().AddSeconds(*entry.giftDay * 86400.0));
    } else if (entry.dateText) {
        Store().SetString(Keys::GiftDate, entry.dateText);
    }
    int day = 0;
    for (const GiftVisit& visit : entry.visits) {
        // The day runs on across visits: for visits on days 0, 0 and 1 the clock moves once,
        // before the third.
        for (; day < visit.day; ++day) {
            NextDay();
        }
        SCOPED_TRACE("day " + std::to_string(visit.day));
        EXPECT_EQ(Visit(), visit.gift);
        if (*visit.gift) {
            EXPECT_EQ(Store().GetInt(visit.gift), 1) << "written when the popup was asked for";
        }
    }
}

const std::vector<std::string_view> CoinGifts = {Keys::GiftBoosterExtraMoves, Keys::GiftCoins30, Keys::GiftCoins10V1,
                                                 Keys::GiftCoins10V2};

// The cases fix two rules. A coin gift waits until the calendar day is past the stored date: at
// level 9 the extra moves come on day 0, a second visit that day gives nothing, and the 30 coins
// come on day 1. With the date two days ahead, days 0 to 2 give nothing and day 3 does. Boosters
// do not wait for the date: level 20 gets three of them on the day already stored.
INSTANTIATE_TEST_SUITE_P(
    Visits, LevelGiftVisits,
    ::testing::Values(
        GiftCase{"NineOnThreeDays", 9, {}, std::nullopt, nullptr,
                 {{0, "gift_booster_extramoves"}, {0, ""}, {1, "gift_coins30"}, {1, ""}, {2, "gift_coins10v1"},
                  {3, "gift_coins10v2"}, {4, ""}}},
        GiftCase{"FourteenWithTheCoinGiftsGivenToday", 14, CoinGifts, 0, nullptr, {{0, "gift_booster_lollipop"}, {0, ""}}},
        GiftCase{"TwelveWaitsForSeventeen", 12,
                 {Keys::GiftBoosterExtraMoves, Keys::GiftCoins30, Keys::GiftCoins10V1, Keys::GiftCoins10V2, Keys::GiftBoosterLollipop},
                 std::nullopt, nullptr, {{0, ""}, {1, ""}}},
        GiftCase{"ABoosterDoesNotWaitForTheCoinGifts", 20, {Keys::GiftBoosterExtraMoves, Keys::GiftCoins30}, 0, nullptr,
                 {{0, "gift_booster_lollipop"}, {0, "gift_booster_bomb"}, {0, "gift_booster_comboclear"}, {0, ""},
                  {1, "gift_coins10v1"}}},
        GiftCase{"FiveIsTooEarly", 5, {}, std::nullopt, nullptr, {{0, ""}}},
        GiftCase{"EveryLevelPlayed", 101, {}, std::nullopt, nullptr,
                 {{0, "gift_booster_extramoves"}, {0, "gift_booster_lollipop"}, {0, "gift_booster_bomb"},
                  {0, "gift_booster_comboclear"}, {0, "gift_booster_switch"}, {0, "gift_booster_colorbomb"},
                  {0, "gift_booster_sweetstart"}, {0, "gift_booster_extratime"}, {0, ""}, {1, "gift_coins30"}}},
        GiftCase{"AnUnreadableDateCountsAsAbsent", 9, {Keys::GiftBoosterExtraMoves}, std::nullopt, "Mittwoch, 23. Dezember",
                 {{0, "gift_coins30"}}},
        GiftCase{"AClockSetBackWaitsForTheStoredDay", 9, {Keys::GiftBoosterExtraMoves}, 2, nullptr,
                 {{0, ""}, {1, ""}, {2, ""}, {3, "gift_coins30"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelGiftTest, AnUnreadableDateIsLoggedOnceForManyVisits)
{
    Store().SetInt(Keys::NextLevel, 9);
    Store().SetInt(Keys::GiftBoosterExtraMoves, 1);
    Store().SetString(Keys::GiftDate, "32/13/2026 99:00:00");
    Core::ScopedLogCapture log;
    // The chest stays shut, so the unreadable text is still in the store at the second visit. That
    // is why the next coin gift comes on the same day, and why the line could be logged twice.
    EXPECT_EQ(Visit(false), "gift_coins30");
    EXPECT_EQ(Visit(false), "gift_coins10v1");
    int lines = 0;
    for (const auto& line : log.Lines()) {
        lines += line.text.find("\"gift_date\" holds") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
}

TEST_F(LevelGiftTest, NoGiftComesOverAPopupAndTheGiftWaitsForTheNextVisit)
{
    Store().SetInt(Keys::NextLevel, 9);
    // Loaded directly because Open() would run the first half second, and the popup below has to
    // be there before the gift step.
    ASSERT_TRUE(Core::SceneRegistry::Load("LevelScene"));
    Run(0.2);
    // The player opens the lives bar's popup before the gift's half second is up.
    Map()->OpenPopup<Core::Popup>("Popups/BuyLivesPopup", {}, true, 0.0);
    Run(1.0);
    EXPECT_EQ(Map()->mapManager->HandedOutGift(), nullptr);
    // The gift must not be marked as given when it could not be shown, or the next visit would
    // skip it.
    EXPECT_EQ(Store().GetInt(Keys::GiftBoosterExtraMoves), 0);
    EXPECT_EQ(Visit(), "gift_booster_extramoves");
}

TEST_F(LevelGiftTest, TheChestLandsOpensByTouchAndItsCoinsReachTheBarAndTheStore)
{
    Store().SetInt(Keys::NextLevel, 7);
    Store().SetInt(Keys::GiftBoosterExtraMoves, 1);
    Open("LevelScene");
    const std::int32_t coinsBefore = Store().GetInt(Keys::NumCoins);
    // Open() ran the map's first half second: the gift step runs now.
    Run(0.1);
    Popups::GiftPopup* gift = Gift();
    ASSERT_NE(gift, nullptr);
    ASSERT_NE(gift->chest, nullptr);
    EXPECT_EQ(gift->titleText->text, "Free Coins!");
    EXPECT_EQ(gift->bodyText->text, "Coins can buy extra Lives, Moves and Boosters.");
    EXPECT_FALSE(gift->chest->IsActiveSelf()) << "the chest shows after 0.375 s";
    // 0.1 and 0.4 seconds together pass the 0.375 after which the chest shows; the check before
    // saw it hidden at 0.1.
    Run(0.4);
    ASSERT_TRUE(gift->chest->IsActiveSelf());
    EXPECT_EQ(gift->chest->image, "UI/ChestClosed");
    EXPECT_FALSE(Core::Ui::UiSystem::Instance().navigationEnabled) << "the chest takes the controller's back alone";
    Run(0.5);
    TapAndWait(*gift->chest, 0.05);
    // Stops in the middle of the opening, 0.15 seconds after the touch, to show that the coins,
    // the bar and the date are already settled while the lid still moves.
    Run(0.1);
    EXPECT_TRUE(gift->IsOpen());
    EXPECT_EQ(gift->ChestAnimator()->PlayedStates(), std::vector<std::string>{"magical_open"});
    EXPECT_NE(gift->chest->image, "UI/ChestClosed") << "the lid is on its way up";
    EXPECT_EQ(Store().GetInt(Keys::NumCoins), coinsBefore + 30);
    EXPECT_EQ(Map()->coinsBar->numCoinsText->text, std::to_string(coinsBefore + 30));
    EXPECT_TRUE(GiftPopupHasTodaysDate());
    Run(0.5);
    EXPECT_EQ(gift->chest->image, "UI/ChestOpen");
    auto* shown = dynamic_cast<Popups::RewardUiElement*>(gift->Find("Reward/Reward"));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsActiveInHierarchy());
    EXPECT_EQ(shown->image->image, "UI/Coin");
    EXPECT_EQ(shown->label->text, "x30");
    // The second touch collects and closes.
    TapAndWait(*gift->chest, 1.0);
    EXPECT_FALSE(Map()->IsPopupOpen());
    EXPECT_TRUE(Core::Ui::UiSystem::Instance().navigationEnabled);
}

TEST_F(LevelGiftTest, TheExtraTimeGiftCountsAsExtraMovesButShowsItsOwnPicture)
{
    Store().SetInt(Keys::NextLevel, 52);
    // Marks the rest of the gift table as given, so that the extra time gift is the one left to
    // hand out, also when the table grows.
    for (const Common::LevelGift& gift : Common::LevelGifts()) {
        if (gift.key != Keys::GiftBoosterExtraTime) {
            Store().SetInt(gift.key, 1);
        }
    }
    const std::string extraMoves = Keys::BoosterCountKey(Common::BoosterType::ExtraMoves);
    Store().SetInt(extraMoves, 2);
    Open("LevelScene");
    Run(1.0);
    Popups::GiftPopup* gift = Gift();
    ASSERT_NE(gift, nullptr);
    gift->OnButtonPressed();
    Run(1.0);
    // The gift raises the extra moves count from 2 to 3; it has no count of its own in this test,
    // just its own picture.
    EXPECT_EQ(Store().GetInt(extraMoves), 3);
    auto* shown = dynamic_cast<Popups::RewardUiElement*>(gift->Find("Reward/Reward"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->image->image, "UI/Booster/ExtraTime");
    EXPECT_EQ(shown->label->text, "x1");
}

} // namespace
} // namespace Cordelo::Game::Testing
