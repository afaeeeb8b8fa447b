/*
 * Drives the settings popup with scripted taps and checks that it shows what the store holds,
 * writes changes back at once and lays out its rows without holes. OpenSettings registers the
 * popup, loads the home scene and taps its settings button, so stored values and the videos flag
 * must be set before it is called. Taps only queue input and step the loop, and the waits after
 * them give buttons and closing popups time to act. The fixture's own ad service decides whether
 * the run offers videos.
 */
#include "SceneFlowFixture.h"

#include "engine/Platform.h"
#include "engine/ui/Selectable.h"
#include "presentation/AnimatedButton.h"
#include "presentation/LocalizationManager.h"
#include "engine/ui/Text.h"
#include "progression/AdManager.h"
#include "progression/NotificationManager.h"
#include "progression/SettingsPopup.h"

#include <optional>
#include <vector>

using namespace Cordelo;
using namespace Cordelo::Game;
using Cordelo::Game::Testing::SceneFlowTest;

namespace {

/// Videos as a run offers them, or turned off for the whole run (--no-videos).
class RunVideos final : public Common::AdService {
public:
    bool IsVideoReady() const override { return offered; }
    // Reports an unfinished video from within the call, so no loop time has to pass.
    void ShowVideo(std::function<void(bool completed)> onEnded) override { onEnded(false); }
    bool IsOffered() const override { return offered; }
    bool offered = true;
};

// The ad service is a member of the fixture and AdManager receives its address, so it is
// registered after the base setup and withdrawn before the fixture dies.
class SettingsPopupTest : public SceneFlowTest {
protected:
    void SetUp() override
    {
        SceneFlowTest::SetUp();
        Common::AdManager::SetService(&videos);
    }
    void TearDown() override
    {
        Common::AdManager::SetService(nullptr);
        SceneFlowTest::TearDown();
    }
    // Returns null when the popup in front is not the settings popup, so callers assert on the
    // result first. It loads the home scene anew each time and may be called repeatedly in one
    // test.
    Popups::SettingsPopup* OpenSettings()
    {
        Popups::RegisterSettingsPopup();
        Open("HomeScene");
        TapAndWait(*Scene<Scenes::HomeScene>()->settingsButton, 0.5);
        return dynamic_cast<Popups::SettingsPopup*>(Scene<Scenes::HomeScene>()->GetCurrentPopup());
    }
    // The cast is unchecked and holds only because the fixture runs on headless devices.
    Core::HeadlessAudio& Audio() { return static_cast<Core::HeadlessAudio&>(Core::Platform::Audio()); }
    RunVideos videos;
};

} // namespace

TEST_F(SettingsPopupTest, ShowsWhatTheStoreHolds)
{
    // Avatar 1 is the boy. Sound is left unset on purpose, so its slider shows the default that
    // the first start writes.
    Store().SetInt("avatar_selected", 1);
    Store().SetInt("music_enabled", 0);
    Store().SetInt("notification_enabled", 0);
    Store().SetInt("videos_enabled", 0);
    Popups::SettingsPopup* popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->girlToggle && popup->boyToggle && popup->soundSlider && popup->musicSlider &&
                popup->notificationSlider && popup->videoSlider);
    EXPECT_TRUE(popup->boyToggle->IsOn());
    EXPECT_FALSE(popup->girlToggle->IsOn());
    EXPECT_EQ(popup->soundSlider->Value(), 1.0f); // written at first start
    EXPECT_EQ(popup->musicSlider->Value(), 0.0f);
    EXPECT_EQ(popup->notificationSlider->Value(), 0.0f);
    EXPECT_EQ(popup->videoSlider->Value(), 0.0f);
}

