/*
 * Checks what the lives popup, the lives bar and the coins bar show and do, against the lives and
 * coins systems of the fixture and a fake video service. A test stores its data, builds a model on
 * the systems, calls Start() and reads the texts and button states. Changes then reach the model
 * through its subscriptions, as time is played, lives change or a button is pressed. A model has
 * to be destroyed before the game loop is replaced, so table-driven tests build it inside the
 * iteration. The last test covers the grouping of digits alone.
 */
#include "ProgressionTestSupport.h"

#include "progression/AdManager.h"
#include "progression/LivesViewModels.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace Cordelo;
using namespace Cordelo::Game::Common;
using Cordelo::Testing::ProgressionTest;

namespace {

/// A rewarded-video service whose readiness and outcome the test sets; the video ends when the
/// test says so.
class FakeAdService final : public AdService {
public:
    bool IsVideoReady() const override { return ready; }
    void ShowVideo(std::function<void(bool)> onEnded) override { pending = std::move(onEnded); }
    // Needs a ShowVideo call first, since calling an empty std::function throws
    // std::bad_function_call.
    void EndVideo(bool completed)
    {
        // The callback is taken out and pending cleared before the call, so a callback that shows
        // another video does not have its new pending wiped.
        auto ended = std::move(pending);
        pending = nullptr;
        ended(completed);
    }
    bool ready = true;
    std::function<void(bool)> pending;
};

class LivesViewModelsTest : public ProgressionTest {
protected:
    void SetUp() override
    {
        ProgressionTest::SetUp();
        // The service has to be in place before the video ad is initialized, and the base fixture
        // before both.
        AdManager::SetService(&ads);
        AdManager::InitializeVideoAd();
    }
    void TearDown() override
    {
        // AdManager is reached through static calls and outlasts the test, so it must let go of
        // the pointer before ads is destroyed with the fixture.
        AdManager::SetService(nullptr);
        AdManager::Reset();
        ProgressionTest::TearDown();
    }
    FakeAdService ads;
};

// ---- Lives popup ----------------------------------------------------------------------------

TEST_F(LivesViewModelsTest, PopupShowsLivesTimeAndPriceFromTheStart)
{
    struct Case {
        int lives;
        bool videoReady;
        int icons;
        std::string time;
        bool refill;
    };
    // A wait of 500 s is 8 * 60 + 20, shown as "08:20"; at full lives the stored wait gives way to
    // "Full". The free-life button follows the video's readiness even when the lives are full.
    const std::vector<Case> cases = {
        {2, true, 2, "08:20", true},
        {0, false, 0, "08:20", true},
        {5, true, 5, "Full", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.lives);
        loop = std::make_unique<Core::GameLoop>();
        StoreLives(test.lives, 500.0);
        ads.ready = test.videoReady;
        BuyLivesPopupModel popup(Lives(), Coins());
        popup.Start();

        EXPECT_EQ(popup.FullLifeIcons(), test.icons);
        EXPECT_EQ(popup.TimeToNextLifeText(), test.time);
        EXPECT_EQ(popup.RefillCostText(), "120");
        EXPECT_EQ(popup.RefillButtonEnabled(), test.refill);
        EXPECT_EQ(popup.FreeLifeButtonVisible(), test.videoReady);
    }
}

TEST_F(LivesViewModelsTest, PopupFollowsTheCountdownAndUnsubscribesWhenDestroyed)
{
    StoreLives(4, 2.0);
    {
        BuyLivesPopupModel popup(Lives(), Coins());
        int changes = 0;
        // Added before Start(), so that changes announced during the start are counted too.
        popup.onChanged.Add([&] { ++changes; });
        popup.Start();
        Play(1);
        EXPECT_EQ(popup.TimeToNextLifeText(), "00:01");
        Play(1);
        EXPECT_EQ(popup.TimeToNextLifeText(), "Full");
        EXPECT_EQ(popup.FullLifeIcons(), 5);
        EXPECT_FALSE(popup.RefillButtonEnabled());
        EXPECT_GE(changes, 2);
    }
    // The inner block has ended, so the popup's destructor must have released both of its
    // listeners.
    EXPECT_EQ(Lives().onCountdownUpdated.Count(), 0u);
    EXPECT_EQ(Lives().onCountdownFinished.Count(), 0u);
}

TEST_F(LivesViewModelsTest, RefillButtonBuysOnlyWhenTheBalanceCoversIt)
{
    struct Case {
        int coins;
        bool bought;
        int livesAfter;
        int coinsAfter;
    };
    // The range-based for keeps this temporary vector alive for the whole loop, so the reference
    // to its elements stays valid.
    for (const Case& test : std::vector<Case>{{300, true, 5, 180}, {119, false, 1, 119}}) {
        SCOPED_TRACE(test.coins);
        loop = std::make_unique<Core::GameLoop>();
        StoreLives(1, 500.0);
        Store().SetInt("num_coins", test.coins);
        BuyLivesPopupModel popup(Lives(), Coins());
        popup.Start();

        EXPECT_EQ(popup.PressRefill(), test.bought);
        EXPECT_EQ(Lives().Lives(), test.livesAfter);
        EXPECT_EQ(Coins().Balance(), test.coinsAfter);
        // The button depends on the lives and not on the balance: with 119 coins it stays enabled
        // although the press was refused.
        EXPECT_EQ(popup.RefillButtonEnabled(), !test.bought);
        EXPECT_EQ(popup.TimeToNextLifeText(), test.bought ? "Full" : "08:20");
        // A second press of a disabled button pays nothing.
        EXPECT_FALSE(popup.PressRefill());
        // After the first purchase 180 coins remain, enough for another refill, so it is the full
        // lives that stop the second payment. With 119 coins it is the price again.
        EXPECT_EQ(Coins().Balance(), test.coinsAfter);
    }
}

TEST_F(LivesViewModelsTest, FreeLifeNeedsTheVideoWatchedToTheEnd)
{
    StoreLives(1, 500.0);
    BuyLivesPopupModel popup(Lives(), Coins());
    int closeRequests = 0;
    popup.onCloseRequested.Add([&] { ++closeRequests; });
    popup.Start();

    popup.PressFreeLife();
    // A video broken off gives nothing and leaves the popup open, so the player can try again.
    ads.EndVideo(false);
    EXPECT_EQ(Lives().Lives(), 1);
    EXPECT_EQ(closeRequests, 0);

    popup.PressFreeLife();
    ads.EndVideo(true);
    // The finished video fills the lives from one to five rather than adding a single one, and the
    // coins stay untouched.
    EXPECT_EQ(Lives().Lives(), 5);
    EXPECT_EQ(Coins().Balance(), InitialCoins);
    EXPECT_EQ(closeRequests, 1);
}

TEST_F(LivesViewModelsTest, VideoEndingAfterThePopupWentStillGivesTheLives)
{
    StoreLives(1, 500.0);
    {
        BuyLivesPopupModel popup(Lives(), Coins());
        popup.Start();
        popup.PressFreeLife();
    }
    // The popup is gone by now, so the callback may rely on the lives system but not on the popup.
    ads.EndVideo(true);
    EXPECT_EQ(Lives().Lives(), 5);
}

// ---- Lives bar ------------------------------------------------------------------------------

TEST_F(LivesViewModelsTest, BarShowsCountTimeAndButtonAndOpensThePopupOnlyWhenShort)
{
    struct Case {
        int lives;
        std::string count;
        std::string time;
        bool lifeImage;
        bool button;
        int popupsOpened;
    };
    const std::vector<Case> cases = {
        {0, "0", "08:20", false, true, 1},
        {3, "3", "08:20", true, true, 1},
        {5, "5", "Full", true, false, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.lives);
        loop = std::make_unique<Core::GameLoop>();
        StoreLives(test.lives, 500.0);
        std::vector<std::string> opened;
        // The opener writes to opened, which is declared first and therefore outlives the bar.
        BuyLivesBarModel bar(Lives(), [&](const std::string& path) { opened.push_back(path); });
        bar.Start();

        EXPECT_EQ(bar.NumLivesText(), test.count);
        EXPECT_EQ(bar.TimeToNextLifeText(), test.time);
        EXPECT_EQ(bar.LifeImageEnabled(), test.lifeImage);
        EXPECT_EQ(bar.ButtonEnabled(), test.button);
        bar.PressButton();
        EXPECT_EQ(int(opened.size()), test.popupsOpened);
        if (!opened.empty()) {
            EXPECT_EQ(opened[0], "Popups/BuyLivesPopup");
        }
    }
}

TEST_F(LivesViewModelsTest, BarFollowsLivesLostAndRegained)
{
    StoreLives(1, 1.0);
    // The opener can be empty because this test does not press the button.
    BuyLivesBarModel bar(Lives(), {});
    bar.Start();

    Lives().RemoveLife();
    EXPECT_EQ(bar.NumLivesText(), "0");
    EXPECT_FALSE(bar.LifeImageEnabled());

    // Losing the second-to-last second's life left the running countdown alone, so one second
    // brings a life back and a fresh 1200 s wait appears as "20:00".
    Play(1);
    EXPECT_EQ(bar.NumLivesText(), "1");
    EXPECT_TRUE(bar.LifeImageEnabled());
    EXPECT_EQ(bar.TimeToNextLifeText(), "20:00");

    Lives().AddLife(4);
    EXPECT_EQ(bar.NumLivesText(), "5");
    EXPECT_EQ(bar.TimeToNextLifeText(), "Full");
    EXPECT_FALSE(bar.ButtonEnabled());
}

// ---- Coins bar ------------------------------------------------------------------------------

TEST_F(LivesViewModelsTest, CoinsBarShowsEachNewBalanceAndLetsGoWhenDestroyed)
{
    // The culture decides the separator, so it is set before the bar builds its first text.
    Core::WallClock::SetCultureName("en-US");
    {
        BuyCoinsBarModel bar(Coins());
        bar.Start();
        EXPECT_EQ(bar.NumCoinsText(), "300");
        Coins().BuyCoins(1234567 - 300);
        EXPECT_EQ(bar.NumCoinsText(), "1,234,567");
    }
    EXPECT_EQ(Coins().onCoinsUpdated.Count(), 0u);
    Core::WallClock::SetCultureName("");
}

TEST(FormatGroupedNumber, UsesTheCulturesGroupSeparator)
{
    const std::string noBreakSpace = "\xC2\xA0";
    struct Case {
        std::int64_t value;
        const char* culture;
        std::string text;
    };
    // The region counts as well as the language: es-MX groups with commas, es-ES with dots. An
    // unknown culture falls back to commas. The smallest 64-bit value has no positive counterpart,
    // so the formatter cannot get its digits by simply negating the number.
    const std::vector<Case> cases = {
        {0, "en-US", "0"},
        {999, "en-US", "999"},
        {1000, "en-US", "1,000"},
        {1234567, "de-DE", "1.234.567"},
        {1234567, "es-MX", "1,234,567"},
        {1234567, "es-ES", "1.234.567"},
        {12345, "fr-FR", "12" + noBreakSpace + "345"},
        {12345, "ru-RU", "12" + noBreakSpace + "345"},
        {12345, "xx-YY", "12,345"},
        {-1234, "en-US", "-1,234"},
        {std::numeric_limits<std::int64_t>::min(), "en-US", "-9,223,372,036,854,775,808"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(FormatGroupedNumber(test.value, test.culture), test.text) << test.value << " " << test.culture;
    }
}

} // namespace
