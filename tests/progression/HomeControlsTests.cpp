// The title screen's controls and the popups they open, played through the UI: information with
// its year text and links, quitting through the yes/no dialog (never in the browser), the sound
// and music switches, the store page with its fallback, the rating request and the invite.

#include "SceneFlowFixture.h"

#include "data/PreferenceKeys.h"
#include "engine/PlatformServices.h"
#include "engine/ui/Text.h"
#include "presentation/Sharing.h"
#include "presentation/SoundManager.h"
#include "progression/AlertPopup.h"
#include "progression/DialogPopup.h"
#include "progression/InfoPopup.h"
#include "progression/RatingPopup.h"
#include "progression/ShareDialogButton.h"

namespace Cordelo::Game::Testing {
namespace {

namespace Keys = Common::PreferenceKeys;

class HomeControlsTest : public SceneFlowTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the sound manager below is created on the loop
        // that comes from the base fixture.
        SceneFlowTest::SetUp();
        Core::SoundManager::Create(*loop, {});
    }
    Core::RecordingPlatformServices& Services()
    {
        // The cast is to a reference, so a platform service of another class throws std::bad_cast
        // here and does not give a test lists that nobody fills.
        return dynamic_cast<Core::RecordingPlatformServices&>(Core::PlatformServices::Instance());
    }
    Scenes::HomeScene& Home() { return *Scene<Scenes::HomeScene>(); }
    // Gives null in three cases alike: no scene, no popup in front, or a popup in front that is of
    // another class than T. A test that asserts on the result therefore checks the popup's class
    // as well.
    template <class T>
    T* Front() const
    {
        Core::BaseScene* scene = Core::BaseScene::Current();
        return scene ? dynamic_cast<T*>(scene->GetCurrentPopup()) : nullptr;
    }
    Core::Ui::Widget& PopupWidget(Core::Popup& popup, std::string_view name)
    {
        auto* widget = dynamic_cast<Core::Ui::Widget*>(popup.Widget(name));
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }
};

TEST(InfoYearText, OneYearUntilTheCalendarPassesTheRelease)
{
    EXPECT_EQ(Popups::YearText(2026, 2026), "2026");
    EXPECT_EQ(Popups::YearText(2026, 2025), "2026") << "a clock set back shows the release year alone";
    EXPECT_EQ(Popups::YearText(2026, 2028), "2026-2028");
}

TEST_F(HomeControlsTest, InfoShowsTheGameAndOpensItsPages)
{
    Open("HomeScene");
    // The clock is fixed before the popup opens, since the year in its text comes from the clock.
    // 2028 has to be later than the configured release year, or the text would have one year and
    // no range.
    Core::WallClock::SetFixed(*Core::DateTime::FromCivil(2028, 5, 1, 9, 0, 0));
    TapAndWait(*Home().infoButton, 0.5);
    auto* info = Front<Popups::InfoPopup>();
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->infoText, nullptr);
    const Common::GameConfiguration& config = Common::PuzzleMatchManager::instance->gameConfig;
    EXPECT_EQ(info->infoText->text, config.shortName + "\nVersion " + config.version + "\n© " +
                                        std::to_string(config.releaseDate) + "-2028 " + config.studio + "\nAll Rights Reserved");
    TapAndWait(PopupWidget(*info, "WebsiteButton"), 0.6);
    TapAndWait(PopupWidget(*info, "PrivacyButton"), 0.6);
    TapAndWait(PopupWidget(*info, "SocialButton2"), 0.6);
    // Comparing the whole list checks the order of the three taps and also that no tap opened a
    // second address.
    EXPECT_EQ(Services().opened,
              (std::vector<std::string>{config.urlWebsite, config.urlPrivacy, config.urlWebsite + "/gallery"}));
    TapAndWait(PopupWidget(*info, "CloseButton"), 1.0);
    EXPECT_FALSE(Home().IsPopupOpen());
}

TEST_F(HomeControlsTest, QuitAsksFirstAndOnlyYesQuits)
{
    Open("HomeScene");
    ASSERT_TRUE(Home().quitButton->IsActiveSelf());
    // YesButton has to be last: the quit count runs on through the rounds and is expected to be 0
    // after the first two answers and 1 after the third.
    for (const char* answer : {"NoButton", "CloseButton", "YesButton"}) {
        TapAndWait(*Home().quitButton, 0.5);
        auto* dialog = Front<Popups::DialogPopup>();
        ASSERT_NE(dialog, nullptr) << answer;
        EXPECT_EQ(dialog->titleText->text, "Quit");
        EXPECT_EQ(dialog->bodyText->text, "Do you really want to quit the game?");
        EXPECT_EQ(dialog->yesText->text, "Yes");
        EXPECT_EQ(dialog->noText->text, "No");
        TapAndWait(PopupWidget(*dialog, answer), 1.0);
        EXPECT_FALSE(Home().IsPopupOpen()) << answer;
        EXPECT_EQ(Services().quitRequests, std::string_view(answer) == "YesButton" ? 1 : 0) << answer;
    }
}

