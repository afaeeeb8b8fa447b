// The title screen with its corner controls and each popup they open, rendered offscreen in
// portrait and landscape and in three languages (one of them set in Japanese). Every picture is
// written beside the test's temporary files for a person to look at; the checks probe that each
// corner button is drawn in its corner and that the popup's panel covers its box and stays on the
// screen.

#include "engine/GameLoop.h"
#include "engine/Platform.h"
#include "engine/PlatformLoop.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/UiSystem.h"
#include "presentation/BaseScene.h"
#include "presentation/LocalizationManager.h"
#include "presentation/Popup.h"
#include "presentation/SceneRegistry.h"
#include "progression/AlertPopup.h"
#include "app/GameRegistration.h"
#include "progression/HomeScene.h"
#include "progression/TrickClip.h"
#include "progression/TipBanner.h"
#include "progression/PuzzleMatchManager.h"
#include "engine/ui/Text.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace Cordelo::Core;
using Cordelo::Localization::LocalizationManager;

namespace {

struct Shot {
    ScreenSize screen;
    const char* language;
};

class HomePopupsScreenshot : public ::testing::TestWithParam<Shot> {
protected:
    void SetUp() override { ASSERT_TRUE(Sdl::InitializeMedia()); }
    void TearDown() override
    {
        SceneRegistry::Clear();
        LocalizationManager::Instance().Reset();
        Ui::UiSystem::Instance().Reset();
        Platform::ResetToHeadless();
    }
};

void RunFrames(GameLoop& loop, int frames)
{
    auto draw = std::move(loop.onDraw);
    loop.onDraw = nullptr;
    for (int frame = 0; frame < frames; ++frame) {
        loop.Step(1.0 / 60.0);
    }
    loop.onDraw = std::move(draw);
    loop.Step(1.0 / 60.0);
}

int Brightness(SDL_Surface* picture, int x, int y)
{
    x = std::clamp(x, 0, picture->w - 1);
    y = std::clamp(y, 0, picture->h - 1);
    const auto* pixel = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
    return pixel[0] + pixel[1] + pixel[2];
}

/// The share of a rectangle's sampled pixels that are as bright as the popup's pale panel.
double BrightShare(SDL_Surface* picture, const PixelRect& rect)
{
    int bright = 0;
    int samples = 0;
    for (float v = 0.1f; v <= 0.9f; v += 0.05f) {
        for (float u = 0.1f; u <= 0.9f; u += 0.05f) {
            bright += Brightness(picture, int(rect.x + rect.width * u), int(rect.y + rect.height * v)) > 650 ? 1 : 0;
            ++samples;
        }
    }
    return double(bright) / samples;
}

} // namespace