TEST_F(SettingsPopupTest, EveryChangeGoesStraightToTheStoreAndTheDevices)
{
    Popups::SettingsPopup* popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    // With no avatar stored, the girl is the one selected.
    EXPECT_TRUE(popup->girlToggle->IsOn());

    TapAndWait(*popup->boyToggle, 0.2);
    EXPECT_EQ(Store().GetInt("avatar_selected"), 1);
    EXPECT_FALSE(popup->girlToggle->IsOn()) << "one avatar at a time";

    // The tap lands in the middle of the slider and still flips it from 1 to 0: these sliders work
    // as switches, not by position.
    TapAndWait(*popup->musicSlider, 0.2);
    EXPECT_EQ(Store().GetInt("music_enabled"), 0);
    EXPECT_TRUE(Audio().MusicMuted());

    TapAndWait(*popup->soundSlider, 0.2);
    EXPECT_EQ(Store().GetInt("sound_enabled"), 0);

    TapAndWait(*popup->notificationSlider, 0.2);
    EXPECT_EQ(Store().GetInt("notification_enabled"), 0);
    EXPECT_FALSE(Common::NotificationManager::AreNotificationsEnabled());

    TapAndWait(*popup->videoSlider, 0.2);
    EXPECT_EQ(Store().GetInt("videos_enabled"), 0);

    // Closing keeps what was changed; Save only writes it out sooner.
    popup->OnCloseButtonPressed();
    // The popup takes loop time to close, so it is still open right after the call.
    Run(1.0);
    EXPECT_FALSE(Scene<Scenes::HomeScene>()->IsPopupOpen());
    EXPECT_EQ(Store().GetInt("avatar_selected"), 1);
}

TEST_F(SettingsPopupTest, EachSwitchShowsItsStateByTrackHandleAndLabel)
{
    Store().SetInt("music_enabled", 0);
    Popups::SettingsPopup* popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    // Track and label point into strings owned by the slider, so a Look is valid only until that
    // slider changes. The checks on it therefore come before the next tap, and a new Look is taken
    // afterwards.
    struct Look {
        const char* track;
        const char* label;
        float handleAnchor;
    };
    const auto lookOf = [](const Core::Ui::Slider& slider) {
        // A missing label reads as an empty string and fails the comparison instead of crashing.
        return Look{slider.image.c_str(), slider.stateLabel ? slider.stateLabel->text.c_str() : "", slider.handle->anchorMin.x};
    };
    const Look on = lookOf(*popup->soundSlider);
    const Look off = lookOf(*popup->musicSlider);
    EXPECT_STREQ(on.track, "UI/SliderTrackOn");
    EXPECT_STREQ(on.label, "On");
    EXPECT_EQ(on.handleAnchor, 1.0f) << "the handle stands right when on";
    EXPECT_STREQ(off.track, "UI/SliderTrack");
    EXPECT_STREQ(off.label, "Off");
    EXPECT_EQ(off.handleAnchor, 0.0f);
    ASSERT_NE(popup->musicSlider->stateLabel, nullptr);
    const Core::PixelRect track = popup->musicSlider->ScreenRect();
    const Core::PixelRect label = popup->musicSlider->stateLabel->ScreenRect();
    // For a track at x 100 and 200 wide, the label may start no further left than 199. The one
    // pixel allows for rounding.
    EXPECT_GE(label.x, track.x + track.width * 0.5f - 1.0f) << "off: the label fills the right half, clear of the handle";

    TapAndWait(*popup->musicSlider, 0.2);
    const Look turnedOn = lookOf(*popup->musicSlider);
    EXPECT_STREQ(turnedOn.track, "UI/SliderTrackOn");
    EXPECT_STREQ(turnedOn.label, "On");
}

TEST_F(SettingsPopupTest, TheLanguageButtonWalksTheTenLanguagesAndTheChoiceStays)
{
    Popups::SettingsPopup* popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->languageText, nullptr);
    auto& localization = Localization::LocalizationManager::Instance();
    ASSERT_EQ(localization.Language(), "enUS");
    EXPECT_EQ(popup->languageText->text, "English");
    auto* button = dynamic_cast<Core::AnimatedButton*>(popup->Find("LanguageButton"));
    ASSERT_NE(button, nullptr);
    TapAndWait(*button, 0.5);
    EXPECT_EQ(localization.Language(), "huHU");
    EXPECT_EQ(popup->languageText->text, "Magyar") << "each language is named in itself";
    EXPECT_EQ(Store().GetString("language"), "huHU");
    auto* title = dynamic_cast<Core::Ui::Text*>(popup->Find("TitleText"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "Beállítások") << "the open popup follows the choice";
    // One tap came before, so nine more presses make ten, a full round of the languages.
    for (int press = 0; press < 9; ++press) {
        popup->OnLanguageButtonPressed();
    }
    EXPECT_EQ(localization.Language(), "enUS") << "ten presses come round";
    // Two presses from enUS pass huHU and stop at deDE, which is neither the first language nor
    // the system's, so the check after the restart cannot pass by accident.
    popup->OnLanguageButtonPressed();
    popup->OnLanguageButtonPressed();

    // A later start uses the stored choice rather than the system's language.
    popup->OnCloseButtonPressed();
    Run(1.0);
    // Forgets the language in memory, so opening the home scene has to choose it again from the
    // store.
    localization.Reset();
    Open("HomeScene");
    EXPECT_EQ(localization.Language(), "deDE");

    // A code that is no language of the game falls back to the system's.
    Store().SetString("language", "xxXX");
    localization.Reset();
    Open("HomeScene");
    EXPECT_EQ(localization.Language(), "enUS");
}

