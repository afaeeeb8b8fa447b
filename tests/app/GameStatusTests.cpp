// Where the running game stands, as the page and the headless report read it: the level entry
// through a level's life, the popups front to back, the widgets shown and the store as held.

#include "app/GameStatus.h"

#include "level/LevelPlayFixture.h"

#include "data/PreferenceKeys.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Cordelo::Game::Testing {
namespace {

using nlohmann::json;

// Drives real levels through the LevelPlayTest fixture and compares the JSON of the App::Describe
// functions with the state the game was just brought into. Simulated time moves on through the
// fixture, by Run and the start helpers, so a test must run long enough for a popup or a fall
// before it asks. Each description is a snapshot: after a further step the test has to call the
// function again to see the change. The level, popup and widget entries are read from the scene or
// loop, while the store and player entries come from the preferences the test wrote.
class GameStatusTest : public LevelPlayTest {};

TEST_F(GameStatusTest, LevelEntryFollowsALevelFromItsGoalsToItsWin)
{
    // Dragging the red piece at (1, 1) up lines up three reds in the top row: the one move wins.
    StartScene(MakeLevelOn(OneMoveBoard, LimitType::Moves, 10, Goals(CandyGoal(Common::CandyColor::Red, 3))));
    // Short enough that the goals popup is still open, so the entry is seen before play starts:
    // all 10 moves left and no swap offered.
    Run(0.2);

    json status = App::DescribeLevel(scene);
    EXPECT_EQ(status["number"], 1);
    EXPECT_EQ(status["limitType"], "Moves");
    EXPECT_EQ(status["limit"], 10);
    EXPECT_EQ(status["moves"], 10);
    EXPECT_EQ(status["started"], false);
    EXPECT_EQ(status["settled"], false) << "the goals reminder is in front";
    EXPECT_TRUE(status["swap"].is_null());
    EXPECT_EQ(status["goals"], json::parse(R"([{"goal": "Collect 3 Red", "complete": false}])"));
    EXPECT_EQ(App::DescribePopups(scene), json::array({"Popups/LevelGoalsPopup"}));

    // Outlasts the goals popup with 0.7 s to spare, so that the board is at rest and a swap can be
    // named.
    Run(Scenes::LevelPlay::GoalsPopupTime + 0.7);
    status = App::DescribeLevel(scene);
    ASSERT_EQ(status["settled"], true);
    ASSERT_TRUE(status["swap"].is_object()) << status.dump();
    EXPECT_EQ(App::DescribePopups(scene), json::array());

    // The swap the entry names is one the board takes from a drag at those points.
    const json& swap = status["swap"];
    // The swap reference points into status, so its four coordinates must be read before status is
    // assigned again on the next line.
    Drag({swap["fromX"].get<float>(), swap["fromY"].get<float>()}, {swap["toX"].get<float>(), swap["toY"].get<float>()});
    status = App::DescribeLevel(scene);
    // One drag takes the count from 10 to 9 at once, without waiting for the fall to end.
    EXPECT_EQ(status["moves"], 9);
    EXPECT_EQ(status["settled"], false) << "the pieces are still falling";

    Run(6.0);
    status = App::DescribeLevel(scene);
    EXPECT_EQ(status["finished"], true);
    EXPECT_EQ(status["goals"][0]["complete"], true);
    EXPECT_EQ(App::DescribePopups(scene), json::array({"Popups/WinPopup"}));
}

TEST_F(GameStatusTest, PopupsAreListedFrontToBack)
{
    StartPlaying(MakeLevel(LimitType::Moves, 10, Goals(ScoreGoal(100))));
    scene->OnPauseButtonPressed();
    Run(0.5);
    scene->OpenPopup("Popups/ExitGamePopup");
    Run(0.5);
    ASSERT_EQ(FrontPopup(), "Popups/ExitGamePopup");
    // The popup opened last comes first: the exit popup lies over the settings popup that the
    // pause button opened.
    EXPECT_EQ(App::DescribePopups(scene), json::array({"Popups/ExitGamePopup", "Popups/InGameSettingsPopup"}));
    EXPECT_TRUE(App::DescribeLevel(scene)["swap"].is_null()) << "a popup in front takes the presses";
}

TEST_F(GameStatusTest, WidgetsShownAreListedAndHiddenOnesAreNot)
{
    StartPlaying(MakeLevel(LimitType::Moves, 10, Goals(ScoreGoal(100))));
    auto& shown = loop->SceneRoot().CreateChild<Core::Ui::Text>("ShownLabel", "Hello");
    auto& hidden = loop->SceneRoot().CreateChild<Core::Ui::Text>("HiddenLabel", "Hidden");
    hidden.SetActive(false);
    auto& faded = loop->SceneRoot().CreateChild<Core::Ui::Widget>("FadedPanel");
    faded.opacity = 0.0f;
    // This child is neither inactive nor transparent itself, so its absence below shows that a
    // parent at zero opacity hides everything under it.
    faded.CreateChild<Core::Ui::Text>("UnderFadedPanel", "Gone");
    (void)shown;

    const json widgets = App::DescribeWidgets(*loop);
    // Returns null for a name that is not listed, which lets the same helper check presence and
    // absence. The pointer leads into widgets and is valid only as long as that array.
    auto find = [&](const std::string& name) -> const json* {
        const auto found = std::find_if(widgets.begin(), widgets.end(), [&](const json& entry) { return entry["name"] == name; });
        return found == widgets.end() ? nullptr : &*found;
    };
    const json* label = find("ShownLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ((*label)["kind"], "Text");
    EXPECT_EQ((*label)["text"], "Hello");
    EXPECT_TRUE((*label)["fits"].is_null()) << "the headless renderer lays out no text";
    EXPECT_TRUE((*label).contains("width"));
    EXPECT_EQ(find("HiddenLabel"), nullptr);
    EXPECT_EQ(find("FadedPanel"), nullptr);
    EXPECT_EQ(find("UnderFadedPanel"), nullptr);
    const json* pause = find("SettingsButton");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ((*pause)["kind"], "Button");
}

TEST_F(GameStatusTest, StoreIsShownAsHeldAndPlayerAsTheGameReadsIt)
{
    Store().SetInt(Common::PreferenceKeys::NumCoins, 250);
    Store().SetInt(Common::PreferenceKeys::LevelStarsKey(1), 7);
    Store().SetString("a_text", "words");
    const json store = App::DescribeStore();
    EXPECT_EQ(store["num_coins"], 250);
    EXPECT_EQ(store["level_stars_1"], 7) << "as held, not as the reader corrects it";
    EXPECT_EQ(store["a_text"], "words");

    Common::WriteNextLevel(Store(), 1);
    const json player = App::DescribePlayer();
    EXPECT_EQ(player["coins"], 250);
    // The same key that the store entry gave as 7 is read here as 3.
    EXPECT_EQ(player["stars"]["1"], 3) << "the stars the game reads";
}

} // namespace
} // namespace Cordelo::Game::Testing