TEST_P(HomePopupsScreenshot, TitleScreenAndItsPopups)
{
    const Shot shot = GetParam();
    Platform::ResetToHeadless(shot.screen);
    Platform::SetRenderer(Sdl::CreateOffscreenRenderer(shot.screen));
    GameLoop loop;
    ConnectLoopToPlatform(loop);
    loop.Step(0.0);
    Cordelo::Game::RegisterGameScenesAndPopups();
    Cordelo::Game::StartRunServices(loop);
    ASSERT_TRUE(SceneRegistry::Load("HomeScene"));
    LocalizationManager::Instance().SetLanguage(shot.language);
    // The scene localized itself at its start; a second visit shows the language set now.
    ASSERT_TRUE(SceneRegistry::Load("HomeScene"));
    RunFrames(loop, 40);
    auto* home = dynamic_cast<Cordelo::Game::Scenes::HomeScene*>(BaseScene::Current());
    ASSERT_NE(home, nullptr);
    const std::string stem = ::testing::TempDir() + "Home-" + shot.language + "-" + std::to_string(shot.screen.width) + "x" +
                             std::to_string(shot.screen.height);
    ASSERT_TRUE(Platform::Renderer().SaveScreenshot(stem + ".png"));
    std::printf("screenshot: %s.png\n", stem.c_str());
    for (AnimatedButton* button : {home->infoButton, home->settingsButton, home->soundButton, home->musicButton,
                                   home->ratingButton, home->quitButton}) {
        const PixelRect rect = button->ScreenRect();
        const bool left = rect.x + rect.width * 0.5f < float(shot.screen.width) * 0.5f;
        const bool top = rect.y + rect.height * 0.5f < float(shot.screen.height) * 0.5f;
        EXPECT_TRUE(rect.x >= 0.0f && rect.y >= 0.0f && rect.x + rect.width <= float(shot.screen.width) &&
                    rect.y + rect.height <= float(shot.screen.height))
            << button->name << " stays on the screen";
        EXPECT_EQ(top, button == home->infoButton || button == home->settingsButton) << button->name;
        EXPECT_EQ(left, button == home->infoButton || button == home->soundButton || button == home->musicButton)
            << button->name;
    }

    for (const char* name : {"InfoPopup", "DialogPopup", "AlertPopup", "RatingPopup", "SettingsPopup"}) {
        // Filled as the game fills them: the quit question, and the reward of a trick clip.
        if (std::string_view(name) == "DialogPopup") {
            home->OnQuitButtonPressed();
        } else if (std::string_view(name) == "AlertPopup") {
            home->OpenPopup<Cordelo::Game::Popups::AlertPopup>("Popups/AlertPopup", [](Cordelo::Game::Popups::AlertPopup* alert) {
                auto& localization = LocalizationManager::Instance();
                alert->SetTitleText(localization.Localize("Reward.Title", "Reward"));
                alert->SetBodyText(localization.Localize("Reward.Body", "You earned {0} coins!", {20}));
                alert->SetOkText(localization.Localize("Shared.Ok", "Ok"));
            });
        } else {
            home->OpenPopup<Popup>(std::string("Popups/") + name);
        }
        RunFrames(loop, 30);
        Popup* popup = home->GetCurrentPopup();
        ASSERT_NE(popup, nullptr) << name;
        const std::string path = stem + "-" + name + ".png";
        ASSERT_TRUE(Platform::Renderer().SaveScreenshot(path));
        std::printf("screenshot: %s\n", path.c_str());
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr);
        SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
        const PixelRect rect = popup->ScreenRect();
        EXPECT_TRUE(rect.x >= 0.0f && rect.y >= 0.0f && rect.x + rect.width <= float(shot.screen.width) + 1.0f &&
                    rect.y + rect.height <= float(shot.screen.height) + 1.0f)
            << name << " fits the screen";
        // The pale panel fills most of its box; beside it the screen is darkened.
        EXPECT_GT(BrightShare(picture, rect), 0.4) << name;
        EXPECT_LT(Brightness(picture, int(rect.x) - 12, int(rect.y + rect.height * 0.5f)), 300) << name;
        SDL_FreeSurface(picture);
        popup->Close();
        RunFrames(loop, 40);
    }
}

TEST_P(HomePopupsScreenshot, ATrickClipMidPlay)
{
    const Shot shot = GetParam();
    Platform::ResetToHeadless(shot.screen);
    Platform::SetRenderer(Sdl::CreateOffscreenRenderer(shot.screen));
    GameLoop loop;
    ConnectLoopToPlatform(loop);
    loop.Step(0.0);
    Cordelo::Game::RegisterGameScenesAndPopups();
    Cordelo::Game::StartRunServices(loop);
    ASSERT_TRUE(SceneRegistry::Load("HomeScene"));
    LocalizationManager::Instance().SetLanguage(shot.language);
    RunFrames(loop, 40);
    Cordelo::Game::Common::TrickClipService clips;
    bool ended = false;
    clips.ShowVideo([&ended](bool) { ended = true; });
    // Five seconds in: the trick has been played and the board refilled.
    RunFrames(loop, 300);
    auto* clip = dynamic_cast<Cordelo::Game::Popups::TrickClipPopup*>(BaseScene::Current()->GetCurrentPopup());
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(ended);
    EXPECT_EQ(clip->countdownText->text, std::to_string(clip->SecondsLeft()));
    EXPECT_LE(clip->SecondsLeft(), 8);
    const std::string path = ::testing::TempDir() + "TrickClip-" + shot.language + "-" + std::to_string(shot.screen.width) + "x" +
                             std::to_string(shot.screen.height) + ".png";
    ASSERT_TRUE(Platform::Renderer().SaveScreenshot(path));
    std::printf("screenshot: %s\n", path.c_str());
    // The board stays inside the screen, clear of the caption (under it in portrait, beside it in
    // landscape).
    const PixelRect board = clip->board->ScreenRect();
    const PixelRect caption = clip->captionText->ScreenRect();
    const bool apart = board.y >= caption.y + caption.height - 1.0f || board.x >= caption.x + caption.width - 1.0f;
    EXPECT_TRUE(apart) << "board " << board.x << "," << board.y << " caption " << caption.x << "," << caption.y;
    EXPECT_LE(board.y + board.height, float(shot.screen.height));
    EXPECT_GE(board.y, 0.0f);
    clip->OnCloseButtonPressed();
    EXPECT_TRUE(ended);
    RunFrames(loop, 40);
}

