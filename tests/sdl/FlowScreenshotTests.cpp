// The scenes a player walks through, rendered offscreen with the software renderer in portrait
// (1080x1920) and landscape (1920x1080) and written as PNGs for looking at: the title screen,
// the level map, its start popup, the game in the middle of a cascade, the reshuffle notice, the
// award banner, the win popup and the lose popup. Each picture is probed where the layout puts
// what it shows: a button's colour at its middle, a popup's panel over its box, the board's cells
// where the board is, a text's ink inside its box.

#include "sdl/ScreenshotFixture.h"

#include "data/PreferenceKeys.h"
#include "engine/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "level/GameScene.h"
#include "level/popups/LevelPopups.h"
#include "presentation/BaseScene.h"
#include "presentation/SceneRegistry.h"
#include "progression/HomeScene.h"
#include "progression/LevelScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace Cordelo;
using Core::PixelRect;
using Core::ScreenSize;
using Testing::Rgb;
using Testing::Screenshot;
namespace Keys = Game::Common::PreferenceKeys;

namespace {

/// The green face of the game's main buttons (Play, Continue, Retry).
bool LooksGreen(Rgb pixel) { return pixel.g > pixel.r + 40 && pixel.g > pixel.b + 40; }

/// A star drawn lit: warm yellow.
bool LooksYellow(Rgb pixel) { return pixel.r > 200 && pixel.g > 150 && pixel.b < 120; }

class FlowScreenshot : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override { ASSERT_TRUE(game.Start({GetParam()})); }

    /// The first swap the board lists, made as the scene's input would make it.
    static void Swap(Game::Scenes::GameScene& scene)
    {
        const auto swaps = scene.gameBoard->DetectPossibleSwaps();
        ASSERT_FALSE(swaps.empty());
        scene.gameBoard->HandleInput(swaps.back().tileA, swaps.back().tileB);
    }

    /// The share of a popup's text box drawn in the text's colours (0 and a failure when missing).
    static double InkOf(const Screenshot& shot, const Core::Popup& popup, const char* name)
    {
        const auto* text = popup.WidgetAs<Core::Ui::Text>(name);
        EXPECT_NE(text, nullptr) << name;
        return text ? Testing::InkShare(shot, *text) : 0.0;
    }

    /// The middle of a popup's button is drawn in the button's face colour.
    static void ExpectGreenButton(const Screenshot& shot, const Core::Popup& popup, const char* name)
    {
        const auto* button = popup.WidgetAs<Core::Ui::Widget>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_GT(shot.Share(Testing::Middle(button->ScreenRect(), 0.5f), LooksGreen), 0.3) << name << " is drawn green";
    }

    Testing::OffscreenGame game;
};

TEST_P(FlowScreenshot, LevelMap)
{
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    store.SetInt(Keys::NextLevel, 4);
    store.SetInt(Keys::LevelStarsKey(1), 3);
    store.SetInt(Keys::LevelStarsKey(2), 1);
    store.SetInt(Keys::LevelStarsKey(3), 2);
    ASSERT_TRUE(Core::SceneRegistry::Load("LevelScene"));
    game.Run(1.0);
    const Screenshot shot = game.Shoot("LevelScene");
    auto* map = dynamic_cast<Game::Scenes::LevelScene*>(Core::BaseScene::Current());
    ASSERT_NE(map, nullptr);
    // Levels 3 to 5 show in both orientations: played, current and locked.
    const Game::Scenes::LevelButton* played = map->ButtonOf(3);
    const Game::Scenes::LevelButton* current = map->ButtonOf(4);
    const Game::Scenes::LevelButton* locked = map->ButtonOf(5);
    ASSERT_TRUE(played && current && locked);
    // Each state has its own picture: blue when played, a gold ring when current, grey when locked;
    // a button drawn with another state's picture, or not at all, shows.
    const auto blue = [](Rgb pixel) { return pixel.b > pixel.r + 60; };
    const auto gold = [](Rgb pixel) { return pixel.r > 200 && pixel.g > 150 && pixel.b < 100; };
    const auto grey = [](Rgb pixel) { return std::abs(pixel.r - pixel.g) < 16 && std::abs(pixel.g - pixel.b) < 16 && pixel.r > 90; };
    for (const Game::Scenes::LevelButton* button : {played, current, locked}) {
        const PixelRect face = Testing::Middle(button->ScreenRect(), 0.85f);
        EXPECT_EQ(shot.Share(face, blue) > 0.3, button == played) << "level " << button->numLevel << " drawn blue";
        EXPECT_EQ(shot.Share(face, gold) > 0.1, button == current) << "level " << button->numLevel << " has a gold ring";
        EXPECT_EQ(shot.Share(face, grey) > 0.3, button == locked) << "level " << button->numLevel << " drawn grey";
    }
    // Level 3 has two stars lit: its third is dark.
    EXPECT_GT(shot.Share(Testing::Middle(played->star2->ScreenRect(), 0.4f), LooksYellow), 0.5) << "level 3's second star";
    EXPECT_LT(shot.Share(Testing::Middle(played->star3->ScreenRect(), 0.4f), LooksYellow), 0.1) << "level 3's third star";
    EXPECT_GT(Testing::InkShare(shot, *current->numLevelTextBlue), 0.05) << "the current level's number";
}

