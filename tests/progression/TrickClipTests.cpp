// The game's rewarded videos: the shipped trick clips read and broken ones are refused with the
// file and the fault; the map's coin video played through the UI to the end pays and rests four
// hours (across a real reopen of the store), closed early it pays nothing, and sound and music come
// back exactly as they were; turned off (by the option or by the player in the settings), or
// before the title screen initialised videos, no video button shows.

#include "SceneFlowFixture.h"

#include "data/PreferenceKeys.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "progression/AdManager.h"
#include "progression/AlertPopup.h"
#include "progression/BuyLivesPopup.h"
#include "progression/CoinsSystem.h"
#include "progression/HomeScene.h"
#include "progression/RewardedAdButton.h"
#include "progression/SettingsPopup.h"
#include "progression/TrickClip.h"

#include <filesystem>

namespace Cordelo::Game::Testing {
namespace {

namespace Keys = Common::PreferenceKeys;
namespace fs = std::filesystem;

// Reads the clips that ship with the game through the real loader, so a data edit that breaks a
// clip's timing fails here. At least two readable clips are required, and the coin video tests
// further down also count on a length close to twelve seconds.
TEST(TrickClips, TheShippedClipsReadAndRunAboutTwelveSeconds)
{
    const std::vector<Common::TrickClipData> clips = Common::LoadTrickClips();
    ASSERT_GE(clips.size(), 2u);
    for (const Common::TrickClipData& clip : clips) {
        EXPECT_NEAR(clip.seconds, 12.0, 2.0) << clip.path;
        EXPECT_FALSE(clip.captionKey.empty()) << clip.path;
        // Adds up what the frames need on screen. A frame costs its hold, plus the swap time when
        // it has a swap and the burst time when it has a burst, so a frame with neither costs its
        // hold alone.
        double keyed = 0.0;
        for (const auto& frame : clip.frames) {
            keyed += frame.hold + (frame.swap.empty() ? 0.0 : Popups::TrickClipPopup::SwapSeconds) +
                     (frame.burst.empty() ? 0.0 : Popups::TrickClipPopup::BurstSeconds);
        }
        // The sum may fall short of the clip's length but may not exceed it. Lengthening a hold
        // can therefore mean raising the clip's seconds as well.
        EXPECT_LE(keyed, clip.seconds) << clip.path << ": the frames fit in the clip";
    }
    // The board codes are a colour letter with an optional mark: "*" for wrapped, "|" for vertical
    // stripes. "CB" stands for the bomb as a whole, not for a colour. An unknown code yields an
    // empty name instead of an error, so a caller has to check for it.
    EXPECT_EQ(Common::TrickClipImage("R*"), "Game/RedCandyWrapped");
    EXPECT_EQ(Common::TrickClipImage("B|"), "Game/BlueCandyVerticalStriped");
    EXPECT_EQ(Common::TrickClipImage("CB"), "Game/ColorBomb");
    EXPECT_EQ(Common::TrickClipImage("X"), "");
}

TEST(TrickClips, ABrokenClipIsRefusedWithItsFault)
{
    // In order: no frames at all, rows of unequal length, an unknown letter, a diagonal swap, a
    // burst at column 5 of a board two cells wide, a length above the 60 second limit, and text
    // that does not parse. The swap from (0,0) to (1,1) moves on both axes, so the cells are not
    // neighbours.
    const struct {
        const char* text;
    } cases[] = {
        {R"({"frames": []})"},
        {R"({"frames": [{"board": ["R G", "B"]}]})"},
        {R"({"frames": [{"board": ["R G", "B Q"]}]})"},
        {R"({"frames": [{"board": ["R G", "B Y"]}, {"swap": [[0,0],[1,1]], "board": ["G R", "B Y"]}]})"},
        {R"({"frames": [{"board": ["R G", "B Y"], "burst": [[5, 0]]}]})"},
        {R"({"seconds": 500, "frames": [{"board": ["R G", "B Y"]}]})"},
        {"not json"},
    };
    for (const auto& entry : cases) {
        // Refusal is an empty result, not an exception, even for text that is not JSON.
        EXPECT_FALSE(Common::ParseTrickClip("Clips/Broken", entry.text)) << entry.text;
    }
    // The counterpart to the refusals: without it a parser that turned everything down would pass.
    // It also shows that caption, seconds and hold may be left out and that a board of 2 by 2 is
    // large enough.
    EXPECT_TRUE(Common::ParseTrickClip("Clips/Fine", R"({"frames": [{"board": ["R G", "B Y"]}]})"));
}

TEST(TrickClips, ABrokenClipIsLoggedInOneLineNamingThePlaceAndTheFault)
{
    // Each text holds a single fault, so the one expected line can name it exactly. Places are
    // written as a path with indexes from zero: "B Q" is the second row of the first frame, hence
    // frames[0].board[1]. A burst at (1, 2) is outside a board of two rows because y runs from 0
    // to 1.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        // Wrong types, worded as in every data file.
        {"[1]", "Clips/Broken: the file must hold an object, not an array"},
        {R"({"caption": "Swap!", "frames": [{"board": ["R G", "B Y"]}]})", "Clips/Broken: caption: expected an object, got a string"},
        {R"({"caption": {"key": 3}, "frames": [{"board": ["R G", "B Y"]}]})", "Clips/Broken: caption.key: expected a string, got an integer"},
        {R"({"seconds": "12", "frames": [{"board": ["R G", "B Y"]}]})", "Clips/Broken: seconds: expected a number, got a string"},
        {R"({"frames": {"board": ["R G", "B Y"]}})", "Clips/Broken: frames: expected an array, got an object"},
        {R"({"frames": [{"board": ["R G", 7]}]})", "Clips/Broken: frames[0].board[1]: expected a string, got an integer"},
        {R"({"frames": [{"board": ["R G", "B Y"], "hold": "long"}]})", "Clips/Broken: frames[0].hold: expected a number, got a string"},
        {R"({"frames": [{"board": ["R G", "B Y"], "burst": [[0.5, 0]]}]})",
         "Clips/Broken: frames[0].burst[0][0]: expected an integer, got a number with a fraction"},
        {R"({"frames": [{"board": ["R G", "B Y"], "burst": [[0, 0, 1]]}]})", "Clips/Broken: frames[0].burst[0]: a cell is [x, y], got 3 numbers"},
        // Missing keys.
        {R"({"seconds": 12})", "Clips/Broken: missing \"frames\""},
        {R"({"frames": [{"board": ["R G", "B Y"]}, {"hold": 1}]})", "Clips/Broken: frames[1]: missing \"board\""},
        // Out of range, in the clip's own words.
        {R"({"seconds": 0.5, "frames": [{"board": ["R G", "B Y"]}]})", "Clips/Broken: seconds: must be a number from 1 to 60, not 0.5"},
        {R"({"frames": [{"board": ["R G", "B Y"], "hold": 11}]})", "Clips/Broken: frames[0].hold: must be a number of seconds from 0 to 10, not 11"},
        {R"({"frames": []})", "Clips/Broken: frames: must list at least one frame"},
        {R"({"frames": [{"board": ["R"]}]})", "Clips/Broken: frames[0]: the board must be 2 to 12 cells each way"},
        {R"({"frames": [{"board": ["R G", "B Q"]}]})", "Clips/Broken: frames[0].board[1]: \"Q\" is no candy"},
        {R"({"frames": [{"board": ["R G", "B Y"]}, {"board": ["R G B", "B Y G"]}]})",
         "Clips/Broken: frames[1]: every row must have 2 cells, and there must be 2 rows"},
        {R"({"frames": [{"board": ["R G", "B Y"], "swap": [[0,0],[1,1]]}]})", "Clips/Broken: frames[0].swap: must be two neighbouring cells"},
        {R"({"frames": [{"board": ["R G", "B Y"], "burst": [[1, 2]]}]})", "Clips/Broken: frames[0].burst[0]: cell (1, 2) is outside the board"},
    };
    for (const auto& entry : cases) {
        // A new capture for each case keeps the count below to this case's lines alone.
        Core::ScopedLogCapture log;
        EXPECT_FALSE(Common::ParseTrickClip("Clips/Broken", entry.text)) << entry.text;
        // Fatal, because the next line indexes the first entry and an empty log would be read out
        // of bounds.
        ASSERT_EQ(log.Lines().size(), 1u) << entry.text;
        EXPECT_EQ(log.Lines()[0].text, entry.error);
    }
}

// The service reads its clips when first asked or one a frame ahead, never at its start: either
// way it ends with the clips LoadTrickClips reads, in the same order, and a broken file is the same
// one line, logged once, and skipped.
TEST(TrickClips, TheServiceReadsItsClipsLaterWithTheSameClipsAndErrors)
{
    // Collected before the broken overlay goes in, so this is the list both services must end with
    // once they have skipped that file.
    std::vector<std::string> shipped;
    for (const Common::TrickClipData& clip : Common::LoadTrickClips()) {
        shipped.push_back(clip.path);
    }
    ASSERT_GE(shipped.size(), 2u);
    // Clips are compared by path, and as vectors, so a different order fails as well as a missing
    // or repeated clip.
    const auto paths = [](const Common::TrickClipService& service) {
        std::vector<std::string> read;
        for (const Common::TrickClipData& clip : service.Clips()) {
            read.push_back(clip.path);
        }
        return read;
    };
    // Sorted before the shipped clips, so read first.
    Core::Resources::SetOverlay("Clips/ABroken", R"({"seconds": 12})");
    // Counted with the overlay in place: the broken file uses up one read like the others,
    // although it adds no clip.
    const std::size_t files = Core::Resources::ListText("Clips").size();
    {
        Core::ScopedLogCapture log;
        Common::TrickClipService ahead;
        // The broken file comes first in the order, so a constructor that read even one file would
        // already have logged its error.
        EXPECT_TRUE(log.Lines().empty()) << "nothing is read at the start";
        std::size_t reads = 0;
        // One call reads one file and returns true for a broken one too. False means that nothing
        // is left, which is what ends the loop.
        while (ahead.ReadOneAhead()) {
            ++reads;
        }
        EXPECT_EQ(reads, files);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].text, "Clips/ABroken: missing \"frames\"");
        EXPECT_EQ(paths(ahead), shipped);
        EXPECT_TRUE(ahead.IsOffered());
        // The questions about clips and the offer came after the loop. Had either read the files
        // again, the broken one would have added a second line.
        EXPECT_EQ(log.Lines().size(), 1u) << "read once";
    }
    {
        Core::ScopedLogCapture log;
        Common::TrickClipService asked;
        // The first question reads only as far as a clip that reads.
        EXPECT_TRUE(asked.IsOffered());
        // The offer was settled by the broken file and the first good one. With at least two
        // shipped clips, one or more must remain for this call.
        EXPECT_TRUE(asked.ReadOneAhead()) << "the later clips are still to read";
        // No loop comes before this, so asking for the clips has to finish whatever reading is
        // left. The call after it then finds nothing to do.
        EXPECT_EQ(paths(asked), shipped);
        EXPECT_FALSE(asked.ReadOneAhead());
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    // Overlays are static state shared by the tests in this process, and this plain TEST has no
    // fixture whose TearDown could drop them.
    Core::Resources::ClearOverlays();
}

