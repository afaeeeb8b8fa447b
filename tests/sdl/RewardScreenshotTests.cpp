// The map's rewards rendered offscreen with the software renderer on a small phone (720x1280), in
// landscape (1920x1080) and on a wide screen (2560x1080), written as PNGs for looking at: the map
// with its wheel button, the gift's closed and opened chest, and the daily wheel turning, stopped
// on its prize and claimed. The pictures are probed where the layout puts the wheel and the chest:
// drawn there, and changed from one picture to the next as the chest opens and the wheel turns.

#include "sdl/ScreenshotFixture.h"

#include "data/PreferenceKeys.h"
#include "engine/PreferenceStore.h"
#include "progression/LevelGifts.h"
#include "progression/LevelScene.h"
#include "progression/MapManager.h"
#include "progression/RewardPopups.h"
#include "progression/SpinWheel.h"
#include "progression/SpinWheelPopup.h"

#include <gtest/gtest.h>

#include <string>

using namespace Cordelo;
using Core::ScreenSize;
using Testing::Screenshot;
namespace Keys = Game::Common::PreferenceKeys;

namespace {

class RewardScreenshot : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override
    {
        Testing::OffscreenGameOptions options{GetParam()};
        options.parts = Testing::GameParts::WholeGame;
        options.seed = 15;
        ASSERT_TRUE(game.Start(options));
    }

    void MarkEveryGiftGiven()
    {
        for (const Game::Common::LevelGift& gift : Game::Common::LevelGifts()) {
            Core::PreferenceStore::Instance().SetInt(gift.key, 1);
        }
    }

    Testing::OffscreenGame game;
};

TEST_P(RewardScreenshot, MapWithItsButtons)
{
    MarkEveryGiftGiven();
    Game::Scenes::LevelScene* map = game.OpenMap(8);
    ASSERT_NE(map, nullptr);
    game.Run(1.2);
    const Screenshot shot = game.Shoot("Map-buttons");
    // The wheel's button is drawn where the map placed it, on the screen.
    const Core::PixelRect wheel = map->mapManager->buttonSpin->ScreenRect();
    EXPECT_TRUE(Testing::OnScreen(wheel, game.Screen()));
    EXPECT_GT(shot.ColourCount(Testing::Middle(wheel, 0.7f)), 12) << "the wheel's many-coloured segments";
}

TEST_P(RewardScreenshot, ClosedThenOpenedChest)
{
    Core::PreferenceStore::Instance().SetInt(Keys::GiftBoosterExtraMoves, 1);
    Game::Scenes::LevelScene* map = game.OpenMap(8);
    ASSERT_NE(map, nullptr);
    game.Run(1.4);
    auto* gift = dynamic_cast<Game::Popups::GiftPopup*>(map->GetCurrentPopup());
    ASSERT_NE(gift, nullptr);
    const Screenshot closed = game.Shoot("Gift-closed");
    EXPECT_TRUE(Testing::PanelShownAt(closed, gift->ScreenRect()));
    const Core::PixelRect chest = gift->chest->ScreenRect();
    EXPECT_GT(closed.ColourCount(Testing::Middle(chest, 0.6f)), 12) << "the chest";
    gift->OnButtonPressed();
    // Mid-opening, the lid on its way up.
    game.Run(0.15);
    const Screenshot opening = game.Shoot("Gift-opening");
    game.Run(1.0);
    const Screenshot opened = game.Shoot("Gift-opened");
    // The chest's frames follow one another: each picture of the chest differs from the last.
    EXPECT_GT(opening.ShareChangedFrom(closed, chest), 0.05) << "the lid moves";
    EXPECT_GT(opened.ShareChangedFrom(opening, chest), 0.05) << "the chest stands open";
}

TEST_P(RewardScreenshot, WheelSpinningStoppedAndClaimed)
{
    MarkEveryGiftGiven();
    Game::Scenes::LevelScene* map = game.OpenMap(3);
    ASSERT_NE(map, nullptr);
    game.Run(0.8);
    map->mapManager->buttonSpin->OnSpinWheelPressed();
    game.Run(1.3);
    auto* popup = dynamic_cast<Game::Popups::SpinWheelPopup*>(map->GetCurrentPopup());
    ASSERT_NE(popup, nullptr);
    const Screenshot spinning = game.Shoot("Wheel-spinning");
    const Core::PixelRect wheel = popup->spinWheel->ScreenRect();
    EXPECT_GT(spinning.ColourCount(Testing::Middle(wheel, 0.7f)), 12) << "the wheel's segments";
    popup->OnButtonPressed();
    game.Run(20.0);
    ASSERT_EQ(popup->CurrentState(), Game::Popups::SpinWheelPopup::State::Stopped);
    const Screenshot stopped = game.Shoot("Wheel-stopped");
    // The wheel turned: its segments stand elsewhere than before the spin.
    EXPECT_GT(stopped.ShareChangedFrom(spinning, Testing::Middle(wheel, 0.8f)), 0.1) << "the wheel turned";
    popup->OnButtonPressed();
    game.Run(0.3);
    game.Shoot("Wheel-claimed");
}

INSTANTIATE_TEST_SUITE_P(Screens, RewardScreenshot,
                         ::testing::Values(ScreenSize{720, 1280}, ScreenSize{1920, 1080}, ScreenSize{2560, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