TEST_P(FlowScreenshot, StartPopupOnTheMap)
{
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    store.SetInt(Keys::NextLevel, 4);
    store.SetInt(Keys::LevelStarsKey(3), 2);
    ASSERT_TRUE(Core::SceneRegistry::Load("LevelScene"));
    game.Run(0.5);
    auto* map = dynamic_cast<Game::Scenes::LevelScene*>(Core::BaseScene::Current());
    ASSERT_NE(map, nullptr);
    map->OnLevelButtonPressed(3);
    game.Run(1.0);
    ASSERT_TRUE(map->IsPopupOpen());
    const Screenshot shot = game.Shoot("StartGamePopup");
    const Core::Popup& popup = *map->GetCurrentPopup();
    EXPECT_TRUE(Testing::PanelShownAt(shot, popup.ScreenRect()));
    ExpectGreenButton(shot, popup, "PlayButton");
    EXPECT_GT(InkOf(shot, popup, "LevelText"), 0.05) << "the level's title";
    // Two of the level's three stars are lit.
    const auto* second = popup.WidgetAs<Core::Ui::Widget>("Star2");
    const auto* third = popup.WidgetAs<Core::Ui::Widget>("Star3");
    ASSERT_TRUE(second && third);
    EXPECT_GT(shot.Share(Testing::Middle(second->ScreenRect(), 0.4f), LooksYellow), 0.5) << "the second star";
    EXPECT_LT(shot.Share(Testing::Middle(third->ScreenRect(), 0.4f), LooksYellow), 0.1) << "the third star";
}

TEST_P(FlowScreenshot, HomeScene)
{
    ASSERT_TRUE(Core::SceneRegistry::Load("HomeScene"));
    game.Run(1.0);
    const Screenshot shot = game.Shoot("HomeScene");
    auto* home = dynamic_cast<Game::Scenes::HomeScene*>(Core::BaseScene::Current());
    ASSERT_NE(home, nullptr);
    auto* play = dynamic_cast<Core::Ui::Widget*>(home->Find("PlayButton"));
    auto* logo = dynamic_cast<Core::Ui::Widget*>(home->Find("Logo"));
    ASSERT_TRUE(play && logo);
    EXPECT_GT(shot.Share(Testing::Middle(play->ScreenRect(), 0.5f), LooksGreen), 0.3) << "the play button";
    EXPECT_GT(shot.ColourCount(Testing::Middle(logo->ScreenRect(), 0.6f)), 20) << "the logo's many colours";
}

TEST_P(FlowScreenshot, GameMidCascade)
{
    Game::Scenes::GameScene& scene = game.StartLevel(1);
    Swap(scene);
    // The swap (0.25 s) is over and the matched candies are bursting; the falls follow.
    game.Run(0.45);
    const Screenshot shot = game.Shoot("GameScene-cascade");
    const Game::Common::GameBoard& board = *scene.gameBoard;
    const float cell = game.CellOnScreen(scene, 1, 0).x - game.CellOnScreen(scene, 0, 0).x;
    ASSERT_GT(cell, 20.0f);
    // Every cell of the board is drawn where the board is: its square differs from the scene's
    // background just outside the board, and a cell's picture is more than one flat colour.
    const Rgb outside = shot.At(game.CellOnScreen(scene, 0, 0) - Core::Vec2{cell * 1.5f, 0.0f});
    int drawnCells = 0;
    int cells = 0;
    for (int y = 0; y < board.Height(); ++y) {
        for (int x = 0; x < board.Width(); ++x) {
            if (board.IsHole(x, y)) {
                continue;
            }
            ++cells;
            const PixelRect square = Testing::Around(game.CellOnScreen(scene, x, y), cell * 0.8f);
            drawnCells += shot.Average(square).DistanceTo(outside) > 40 ? 1 : 0;
        }
    }
    EXPECT_EQ(drawnCells, cells) << "cells drawn over the scene's background";
    // Most cells hold a candy: many colours in a cell's square, not the flat cell background.
    int candies = 0;
    for (int y = 0; y < board.Height(); ++y) {
        for (int x = 0; x < board.Width(); ++x) {
            candies += !board.IsHole(x, y) && shot.ColourCount(Testing::Around(game.CellOnScreen(scene, x, y), cell * 0.6f)) > 12 ? 1 : 0;
        }
    }
    EXPECT_GT(candies, cells / 2) << "candies in the cells";
}