// Puts a real clip service behind the ad manager and plays its video through the map's own button
// and popup. The fixture owns the service while the manager is handed a plain pointer, so the
// order in SetUp and TearDown matters.
class CoinVideoTest : public SceneFlowTest {
protected:
    void SetUp() override
    {
        SceneFlowTest::SetUp();
        clips = std::make_unique<Common::TrickClipService>();
        Common::AdManager::SetService(clips.get());
        // The title screen does this in a run.
        Common::AdManager::InitializeVideoAd();
        Store().SetInt(Keys::NextLevel, 2);
        // Both settings start on, so the video has something to mute. Tests that need another mix
        // overwrite them.
        Store().SetInt(Keys::SoundEnabled, 1);
        Store().SetInt(Keys::MusicEnabled, 1);
    }
    void TearDown() override
    {
        // The manager lets go of the service before it is destroyed. Resetting the pointer first
        // would leave the manager with a dangling one. Reset then takes back the initialisation,
        // so the next test starts without videos.
        Common::AdManager::SetService(nullptr);
        Common::AdManager::Reset();
        clips.reset();
        SceneFlowTest::TearDown();
    }
    Scenes::LevelScene& Map() { return *Scene<Scenes::LevelScene>(); }
    Core::HeadlessAudio& Audio() { return dynamic_cast<Core::HeadlessAudio&>(Core::Platform::Audio()); }
    int Coins() { return Common::PuzzleMatchManager::instance->coinsSystem->Balance(); }
    // Null when no popup is open or when another kind is on top, so it also tells whether the clip
    // is still playing. The map must be open, since Map() dereferences the scene.
    Popups::TrickClipPopup* Clip()
    {
        return dynamic_cast<Popups::TrickClipPopup*>(Map().GetCurrentPopup());
    }
    /// Opens the map and starts the coin video from its button.
    void StartCoinVideo()
    {
        Open("LevelScene");
        ASSERT_TRUE(Map().rewardedAdButton->IsActiveSelf());
        TapAndWait(*Map().rewardedAdButton, 0.5);
        // A fatal assertion needs a function returning void, so the popup is not returned; tests
        // fetch it through Clip().
        ASSERT_NE(Clip(), nullptr);
    }
    std::unique_ptr<Common::TrickClipService> clips;
};

