// The title screen's play button through the UI: a player who never finished a level goes
// straight into level 1, any other to the level map; the settings button opens the settings.

#include "SceneFlowFixture.h"

#include "data/PreferenceKeys.h"
#include "engine/Log.h"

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

} // namespace
} // namespace Cordelo::Game::Testing