TEST_P(FlowScreenshot, ReshuffleNotice)
{
    Game::Scenes::GameScene& scene = game.StartLevel(2);
    scene.OpenPopup(std::string_view("Popups/RegenLevelPopup"));
    game.Run(0.6);
    const Screenshot shot = game.Shoot("RegenLevelPopup");
    const Core::Popup* popup = scene.GetCurrentPopup();
    ASSERT_NE(popup, nullptr);
    // One short line in a wide box, and on a 16:9 landscape screen the interface is drawn at the
    // configuration's smaller scale, so its strokes are thin: a missing text gives 0.
    EXPECT_GT(InkOf(shot, *popup, "Text"), 0.04) << "the notice's text";
}

TEST_P(FlowScreenshot, AwardBannerThenWinPopup)
{
    Game::Scenes::GameScene& scene = game.StartLevel(1);
    scene.gameBoard->gameState.score = scene.CurrentLevel().score2 + 10;
    scene.gameBoard->UpdateScore(0);
    scene.CheckEndGame();
    game.Run(1.2);
    const Screenshot banner = game.Shoot("SpecialCandiesAwardPopup");
    ASSERT_NE(scene.GetCurrentPopup(), nullptr);
    EXPECT_GT(InkOf(banner, *scene.GetCurrentPopup(), "Text"), 0.05) << "the banner's text";
    for (int step = 0; step < 240; ++step) {
        Core::Popup* popup = scene.GetCurrentPopup();
        if (popup && popup->TemplatePath() == "Popups/WinPopup") {
            break;
        }
        game.Run(0.5);
    }
    ASSERT_NE(scene.GetCurrentPopup(), nullptr);
    ASSERT_EQ(scene.GetCurrentPopup()->TemplatePath(), "Popups/WinPopup");
    game.Run(1.0);
    const Screenshot shot = game.Shoot("WinPopup");
    const Core::Popup& popup = *scene.GetCurrentPopup();
    EXPECT_TRUE(Testing::PanelShownAt(shot, popup.ScreenRect()));
    ExpectGreenButton(shot, popup, "ContinueButton");
    EXPECT_GT(InkOf(shot, popup, "TitleText"), 0.05) << "the win title";
}

TEST_P(FlowScreenshot, LosePopup)
{
    Game::Scenes::GameScene& scene = game.StartLevel(2);
    scene.gameBoard->currentLimit = 0;
    scene.CheckEndGame();
    game.Run(1.5);
    auto* offer = dynamic_cast<Game::Popups::NoMovesOrTimePopup*>(scene.GetCurrentPopup());
    ASSERT_NE(offer, nullptr);
    const Screenshot offered = game.Shoot("NoMovesOrTimePopup");
    EXPECT_TRUE(Testing::PanelShownAt(offered, offer->ScreenRect()));
    auto* exit = offer->WidgetAs<Core::AnimatedButton>("ExitButton");
    ASSERT_NE(exit, nullptr);
    exit->Press();
    game.Run(1.5);
    ASSERT_NE(scene.GetCurrentPopup(), nullptr);
    ASSERT_EQ(scene.GetCurrentPopup()->TemplatePath(), "Popups/LosePopup");
    const Screenshot shot = game.Shoot("LosePopup");
    const Core::Popup& popup = *scene.GetCurrentPopup();
    EXPECT_TRUE(Testing::PanelShownAt(shot, popup.ScreenRect()));
    EXPECT_GT(InkOf(shot, popup, "TitleText"), 0.05) << "the lose title";
}

INSTANTIATE_TEST_SUITE_P(Orientations, FlowScreenshot, ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

} // namespace