TEST_F(CoinVideoTest, WatchedToTheEndItPaysAndRestsFourHours)
{
    StartCoinVideo();
    const int before = Coins();
    // Muting acts on the audio device alone. The stored settings stay as the player left them, so
    // there is nothing in the store to put back afterwards.
    EXPECT_TRUE(Audio().EffectsMuted());
    EXPECT_TRUE(Audio().MusicMuted());
    EXPECT_EQ(Store().GetInt(Keys::SoundEnabled), 1) << "the player's settings are not touched";
    EXPECT_EQ(Clip()->SecondsLeft(), 12);
    Run(6.0);
    ASSERT_NE(Clip(), nullptr);
    EXPECT_EQ(Clip()->SecondsLeft(), 6);
    // With the half second after the tap this makes 13.5 seconds, past the end of the clip,
    // leaving time for the reward message to open.
    Run(7.0);
    EXPECT_EQ(Coins(), before + Common::PuzzleMatchManager::instance->gameConfig.rewardedAdCoins);
    EXPECT_FALSE(Audio().EffectsMuted());
    EXPECT_FALSE(Audio().MusicMuted());
    auto* alert = dynamic_cast<Popups::AlertPopup*>(Map().GetCurrentPopup());
    ASSERT_NE(alert, nullptr) << "the reward message";
    // The coins are checked against the configured amount, but this text fixes it at 20, so a
    // change to the configuration has to be made here as well.
    EXPECT_EQ(alert->bodyText->text, "You earned 20 coins!");
    EXPECT_FALSE(Map().rewardedAdButton->IsActiveSelf());
    const auto next = Common::ReadCultureDate(Store(), Keys::NextRewardedVideo);
    ASSERT_TRUE(next);
    // An exact match works because the wall clock stands still while frames run. If it moved, the
    // time since the payment would show up as a difference.
    EXPECT_EQ(*next, Core::WallClock::Now().AddSeconds(UI::RewardedAdButton::RestSeconds));
}

