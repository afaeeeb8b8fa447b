// The tutorial's overlay drawn offscreen in portrait (1080x1920) and landscape (1920x1080), in
// English and in Japanese, written as PNGs for looking at: a text step with the host's dialog,
// a swap step with the finger and its cut-outs, and a booster step pointing at the bar. The probes:
// the dialog's panel and text drawn in their boxes, the cut-outs lit in the dark layer, the finger
// drawn where it is placed. Then the steps of the chains that teach by doing, each in its own
// picture, with their cut-outs lit.

#include "sdl/ScreenshotFixture.h"

#include "data/PreferenceKeys.h"
#include "engine/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "level/GameScene.h"
#include "level/popups/StartGamePopup.h"
#include "progression/LevelGifts.h"
#include "progression/LevelScene.h"
#include "tutorial/PreLevelTutorial.h"
#include "tutorial/TutorialPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

using namespace Cordelo;
using Core::PixelRect;
using Core::ScreenSize;
using Testing::Screenshot;

namespace {

class TutorialScreenshot : public ::testing::TestWithParam<std::tuple<ScreenSize, const char*>> {
protected:
    void SetUp() override
    {
        Testing::OffscreenGameOptions options{std::get<0>(GetParam())};
        options.language = std::get<1>(GetParam());
        options.parts = Testing::GameParts::LevelPlayWithTutorial;
        ASSERT_TRUE(game.Start(options));
    }

    /// Level `level` past its goals, with its tutorial in front.
    Game::Tutorial::TutorialPopup& StartTutorial(int level)
    {
        Core::PreferenceStore::Instance().SetInt(Game::Common::PreferenceKeys::NextLevel, level);
        scene = &game.StartLevel(level, false);
        game.Run(0.2);
        auto* overlay = dynamic_cast<Game::Tutorial::TutorialPopup*>(scene->GetCurrentPopup());
        EXPECT_NE(overlay, nullptr);
        return *overlay;
    }

    /// The cut-outs are holes in the dark layer: the average brightness inside them stands well
    /// above that of the dimmed screen around them.
    static void ExpectCutoutsLit(const Screenshot& shot, const std::vector<PixelRect>& cutouts)
    {
        ASSERT_FALSE(cutouts.empty());
        const int screen = shot.Average({0.0f, 0.0f, float(shot.Width()), float(shot.Height())}).Sum();
        for (const PixelRect& cutout : cutouts) {
            EXPECT_GT(shot.Average(Testing::Middle(cutout, 0.8f)).Sum(), screen + 60)
                << "cut-out at " << cutout.x << "," << cutout.y << " is dark like the rest";
        }
    }

    Testing::OffscreenGame game;
    Game::Scenes::GameScene* scene = nullptr;
};

TEST_P(TutorialScreenshot, TextStepWithTheHostsDialog)
{
    auto& overlay = StartTutorial(1);
    game.Run(2.0); // the text has typed out
    ASSERT_TRUE(overlay.DialogShown());
    const Screenshot shot = game.Shoot("TutorialText");
    const auto* body = overlay.WidgetAs<Core::Ui::Text>("BodyText");
    const auto* panel = overlay.WidgetAs<Core::Ui::Widget>("DialogPanel");
    ASSERT_TRUE(body && panel);
    EXPECT_GT(shot.Share(Testing::Middle(panel->ScreenRect(), 0.8f), [](Testing::Rgb pixel) { return pixel.Sum() > 600; }), 0.4)
        << "the dialog's pale panel";
    EXPECT_GT(Testing::InkShare(shot, *body), 0.03) << "the host's words";
}

TEST_P(TutorialScreenshot, SwapStepWithTheFingerAndItsCutouts)
{
    auto& overlay = StartTutorial(1);
    for (int step = 0; step < 3; ++step) {
        overlay.OnContinueButtonPressed();
        game.Run(0.1);
    }
    ASSERT_EQ(overlay.CurrentStep(), 3);
    game.Run(0.35); // the finger a third of the way
    ASSERT_TRUE(overlay.FingerShown());
    const Screenshot shot = game.Shoot("TutorialSwap");
    ExpectCutoutsLit(shot, overlay.CutoutRects());
    const auto* finger = overlay.WidgetAs<Core::Ui::Widget>("Finger");
    ASSERT_NE(finger, nullptr);
    EXPECT_GT(shot.ColourCount(Testing::Middle(finger->ScreenRect(), 0.6f)), 8) << "the finger";
}

TEST_P(TutorialScreenshot, BoosterStepPointingAtTheBar)
{
    auto& overlay = StartTutorial(12);
    overlay.OnContinueButtonPressed();
    game.Run(0.3);
    ASSERT_EQ(overlay.CurrentStep(), 1);
    ASSERT_TRUE(overlay.BoosterCutoutShown());
    const Screenshot shot = game.Shoot("TutorialBooster");
    ExpectCutoutsLit(shot, overlay.CutoutRects());
}

INSTANTIATE_TEST_SUITE_P(OrientationsAndLanguages, TutorialScreenshot,
                         ::testing::Combine(::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1920, 1080}),
                                            ::testing::Values("enUS", "jaJP")),
                         [](const auto& info) {
                             const ScreenSize size = std::get<0>(info.param);
                             return std::string(std::get<1>(info.param)) + "_" + std::to_string(size.width) + "x" +
                                    std::to_string(size.height);
                         });

