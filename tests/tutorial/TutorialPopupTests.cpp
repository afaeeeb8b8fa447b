// The overlay over a running level: its steps, cut-outs, finger and dialog, the board's
// restriction, and how the tutorial ends.

#include "tutorial/TutorialTestSupport.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Cordelo::Game::Testing {
namespace {

using Common::TutorialCell;
using Json = nlohmann::json;

Json TapStep(const char* key = "Tutorial.Welcome")
{
    return {{"bodyKey", key}, {"bodyValue", "fallback"}, {"stepTrigger", "Tap"}};
}

class TutorialPopupTest : public TutorialTest {
protected:
    /// A 4 x 4 level with no line, where dragging the blue (1, 1) left onto the green (0, 1)
    /// lines up three blues in column 0.
    Common::Level SmallLevel(LimitType limitType = LimitType::Moves, int limit = 20)
    {
        Common::ParsedBoard parsed = Common::ParseBoard(R"(
            B G R Y
            G B Y R
            B Y R G
            Y R G B)");
        EXPECT_TRUE(parsed) << parsed.error;
        Common::Level level = std::move(*parsed.level);
        level.id = 3;
        level.limitType = limitType;
        level.limit = limit;
        level.goals.push_back(ScoreGoal(100000));
        level.score1 = 100;
        level.score2 = 200;
        level.score3 = 300;
        for (int color = 0; color < 6; ++color) {
            level.availableCandies.push_back({static_cast<Common::CandyColor>(color), 1.0 / 6.0});
        }
        return level;
    }

    /// Drags the blue (1, 1) onto the green (0, 1): column 0 becomes B B B.
    static Json SwapStep()
    {
        return {{"maskType", "Custom"}, {"maskedTiles", {{0, 0}, {0, 1}, {0, 2}, {1, 1}}}, {"stepTrigger", "Match"},
                {"enabledTiles", {{1, 1}, {0, 1}}}};
    }

    void PressButton(Core::AnimatedButton* button)
    {
        ASSERT_NE(button, nullptr);
        const Core::PixelRect rect = button->ScreenRect();
        const Core::Vec2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
        Press(centre);
        Release(centre);
        // A button takes one press per half second.
        Run(Core::AnimatedButton::BlockTime + 0.1);
    }
    Core::AnimatedButton* Button(const char* name) { return Overlay()->WidgetAs<Core::AnimatedButton>(name); }
};

TEST_F(TutorialPopupTest, AChainOfOneTapStepHoldsTheClockUntilContinueIsPressed)
{
    OverlayChain(3, {{"steps", {TapStep()}}});
    StartTutorialScene(SmallLevel(LimitType::Time, 60));
    RunPastGoals();
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_TRUE(Overlay()->DialogShown());
    EXPECT_FALSE(Overlay()->FingerShown());
    EXPECT_EQ(Overlay()->BodyTextTarget(), "Welcome to Jellomix! Let me show you how to play.");
    Run(5.0);
    EXPECT_EQ(scene->gameBoard->currentLimit, 60) << "the clock waits for the tutorial";
    EXPECT_FALSE(Completed(3));

    PressButton(Button("ContinueButton"));
    Run(0.2);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_TRUE(Completed(3));
    EXPECT_EQ(scene->gameBoard->currentLimit, 59) << "the clock starts when the tutorial ends";
}

TEST_F(TutorialPopupTest, AMatchStepTakesOnlyTheShownDragAndEndsWhenTheBoardSettles)
{
    OverlayChain(3, {{"steps", {SwapStep()}}});
    StartTutorialScene(SmallLevel());
    RunPastGoals();
    auto* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->DialogShown());
    ASSERT_TRUE(overlay->FingerShown());
    EXPECT_EQ(overlay->CellCutoutCount(), 4u);