TEST_F(CoinVideoTest, ClosedBeforeTheEndItPaysNothingAndTheSoundComesBack)
{
    // Sound and music both on, then each one off in turn, so that a restore which simply unmutes
    // everything is caught by the case with music off.
    const struct {
        int sound;
        int music;
    } settings[] = {{1, 1}, {1, 0}, {0, 1}};
    // The store is kept from one round to the next. A rest date written by an early close would
    // hide the button and fail the next StartCoinVideo.
    for (const auto& setting : settings) {
        Store().SetInt(Keys::SoundEnabled, setting.sound);
        Store().SetInt(Keys::MusicEnabled, setting.music);
        // The device as the sound manager leaves it for these settings.
        Audio().SetEffectsMuted(false);
        Audio().SetMusicMuted(setting.music == 0);
        StartCoinVideo();
        const int before = Coins();
        // With sound set to 0 the device's effects were not muted beforehand, and the video leaves
        // them so. With sound 1 it mutes them.
        EXPECT_EQ(Audio().EffectsMuted(), setting.sound == 1) << "only what was on is muted";
        EXPECT_TRUE(Audio().MusicMuted());
        Run(4.0);
        TapAndWait(*dynamic_cast<Core::Ui::Widget*>(Clip()->Widget("CloseButton")), 1.0);
        EXPECT_EQ(Map().GetCurrentPopup(), nullptr) << "no reward message";
        EXPECT_EQ(Coins(), before);
        EXPECT_FALSE(Audio().EffectsMuted());
        // With music 0 the device was muted before the video, through it and after it. With music
        // 1 it goes from on to muted and back to on.
        EXPECT_EQ(Audio().MusicMuted(), setting.music == 0) << "music comes back exactly as it was";
        EXPECT_EQ(Store().GetInt(Keys::SoundEnabled), setting.sound);
        EXPECT_EQ(Store().GetInt(Keys::MusicEnabled), setting.music);
        EXPECT_FALSE(Store().HasKey(Keys::NextRewardedVideo));
        Run(0.5);
        EXPECT_TRUE(Map().rewardedAdButton->IsActiveSelf()) << "the video may be tried again";
    }
}

