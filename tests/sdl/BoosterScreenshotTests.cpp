// The boosters as a player sees them, rendered offscreen in portrait (1080x1920) and landscape
// (1920x1080) and written as PNGs for looking at: the HUD's bar with counts and "more" badges,
// booster mode with its overlay, the shop on a moves level and on a time level, and the start
// popup with a pre-level booster armed. Each picture is probed where the thing under test shows.

#include "sdl/ScreenshotFixture.h"

#include "board/Booster.h"
#include "data/PreferenceKeys.h"
#include "engine/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "level/BoosterBar.h"
#include "level/GameScene.h"
#include "level/popups/BuyBoostersPopup.h"
#include "level/popups/StartGamePopup.h"
#include "presentation/BaseScene.h"
#include "presentation/SceneRegistry.h"
#include "progression/LevelScene.h"

#include <gtest/gtest.h>

#include <string>

using namespace Cordelo;
using Core::ScreenSize;
using Game::Common::BoosterType;
using Testing::Rgb;
using Testing::Screenshot;
namespace Keys = Game::Common::PreferenceKeys;

namespace {

// GoogleTest builds a new fixture for each case and size, so each run has its own game. The cases
// share one pattern: fill the preference store, load a scene, let time run, then shoot and probe
// the picture.
class BoosterScreenshot : public ::testing::TestWithParam<ScreenSize> {
protected:
    // A fatal failure here makes GoogleTest skip the case's body, so no case runs on a game that
    // did not start.
    void SetUp() override { ASSERT_TRUE(game.Start({GetParam()})); }

    /// Where a widget is on the screen.
    static Core::PixelRect Area(const Core::Ui::Widget& widget) { return widget.ScreenRect(); }

    Testing::OffscreenGame game;
};

TEST_P(BoosterScreenshot, BarWithCountsThenBoosterModeWithItsOverlay)
{
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    // Stored before the level starts, so whatever the scene reads while loading already sees these
    // values.
    store.SetInt(Keys::NextLevel, 40);
    Game::Common::WriteBoosterCount(store, BoosterType::Lollipop, 3);
    Game::Common::WriteBoosterCount(store, BoosterType::Bomb, 12);
    Game::Scenes::GameScene& scene = game.StartLevel(2);
    Game::UI::BoosterBar& bar = *scene.gameUi->boosterBar;
    ASSERT_EQ(bar.VisibleButtons().size(), 4u);
    const Core::PixelRect panel = Area(*scene.gameUi->ingameBoosterPanel);
    // The three channels are summed, 765 at most, so more than 600 means they average above 200.
    const Rgb before = game.Shoot("BoosterBar").Average(panel);
    EXPECT_GT(before.r + before.g + before.b, 600) << "the HUD's light panel";

    scene.EnableBoosterMode(bar.ButtonFor(BoosterType::Lollipop));
    // The overlay gets time to appear before the shot. A panel that passed the first probe and
    // stayed undimmed would still sum above 600 and fail the limit of 400.
    game.Run(0.6);
    const Rgb dimmed = game.Shoot("BoosterMode").Average(Area(*scene.gameUi->ingameBoosterPanel));
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 400) << "the overlay darkens the HUD";
    EXPECT_TRUE(scene.disableBoosterModeButton->IsActiveInHierarchy());
}

TEST_P(BoosterScreenshot, ShopOnAMovesLevel)
{
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    store.SetInt(Keys::NextLevel, 40);
    store.SetInt(Keys::NumCoins, 250);
    Game::Scenes::GameScene& scene = game.StartLevel(2);
    // Stops the case if level 2 is ever changed to a time level, since the shot would then show
    // the wrong kind of shop.
    ASSERT_EQ(scene.CurrentLevel().limitType, Game::Common::LimitType::Moves);
    Game::UI::BuyBoosterButton* button = scene.gameUi->boosterBar->ButtonFor(BoosterType::ColorBomb);
    scene.OpenPopup<Game::Popups::BuyBoostersPopup>(std::string(Game::Popups::BuyBoostersPopup::Path),
                                                   [button](Game::Popups::BuyBoostersPopup* popup) { popup->SetBooster(button); });
    game.Run(1.0);
    // The cast gives null both when no popup is open and when another kind is, so the next check
    // covers both.
    auto* shop = dynamic_cast<Game::Popups::BuyBoostersPopup*>(scene.GetCurrentPopup());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->boosterNameText->text, "Color Bomb");
    // A box left in a pale such as 255, 246, 250 sums to 751 and fails; the picture has to pull
    // the average down.
    const Rgb picture = game.Shoot("BuyBoostersPopup-moves").Average(Area(*shop->boosterImage));
    EXPECT_LT(picture.r + picture.g + picture.b, 620) << "the dark colour bomb on the light panel";
}