TEST_F(HomeControlsTest, APageHasNoQuitButton)
{
    Services().quitAllowed = false;
    Open("HomeScene");
    EXPECT_FALSE(Home().quitButton->IsActiveSelf());
    EXPECT_TRUE(Home().ratingButton->IsActiveSelf());
}

TEST_F(HomeControlsTest, SoundAndMusicSwitchesFlipTheirSettingAndShowIt)
{
    Open("HomeScene");
    ASSERT_EQ(Store().GetInt(Keys::SoundEnabled), 1) << "first start turns both on";
    ASSERT_EQ(Store().GetInt(Keys::MusicEnabled), 1);
    EXPECT_EQ(Home().soundButton->image, "UI/SoundOn");
    // Three taps take the pair (sound, music) from (1, 1) to (1, 0), then (0, 0), then (0, 1).
    // Ending on opposite values shows up a switch that writes the other one's key or picture.
    TapAndWait(*Home().musicButton, 0.6);
    EXPECT_EQ(Store().GetInt(Keys::MusicEnabled), 0);
    EXPECT_EQ(Store().GetInt(Keys::SoundEnabled), 1) << "music off, sound still on";
    EXPECT_EQ(Home().musicButton->image, "UI/MusicOff");
    EXPECT_EQ(Home().soundButton->image, "UI/SoundOn");
    TapAndWait(*Home().soundButton, 0.6);
    TapAndWait(*Home().musicButton, 0.6);
    EXPECT_EQ(Store().GetInt(Keys::SoundEnabled), 0);
    EXPECT_EQ(Store().GetInt(Keys::MusicEnabled), 1);
    EXPECT_EQ(Home().soundButton->image, "UI/SoundOff");
    EXPECT_EQ(Home().musicButton->image, "UI/MusicOn");
    // A later visit shows what is stored.
    Open("HomeScene");
    EXPECT_EQ(Home().soundButton->image, "UI/SoundOff");
}

