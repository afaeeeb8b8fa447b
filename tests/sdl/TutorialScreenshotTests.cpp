// The tutorial's overlay drawn offscreen in portrait (1080x1920) and landscape (1920x1080), in
// English and in Japanese, written as PNGs for looking at: a text step with the host's dialog,
// a swap step with the finger and its cut-outs, and a booster step pointing at the bar.

#include "data/PreferenceKeys.h"
#include "engine/GameLoop.h"
#include "engine/Platform.h"
#include "engine/PlatformLoop.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/WallClock.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/UiSystem.h"
#include "level/GameScene.h"
#include "level/popups/BoardPopups.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SceneRegistry.h"
#include "progression/PuzzleMatchManager.h"
#include "progression/RunSession.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPopup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <tuple>

using namespace Cordelo;
using Core::ScreenSize;

namespace {

class TutorialScreenshot : public ::testing::TestWithParam<std::tuple<ScreenSize, const char*>> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Core::Sdl::InitializeMedia());
        screen = std::get<0>(GetParam());
        Core::Platform::ResetToHeadless(screen);
        auto renderer = Core::Sdl::CreateOffscreenRenderer(screen);
        ASSERT_NE(renderer, nullptr);
        Core::Platform::SetRenderer(std::move(renderer));
        Core::PreferenceStore::SetInstance(std::make_unique<Core::MemoryPreferenceStore>());
        Core::Resources::ClearOverlays();
        Core::Random::SetSeed(11);
        Core::WallClock::SetFixed(*Core::DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
        auto& localization = Localization::LocalizationManager::Instance();
        localization.Reset();
        localization.Initialize("Localization", "enUS", Localization::LocalizationManager::GameLanguages(),
                                Localization::SystemLanguage::English);
        localization.SetLanguage(std::get<1>(GetParam()));
        Core::SceneRegistry::Clear();
        Game::Scenes::RegisterGameScene();
        Game::Tutorial::RegisterTutorial();
        Game::Popups::RegisterBoardPopups();
        Game::Common::RunSession::Install();
        loop = std::make_unique<Core::GameLoop>();
        Core::ConnectLoopToPlatform(*loop);
        draw = std::move(loop->onDraw);
        loop->onDraw = nullptr;
        loop->Step(0.0);
    }

    void TearDown() override
    {
        loop.reset();
        Core::SceneRegistry::Clear();
        Core::WallClock::SetFixed(std::nullopt);
        Localization::LocalizationManager::Instance().Reset();
        Core::Ui::UiSystem::Instance().Reset();
        Core::Resources::ClearOverlays();
        Core::Platform::ResetToHeadless();
    }

    void Run(double seconds)
    {
        const int frames = int(seconds * 60.0 + 0.5);
        for (int frame = 0; frame < frames; ++frame) {
            loop->Step(1.0 / 60.0);
        }
    }

    void Shoot(const std::string& name)
    {
        loop->onDraw = draw;
        loop->Step(1.0 / 60.0);
        loop->onDraw = nullptr;
        const std::string path = ::testing::TempDir() + name + "-" + std::get<1>(GetParam()) + "-" + std::to_string(screen.width) +
                                 "x" + std::to_string(screen.height) + ".png";
        ASSERT_TRUE(Core::Platform::Renderer().SaveScreenshot(path));
        std::printf("screenshot: %s\n", path.c_str());
    }

    /// Level `level` past its goals, with its tutorial in front.
    Game::Tutorial::TutorialPopup& StartTutorial(int level)
    {
        Core::PreferenceStore::Instance().SetInt(Game::Common::PreferenceKeys::NextLevel, level);
        Game::Common::PuzzleMatchManager::Create(*loop).lastSelectedLevel = level;
        EXPECT_TRUE(Core::SceneRegistry::Load("GameScene"));
        game = dynamic_cast<Game::Scenes::GameScene*>(Core::BaseScene::Current());
        EXPECT_NE(game, nullptr);
        Run(Game::Scenes::LevelPlay::GoalsPopupTime + 1.0);
        auto* overlay = dynamic_cast<Game::Tutorial::TutorialPopup*>(game->GetCurrentPopup());
        EXPECT_NE(overlay, nullptr);
        return *overlay;
    }

    ScreenSize screen;
    std::unique_ptr<Core::GameLoop> loop;
    std::function<void()> draw;
    Game::Scenes::GameScene* game = nullptr;
};

TEST_P(TutorialScreenshot, TextStepWithTheHostsDialog)
{
    auto& overlay = StartTutorial(1);
    Run(2.0); // the text has typed out
    ASSERT_TRUE(overlay.DialogShown());
    Shoot("TutorialText");
}

TEST_P(TutorialScreenshot, SwapStepWithTheFingerAndItsCutouts)
{
    auto& overlay = StartTutorial(1);
    for (int step = 0; step < 3; ++step) {
        overlay.OnContinueButtonPressed();
        Run(0.1);
    }
    ASSERT_EQ(overlay.CurrentStep(), 3);
    Run(0.35); // the finger a third of the way
    ASSERT_TRUE(overlay.FingerShown());
    Shoot("TutorialSwap");
}

TEST_P(TutorialScreenshot, BoosterStepPointingAtTheBar)
{
    auto& overlay = StartTutorial(12);
    overlay.OnContinueButtonPressed();
    Run(0.3);
    ASSERT_EQ(overlay.CurrentStep(), 1);
    ASSERT_TRUE(overlay.BoosterCutoutShown());
    Shoot("TutorialBooster");
}

INSTANTIATE_TEST_SUITE_P(OrientationsAndLanguages, TutorialScreenshot,
                         ::testing::Combine(::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1920, 1080}),
                                            ::testing::Values("enUS", "jaJP")),
                         [](const auto& info) {
                             const ScreenSize size = std::get<0>(info.param);
                             return std::string(std::get<1>(info.param)) + "_" + std::to_string(size.width) + "x" +
                                    std::to_string(size.height);
                         });

} // namespace
