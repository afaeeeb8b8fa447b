// The title screen with its corner controls and each popup they open, rendered offscreen in
// portrait and landscape and in three languages (one of them set in Japanese). Every picture is
// written beside the test's temporary files for a person to look at; the checks probe that each
// corner button is drawn in its corner and that the popup's panel covers its box and stays on the
// screen.

#include "sdl/ScreenshotFixture.h"

#include "engine/ui/Text.h"
#include "presentation/BaseScene.h"
#include "presentation/LocalizationManager.h"
#include "presentation/Popup.h"
#include "presentation/SceneRegistry.h"
#include "progression/AlertPopup.h"
#include "progression/HomeScene.h"
#include "progression/PuzzleMatchManager.h"
#include "progression/TipBanner.h"
#include "progression/TrickClip.h"

#include <gtest/gtest.h>

#include <string>

using namespace Cordelo::Core;
using Cordelo::Localization::LocalizationManager;
using Cordelo::Testing::Screenshot;

namespace {

struct Shot {
    ScreenSize screen;
    const char* language;
};

class HomePopupsScreenshot : public ::testing::TestWithParam<Shot> {
protected:
    void SetUp() override
    {
        Cordelo::Testing::OffscreenGameOptions options{GetParam().screen};
        options.language = GetParam().language;
        options.parts = Cordelo::Testing::GameParts::WholeGame;
        options.runServices = true;
        ASSERT_TRUE(game.Start(options));
    }

    Cordelo::Testing::OffscreenGame game;
};

} // namespace

TEST_P(HomePopupsScreenshot, TitleScreenAndItsPopups)
{
    const Shot shot = GetParam();
    ASSERT_TRUE(SceneRegistry::Load("HomeScene"));
    game.Run(40.0 / 60.0);
    auto* home = dynamic_cast<Cordelo::Game::Scenes::HomeScene*>(BaseScene::Current());
    ASSERT_NE(home, nullptr);
    const Screenshot title = game.Shoot("Home");
    for (AnimatedButton* button : {home->infoButton, home->settingsButton, home->soundButton, home->musicButton,
                                   home->ratingButton, home->quitButton}) {
        const PixelRect rect = button->ScreenRect();
        const bool left = rect.x + rect.width * 0.5f < float(shot.screen.width) * 0.5f;
        const bool top = rect.y + rect.height * 0.5f < float(shot.screen.height) * 0.5f;
        EXPECT_TRUE(rect.x >= 0.0f && rect.y >= 0.0f && rect.x + rect.width <= float(shot.screen.width) &&
                    rect.y + rect.height <= float(shot.screen.height))
            << button->name << " stays on the screen";
        EXPECT_GT(title.ColourCount(Cordelo::Testing::Middle(rect, 0.6f)), 6) << button->name << " is drawn";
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
        game.Run(0.5);
        Popup* popup = home->GetCurrentPopup();
        ASSERT_NE(popup, nullptr) << name;
        const Screenshot picture = game.Shoot(std::string("Home-") + name);
        const PixelRect rect = popup->ScreenRect();
        EXPECT_TRUE(Cordelo::Testing::OnScreen(rect, shot.screen)) << name << " fits the screen";
        // The pale panel fills most of its box; beside it the screen is darkened.
        EXPECT_TRUE(Cordelo::Testing::PanelShownAt(picture, rect)) << name;
        popup->Close();
        game.Run(40.0 / 60.0);
    }
}

TEST_P(HomePopupsScreenshot, ATrickClipMidPlay)
{
    const Shot shot = GetParam();
    ASSERT_TRUE(SceneRegistry::Load("HomeScene"));
    game.Run(40.0 / 60.0);
    Cordelo::Game::Common::TrickClipService clips;
    bool ended = false;
    clips.ShowVideo([&ended](bool) { ended = true; });
    // Five seconds in: the trick has been played and the board refilled.
    game.Run(5.0);
    auto* clip = dynamic_cast<Cordelo::Game::Popups::TrickClipPopup*>(BaseScene::Current()->GetCurrentPopup());
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(ended);
    EXPECT_EQ(clip->countdownText->text, std::to_string(clip->SecondsLeft()));
    EXPECT_LE(clip->SecondsLeft(), 8);
    const Screenshot picture = game.Shoot("TrickClip");
    // The board stays inside the screen, clear of the caption (under it in portrait, beside it in
    // landscape).
    const PixelRect board = clip->board->ScreenRect();
    const PixelRect caption = clip->captionText->ScreenRect();
    const bool apart = board.y >= caption.y + caption.height - 1.0f || board.x >= caption.x + caption.width - 1.0f;
    EXPECT_TRUE(apart) << "board " << board.x << "," << board.y << " caption " << caption.x << "," << caption.y;
    EXPECT_LE(board.y + board.height, float(shot.screen.height));
    EXPECT_GE(board.y, 0.0f);
    // The clip's board is drawn where it is placed: candies of many colours.
    EXPECT_GT(picture.ColourCount(Cordelo::Testing::Middle(board, 0.8f)), 20) << "the clip's board";
    EXPECT_GT(Cordelo::Testing::InkShare(picture, *clip->captionText), 0.02) << "the clip's caption";
    clip->OnCloseButtonPressed();
    EXPECT_TRUE(ended);
    game.Run(40.0 / 60.0);
}

TEST_P(HomePopupsScreenshot, TheBannerOnlyInLandscapeAndClearOfTheBoardAndHud)
{
    const Shot shot = GetParam();
    ASSERT_TRUE(SceneRegistry::Load("HomeScene"));
    game.Run(10.0 / 60.0);
    const bool landscape = shot.screen.width > shot.screen.height;
    for (const char* scene : {"LevelScene", "GameScene"}) {
        Cordelo::Game::Common::PuzzleMatchManager::instance->lastSelectedLevel = 1;
        ASSERT_TRUE(SceneRegistry::Load(scene));
        game.Run(200.0 / 60.0);
        const Screenshot picture = game.Shoot(std::string("Banner-") + scene);
        Node* strip = Cordelo::Game::UI::TipBanner::current->Strip();
        EXPECT_EQ(strip && strip->IsActiveInHierarchy(), landscape) << scene;
        if (!strip || !landscape) {
            continue;
        }
        const PixelRect banner = dynamic_cast<Ui::Widget*>(strip)->ScreenRect();
        EXPECT_TRUE(banner.x >= 0.0f && banner.y >= 0.0f && banner.x + banner.width <= float(shot.screen.width) &&
                    banner.y + banner.height <= float(shot.screen.height))
            << scene << ": inside the screen";
        // Its words are drawn in it: ink well darker than the strip around it (dimmed or not).
        const int stripBrightness = picture.Average(banner).Sum();
        EXPECT_GT(picture.Share(banner, [stripBrightness](Cordelo::Testing::Rgb pixel) { return pixel.Sum() * 10 < stripBrightness * 7; }), 0.01)
            << scene << ": the banner's words";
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