TEST_P(HomePopupsScreenshot, TheBannerOnlyInLandscapeAndClearOfTheBoardAndHud)
{
    const Shot shot = GetParam();
    Platform::ResetToHeadless(shot.screen);
    Platform::SetRenderer(Sdl::CreateOffscreenRenderer(shot.screen));
    GameLoop loop;
    ConnectLoopToPlatform(loop);
    loop.Step(0.0);
    Cordelo::Game::RegisterGameScenesAndPopups();
    Cordelo::Game::StartRunServices(loop);
    ASSERT_TRUE(SceneRegistry::Load("HomeScene"));
    LocalizationManager::Instance().SetLanguage(shot.language);
    RunFrames(loop, 10);
    const bool landscape = shot.screen.width > shot.screen.height;
    for (const char* scene : {"LevelScene", "GameScene"}) {
        Cordelo::Game::Common::PuzzleMatchManager::instance->lastSelectedLevel = 1;
        ASSERT_TRUE(SceneRegistry::Load(scene));
        RunFrames(loop, 200);
        const std::string path = ::testing::TempDir() + "Banner-" + scene + "-" + shot.language + "-" +
                                 std::to_string(shot.screen.width) + "x" + std::to_string(shot.screen.height) + ".png";
        ASSERT_TRUE(Platform::Renderer().SaveScreenshot(path));
        std::printf("screenshot: %s\n", path.c_str());
        Node* strip = Cordelo::Game::UI::TipBanner::current->Strip();
        EXPECT_EQ(strip && strip->IsActiveInHierarchy(), landscape) << scene;
        if (!strip || !landscape) {
            continue;
        }
        const PixelRect banner = dynamic_cast<Ui::Widget*>(strip)->ScreenRect();
        EXPECT_TRUE(banner.x >= 0.0f && banner.y >= 0.0f && banner.x + banner.width <= float(shot.screen.width) &&
                    banner.y + banner.height <= float(shot.screen.height))
            << scene << ": inside the screen";
        // Clear of what the player needs: the game's HUD panel and pause button.
        for (const char* name : {"TopPanel", "SettingsButton", "BackButton", "ShareButton"}) {
            auto* widget = dynamic_cast<Ui::Widget*>(BaseScene::Current()->Find(name));
            if (!widget || !widget->IsActiveInHierarchy()) {
                continue;
            }
            const PixelRect other = widget->ScreenRect();
            const bool apart = banner.x >= other.x + other.width || other.x >= banner.x + banner.width ||
                               banner.y >= other.y + other.height || other.y >= banner.y + banner.height;
            EXPECT_TRUE(apart) << scene << ": the banner covers " << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OrientationsAndLanguages, HomePopupsScreenshot,
                         ::testing::Values(Shot{{1080, 1920}, "enUS"}, Shot{{1920, 1080}, "enUS"}, Shot{{1080, 1920}, "deDE"},
                                           Shot{{1920, 1080}, "deDE"}, Shot{{1080, 1920}, "jaJP"}, Shot{{1920, 1080}, "jaJP"}),
                         [](const auto& info) {
                             return std::string(info.param.language) + "_" + std::to_string(info.param.screen.width) + "x" +
                                    std::to_string(info.param.screen.height);
                         });
