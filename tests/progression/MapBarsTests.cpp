// The lives and coins bars on the map, through the scene as it runs: what they show follows the
// lives and coins systems, live; the plus button opens the lives popup only while lives are short;
// both bars stay on the screen beside the back and play buttons in every orientation; leaving the
// map lets go of the systems.

#include "SceneFlowFixture.h"

#include "data/PreferenceKeys.h"
#include "engine/Platform.h"
#include "progression/CoinsSystem.h"
#include "progression/LivesSystem.h"
#include "progression/MapBars.h"

#include <string>
#include <vector>

namespace Cordelo::Game::Testing {
namespace {

namespace Keys = Common::PreferenceKeys;

// Runs the real map scene and reads the texts and image names its two bars hold, so the tests
// cover the path from the stored values through the systems' events to the widgets. OpenMap comes
// first in nearly every test: it visits the title screen, writes the state and then opens the map.
// The tests then call the systems directly or tap the button, and let time run where something
// needs it. The accessors follow pointers without a check, so they need the manager, and for the
// bars the map, to exist.
class MapBarsTest : public SceneFlowTest {
protected:
    void SetUp() override
    {
        SceneFlowTest::SetUp();
        // The expected balances are written with US grouping, such as 1,234, so the culture is
        // fixed here and not left to the machine the tests run on.
        Core::WallClock::SetCultureName("en-US");
    }
    void TearDown() override
    {
        Core::WallClock::SetCultureName("");
        SceneFlowTest::TearDown();
    }

    /// Opens the map with these lives (the next one `secondsToNextLife` away while short) and
    /// coins; the manager comes from the title screen, as in a real run.
    void OpenMap(int lives, int secondsToNextLife, int coins)
    {
        Open("HomeScene");
        // Written after the manager exists but before the map opens, so the bars have to read this
        // state when they start and cannot rely on a later change event.
        Store().SetInt(Keys::NumCoins, coins);
        Store().SetInt(Keys::NumLives, lives);
        if (lives < LivesSystem().MaxLives()) {
            LivesSystem().StartCountdown(secondsToNextLife);
        } else {
            // With full lives no countdown may run on from before, or the bar would have a time to
            // show in place of Full.
            LivesSystem().StopCountdown();
        }
        Open("LevelScene");
        // A fatal assertion in a helper leaves only the helper; the test that called it still goes
        // on.
        ASSERT_NE(Map(), nullptr);
    }

    Scenes::LevelScene* Map() const { return Scene<Scenes::LevelScene>(); }
    UI::BuyLivesBar& LivesBar() const { return *Map()->livesBar; }
    UI::BuyCoinsBar& CoinsBar() const { return *Map()->coinsBar; }
    Common::LivesSystem& LivesSystem() const { return *Common::PuzzleMatchManager::instance->livesSystem; }
    Common::CoinsSystem& CoinsSystem() const { return *Common::PuzzleMatchManager::instance->coinsSystem; }