// The start popup's tutorials on the map, before the levels that bring a new pre-level booster:
// the pointed booster button lit through its hole in the dark layer, the rest of the start popup
// darkened, the host's dialog drawn on its panel with its text, clear of the hole.
class PreLevelTutorialScreenshot : public ::testing::TestWithParam<std::tuple<ScreenSize, const char*, int>> {
protected:
    void SetUp() override
    {
        Testing::OffscreenGameOptions options{std::get<0>(GetParam())};
        options.language = std::get<1>(GetParam());
        options.parts = Testing::GameParts::WholeGame;
        ASSERT_TRUE(game.Start(options));
        for (const Game::Common::LevelGift& gift : Game::Common::LevelGifts()) {
            Core::PreferenceStore::Instance().SetInt(gift.key, 1);
        }
        for (const auto type : {Game::Common::BoosterType::ExtraMoves, Game::Common::BoosterType::ComboClear,
                                Game::Common::BoosterType::SweetStart}) {
            Core::PreferenceStore::Instance().SetInt(Game::Common::PreferenceKeys::BoosterCountKey(type), 1);
        }
    }

    Testing::OffscreenGame game;
};

TEST_P(PreLevelTutorialScreenshot, PointsAtTheBoosterInTheStartPopup)
{
    const int level = std::get<2>(GetParam());
    Game::Scenes::LevelScene* map = game.OpenMap(level);
    ASSERT_NE(map, nullptr);
    game.Run(1.0);
    map->OnLevelButtonPressed(level);
    game.Run(2.5); // the start popup grown in, the text typed out
    auto* tutorial = dynamic_cast<Game::Tutorial::PreLevelTutorialPopup*>(map->GetCurrentPopup());
    ASSERT_NE(tutorial, nullptr);
    const PixelRect hole = tutorial->BoosterCutoutRect();
    ASSERT_FALSE(hole.IsEmpty());
    const Screenshot picture = game.Shoot("PreLevelTutorial" + std::to_string(level));
    const auto* dialog = tutorial->WidgetAs<Core::Ui::Widget>("DialogPanel");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Testing::PanelShownAt(picture, dialog->ScreenRect()));
    const auto* body = tutorial->WidgetAs<Core::Ui::Text>("BodyText");
    ASSERT_NE(body, nullptr);
    EXPECT_GT(Testing::InkShare(picture, *body), 0.02) << "the dialog's text";
    // Through the hole the pointed button shows as it is; its neighbour on the bar lies under
    // the dark layer like the rest of the start popup.
    auto* start = dynamic_cast<Game::Popups::StartGamePopup*>(map->PopupAt(0));
    ASSERT_TRUE(start && start->boosterBar);
    const Game::UI::BuyBoosterButton* other = nullptr;
    for (const Game::UI::BuyBoosterButton* button : start->boosterBar->GetButtons()) {
        if (button != tutorial->PointedButton() && button->IsActiveInHierarchy()) {
            other = button;
        }
    }
    ASSERT_NE(other, nullptr);
    const int lit = picture.Average(Testing::Middle(hole, 0.6f)).Sum();
    const int dark = picture.Average(Testing::Middle(other->ScreenRect(), 0.6f)).Sum();
    EXPECT_GT(lit, dark + 120) << "the pointed booster (" << lit << ") is not lit beside the other (" << dark << ")";
}

