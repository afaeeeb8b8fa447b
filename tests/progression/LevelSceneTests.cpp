// The level map: a button per level file, each locked, current or played with its stars as the
// stored progress says; the current level scrolled into view; pressing a level starts it only
// when it is open, a life is left and its file exists; the back button goes home.

#include "SceneFlowFixture.h"

#include "progression/BuyLivesPopup.h"
#include "progression/InLevelSettingsPopup.h"

#include "data/PreferenceKeys.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <optional>

namespace Cordelo::Game::Testing {
namespace {

namespace Keys = Common::PreferenceKeys;
using State = Scenes::LevelButton::State;

TEST_F(SceneFlowTest, TheMapHasAButtonForEveryLevelFile)
{
    Open("LevelScene");
    auto* map = Scene<Scenes::LevelScene>();
    ASSERT_NE(map, nullptr);
    const int files = Scenes::CountLevelFiles();
    // Tests below use levels up to 10, and the lower bound also keeps the loop from passing on a
    // map without buttons.
    ASSERT_GE(files, 10) << "the shipped levels";
    ASSERT_EQ(int(map->LevelButtons().size()), files);
    for (int level = 1; level <= files; ++level) {
        EXPECT_EQ(map->LevelButtons()[std::size_t(level - 1)]->numLevel, level);
    }
}

struct ButtonCase {
    const char* name;
    // Empty leaves the key unwritten, as on a first start; that is a different case from a stored
    // 0, though both must show level 1 as the current one.
    std::optional<int> nextLevel;
    std::map<int, int> stars;
    /// Level, state, yellow stars.
    std::vector<std::tuple<int, State, int>> expected;
    // The button where the avatar and the scroll go. It can differ from the next level: on a map
    // of ten levels with 11 stored it is 10.
    int currentButton;
    /// Buttons of the map; 0 for one per shipped level file.
    int mapLevels = 0;
};

class LevelButtons : public SceneFlowTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(LevelButtons, ShowTheStoredProgress)
{
    const ButtonCase& entry = GetParam();
    if (entry.nextLevel) {
        Store().SetInt(Keys::NextLevel, *entry.nextLevel);
    }
    for (const auto& [level, stars] : entry.stars) {
        Store().SetInt(Keys::LevelStarsKey(level), stars);
    }
    if (entry.mapLevels > 0) {
        // Replaces the scene's factory before Open() calls it. The number is captured by value,
        // because the factory runs later than this block.
        Core::SceneRegistry::Register("LevelScene", [levels = entry.mapLevels] { return std::make_unique<Scenes::LevelScene>(levels); });
    }
    Open("LevelScene");
    auto* map = Scene<Scenes::LevelScene>();
    ASSERT_NE(map, nullptr);
    for (const auto& [level, state, stars] : entry.expected) {
        const Scenes::LevelButton* button = map->ButtonOf(level);
        ASSERT_NE(button, nullptr) << "level " << level;
        EXPECT_EQ(button->ButtonState(), state) << "level " << level;
        EXPECT_EQ(button->YellowStars(), stars) << "level " << level;
        int shownYellow = 0;
        int shownStars = 0;
        for (const Core::Ui::Image* star : {button->star1, button->star2, button->star3}) {
            shownStars += star->IsActiveSelf() ? 1 : 0;
            // A star counts as yellow when it is both active and has the button's own yellow
            // picture, so a yellow picture left on a hidden star is not counted.
            shownYellow += star->IsActiveSelf() && star->image == button->yellowStarSprite ? 1 : 0;
        }
        // A played level shows its three stars whatever it earned, with the earned ones in yellow:
        // 2 stored gives three shown and two yellow. Current and locked buttons show no star.
        EXPECT_EQ(shownStars, state == State::Played ? 3 : 0) << "level " << level;
        EXPECT_EQ(shownYellow, stars) << "level " << level;
        EXPECT_EQ(button->shineAnimation->IsActiveSelf(), state == State::Current) << "level " << level;
        EXPECT_EQ(button->numLevelTextBlue->IsActiveSelf(), state == State::Current) << "level " << level;
        // The two number labels exclude each other: blue for the current level, pink for a played
        // one, and neither for a locked one.
        EXPECT_EQ(button->numLevelTextPink->IsActiveSelf(), state == State::Played) << "level " << level;
    }
    ASSERT_NE(map->CurrentButton(), nullptr);
    EXPECT_EQ(map->CurrentButton()->numLevel, entry.currentButton);
}

// A stored next level of 3 makes levels 1 and 2 played, 3 current and 4 locked. A stored star
// count of 9 is shown as 3. Where the next level lies past the map's end, 11 on ten buttons or 101
// on a hundred, the last button is in the played state and still is the map's current button.
INSTANTIATE_TEST_SUITE_P(
    Progress, LevelButtons,
    ::testing::Values(
        ButtonCase{"FreshInstall", std::nullopt, {}, {{1, State::Current, 0}, {2, State::Locked, 0}, {10, State::Locked, 0}}, 1},
        ButtonCase{"StoredZeroReadsAsOne", 0, {}, {{1, State::Current, 0}, {2, State::Locked, 0}}, 1},
        ButtonCase{"TwoPlayed",
                   3,
                   {{1, 2}, {2, 0}},
                   {{1, State::Played, 2}, {2, State::Played, 0}, {3, State::Current, 0}, {4, State::Locked, 0}},
                   3},
        ButtonCase{"ThreeStarsAndABadCount", 3, {{1, 3}, {2, 9}}, {{1, State::Played, 3}, {2, State::Played, 3}}, 3},
        // A map of ten levels whose next level is beyond its last button.
        ButtonCase{"EveryLevelPlayed", 11, {{10, 1}}, {{1, State::Played, 0}, {10, State::Played, 1}}, 10, 10},
        // The hundred-level map: its last level to play, then every level played (the last button
        // stays the current one for the avatar and the scroll).
        ButtonCase{"TheLastOfAHundredToPlay", 100, {{99, 2}}, {{99, State::Played, 2}, {100, State::Current, 0}}, 100, 100},
        ButtonCase{"AllHundredPlayed", 101, {{100, 3}}, {{1, State::Played, 0}, {100, State::Played, 3}}, 100, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFlowTest, AHundredLevelsLieInFiveWorldsWithAGateAndANameWhereEachBegins)
{
    Core::SceneRegistry::Register("LevelScene", [] { return std::make_unique<Scenes::LevelScene>(100); });
    Open("LevelScene");
    auto* map = Scene<Scenes::LevelScene>();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->WorldGates().size(), std::size_t(Scenes::LevelScene::WorldCount));
    for (int world = 1; world <= Scenes::LevelScene::WorldCount; ++world) {
        SCOPED_TRACE(world);
        const Core::Ui::Image& gate = *map->WorldGates()[std::size_t(world - 1)];
        EXPECT_EQ(gate.image, "Map/WorldGate" + std::to_string(world));
        const auto* name = dynamic_cast<const Core::Ui::Text*>(gate.Find("WorldName"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text, Scenes::LevelScene::WorldName(world));
        // Below the world's first level and above the last one of the world before.
        const int first = (world - 1) * Scenes::LevelScene::LevelsPerWorld + 1;
        // A larger y is higher on the map, and levels climb with their number. The gate of world 2
        // therefore lies between level LevelsPerWorld, below it, and level LevelsPerWorld + 1,
        // above it.
        EXPECT_LT(gate.anchoredPosition.y, map->ButtonOf(first)->anchoredPosition.y);
        if (first > 1) {
            EXPECT_GT(gate.anchoredPosition.y, map->ButtonOf(first - 1)->anchoredPosition.y);
        }
    }
    EXPECT_EQ(Scenes::LevelScene::WorldName(1), "Candy Meadow");
    EXPECT_EQ(Scenes::LevelScene::WorldName(5), "Starlight Castle");
    // Every level stands on its own world's picture.
    for (const Scenes::LevelButton* button : map->LevelButtons()) {
        const float height = button->anchoredPosition.y;
        const Core::Ui::Image* under = nullptr;
        for (const auto& child : map->scrollView->Children()) {
            const auto* picture = dynamic_cast<const Core::Ui::Image*>(child.get());
            // Picks the world pictures out of the scroll view's children: the gates share the
            // prefix Map/World, so names with Gate are left out. The range takes in the lower edge
            // and leaves out the upper, so a level exactly on a border belongs to the upper
            // picture alone.
            if (picture && picture->image.rfind("Map/World", 0) == 0 && picture->image.find("Gate") == std::string::npos &&
                picture->anchoredPosition.y <= height && height < picture->anchoredPosition.y + picture->sizeDelta.y) {
                under = picture;
            }
        }
        ASSERT_NE(under, nullptr) << "level " << button->numLevel;
        EXPECT_EQ(under->image, "Map/World" + std::to_string(Scenes::LevelScene::WorldOfLevel(button->numLevel)))
            << "level " << button->numLevel;
    }
}

TEST_F(SceneFlowTest, TheCurrentLevelIsScrolledIntoView)
{
    for (const int next : {1, 5, 10}) {
        Store().SetInt(Keys::NextLevel, next);
        Open("LevelScene");
        Run(0.5);
        auto* map = Scene<Scenes::LevelScene>();
        ASSERT_NE(map, nullptr);
        const Core::PixelRect rect = map->CurrentButton()->ScreenRect();
        EXPECT_GT(rect.y, 0.0f) << "level " << next;
        // Both edges are checked, so the whole button has to be inside the window's 1920 pixels of
        // height.
        EXPECT_LT(rect.y + rect.height, 1920.0f) << "level " << next;
    }
}

TEST_F(SceneFlowTest, TurningTheWindowCentresTheCurrentLevelAgain)
{
    Store().SetInt(Keys::NextLevel, 9);
    Open("LevelScene");
    auto* map = Scene<Scenes::LevelScene>();
    ASSERT_NE(map, nullptr);
    // The player scrolls down to the first levels, then turns the window.
    map->scrollRect->SetNormalizedPosition({0.0f, 0.0f});
    // Lets the scroll take effect first; otherwise level 9 might still be in the middle from the
    // opening and the test would prove nothing.
    Run(0.2);
    auto& window = static_cast<Core::HeadlessWindow&>(Core::Platform::Window());
    window.Resize({1920, 1080});
    Run(0.5);
    const Core::PixelRect rect = map->CurrentButton()->ScreenRect();
    // The middle of the button has to be in the middle half of the new height of 1080, between 270
    // and 810 pixels, so being just visible at an edge is not enough.
    const float middle = rect.y + rect.height * 0.5f;
    EXPECT_GT(middle, 1080.0f * 0.25f) << "level 9 is back in view";
    EXPECT_LT(middle, 1080.0f * 0.75f);
}

enum class Outcome { StartsTheLevel, StaysOnTheMap };

// When fileMissing is set, nextLevel and pressed are counted on from the last level file, and
// logged is replaced by the message with the real number.
struct PressCase {
    const char* name;
    int nextLevel;
    int lives;
    int pressed;
    bool fileMissing;
    Outcome outcome;
    const char* logged;
};

class LevelPress : public SceneFlowTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(LevelPress, StartsOnlyAnOpenExistingLevelWithALifeLeft)
{
    PressCase entry = GetParam();
    std::string logged = entry.logged;
    if (entry.fileMissing) {
        // A map of two levels more than there are files: the numbers count on from the last file.
        const int files = Scenes::CountLevelFiles();
        // With 10 files, pressed becomes 11, the next level 12 and the map has 12 buttons. Level
        // 11 is then a played level and not a locked one, so the missing file is the one reason
        // left to refuse it.
        entry.pressed += files;
        entry.nextLevel += files;
        logged.assign("Level ").append(std::to_string(entry.pressed)).append(" does not exist.");
        Core::SceneRegistry::Register("LevelScene", [files] { return std::make_unique<Scenes::LevelScene>(files + 2); });
    }
    Store().SetInt(Keys::NextLevel, entry.nextLevel);
    Store().SetInt(Keys::NumLives, entry.lives);
    // A gift due at this level would open its own popup during the wait and be taken for the start
    // popup or fail the check that none is open.
    MarkEveryGiftGiven();
    Open("LevelScene");
    auto* map = Scene<Scenes::LevelScene>();
    ASSERT_NE(map, nullptr);
    // A marker value: while it is still there, nothing has chosen a level yet.
    Common::PuzzleMatchManager::instance->lastSelectedLevel = 99;
    // Started after the map has opened, so it holds the lines of the press and not those of the
    // opening.
    Core::ScopedLogCapture log;
    Scenes::LevelButton* button = map->ButtonOf(entry.pressed);
    ASSERT_NE(button, nullptr);
    // Pressed through the UI when it is on the screen, else as the focus system would.
    map->scrollRect->SetNormalizedPosition({0.0f, 1.0f - float(entry.pressed - 1) / float(map->LevelButtons().size())});
    Run(0.1);
    button->Press();
    Run(0.5);
    if (entry.outcome == Outcome::StartsTheLevel) {
        ASSERT_NE(StartPopup(), nullptr) << "the start popup opens first";
        EXPECT_EQ(StartPopup()->numLevel, entry.pressed);
        EXPECT_EQ(Common::PuzzleMatchManager::instance->lastSelectedLevel, 99) << "chosen only by its play button";
        ASSERT_TRUE(PlayFromStartPopup());
        EXPECT_EQ(Core::SceneRegistry::CurrentSceneName(), "GameScene");
        EXPECT_EQ(Common::PuzzleMatchManager::instance->lastSelectedLevel, entry.pressed);
        auto* game = Scene<Scenes::GameScene>();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->CurrentLevel().id, entry.pressed);
    } else {
        EXPECT_EQ(Core::SceneRegistry::CurrentSceneName(), "LevelScene");
        EXPECT_EQ(Common::PuzzleMatchManager::instance->lastSelectedLevel, 99);
        EXPECT_FALSE(map->IsPopupOpen());
    }
    if (!logged.empty()) {
        EXPECT_TRUE(log.Contains(logged)) << logged;
    }
}

// Played is pressed with one life, which is enough to start. Locked has five lives and a level one
// past the next, so the lock alone refuses it.
INSTANTIATE_TEST_SUITE_P(
    Buttons, LevelPress,
    ::testing::Values(PressCase{"Current", 3, 5, 3, false, Outcome::StartsTheLevel, ""},
                      PressCase{"Played", 3, 1, 2, false, Outcome::StartsTheLevel, ""},
                      PressCase{"Locked", 3, 5, 4, false, Outcome::StaysOnTheMap, ""},
                      PressCase{"MissingFile", 2, 5, 1, true, Outcome::StaysOnTheMap, "(the level after the last file)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFlowTest, WithNoLivesLeftALevelOpensTheLivesPopupWhereCoinsRefillThem)
{
    Store().SetInt(Keys::NextLevel, 3);
    Open("LevelScene");
    // Set after the map has opened, so the press has to read the lives from the store and cannot
    // go by what the map saw at the start.
    Store().SetInt("num_lives", 0);
    Store().SetInt("num_coins", 500);
    Scene<Scenes::LevelScene>()->OnLevelButtonPressed(2);
    Run(0.5);
    auto* popup = dynamic_cast<Popups::BuyLivesPopup*>(Scene<Scenes::LevelScene>()->GetCurrentPopup());
    ASSERT_NE(popup, nullptr) << "the lives popup, not the level";
    ASSERT_NE(popup->Model(), nullptr);
    EXPECT_EQ(popup->Model()->FullLifeIcons(), 0);
    auto* refill = Find("RefillButton");
    ASSERT_NE(refill, nullptr);
    TapAndWait(*refill, 0.5);
    EXPECT_EQ(Store().GetInt("num_lives"), Common::PuzzleMatchManager::instance->gameConfig.maxLives);
    // The refill takes its price from the 500 coins, fills the lives to the maximum and updates
    // the popup's icons, but does not go on to the level that was pressed.
    EXPECT_EQ(Store().GetInt("num_coins"), 500 - Common::PuzzleMatchManager::instance->gameConfig.livesRefillCost);
    EXPECT_EQ(popup->Model()->FullLifeIcons(), Common::BuyLivesPopupModel::LifeIcons);
    EXPECT_EQ(Core::SceneRegistry::CurrentSceneName(), "LevelScene");
}

TEST_F(SceneFlowTest, ThePlayButtonStartsTheCurrentLevel)
{
    Store().SetInt(Keys::NextLevel, 4);
    Open("LevelScene");
    TapAndWait(*Scene<Scenes::LevelScene>()->playButton, 0.5);
    // The map's play button does not start the level itself: it opens the start popup, whose own
    // play button chooses the level and loads the game.
    ASSERT_TRUE(PlayFromStartPopup());
    ASSERT_EQ(Core::SceneRegistry::CurrentSceneName(), "GameScene");
    EXPECT_EQ(Common::PuzzleMatchManager::instance->lastSelectedLevel, 4);
}

TEST_F(SceneFlowTest, ALevelButtonTappedOnTheScreenStartsIt)
{
    Store().SetInt(Keys::NextLevel, 2);
    Open("LevelScene");
    Run(0.5);
    TapAndWait(*Scene<Scenes::LevelScene>()->ButtonOf(1), 0.5);
    ASSERT_TRUE(PlayFromStartPopup());
    ASSERT_EQ(Core::SceneRegistry::CurrentSceneName(), "GameScene");
    EXPECT_EQ(Common::PuzzleMatchManager::instance->lastSelectedLevel, 1);
}

TEST_F(SceneFlowTest, ALevelWhoseFileDoesNotReadIsGreyedAndOpensNothing)
{
    // Level 3 is the next to play and level 2 was played; both files are broken.
    Core::Resources::SetOverlay("Levels/3", R"({"id": 3, "width": 9, "height": 9, "tiles": [)");
    // The two files are broken in different ways: level 3 is JSON cut off in the middle, level 2
    // is whole JSON with a word for its width. The overlays go in before the map opens, because it
    // checks the next level then.
    Core::Resources::SetOverlay("Levels/2", R"({"id": 2, "width": "nine"})");
    Store().SetInt(Keys::NextLevel, 3);
    Open("LevelScene");
    auto* map = Scene<Scenes::LevelScene>();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->ButtonOf(3)->IsUnavailable()) << "the next level is checked when the map opens";
    EXPECT_FALSE(map->ButtonOf(3)->IsInteractable());
    EXPECT_FALSE(map->playButton->IsInteractable());
    TapAndWait(*map->playButton, 0.5);
    EXPECT_FALSE(map->IsPopupOpen()) << "no start popup for a level that cannot be played";

    EXPECT_FALSE(map->ButtonOf(2)->IsUnavailable()) << "a played level is read when it is chosen";
    // Level 2 looks like a good button until this tap, which reads its file, finds it broken and
    // greys the button instead of opening the start popup.
    TapAndWait(*map->ButtonOf(2), 0.5);
    EXPECT_FALSE(map->IsPopupOpen());
    EXPECT_TRUE(map->ButtonOf(2)->IsUnavailable());
    EXPECT_FALSE(map->ButtonOf(2)->IsInteractable());

    // Level 1 lies low under the play button while level 3 is in the middle: scrolled down first,
    // as a player would.
    map->scrollRect->SetNormalizedPosition({0.0f, 1.0f});
    Run(0.1);
    TapAndWait(*map->ButtonOf(1), 0.5);
    EXPECT_TRUE(map->IsPopupOpen()) << "a good level still opens its start popup";
    // Overlays are set on the Resources class and not on the scene, so they are taken off again
    // for the tests that follow.
    Core::Resources::ClearOverlays();
}

struct StartPopupCase {
    const char* name;
    int level;
    int storedStars;
    int goalIcons;
    bool scoreOnly;
};

class StartPopupContents : public SceneFlowTest, public ::testing::WithParamInterface<StartPopupCase> {};

TEST_P(StartPopupContents, ShowTheLevelItsStarsAndItsGoals)
{
    const StartPopupCase& entry = GetParam();
    Store().SetInt(Keys::NextLevel, entry.level + 1);
    Store().SetInt(Keys::LevelStarsKey(entry.level), entry.storedStars);
    Open("LevelScene");
    Scene<Scenes::LevelScene>()->OnLevelButtonPressed(entry.level);
    Run(0.5);
    Popups::StartGamePopup* popup = StartPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->levelText->text, "Level " + std::to_string(entry.level));
    int enabled = 0;
    for (const Core::Ui::Image* star : {popup->star1Image, popup->star2Image, popup->star3Image}) {
        enabled += star->image == popup->enabledStarSprite ? 1 : 0;
    }
    EXPECT_EQ(enabled, entry.storedStars);
    // Goal icons are the children of the goal group. A level with the score alone as its goal has
    // none, and shows a separate item in their place.
    EXPECT_EQ(int(popup->panel.goalGroup->Children().size()), entry.goalIcons);
    EXPECT_EQ(popup->panel.scoreGoalOnlyItem->IsActiveSelf(), entry.scoreOnly);
    // Closing it leaves the player on the map with nothing chosen.
    TapAndWait(*popup->closeButton, 1.0);
    EXPECT_EQ(Core::SceneRegistry::CurrentSceneName(), "LevelScene");
    EXPECT_FALSE(Scene<Scenes::LevelScene>()->IsPopupOpen());
}

// The goals are read from the shipped files of levels 1 to 3, so a change to those levels' goals
// has to be made here too.
INSTANTIATE_TEST_SUITE_P(Levels, StartPopupContents,
                         ::testing::Values(StartPopupCase{"ScoreOnly", 1, 2, 0, true},
                                           StartPopupCase{"OneCandyGoal", 2, 3, 1, false},
                                           StartPopupCase{"TwoLayerGoals", 3, 0, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFlowTest, TheBackButtonFirstClosesThePopupInFront)
{
    Store().SetInt(Keys::NextLevel, 2);
    Open("LevelScene");
    auto* map = Scene<Scenes::LevelScene>();
    map->OnLevelButtonPressed(1);
    Run(0.5);
    ASSERT_NE(StartPopup(), nullptr);
    // The popup's darkening panel takes taps over the map, so the back action is the controller's.
    map->OnBackButtonPressed();
    Run(1.0);
    EXPECT_EQ(Core::SceneRegistry::CurrentSceneName(), "LevelScene");
    EXPECT_FALSE(map->IsPopupOpen());
    TapAndWait(*map->backButton);
    EXPECT_EQ(Core::SceneRegistry::CurrentSceneName(), "LevelScene");
    EXPECT_NE(dynamic_cast<Popups::InLevelSettingsPopup*>(map->GetCurrentPopup()), nullptr);
}

TEST_F(SceneFlowTest, ReplayFromTheWinPopupGoesThroughTheStartPopup)
{
    Open("HomeScene");
    Common::PuzzleMatchManager::instance->lastSelectedLevel = 1;
    // The game scene takes its level from lastSelectedLevel, so that is set first; loading the
    // scene directly leaves out the map.
    ASSERT_TRUE(Core::SceneRegistry::Load("GameScene"));
    Run(Scenes::LevelPlay::GoalsPopupTime + 0.8);
    auto* game = Scene<Scenes::GameScene>();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->gameStarted);
    // Level 1 has just a score goal, so lifting the score to score1 wins it without a move;
    // CheckEndGame() then starts the ending.
    game->gameBoard->UpdateScore(game->CurrentLevel().score1);
    game->CheckEndGame();
    // The ending's length is not fixed here, so the loop looks every half second and gives up
    // after 240 steps, 120 seconds of virtual time; the asserts after it report a popup that did
    // not come.
    for (int step = 0; step < 240 && !(game->GetCurrentPopup() && game->GetCurrentPopup()->TemplatePath() == "Popups/WinPopup");
         ++step) {
        Run(0.5);
    }
    ASSERT_NE(game->GetCurrentPopup(), nullptr);
    ASSERT_EQ(game->GetCurrentPopup()->TemplatePath(), "Popups/WinPopup");
    Run(0.5);
    TapAndWait(*game->GetCurrentPopup()->WidgetAs<Core::Ui::Widget>("ReplayButton"), 0.5);
    ASSERT_NE(StartPopup(), nullptr);
    EXPECT_EQ(StartPopup()->numLevel, 1);
    ASSERT_TRUE(PlayFromStartPopup());
    auto* replay = Scene<Scenes::GameScene>();
    ASSERT_NE(replay, nullptr);
    EXPECT_NE(replay, game) << "a fresh game scene";
    EXPECT_EQ(replay->CurrentLevel().id, 1);
    EXPECT_FALSE(replay->gameFinished);
}

TEST_F(SceneFlowTest, TheAvatarShowsThePlayersChoiceAboveTheCurrentLevel)
{
    for (const auto& [selected, image] : {std::pair{0, "Avatars/MarwenMap"}, std::pair{1, "Avatars/TolvinMap"}}) {
        Store().SetInt(Keys::AvatarSelected, selected);
        Store().SetInt(Keys::NextLevel, 3);
        Open("LevelScene");
        auto* map = Scene<Scenes::LevelScene>();
        ASSERT_NE(map->avatar, nullptr);
        EXPECT_EQ(map->avatar->image, image) << "avatar_selected " << selected;
        EXPECT_TRUE(map->avatar->floating);
        EXPECT_FLOAT_EQ(map->avatar->anchoredPosition.x, map->ButtonOf(3)->anchoredPosition.x);
        // The x matches exactly, but y moves with the bob, so it may differ from its resting
        // height by the bob's amplitude, plus 0.01 for rounding.
        EXPECT_NEAR(map->avatar->anchoredPosition.y, map->ButtonOf(3)->anchoredPosition.y + Scenes::LevelScene::AvatarHeight,
                    Scenes::LevelAvatar::FloatAmplitude + 0.01f);
    }
}

TEST_F(SceneFlowTest, AfterUnlockingALevelTheAvatarWalksThereOnce)
{
    // Low on the map, so both levels are out of view until the map scrolls down to them.
    Store().SetInt(Keys::NextLevel, 3);
    Open("HomeScene");
    // The home scene was opened first because it creates the manager. These two fields stand for a
    // level just won: together they make the map start the avatar at level 2 and walk it to 3.
    Common::PuzzleMatchManager::instance->lastSelectedLevel = 2;
    Common::PuzzleMatchManager::instance->unlockedNextLevel = true;
    // Loaded and then stepped by one frame, since Open() would use up half a second of the delay
    // before the walk.
    ASSERT_TRUE(Core::SceneRegistry::Load("LevelScene"));
    loop->Step(loop->frameStep);
    auto* map = Scene<Scenes::LevelScene>();
    const Core::Vec2 from = map->ButtonOf(2)->anchoredPosition + Core::Vec2{0.0f, Scenes::LevelScene::AvatarHeight};
    const Core::Vec2 to = map->ButtonOf(3)->anchoredPosition + Core::Vec2{0.0f, Scenes::LevelScene::AvatarHeight};
    EXPECT_FLOAT_EQ(map->avatar->anchoredPosition.x, from.x) << "starts at the level just won";
    EXPECT_FALSE(map->scrollRect->vertical) << "the map holds still meanwhile";
    Run(0.1);
    const Core::PixelRect newLevel = map->ButtonOf(3)->ScreenRect();
    EXPECT_GT(newLevel.y, 0.0f) << "the new level is scrolled into view all the same";
    EXPECT_LT(newLevel.y + newLevel.height, 1920.0f);
    // With the frame and the 0.1 seconds before, this stops about 0.05 seconds short of the delay;
    // the next run uses up that 0.05 and half of the walk, so the avatar is caught between the two
    // levels.
    Run(Scenes::LevelScene::AvatarWalkDelay - 0.15);
    EXPECT_FLOAT_EQ(map->avatar->anchoredPosition.x, from.x) << "waits before it walks";
    Run(0.05 + Scenes::LevelScene::AvatarWalkTime * 0.5);
    EXPECT_GT(std::abs(map->avatar->anchoredPosition.y - from.y), 1.0f) << "on its way";
    EXPECT_LT(std::abs(map->avatar->anchoredPosition.y - from.y), std::abs(to.y - from.y) - 1.0f);
    Run(Scenes::LevelScene::AvatarWalkTime * 0.5 + 0.1);
    EXPECT_FLOAT_EQ(map->avatar->anchoredPosition.x, to.x);
    EXPECT_TRUE(map->avatar->floating);
    EXPECT_TRUE(map->scrollRect->vertical);
    // A later visit finds it already there.
    Open("LevelScene");
    EXPECT_FLOAT_EQ(Scene<Scenes::LevelScene>()->avatar->anchoredPosition.x, to.x);
}

TEST_F(SceneFlowTest, UnderAPopupTheAvatarHoldsItsBobAndGoesOnFromThereWhenItCloses)
{
    Store().SetInt(Keys::NextLevel, 3);
    Open("LevelScene");
    auto* map = Scene<Scenes::LevelScene>();
    ASSERT_TRUE(map->avatar->floating);
    map->OnLevelButtonPressed(3);
    Run(0.5);
    ASSERT_TRUE(map->IsPopupOpen());
    const Core::Vec2 held = map->avatar->anchoredPosition;
    Run(1.3);
    EXPECT_EQ(map->avatar->anchoredPosition.x, held.x);
    EXPECT_EQ(map->avatar->anchoredPosition.y, held.y) << "it stands still under the shade";
    map->CloseCurrentPopup();
    // From where it stood, a frame's step of the bob at a time: no jump for the time it was held.
    float previous = held.y;
    float moved = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        loop->Step(loop->frameStep);
        const float now = map->avatar->anchoredPosition.y;
        // If the bob were taken from the running clock, the avatar would leap by the 1.3 seconds
        // and more it stood still; going on from the held position keeps a frame's move under 1
        // unit.
        EXPECT_LT(std::abs(now - previous), 1.0f) << "frame " << frame;
        moved = std::max(moved, std::abs(now - held.y));
        previous = now;
    }
    // The other half of the check: an avatar that stayed frozen would pass the limit above, so
    // within 30 frames it has to move by more than half a unit.
    EXPECT_GT(moved, 0.5f) << "it bobs again";
}

TEST_F(SceneFlowTest, AWalkToANewLevelGoesOnUnderAPopup)
{
    // The walk holds the player's scrolling: a popup opened over it must not make the wait longer.
    Store().SetInt(Keys::NextLevel, 3);
    Open("HomeScene");
    Common::PuzzleMatchManager::instance->lastSelectedLevel = 2;
    Common::PuzzleMatchManager::instance->unlockedNextLevel = true;
    ASSERT_TRUE(Core::SceneRegistry::Load("LevelScene"));
    loop->Step(loop->frameStep);
    auto* map = Scene<Scenes::LevelScene>();
    map->OnLevelButtonPressed(2);
    Run(Scenes::LevelScene::AvatarWalkDelay);
    // The hold that stops the bob is in force, so what follows shows that the walk does not depend
    // on it.
    ASSERT_TRUE(map->IsDecorationHeld());
    Run(Scenes::LevelScene::AvatarWalkTime + 0.1);
    EXPECT_FLOAT_EQ(map->avatar->anchoredPosition.x, map->ButtonOf(3)->anchoredPosition.x);
    EXPECT_TRUE(map->scrollRect->vertical);
}

TEST_F(SceneFlowTest, TheBackButtonOpensTheSettingsWhoseHomeButtonGoesHome)
{
    Open("LevelScene");
    auto* map = Scene<Scenes::LevelScene>();
    TapAndWait(*map->backButton, 0.5);
    auto* settings = dynamic_cast<Popups::InLevelSettingsPopup*>(map->GetCurrentPopup());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->TemplatePath(), "Popups/InLevelSettingsPopup");
    // The back button again closes it, and opens it once more.
    map->OnBackButtonPressed();
    Run(0.6);
    EXPECT_FALSE(map->IsPopupOpen());
    TapAndWait(*map->backButton, 0.5);
    settings = dynamic_cast<Popups::InLevelSettingsPopup*>(map->GetCurrentPopup());
    ASSERT_NE(settings, nullptr);
    auto* home = settings->WidgetAs<Core::Ui::Widget>("ExitButton");
    ASSERT_NE(home, nullptr);
    TapAndWait(*home);
    EXPECT_EQ(Core::SceneRegistry::CurrentSceneName(), "HomeScene");
}

} // namespace
} // namespace Cordelo::Game::Testing