TEST_P(BoosterScreenshot, ShopOnATimeLevelSellsExtraTime)
{
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    store.SetInt(Keys::NextLevel, 40);
    store.SetInt(Keys::NumCoins, 250);
    Game::Scenes::GameScene& scene = game.StartLevel(5);
    ASSERT_EQ(scene.CurrentLevel().limitType, Game::Common::LimitType::Time);
    // This button is a local, not one of the bar's, and the popup is given its address, so it has
    // to outlive the popup's use of it.
    Game::UI::BuyBoosterButton extra(BoosterType::ExtraMoves, true);
    // The type stays ExtraMoves; the time limit is what the name and picture checked below depend
    // on, so it is set before SetBooster.
    extra.SetLimitType(Game::Common::LimitType::Time);
    scene.OpenPopup<Game::Popups::BuyBoostersPopup>(std::string(Game::Popups::BuyBoostersPopup::Path),
                                                   [&extra](Game::Popups::BuyBoostersPopup* popup) { popup->SetBooster(&extra); });
    game.Run(1.0);
    auto* shop = dynamic_cast<Game::Popups::BuyBoostersPopup*>(scene.GetCurrentPopup());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->boosterNameText->text, "Extra Time");
    EXPECT_EQ(shop->boosterImage->image, "UI/Booster/ExtraTime");
    const Screenshot shot = game.Shoot("BuyBoostersPopup-time");
    EXPECT_GT(shot.ColourCount(Area(*shop->boosterImage)), 12) << "the extra time booster's picture";
    // Closes the popup and lets the closing play out while the local button still exists, because
    // the game outlives this function's locals.
    shop->Close();
    game.Run(1.0);
}

TEST_P(BoosterScreenshot, StartPopupWithAnArmedBooster)
{
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    store.SetInt(Keys::NextLevel, 40);
    Game::Common::WriteBoosterCount(store, BoosterType::ExtraMoves, 2);
    Game::Common::WriteBoosterCount(store, BoosterType::ComboClear, 1);
    ASSERT_TRUE(Core::SceneRegistry::Load("LevelScene"));
    game.Run(0.5);
    auto* map = dynamic_cast<Game::Scenes::LevelScene*>(Core::BaseScene::Current());
    ASSERT_NE(map, nullptr);
    // Level 12 lies below the stored next level, 40.
    map->OnLevelButtonPressed(12);
    game.Run(1.0);
    auto* popup = dynamic_cast<Game::Popups::StartGamePopup*>(map->GetCurrentPopup());
    ASSERT_NE(popup, nullptr);
    Game::UI::BuyBoosterButton* extra = popup->boosterBar->ButtonFor(BoosterType::ExtraMoves);
    extra->OnButtonPressed();
    // The armed state is read through a static call, not from the popup or its button.
    EXPECT_TRUE(Game::Common::BoosterData::IsActive(BoosterType::ExtraMoves));
    game.Run(0.5);
    // Green must beat red on average over the whole group; a pale such as 255, 246, 250 without
    // the tick would fail.
    const Rgb tick = game.Shoot("StartGamePopup-armed").Average(Area(*extra->activatedGroup));
    EXPECT_GT(tick.g, tick.r) << "the green tick of an armed booster";
    // The armed state is not tied to this fixture, so it is cleared to keep it from reaching the
    // next case or orientation.
    Game::Common::BoosterData::Clear();
}

// Runs each case once per size, with names ending in 1080x1920 or 1920x1080. GoogleTest accepts
// only letters, digits and underscores there, hence the plain x.
INSTANTIATE_TEST_SUITE_P(Orientations, BoosterScreenshot, ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

} // namespace