TEST_F(HomeControlsTest, TheStorePageFallsBackToTheWebsiteWhereNoStoreOpensIt)
{
    Open("HomeScene");
    const Common::GameConfiguration& config = Common::PuzzleMatchManager::instance->gameConfig;
    const std::string store = "market://details?id=" + config.packageId;
    TapAndWait(*Home().ratingButton, 0.6);
    // The recorder has no handler for the market scheme yet, so the store address lands among the
    // refused ones and the website is opened in its place.
    EXPECT_EQ(Services().refused, std::vector<std::string>{store});
    EXPECT_EQ(Services().opened, std::vector<std::string>{config.urlWebsite});
    // A phone with a store opens the store page itself.
    Services().handledSchemes.push_back("market");
    TapAndWait(*Home().ratingButton, 0.6);
    EXPECT_EQ(Services().opened.back(), store);
    // Nothing opens anything: the address goes to the clipboard and a notice says so.
    Services().handledSchemes.clear();
    // A short wait, because the notice removes itself after its show and fade times. Clearing the
    // list also took away whatever let the website open in the first round, so both addresses fail
    // now.
    TapAndWait(*Home().ratingButton, 0.1);
    EXPECT_EQ(Services().copied, std::vector<std::string>{config.urlWebsite});
    auto* notice = dynamic_cast<Core::Notice*>(Home().canvas->Find("Notice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->label->text, "Copied to the clipboard");
    Run(Core::Notice::ShowSeconds + Core::Notice::FadeSeconds + 0.2);
    EXPECT_EQ(Home().canvas->Find("Notice"), nullptr) << "the notice goes by itself";
}

TEST_F(HomeControlsTest, RatingCountsItsShowingAndARatedGameIsNeverAskedAgain)
{
    Open("HomeScene");
    Store().SetInt(Keys::NumWins, 11);
    Home().OpenPopup<Core::Popup>("Popups/RatingPopup");
    Run(0.5);
    auto* rating = Front<Popups::RatingPopup>();
    ASSERT_NE(rating, nullptr);
    // Both values change on showing, before a button is touched: the wins start again from 0 and
    // the trigger moves up. The second showing takes it from 16 to 21, a step of 5 from the stored
    // trigger, as the wins are 0 by then.
    EXPECT_EQ(Store().GetInt(Keys::NumWins), 0);
    EXPECT_EQ(Store().GetInt(Keys::RatingTrigger), 16);
    TapAndWait(PopupWidget(*rating, "LaterButton"), 1.0);
    EXPECT_FALSE(Home().IsPopupOpen());
    EXPECT_TRUE(Services().opened.empty());

    Home().OpenPopup<Core::Popup>("Popups/RatingPopup");
    Run(0.5);
    rating = Front<Popups::RatingPopup>();
    ASSERT_NE(rating, nullptr);
    EXPECT_EQ(Store().GetInt(Keys::RatingTrigger), 21);
    TapAndWait(PopupWidget(*rating, "RateButton"), 1.0);
    // -1 takes the place of the count and marks the game as rated. The website is opened since no
    // store scheme is handled here, the same fallback as for the title screen's rating button.
    EXPECT_EQ(Store().GetInt(Keys::NumWins), -1);
    EXPECT_EQ(Services().opened, std::vector<std::string>{Common::PuzzleMatchManager::instance->gameConfig.urlWebsite});
}

TEST_F(HomeControlsTest, AlertOkRunsItsActionAndCloseDoesNot)
{
    Open("HomeScene");
    for (const char* button : {"CloseButton", "OkButton"}) {
        // A new counter for each round, captured by reference: the popup that holds the action is
        // closed before the round ends and the counter goes out of scope.
        int ran = 0;
        // The set-up function gets the popup and fills it in. A failed ASSERT in it leaves just
        // the lambda, so the popup is asserted again in the test body.
        Home().OpenPopup<Popups::AlertPopup>("Popups/AlertPopup", [&ran](Popups::AlertPopup* alert) {
            ASSERT_NE(alert, nullptr);
            alert->SetTitleText("Reward");
            alert->SetBodyText("You earned 20 coins!");
            alert->SetOkText("Ok");
            alert->SetYesAction([&ran] { ++ran; });
        });
        Run(0.5);
        auto* alert = Front<Popups::AlertPopup>();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->bodyText->text, "You earned 20 coins!");
        TapAndWait(PopupWidget(*alert, button), 1.0);
        EXPECT_FALSE(Home().IsPopupOpen());
        EXPECT_EQ(ran, std::string_view(button) == "OkButton" ? 1 : 0) << button;
    }
}

TEST_F(HomeControlsTest, InviteSharesTheInviteWithTheDownloadLink)
{
    Open("HomeScene");
    auto& invite = Home().canvas->CreateChild<UI::ShareDialogButton>();
    invite.OnShareDialogPressed();
    const Common::GameConfiguration& config = Common::PuzzleMatchManager::instance->gameConfig;
    ASSERT_EQ(Services().shared.size(), 1u);
    EXPECT_EQ(Services().shared[0].title, config.shortName);
    EXPECT_EQ(Services().shared[0].text, "Hey! Join me on #Jellomix, it's awesome! " + config.urlDownloadGooglePlay);
    EXPECT_NE(Home().canvas->Find("Notice"), nullptr) << "the clipboard got it, and the player is told";
    // A share sheet needs no notice: the player sees the sheet.
    Home().canvas->Find("Notice")->Destroy();
    // Lets the loop take the destroyed notice off the canvas; left there, it would pass for a new
    // one in the last check.
    Run(0.1);
    Services().hasShareSheet = true;
    invite.OnShareDialogPressed();
    EXPECT_EQ(Home().canvas->Find("Notice"), nullptr);
}

} // namespace
} // namespace Cordelo::Game::Testing

namespace Cordelo::Game::Testing {
namespace {

TEST_F(SceneFlowTest, TheMapsInviteButtonSharesTheInvite)
{
    Store().SetInt(Common::PreferenceKeys::NextLevel, 2);
    Open("LevelScene");
    auto* map = Scene<Scenes::LevelScene>();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->shareButton, nullptr);
    TapAndWait(*map->shareButton, 0.3);
    auto& services = dynamic_cast<Core::RecordingPlatformServices&>(Core::PlatformServices::Instance());
    ASSERT_EQ(services.shared.size(), 1u);
    // Compared with the function's own text, so this test covers the way from the map's button to
    // the share call; the wording is pinned by the title screen's invite test.
    EXPECT_EQ(services.shared[0].text, UI::InviteText());
}

} // namespace
} // namespace Cordelo::Game::Testing