    // False both with no popup and with a different one on top, so a test cannot mistake another
    // popup for the lives one.
    bool LivesPopupOpen() const
    {
        const Core::Popup* popup = Map()->GetCurrentPopup();
        return popup && popup->TemplatePath() == "Popups/BuyLivesPopup";
    }
};

// One stored state and what the bars must show for it. The first three numbers go to OpenMap,
// where secondsToNextLife is not used when the lives are full; the strings are the expected texts
// and image names.
struct ShownCase {
    const char* name;
    int lives;
    int secondsToNextLife;
    int coins;
    const char* count;
    const char* time;
    const char* heart;
    const char* button;
    const char* balance;
};

class MapBarsShow : public MapBarsTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(MapBarsShow, TheStoredLivesAndCoins)
{
    const ShownCase& entry = GetParam();
    OpenMap(entry.lives, entry.secondsToNextLife, entry.coins);
    // The map's fade-in took half a second; no countdown second has gone yet.
    EXPECT_EQ(LivesBar().numLivesText->text, entry.count);
    EXPECT_EQ(LivesBar().timeToNextLifeText->text, entry.time);
    EXPECT_EQ(LivesBar().lifeImage->image, entry.heart);
    EXPECT_EQ(LivesBar().buttonImage->image, entry.button);
    EXPECT_EQ(CoinsBar().numCoinsText->text, entry.balance);
}

// The times are minutes and seconds: 500 s is 8 * 60 + 20, so 08:20, and 3907 s is 1 h 5 min 7 s,
// of which the hour is dropped, so 05:07. The empty heart appears only in the case with no lives,
// while the plus is enabled in each case short of the full five.
INSTANTIATE_TEST_SUITE_P(
    Progress, MapBarsShow,
    ::testing::Values(ShownCase{"Full", 5, 0, 300, "5", "Full", "UI/Lives", "UI/PlusDisabled", "300"},
                      ShownCase{"Short", 3, 500, 1234, "3", "08:20", "UI/Lives", "UI/Plus", "1,234"},
                      ShownCase{"NoneLeft", 0, 65, 0, "0", "01:05", "UI/LivesEmpty", "UI/Plus", "0"},
                      ShownCase{"HoursShowOnlyMinutesAndSeconds", 4, 3907, 1234567, "4", "05:07", "UI/Lives", "UI/Plus",
                                "1,234,567"}),
    [](const auto& info) { return std::string(info.param.name); });

// After each call on a system the bar is read at once, with no frame run between, so the bars must
// update within the call itself.
TEST_F(MapBarsTest, FollowTheCountdownLivesLostAndCoinsSpent)
{
    OpenMap(4, 2, 300);
    // With the half second of the fade-in, about 1.5 s have gone: one tick, from 2 to 1. The next
    // 1.2 s bring it to about 2.7 s, past the second tick, which gives the fifth life.
    Run(1.0);
    EXPECT_EQ(LivesBar().timeToNextLifeText->text, "00:01") << "one tick a second";
    Run(1.2);
    EXPECT_EQ(LivesBar().numLivesText->text, "5") << "the life came back while the map was open";
    EXPECT_EQ(LivesBar().timeToNextLifeText->text, "Full");
    EXPECT_EQ(LivesBar().buttonImage->image, "UI/PlusDisabled");

    LivesSystem().RemoveLife();
    EXPECT_EQ(LivesBar().numLivesText->text, "4");
    // Losing a life from a full set starts a whole new countdown, 1200 s.
    EXPECT_EQ(LivesBar().timeToNextLifeText->text, "20:00");
    EXPECT_EQ(LivesBar().buttonImage->image, "UI/Plus");

    CoinsSystem().BuyCoins(1000);
    EXPECT_EQ(CoinsBar().numCoinsText->text, "1,300");
    // More than the 1300 owned: the balance stops at 0 and does not go to -3700.
    CoinsSystem().SpendCoins(5000);
    EXPECT_EQ(CoinsBar().numCoinsText->text, "0");
}

TEST_F(MapBarsTest, ARefillInThePopupTheButtonOpenedShowsOnTheBar)
{
    OpenMap(0, 600, 500);
    // The half second gives the popup time to open before it is looked for.
    TapAndWait(*LivesBar().buttonImage, 0.5);
    ASSERT_TRUE(LivesPopupOpen());
    auto* refill = Find("RefillButton");
    ASSERT_NE(refill, nullptr);
    TapAndWait(*refill, 0.5);
    EXPECT_EQ(LivesBar().numLivesText->text, "5");
    EXPECT_EQ(LivesBar().lifeImage->image, "UI/Lives");
    EXPECT_EQ(LivesBar().timeToNextLifeText->text, "Full");
    // The cost is asked of the system, so a change of price does not break the test. The plain
    // number matches the bar's text because anything up to 500 has no thousands separator.
    EXPECT_EQ(CoinsBar().numCoinsText->text, std::to_string(500 - LivesSystem().LivesRefillCost()));
}

struct PressCase {
    const char* name;
    Core::ScreenSize screen;
    int lives;
    bool opensPopup;
};

class MapBarsPress : public MapBarsTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(MapBarsPress, OpensTheLivesPopupOnlyWhileLivesAreShort)
{
    const PressCase& entry = GetParam();
    // Resized before the map opens, so the scene is built for this screen. The cast to a reference
    // throws if the window is not the headless one.
    dynamic_cast<Core::HeadlessWindow&>(Core::Platform::Window()).Resize(entry.screen);
    OpenMap(entry.lives, 300, 0);
    TapAndWait(*LivesBar().buttonImage, 0.5);
    EXPECT_EQ(LivesPopupOpen(), entry.opensPopup);
    // Whether or not the popup opens, the tap must not reach anything that leads off the map.
    EXPECT_EQ(Core::SceneRegistry::CurrentSceneName(), "LevelScene");
}

INSTANTIATE_TEST_SUITE_P(Lives, MapBarsPress,
                         ::testing::Values(PressCase{"FullPortrait", {1080, 1920}, 5, false},
                                           PressCase{"ShortPortrait", {1080, 1920}, 3, true},
                                           PressCase{"NoneLeftPortrait", {1080, 1920}, 0, true},
                                           PressCase{"FullLandscape", {1920, 1080}, 5, false},
                                           PressCase{"ShortLandscape", {1920, 1080}, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class MapBarsLayout : public MapBarsTest, public ::testing::WithParamInterface<Core::ScreenSize> {};

TEST_P(MapBarsLayout, KeepsTheBarsOnTheScreenClearOfTheOtherButtons)
{
    const Core::ScreenSize screen = GetParam();
    dynamic_cast<Core::HeadlessWindow&>(Core::Platform::Window()).Resize(screen);
    // A seven-digit balance and a running countdown give both bars long texts to hold while their
    // places are checked.
    OpenMap(2, 300, 1234567);
    Run(0.1);
    const std::vector<std::pair<const char*, Core::PixelRect>> rects = {
        {"back", Map()->backButton->ScreenRect()},
        {"lives", LivesBar().ScreenRect()},
        {"coins", CoinsBar().ScreenRect()},
        {"play", Map()->playButton->ScreenRect()},
    };
    for (const auto& [name, rect] : rects) {
        EXPECT_GE(rect.x, 0.0f) << name;
        EXPECT_GE(rect.y, 0.0f) << name;
        EXPECT_LE(rect.x + rect.width, float(screen.width)) << name;
        EXPECT_LE(rect.y + rect.height, float(screen.height)) << name;
    }
    for (std::size_t first = 0; first < rects.size(); ++first) {
        // Starting after `first` compares each pair once, six for the four rectangles, and never a
        // rectangle with itself.
        for (std::size_t second = first + 1; second < rects.size(); ++second) {
            const Core::PixelRect& a = rects[first].second;
            const Core::PixelRect& b = rects[second].second;
            // Two rectangles are apart if on either axis one ends before the other begins.
            // Touching edges pass: a bar ending at x = 300 and another beginning at 300 do not
            // overlap.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << rects[first].first << " and " << rects[second].first << " overlap";
        }
    }
    // The plus button lies inside its bar, so a tap on it is a tap on the bar's end.
    const Core::PixelRect button = LivesBar().buttonImage->ScreenRect();
    const Core::PixelRect bar = LivesBar().ScreenRect();
    // Half a pixel of slack allows for rounding in the layout; only the left and right edges are
    // compared.
    EXPECT_GE(button.x, bar.x - 0.5f);
    EXPECT_LE(button.x + button.width, bar.x + bar.width + 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, MapBarsLayout,
                         ::testing::Values(Core::ScreenSize{1080, 1920}, Core::ScreenSize{1080, 2340},
                                           Core::ScreenSize{720, 1280}, Core::ScreenSize{1920, 1080},
                                           Core::ScreenSize{1024, 768}, Core::ScreenSize{2560, 1080}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ, so the size is joined with an x, as in 1080x1920.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// Counts the handlers on the systems' events before, during and after the map. The systems outlive
// the scene, so a handler that stayed would be called for bars that are gone.
TEST_F(MapBarsTest, LeavingTheMapLetsGoOfTheLivesAndCoins)
{
    Open("HomeScene");
    // The counts on the title screen are the baseline, so handlers that do not belong to the map
    // do not matter.
    const std::size_t updates = LivesSystem().onCountdownUpdated.Count();
    const std::size_t finishes = LivesSystem().onCountdownFinished.Count();
    const std::size_t coins = CoinsSystem().onCoinsUpdated.Count();
    Open("LevelScene");
    // The rise shows that the map did subscribe; without it the equal counts at the end would
    // prove nothing.
    EXPECT_GT(LivesSystem().onCountdownUpdated.Count(), updates);
    EXPECT_GT(CoinsSystem().onCoinsUpdated.Count(), coins);
    Open("HomeScene");
    ASSERT_EQ(Core::SceneRegistry::CurrentSceneName(), "HomeScene");
    EXPECT_EQ(LivesSystem().onCountdownUpdated.Count(), updates);
    EXPECT_EQ(LivesSystem().onCountdownFinished.Count(), finishes);
    EXPECT_EQ(CoinsSystem().onCoinsUpdated.Count(), coins);
    // Nothing of the map is told any more.
    LivesSystem().RemoveLife();
    CoinsSystem().BuyCoins(10);
    // Long enough for a one-second countdown tick, so the timed event is raised without the map as
    // well as the direct ones.
    Run(1.5);
}

} // namespace
} // namespace Cordelo::Game::Testing