TEST_F(CoinVideoTest, TheRestHoldsAcrossAReopenOfTheStore)
{
    const fs::path folder = fs::temp_directory_path() / "jellomix-coin-video";
    // Clears what an interrupted run may have left: an old file could hold a rest date and hide
    // the button from the start.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "progress.db").string();
    Core::PreferenceStore::SetInstance(std::make_unique<Core::SqlitePreferenceStore>(path));
    // The new store does not have what SetUp wrote to the previous one, so the level has to be set
    // again.
    Store().SetInt(Keys::NextLevel, 2);
    StartCoinVideo();
    Run(13.0);
    const Core::DateTime watched = Core::WallClock::Now();
    // Leaves the map before the store is exchanged, so the map opened later reads its state from
    // the new store.
    Open("HomeScene");
    // A new run: the store read back from the file.
    Core::PreferenceStore::SetInstance(std::make_unique<Core::SqlitePreferenceStore>(path));
    // A minute in and a minute before the end the button stays hidden; at exactly RestSeconds it
    // shows, so the end of the rest counts as rested.
    const struct {
        double later;
        bool shown;
    } cases[] = {{60.0, false}, {UI::RewardedAdButton::RestSeconds - 60.0, false}, {UI::RewardedAdButton::RestSeconds, true}};
    for (const auto& entry : cases) {
        // Each time is set from the moment of watching, not added to the case before, so the cases
        // do not build on one another.
        Core::WallClock::SetFixed(watched.AddSeconds(entry.later));
        Open("LevelScene");
        EXPECT_EQ(Map().rewardedAdButton->IsActiveSelf(), entry.shown) << entry.later << " s after";
    }
    // Replacing the store releases the database before its folder is deleted; Windows refuses to
    // remove a file that is still open.
    Core::PreferenceStore::SetInstance(std::make_unique<Core::MemoryPreferenceStore>());
    fs::remove_all(folder);
}

