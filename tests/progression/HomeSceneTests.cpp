// The title screen's play button through the UI: a player who never finished a level goes
// straight into level 1, any other to the level map; the settings button opens the settings.

#include "SceneFlowFixture.h"

#include "data/PreferenceKeys.h"
#include "engine/Log.h"
#include "engine/UpdateOffer.h"
#include "progression/UpdateNotice.h"

#include "engine/ui/Text.h"
#include "progression/AlertPopup.h"

#include <filesystem>
#include <fstream>
#include <optional>

namespace Cordelo::Game::Testing {
namespace {

namespace Keys = Common::PreferenceKeys;

struct PlayCase {
    const char* name;
    std::optional<int> storedNextLevel;
    const char* scene;
};

class HomePlayButton : public SceneFlowTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(HomePlayButton, LeadsWhereTheProgressSays)
{
    const PlayCase& entry = GetParam();
    if (entry.storedNextLevel) {
        Store().SetInt(Keys::NextLevel, *entry.storedNextLevel);
    }
    Open("HomeScene");
    ASSERT_NE(Scene<Scenes::HomeScene>(), nullptr);
    ASSERT_NE(Common::PuzzleMatchManager::instance, nullptr) << "the home scene creates the manager";
    // A level picked earlier in the run must not leak into a first start.
    Common::PuzzleMatchManager::instance->lastSelectedLevel = 7;
    TapAndWait(*Scene<Scenes::HomeScene>()->playButton);
    EXPECT_EQ(Core::SceneRegistry::CurrentSceneName(), entry.scene);
    if (std::string_view(entry.scene) == "GameScene") {
        EXPECT_EQ(Common::PuzzleMatchManager::instance->lastSelectedLevel, 1);
        auto* game = Scene<Scenes::GameScene>();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->CurrentLevel().id, 1);
    } else {
        EXPECT_EQ(Common::PuzzleMatchManager::instance->lastSelectedLevel, 7) << "the map chooses the level";
    }
}

INSTANTIATE_TEST_SUITE_P(Progress, HomePlayButton,
                         ::testing::Values(PlayCase{"FreshInstall", std::nullopt, "GameScene"},
                                           PlayCase{"StoredZero", 0, "GameScene"},
                                           PlayCase{"LevelOneWon", 2, "LevelScene"},
                                           PlayCase{"Further", 6, "LevelScene"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFlowTest, HomeSettingsButtonOpensTheSettingsPopup)
{
    // A stand-in template of the plain popup class, so the test does not hang on the settings
    // popup's own class and layout.
    Core::Resources::SetOverlay("Popups/SettingsPopup", R"({"class": "LoadingPopup", "size": [600, 400], "widgets": []})");
    Open("HomeScene");
    TapAndWait(*Scene<Scenes::HomeScene>()->settingsButton, 0.5);
    Core::Popup* popup = Scene<Scenes::HomeScene>()->GetCurrentPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->TemplatePath(), "Popups/SettingsPopup");
}

TEST_F(SceneFlowTest, HomeSceneChoosesTheLanguageOnlyOnTheFirstVisit)
{
    Open("HomeScene");
    auto& localization = Localization::LocalizationManager::Instance();
    ASSERT_TRUE(localization.IsInitialized());
    localization.SetLanguage("deDE");
    Open("HomeScene");
    EXPECT_EQ(localization.Language(), "deDE");
}

TEST_F(SceneFlowTest, AProgressFileThatCannotBeReadIsToldOnceWithWhereItsCopyIs)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "damaged-progress";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "progress.db").string();
    {
        std::ofstream damaged(path, std::ios::binary);
        damaged << "this is not a database, and not even close to one";
    }
    Core::PreferenceStore::SetInstance(std::make_unique<Core::SqlitePreferenceStore>(path));
    const std::string copy = Core::PreferenceStore::Instance().RecoveredFrom();
    ASSERT_FALSE(copy.empty());
    EXPECT_TRUE(std::filesystem::exists(copy)) << "the damaged file is kept, never deleted";

    Open("HomeScene");
    Run(0.5);
    auto* home = Scene<Scenes::HomeScene>();
    ASSERT_NE(home, nullptr);
    auto* alert = dynamic_cast<Popups::AlertPopup*>(home->GetCurrentPopup());
    ASSERT_NE(alert, nullptr) << "the player is told at the title screen";
    ASSERT_NE(alert->bodyText, nullptr);
    EXPECT_NE(alert->bodyText->text.find(copy), std::string::npos) << alert->bodyText->text;
    alert->OnOkButtonPressed();
    Run(1.0);

    Open("HomeScene");
    Run(0.5);
    EXPECT_FALSE(Scene<Scenes::HomeScene>()->IsPopupOpen()) << "once is enough";
    Core::PreferenceStore::SetInstance(std::make_unique<Core::MemoryPreferenceStore>());
}

// The offer of a new version: hidden while none is ready, shown as soon as the platform has one
// (also on a title screen already open), and only a tap on it starts the new build.
TEST_F(SceneFlowTest, HomeOffersANewVersionOnceOneIsReady)
{
    Core::UpdateOffer::Clear();
    Open("HomeScene");
    auto* notice = dynamic_cast<Scenes::UpdateNotice*>(Scene<Scenes::HomeScene>()->canvas->Find("Content/UpdateNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->button->IsActiveSelf()) << "no new version, no offer";

    int starts = 0;
    Core::UpdateOffer::SetReady([&starts] { ++starts; });
    // Frames in real steps: a shown widget is laid out when its frame draws.
    for (int frame = 0; frame < 3; ++frame) {
        loop->Step(loop->frameStep);
    }
    ASSERT_TRUE(notice->button->IsActiveSelf()) << "the open title screen shows the offer";
    EXPECT_EQ(starts, 0) << "nothing restarts without the player";
    EXPECT_EQ(dynamic_cast<Core::Ui::Text*>(notice->button->Find("Title"))->text, "A new version is ready");
    // A keyboard or controller player reaches it down from the play button.
    Core::AnimatedButton* play = Scene<Scenes::HomeScene>()->playButton;
    EXPECT_EQ(play->navigation.down, notice->button);
    EXPECT_EQ(notice->button->navigation.up, play);

    TapAndWait(*notice->button, 0.5);
    EXPECT_EQ(starts, 1);
    Core::UpdateOffer::Clear();
}

} // namespace
} // namespace Cordelo::Game::Testing