    // The finger glides from the first cell towards the second once a second, fading out.
    const float fromX = CellOnScreen(1, 1).x;
    const float toX = CellOnScreen(0, 1).x;
    std::vector<Core::Vec2> places;
    std::vector<float> opacities;
    for (int sample = 0; sample < 20; ++sample) {
        Run(0.05);
        places.push_back(overlay->FingerPosition());
        opacities.push_back(overlay->FingerOpacity());
    }
    const auto [left, right] = std::minmax_element(places.begin(), places.end(), [](Core::Vec2 a, Core::Vec2 b) { return a.x < b.x; });
    EXPECT_GT(right->x - left->x, 0.3f * (fromX - toX)) << "it travels most of the way";
    EXPECT_LT(*std::min_element(opacities.begin(), opacities.end()), 0.5f);
    EXPECT_GT(*std::max_element(opacities.begin(), opacities.end()), 0.9f);
    for (int sample = 0; sample < 20; ++sample) {
        Run(0.05);
        EXPECT_NEAR(overlay->FingerPosition().x, places[static_cast<std::size_t>(sample)].x, 1.0f) << "one loop a second";
    }

    // The other way round, and any other pair, is refused.
    Drag({0, 1}, {1, 1});
    Drag({2, 2}, {2, 1});
    EXPECT_EQ(scene->gameBoard->currentLimit, 20);
    Drag({1, 1}, {0, 1});
    EXPECT_EQ(scene->gameBoard->currentLimit, 19);
    EXPECT_EQ(overlay->CellCutoutCount(), 16u) << "the whole board shows while the move plays";
    EXPECT_FALSE(overlay->FingerShown());
    Run(5.0);
    EXPECT_EQ(Overlay(), nullptr) << "the last step ended with the settled board";
    EXPECT_TRUE(Completed(3));
    EXPECT_FALSE(scene->gameBoard->enabledTiles.has_value()) << "the board takes every cell again";
}

TEST_F(TutorialPopupTest, SkippingAtTheSecondStepCompletesTheTutorialForGood)
{
    OverlayChain(3, {{"steps", {TapStep(), TapStep("Tutorial.Goals"), TapStep(), TapStep(), TapStep()}}});
    StartTutorialScene(SmallLevel());
    RunPastGoals();
    PressButton(Button("ContinueButton"));
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->CurrentStep(), 1);
    PressButton(Button("SkipButton"));
    Run(0.2);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_TRUE(Completed(3));

    // The next play of the level (a new scene, as from the map) has none.
    scene->Destroy();
    Run(0.1);
    StartTutorialScene(SmallLevel());
    RunPastGoals();
    EXPECT_EQ(FrontPopup(), "") << "a completed tutorial is not shown again";
}

TEST_F(TutorialPopupTest, TheHostFollowsTheChosenAvatar)
{
    struct Case {
        int avatar;
        const char* name;
    };
    for (const Case& c : {Case{0, "Marwen"}, Case{1, "Tolvin"}, Case{3, "Tolvin"}}) {
        SCOPED_TRACE(c.avatar);
        TearDown();
        SetUp();
        Store().SetInt(Common::PreferenceKeys::AvatarSelected, c.avatar);
        OverlayChain(3, {{"steps", {TapStep()}}});
        StartTutorialScene(SmallLevel());
        RunPastGoals();
        ASSERT_NE(Overlay(), nullptr);
        EXPECT_EQ(Overlay()->HostName(), c.name);
        EXPECT_EQ(Overlay()->WidgetAs<Core::Ui::Image>("GirlAvatar")->IsActiveSelf(), c.avatar == 0);
        EXPECT_EQ(Overlay()->WidgetAs<Core::Ui::Image>("BoyAvatar")->IsActiveSelf(), c.avatar != 0);
    }
}