INSTANTIATE_TEST_SUITE_P(Levels, PreLevelTutorialScreenshot,
                         ::testing::Combine(::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1920, 1080}),
                                            ::testing::Values("enUS", "jaJP", "zhCN"), ::testing::Values(20, 31, 52)),
                         [](const auto& info) {
                             const ScreenSize size = std::get<0>(info.param);
                             return "Level" + std::to_string(std::get<2>(info.param)) + "_" + std::get<1>(info.param) + "_" +
                                    std::to_string(size.width) + "x" + std::to_string(size.height);
                         });

// The steps of the chains that teach by doing, each reached by doing what the steps before it
// show: the special candies made and set off, the switch and the colour bomb, and text steps of
// later levels (on a landscape screen the dialog of level 61 keeps off the chocolate it shows).
struct ChainShot {
    int level;
    int step;
    const char* name;
};

class TutorialStepScreenshot : public ::testing::TestWithParam<std::tuple<ScreenSize, const char*, ChainShot>> {
protected:
    void SetUp() override
    {
        Testing::OffscreenGameOptions options{std::get<0>(GetParam())};
        options.language = std::get<1>(GetParam());
        options.parts = Testing::GameParts::LevelPlayWithTutorial;
        ASSERT_TRUE(game.Start(options));
    }

    Testing::OffscreenGame game;
};

TEST_P(TutorialStepScreenshot, AtTheStep)
{
    const ChainShot shot = std::get<2>(GetParam());
    Core::PreferenceStore::Instance().SetInt(Game::Common::PreferenceKeys::NextLevel, shot.level);
    Game::Scenes::GameScene& scene = game.StartLevel(shot.level, false);
    game.Run(0.2);
    auto* overlay = dynamic_cast<Game::Tutorial::TutorialPopup*>(scene.GetCurrentPopup());
    ASSERT_NE(overlay, nullptr);
    Game::Common::GameBoard& board = *scene.gameBoard;
    while (overlay->CurrentStep() < shot.step) {
        const Game::Common::TutorialStep& step = overlay->Controller()->Step();
        const int before = overlay->CurrentStep();
        switch (step.stepTrigger) {
        case Game::Common::TutorialStepTrigger::Tap: overlay->OnContinueButtonPressed(); break;
        case Game::Common::TutorialStepTrigger::BoosterSelect: overlay->OnBoosterPressed(); break;
        default:
            board.HandleInput(board.GetTile(step.enabledTiles[0].x, step.enabledTiles[0].y),
                              board.GetTile(step.enabledTiles[1].x, step.enabledTiles[1].y));
            game.Run(8.0);
            break;
        }
        game.Run(0.1);
        ASSERT_EQ(scene.GetCurrentPopup(), overlay) << "the chain ended at step " << before;
        ASSERT_GT(overlay->CurrentStep(), before) << "step " << before << " was not done";
    }
    const bool dialog = overlay->DialogShown();
    game.Run(dialog ? 2.5 : 0.35); // the text typed out, or the finger a third of the way
    const Screenshot picture = game.Shoot(shot.name);
    if (!dialog) {
        const std::vector<PixelRect> cutouts = overlay->CutoutRects();
        ASSERT_FALSE(cutouts.empty());
        const int screen = picture.Average({0.0f, 0.0f, float(picture.Width()), float(picture.Height())}).Sum();
        for (const PixelRect& cutout : cutouts) {
            EXPECT_GT(picture.Average(Testing::Middle(cutout, 0.8f)).Sum(), screen + 60)
                << "cut-out at " << cutout.x << "," << cutout.y << " is dark like the rest";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Chains, TutorialStepScreenshot,
    ::testing::Combine(::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1920, 1080}), ::testing::Values("enUS", "jaJP"),
                       ::testing::Values(ChainShot{2, 1, "TutorialStriped"}, ChainShot{2, 2, "TutorialStripedSwap"},
                                         ChainShot{2, 3, "TutorialStripedUse"}, ChainShot{3, 4, "TutorialWrappedUse"},
                                         ChainShot{4, 4, "TutorialColorBombSwap"}, ChainShot{11, 2, "TutorialCombo"},
                                         ChainShot{22, 0, "TutorialSwitchText"}, ChainShot{22, 2, "TutorialSwitchUse"},
                                         ChainShot{29, 1, "TutorialColorBombBooster"}, ChainShot{26, 0, "TutorialGap"},
                                         ChainShot{61, 0, "TutorialChocolateCount"})),
    [](const auto& info) {
        const ScreenSize size = std::get<0>(info.param);
        return std::string(std::get<2>(info.param).name) + "_" + std::get<1>(info.param) + "_" + std::to_string(size.width) + "x" +
               std::to_string(size.height);
    });

} // namespace