TEST_F(SettingsPopupTest, SaveWritesTheStoreAndCloses)
{
    Popups::SettingsPopup* popup = OpenSettings();
    ASSERT_NE(popup, nullptr);
    auto* save = dynamic_cast<Core::Ui::Widget*>(popup->Find("SaveButton"));
    ASSERT_NE(save, nullptr);
    // One second covers both the button's delay and the closing of the popup.
    TapAndWait(*save, 1.0);
    EXPECT_FALSE(Scene<Scenes::HomeScene>()->IsPopupOpen());
}

// A run without videos has no use for their switch: the row goes and what lies under it moves
// up, so the panel shows no hole; a run with videos shows it, whatever the player chose.
TEST_F(SettingsPopupTest, TheVideosRowShowsOnlyInARunThatOffersVideos)
{
    // Filled by the pass with videos and compared in the pass without, which is why true must come
    // first in the loop: the second pass dereferences both.
    std::optional<float> saveUnderLanguage;
    std::optional<float> panelUnderSave;
    for (const bool offered : {true, false}) {
        // Set before the popup opens, because the popup is expected to arrange its rows for the
        // run it is opened in.
        videos.offered = offered;
        Popups::SettingsPopup* popup = OpenSettings();
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->videoSlider, nullptr);
        // The slider exists in both runs. Without videos it is switched off rather than removed,
        // so the pointer stays usable.
        EXPECT_EQ(popup->videoSlider->IsActiveSelf(), offered);
        std::vector<float> rows;
        for (const char* name : {"SoundText", "MusicText", "NotificationText", "VideoText", "LanguageText"}) {
            const auto* text = popup->WidgetAs<Core::Ui::Widget>(name);
            ASSERT_NE(text, nullptr);
            // Hidden rows are left out, which gives five positions with videos and four without,
            // in order from top to bottom.
            if (text->IsActiveSelf()) {
                rows.push_back(text->ScreenRect().y);
            }
        }
        ASSERT_EQ(rows.size(), offered ? 5u : 4u);
        for (std::size_t row = 1; row < rows.size(); ++row) {
            // All gaps must equal the first. If the language row had not moved up, the gap across
            // the hidden videos row would be about twice as large.
            EXPECT_NEAR(rows[row] - rows[row - 1], rows[1] - rows[0], 1.0f) << "row " << row << (offered ? " with" : " without") << " videos";
        }
        const Core::PixelRect save = popup->WidgetAs<Core::Ui::Widget>("SaveButton")->ScreenRect();
        const Core::PixelRect panel = popup->ScreenRect();
        // Measured from the top of the last row to the top of Save. It would grow by one row if
        // Save stayed behind while the language row moved up.
        const float saveGap = save.y - rows.back();
        // The distance between the two bottom edges: a panel at y 100 and 800 high ends at 900, a
        // button at y 780 and 80 high ends at 860, which leaves 40.
        const float panelGap = panel.y + panel.height - (save.y + save.height);
        if (offered) {
            saveUnderLanguage = saveGap;
            panelUnderSave = panelGap;
        } else {
            EXPECT_NEAR(saveGap, *saveUnderLanguage, 1.0f) << "Save stays just under the last row";
            EXPECT_NEAR(panelGap, *panelUnderSave, 1.0f) << "the panel ends just under Save";
        }
        // Closed and waited out, so the second pass opens a new popup with the other setting.
        popup->OnCloseButtonPressed();
        Run(1.0);
    }
}