TEST_F(TutorialPopupTest, TurningTheScreenPlacesTheCutoutsAndTheFingerOverTheCellsAgain)
{
    OverlayChain(3, {{"steps", {SwapStep()}}});
    StartTutorialScene(SmallLevel());
    RunPastGoals();
    ASSERT_NE(Overlay(), nullptr);
    auto cellRectHolds = [&](int x, int y) {
        const Core::Vec2 centre = CellOnScreen(x, y);
        for (const Core::PixelRect& rect : Overlay()->CutoutRects()) {
            if (rect.Contains(centre)) {
                return true;
            }
        }
        return false;
    };
    // The fingertip is on its way between the two shown cells, wherever the board stands.
    auto fingerOnTheShownCells = [&] {
        // The tip's place in the overlay, on the screen.
        const auto* overlay = Overlay()->WidgetAs<Core::Ui::Widget>("Mask");
        const Core::Vec2 tip = overlay->LocalToScreen().Apply(Overlay()->FingerPosition());
        const Core::Vec2 from = CellOnScreen(1, 1);
        const Core::Vec2 to = CellOnScreen(0, 1);
        const float cell = from.x - to.x;
        return Overlay()->FingerShown() && std::abs(tip.y - from.y) < cell * 0.5f && tip.x > to.x - cell * 0.5f &&
               tip.x < from.x + cell * 0.5f;
    };
    EXPECT_TRUE(cellRectHolds(1, 1));
    EXPECT_FALSE(cellRectHolds(3, 3));
    EXPECT_TRUE(fingerOnTheShownCells());
    dynamic_cast<Core::HeadlessWindow&>(Core::Platform::Window()).Resize({1920, 1080});
    Run(0.5);
    EXPECT_TRUE(Overlay()->IsLandscapeLayout());
    EXPECT_TRUE(cellRectHolds(1, 1));
    EXPECT_TRUE(cellRectHolds(0, 2));
    EXPECT_FALSE(cellRectHolds(3, 3));
    EXPECT_TRUE(fingerOnTheShownCells()) << "the finger moved with the board";
    // The shown drag still works by touch on the turned screen.
    Drag({1, 1}, {0, 1});
    EXPECT_EQ(scene->gameBoard->currentLimit, 19);
}

TEST_F(TutorialPopupTest, ABoosterStepPointsAtTheBarOrEndsTheTutorialWhenTheBoosterIsNotThere)
{
    const Json chain = {{"steps",
                         {{{"maskBooster", 0}, {"stepTrigger", "BoosterSelect"}},
                          {{"maskType", "Custom"}, {"maskedTiles", {{2, 2}}}, {"stepTrigger", "BoosterUse"}, {"enabledTiles", {{2, 2}}}}}}};
    // Reached level 12: the lollipop is on the bar, cut out, and pressing the cut-out arms it.
    Store().SetInt(Common::PreferenceKeys::NextLevel, 12);
    OverlayChain(3, chain);
    StartTutorialScene(SmallLevel());
    RunPastGoals();
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_TRUE(Overlay()->BoosterCutoutShown());
    EXPECT_TRUE(Overlay()->FingerShown());
    ASSERT_NE(Overlay()->GetSelectedBoosterButton(), nullptr);
    Overlay()->OnBoosterPressed();
    Run(0.2);
    EXPECT_TRUE(scene->boosterMode);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->CurrentStep(), 1) << "arming the shown booster ends the step";
    // Skipped with the booster armed: the tutorial's end puts booster mode down.
    Overlay()->OnSkipButtonPressed();
    Run(0.2);
    EXPECT_FALSE(scene->boosterMode);
    EXPECT_TRUE(Completed(3));

    // A player before level 12 has no lollipop on the bar: nothing could end the step.
    TearDown();
    SetUp();
    OverlayChain(3, chain);
    StartTutorialScene(SmallLevel());
    RunPastGoals();
    EXPECT_EQ(FrontPopup(), "");
    EXPECT_TRUE(Completed(3));
    EXPECT_FALSE(scene->gameBoard->enabledTiles.has_value());
}