TEST_F(CoinVideoTest, NoVideoButtonWhenVideosAreOffOrNotInitialised)
{
    clips->enabled = false;
    Open("LevelScene");
    EXPECT_FALSE(Common::AdManager::IsVideoAdReady());
    EXPECT_FALSE(Map().rewardedAdButton->IsActiveSelf());
    // Switched on again before the reset, so that missing initialisation is the one thing left to
    // hide the button.
    clips->enabled = true;
    Common::AdManager::Reset();
    Open("LevelScene");
    EXPECT_FALSE(Map().rewardedAdButton->IsActiveSelf()) << "the title screen has not initialised videos";
    // Opening the title screen is enough to bring videos back: the test neither initialises them
    // itself nor sets the service again.
    Open("HomeScene");
    Open("LevelScene");
    EXPECT_TRUE(Map().rewardedAdButton->IsActiveSelf());
}

// The player's switch in the settings: off, neither the map's coin video nor the lives popup's
// free life is offered, and the choice is still there at the next visit; on again, both return.
TEST_F(CoinVideoTest, TheSettingsSwitchHidesEveryVideoButtonUntilTurnedOnAgain)
{
    Popups::RegisterSettingsPopup();
    // Makes one visit to the settings and flips the switch once. The value expected before the tap
    // is how the second visit proves that the first choice was kept.
    const auto switchVideos = [this](float expectedBefore) {
        Open("HomeScene");
        TapAndWait(*Scene<Scenes::HomeScene>()->settingsButton, 0.5);
        auto* settings = dynamic_cast<Popups::SettingsPopup*>(Scene<Scenes::HomeScene>()->GetCurrentPopup());
        ASSERT_NE(settings, nullptr);
        ASSERT_NE(settings->videoSlider, nullptr);
        EXPECT_EQ(settings->videoSlider->Value(), expectedBefore) << "the switch shows the stored choice";
        TapAndWait(*settings->videoSlider, 0.2);
        settings->OnCloseButtonPressed();
        Run(1.0);
    };
    // Runs out of lives so that pressing a level brings up the lives popup, then reports whether
    // its free life is on offer. The map must already be open. The checks are not fatal because
    // the lambda returns a value, hence the null guards, and the lives go back to 5 for the steps
    // that follow.
    const auto freeLifeOffered = [this] {
        Store().SetInt(Keys::NumLives, 0);
        Map().OnLevelButtonPressed(1);
        Run(0.5);
        auto* lives = dynamic_cast<Popups::BuyLivesPopup*>(Map().GetCurrentPopup());
        EXPECT_NE(lives, nullptr);
        const auto* button = lives ? dynamic_cast<const Core::Ui::Widget*>(lives->Widget("FreeLifeButton")) : nullptr;
        EXPECT_NE(button, nullptr);
        const bool offered = button && button->IsActiveSelf();
        Store().SetInt(Keys::NumLives, 5);
        return offered;
    };

    switchVideos(1.0f);
    EXPECT_EQ(Store().GetInt(Keys::VideosEnabled), 0);
    Open("LevelScene");
    // The service's own option is still on here and the title screen has been opened, so the
    // player's stored choice alone makes videos unavailable.
    EXPECT_FALSE(Common::AdManager::IsVideoAdReady());
    EXPECT_FALSE(Map().rewardedAdButton->IsActiveSelf());
    EXPECT_FALSE(freeLifeOffered());

    // Starts from 0, the value stored by the first visit, and the tap turns it back to 1. Both
    // buttons must then return in a newly opened map.
    switchVideos(0.0f);
    EXPECT_EQ(Store().GetInt(Keys::VideosEnabled), 1);
    Open("LevelScene");
    EXPECT_TRUE(Map().rewardedAdButton->IsActiveSelf());
    EXPECT_TRUE(freeLifeOffered());
}

} // namespace
} // namespace Cordelo::Game::Testing