TEST_F(TutorialPopupTest, AShownSwapThatIsNoMatchOnTheBoardAsItLiesEndsTheTutorial)
{
    // The blue (0, 0) onto the green (1, 0) lines up nothing on the small board: the step could
    // never be done, so it must not hold the level behind the overlay.
    const Json deadSwap = {{"maskType", "Custom"}, {"maskedTiles", {{0, 0}, {1, 0}}}, {"stepTrigger", "Match"},
                           {"enabledTiles", {{0, 0}, {1, 0}}}};
    Core::ScopedLogCapture log;
    OverlayChain(3, {{"steps", {TapStep(), deadSwap, TapStep()}}});
    StartTutorialScene(SmallLevel());
    RunPastGoals();
    ASSERT_NE(Overlay(), nullptr);
    PressButton(Button("ContinueButton"));
    Run(0.2);
    EXPECT_EQ(FrontPopup(), "");
    EXPECT_TRUE(Completed(3));
    EXPECT_TRUE(log.Contains("Tutorials/3: steps[1]: the swap of (0, 0) onto (1, 0) is no match on the board as it lies; the tutorial ends"));
    EXPECT_FALSE(scene->gameBoard->enabledTiles.has_value());
    Drag({1, 1}, {0, 1});
    EXPECT_EQ(scene->gameBoard->currentLimit, 19) << "the level plays on";
}

TEST_F(TutorialPopupTest, ATextStepsDialogKeepsOffTheCellsItRevealsAndNeverHidesSkip)
{
    // A full 9 x 9 board, no two neighbours alike: the dialog's own place lies over the board's
    // lower rows (on a landscape screen) or its bottom row (on a portrait one).
    std::string rows;
    const char colours[] = {'B', 'G', 'R', 'Y', 'O'};
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            rows += colours[(x + 2 * y) % 5];
            rows += ' ';
        }
        rows += '\n';
    }
    const auto fullBoard = [&] {
        Common::ParsedBoard parsed = Common::ParseBoard(rows);
        EXPECT_TRUE(parsed) << parsed.error;
        Common::Level level = SmallLevel();
        level.width = parsed.level->width;
        level.height = parsed.level->height;
        level.tiles = std::move(parsed.level->tiles);
        level.elements = std::move(parsed.level->elements);
        return level;
    };
    Json bottomRow = TapStep();
    Json topRow = TapStep();
    bottomRow["maskType"] = topRow["maskType"] = "Custom";
    for (int x = 0; x < 9; ++x) {
        bottomRow["maskedTiles"].push_back({x, 8});
        topRow["maskedTiles"].push_back({x, 0});
    }
    const auto overlaps = [](const Core::PixelRect& a, const Core::PixelRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    for (const Core::ScreenSize size : {Core::ScreenSize{1920, 1080}, Core::ScreenSize{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        TearDown();
        SetUp();
        dynamic_cast<Core::HeadlessWindow&>(Core::Platform::Window()).Resize(size);
        OverlayChain(3, {{"steps", {bottomRow, topRow}}});
        StartTutorialScene(fullBoard());
        RunPastGoals();
        ASSERT_NE(Overlay(), nullptr);
        const auto dialog = [&] { return Overlay()->WidgetAs<Core::Ui::Widget>("DialogPanel")->ScreenRect(); };
        const Core::PixelRect skip = Button("SkipButton")->ScreenRect();
        EXPECT_FALSE(overlaps(dialog(), skip)) << "the skip button stays in sight";
        for (const Core::PixelRect& cell : Overlay()->CutoutRects()) {
            EXPECT_FALSE(overlaps(dialog(), cell)) << "a revealed cell under the dialog";
        }
        const Core::PixelRect first = dialog();
        PressButton(Button("ContinueButton"));
        ASSERT_NE(Overlay(), nullptr);
        EXPECT_FALSE(overlaps(dialog(), skip));
        for (const Core::PixelRect& cell : Overlay()->CutoutRects()) {
            EXPECT_FALSE(overlaps(dialog(), cell)) << "a revealed cell under the dialog";
        }
        // The top row revealed: the dialog goes back down to its own place (on a portrait screen
        // it had moved up only as far as the room under the board).
        EXPECT_GT(dialog().y, first.y);
    }
}

TEST_F(TutorialPopupTest, LeavingTheSceneDuringTheTutorialStoresItsCompletion)
{
    OverlayChain(3, {{"steps", {TapStep(), TapStep()}}});
    StartTutorialScene(SmallLevel());
    RunPastGoals();
    ASSERT_NE(Overlay(), nullptr);
    scene->Destroy();
    Run(0.1);
    EXPECT_TRUE(Completed(3));
}

} // namespace
} // namespace Cordelo::Game::Testing
