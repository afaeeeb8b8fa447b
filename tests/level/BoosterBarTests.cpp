// The booster bars through the game scene: the HUD's buttons by touch, booster mode with its
// overlay and cancel button, the shop, and what the start popup arms.

#include "level/BoosterBar.h"
#include "level/popups/BuyBoostersPopup.h"
#include "level/popups/StartGamePopup.h"

#include "LevelPlayFixture.h"

#include <filesystem>

namespace Cordelo::Game::Testing {
namespace {

using Common::BoosterType;
namespace Keys = Common::PreferenceKeys;

/// A button refuses presses this long after one.
constexpr double AnimatedButtonBlock = Core::AnimatedButton::BlockTime;

// The armed set in BoosterData outlives a test, while the owned counts and the reached level sit
// in the preference store, so the fixture clears the set on both sides of each test and the
// helpers write the store. A test normally stores the level and the counts first, then starts the
// scene, presses buttons at screen points and lets virtual time run before it looks at fades and
// popups. What a booster costs is read back from the store, and what the player sees is read from
// the button.
class BoosterBarTest : public LevelPlayTest {
protected:
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        Common::BoosterData::Clear();
        Popups::RegisterStartGamePopup();
    }
    void TearDown() override
    {
        // A booster left armed here would act when the next test's play begins, so the set is
        // emptied before the base fixture goes down.
        Common::BoosterData::Clear();
        LevelPlayTest::TearDown();
    }

    // Writes straight into the store, past the shop and its coins. Tests that check a button's
    // number call this before the bar or scene is built.
    void Own(BoosterType type, int count) { Common::WriteBoosterCount(Store(), type, count); }
    int Owned(BoosterType type) { return Common::ReadBoosterCount(Store(), type); }

    UI::BuyBoosterButton* HudButton(BoosterType type) { return scene->gameUi->boosterBar->ButtonFor(type); }

    /// A tap in the middle of a widget, and time for the button's delayed action.
    void Tap(const Core::Ui::Widget& widget)
    {
        // The touch goes to a point on the screen, not to the widget itself, so whatever lies on
        // top at that point gets it. A rectangle at x 100 with width 60 is pressed at x 130.
        const Core::PixelRect area = widget.ScreenRect();
        const Core::Vec2 centre{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
        Press(centre);
        Release(centre);
        Run(0.2);
    }
    void TapCell(int x, int y)
    {
        // No time runs here, unlike in Tap, so the checks that follow see what the press and
        // release did at once.
        Press(CellOnScreen(x, y));
        Release(CellOnScreen(x, y));
    }

    void PlayWithBoosters(int nextLevel)
    {
        // Must be stored before the scene starts, because the reached level decides which buttons
        // the HUD shows. At 40 the lollipop, bomb and switch are all there to tap.
        Store().SetInt(Keys::NextLevel, nextLevel);
        StartPlaying(MakeLevel(LimitType::Moves, 20, {}));
    }
};

// Seven types are offered to the bar, but at reached level 16 only two remain, in the order they
// were given. An owned booster shows its count and one with none shows the "more" group instead.
TEST_F(BoosterBarTest, ABarShowsOnlyTheBoostersTheReachedLevelUnlocks)
{
    Store().SetInt(Keys::NextLevel, 16);
    Own(BoosterType::Lollipop, 3);
    UI::BoosterBar bar({BoosterType::Lollipop, BoosterType::Bomb, BoosterType::Switch, BoosterType::ColorBomb,
                        BoosterType::ExtraMoves, BoosterType::ComboClear, BoosterType::SweetStart},
                       false);
    // The level and the count are already stored by now, so the bar finds them whichever of its
    // steps reads them.
    bar.SetData(LimitType::Moves);
    std::vector<BoosterType> shown;
    for (UI::BuyBoosterButton* button : bar.VisibleButtons()) {
        shown.push_back(button->boosterType);
    }
    EXPECT_EQ(shown, (std::vector<BoosterType>{BoosterType::Lollipop, BoosterType::ExtraMoves}));
    EXPECT_TRUE(bar.ButtonFor(BoosterType::Lollipop)->amountGroup->IsActiveSelf());
    EXPECT_EQ(bar.ButtonFor(BoosterType::Lollipop)->amountText->text, "3");
    EXPECT_FALSE(bar.ButtonFor(BoosterType::ExtraMoves)->amountGroup->IsActiveSelf());
    EXPECT_TRUE(bar.ButtonFor(BoosterType::ExtraMoves)->moreGroup->IsActiveSelf());
}

TEST_F(BoosterBarTest, ATappedBoosterArmsBoosterModeAndATapOnTheBoardSpendsIt)
{
    Own(BoosterType::Lollipop, 2);
    PlayWithBoosters(40);
    UI::BuyBoosterButton* button = HudButton(BoosterType::Lollipop);
    // A hidden button could not be tapped, so the test stops here if level 40 does not show it.
    ASSERT_TRUE(button->IsActiveInHierarchy());
    EXPECT_EQ(button->amountText->text, "2");

    Tap(*button);
    ASSERT_TRUE(scene->boosterMode);
    EXPECT_EQ(scene->currentBoosterButton, button);
    EXPECT_EQ(scene->ingameBoosterTitleText->text, "Lollipop");
    EXPECT_EQ(scene->ingameBoosterDescText->text, "Remove or damage any single item on the board.");
    // Only the cancel button moves to the canvas in ordinary booster mode, while the texts stay on
    // the HUD. Under the tutorial the texts move as well.
    EXPECT_EQ(scene->disableBoosterModeButton->Parent(), scene->canvas);
    EXPECT_TRUE(scene->disableBoosterModeButton->IsActiveSelf());
    EXPECT_EQ(scene->ingameBoosterTitleText->Parent(), scene->gameUi);
    // With the 0.2 s inside Tap this makes 0.6 s since the press, enough for the fade-in to reach
    // full opacity.
    Run(0.4);
    EXPECT_FLOAT_EQ(scene->ingameBoosterPanel->opacity, 1.0f);
    EXPECT_TRUE(scene->ingameBoosterPanel->raycastTarget);
    EXPECT_EQ(CountSound("PopupOpen"), 1);

    // Kept only to compare addresses. The tile is not read after the tap, when the piece may be
    // gone.
    Common::Tile* target = scene->gameBoard->GetTile(3, 3);
    TapCell(3, 3);
    EXPECT_NE(scene->gameBoard->GetTile(3, 3), target);
    // Mode, stored count and button text all change within the tap itself, while the panel's
    // fade-out still needs the time run below.
    EXPECT_FALSE(scene->boosterMode);
    EXPECT_EQ(Owned(BoosterType::Lollipop), 1);
    EXPECT_EQ(button->amountText->text, "1");
    EXPECT_EQ(scene->disableBoosterModeButton->Parent(), scene->gameUi);
    EXPECT_FALSE(scene->disableBoosterModeButton->IsActiveSelf());
    Run(0.2);
    EXPECT_FLOAT_EQ(scene->ingameBoosterPanel->opacity, 0.0f);
    // Opacity and press target are separate fields, so a panel that has faded out must also be
    // seen to give up its presses.
    EXPECT_FALSE(scene->ingameBoosterPanel->raycastTarget);
    // Using a booster costs no move: the level began with 20.
    EXPECT_EQ(scene->gameBoard->currentLimit, 20);
}

TEST_F(BoosterBarTest, TheCancelButtonPutsTheBoosterDownForFree)
{
    Own(BoosterType::Bomb, 1);
    PlayWithBoosters(40);
    Tap(*HudButton(BoosterType::Bomb));
    ASSERT_TRUE(scene->boosterMode);
    Run(0.1); // the fade-in is cut short by the fade-out
    Tap(*scene->disableBoosterModeButton);
    EXPECT_FALSE(scene->boosterMode);
    // The count goes down when the board uses the booster, not when the button arms it, so there
    // is nothing to give back.
    EXPECT_EQ(Owned(BoosterType::Bomb), 1);
    // Half a second after the cancel press, counting Tap's 0.2 s. A fade-in still running beside
    // the fade-out would show up here as opacity above zero.
    Run(0.3);
    EXPECT_FLOAT_EQ(scene->ingameBoosterPanel->opacity, 0.0f);
    // The board takes swaps again.
    EXPECT_FALSE(scene->gameBoard->BoosterInputBusy());
}

// The two cells are far apart, so an ordinary swap could not exchange them. The pieces are
// followed by address, which shows that the same two tiles changed places and were not replaced.
TEST_F(BoosterBarTest, TheSwitchButtonExchangesTheDraggedPieces)
{
    Own(BoosterType::Switch, 1);
    PlayWithBoosters(40);
    Tap(*HudButton(BoosterType::Switch));
    Common::Tile* from = scene->gameBoard->GetTile(0, 0);
    Common::Tile* to = scene->gameBoard->GetTile(3, 3);
    Drag(CellOnScreen(0, 0), CellOnScreen(3, 3));
    Run(0.5);
    EXPECT_EQ(scene->gameBoard->GetTile(3, 3), from);
    EXPECT_EQ(scene->gameBoard->GetTile(0, 0), to);
    EXPECT_FALSE(scene->boosterMode);
    EXPECT_EQ(Owned(BoosterType::Switch), 0);
    // The only switch was spent, 1 - 1 = 0, so the button goes back to offering more.
    EXPECT_TRUE(HudButton(BoosterType::Switch)->moreGroup->IsActiveSelf());
}

// Runs on a database file instead of the memory store, so that a second store opened on the same
// path can show what has really been written.
TEST_F(BoosterBarTest, AButtonOfAUsedUpBoosterOpensTheShopAndABoughtPackIsSpentAndSaved)
{
    const std::string path =
        (std::filesystem::path(::testing::TempDir()) / "jellomix-booster-shop.db").string();
    // A file left by an interrupted run would bring its own coins and counts into this one.
    std::filesystem::remove(path);
    Core::PreferenceStore::SetInstance(std::make_unique<Core::SqlitePreferenceStore>(path));
    // Enough for exactly one pack at the price of 100 checked below, which leaves the second visit
    // to the shop with nothing to spend.
    Store().SetInt(Keys::NumCoins, 100);
    PlayWithBoosters(40);
    UI::BuyBoosterButton* button = HudButton(BoosterType::Lollipop);
    EXPECT_TRUE(button->moreGroup->IsActiveSelf());

    Tap(*button);
    Run(0.5);
    auto* shop = Front<Popups::BuyBoostersPopup>();
    ASSERT_NE(shop, nullptr);
    // With a count of zero the same button opens the shop instead of arming booster mode.
    EXPECT_FALSE(scene->boosterMode);
    EXPECT_EQ(shop->boosterNameText->text, "Lollipop");
    EXPECT_EQ(shop->boosterCostText->text, "100");
    EXPECT_EQ(shop->boosterAmountText->text, "1");
    EXPECT_EQ(shop->numCoinsText->text, "100");
    Tap(*shop->purchaseButton);
    // Time for the shop to close by itself after the sale.
    Run(0.6);
    EXPECT_FALSE(scene->IsPopupOpen());
    EXPECT_EQ(Store().GetInt(Keys::NumCoins), 0); // exactly the price
    EXPECT_EQ(Owned(BoosterType::Lollipop), 1);
    EXPECT_EQ(button->amountText->text, "1");
    EXPECT_EQ(CountSound("CoinsPopButton"), 1);
    {
        // A second look at the file, as a restarted game would see it now.
        Core::SqlitePreferenceStore reopened(path);
        // The purchase is in the file already, although the test has not called Save.
        EXPECT_EQ(reopened.GetInt(Keys::BoosterCountKey(BoosterType::Lollipop)), 1);
        EXPECT_EQ(reopened.GetInt(Keys::NumCoins), 0);
    }

    // The button now holds one lollipop, so this press arms booster mode where the first one
    // opened the shop.
    Tap(*button);
    ASSERT_TRUE(scene->boosterMode);
    TapCell(1, 1);
    EXPECT_EQ(Owned(BoosterType::Lollipop), 0);
    EXPECT_TRUE(button->moreGroup->IsActiveSelf());
    // The test saves by hand before it looks at the file again, so the check below covers the
    // stored value and not the moment it is written.
    Store().Save();
    {
        Core::SqlitePreferenceStore reopened(path);
        EXPECT_EQ(reopened.GetInt(Keys::BoosterCountKey(BoosterType::Lollipop)), 0);
    }

    // With no coins left the shop sells nothing.
    Run(AnimatedButtonBlock);
    // The last press of this button was only Tap's 0.2 s before the wait above, which makes sure
    // the block has ended. The count is zero again, so the shop opens.
    Tap(*button);
    Run(0.5);
    shop = Front<Popups::BuyBoostersPopup>();
    ASSERT_NE(shop, nullptr);
    Tap(*shop->purchaseButton);
    Run(0.6);
    EXPECT_EQ(Owned(BoosterType::Lollipop), 0);
    EXPECT_TRUE(button->moreGroup->IsActiveSelf());
    // The memory store takes over before the file is removed, since some platforms refuse to
    // delete a file that is still open.
    Core::PreferenceStore::SetInstance(std::make_unique<Core::MemoryPreferenceStore>());
    std::filesystem::remove(path);
}

// There is no separate booster type for time: the limit type changes the name and picture, and the
// purchase is counted under ExtraMoves.
TEST_F(BoosterBarTest, OnATimeLevelTheExtraMovesShopSellsExtraTimeIntoTheSameCount)
{
    Store().SetInt(Keys::NextLevel, 40);
    Store().SetInt(Keys::NumCoins, 500);
    StartScene(MakeLevel(LimitType::Time, 60, {}));
    UI::BuyBoosterButton button(BoosterType::ExtraMoves, true);
    // Set before the popup is given the button, so that the shop can name the time variant.
    button.SetLimitType(LimitType::Time);
    scene->OpenPopup<Popups::BuyBoostersPopup>(std::string(Popups::BuyBoostersPopup::Path),
                                               [&](Popups::BuyBoostersPopup* popup) { popup->SetBooster(&button); });
    // Longer than the goals reminder, which StartScene leaves running.
    Run(3.0);
    auto* shop = Front<Popups::BuyBoostersPopup>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->boosterNameText->text, "Extra Time");
    EXPECT_EQ(shop->boosterImage->image, "UI/Booster/ExtraTime");
    // Called directly, without a touch, and checked without running time: the sale is complete
    // when the call returns.
    shop->OnBuyButtonPressed();
    EXPECT_EQ(Owned(BoosterType::ExtraMoves), 1);
    EXPECT_EQ(button.amountText->text, "1");
}

TEST_F(BoosterBarTest, APreLevelButtonArmsAndDisarmsWithoutSpending)
{
    Own(BoosterType::ExtraMoves, 2);
    UI::BuyBoosterButton button(BoosterType::ExtraMoves, true);
    button.UpdateAmount(2);
    // A direct call does not go through the touch path, so the second press can follow with no
    // wait for the button's block.
    button.OnButtonPressed();
    EXPECT_TRUE(button.IsActivated());
    EXPECT_TRUE(Common::BoosterData::IsActive(BoosterType::ExtraMoves));
    button.OnButtonPressed();
    EXPECT_FALSE(button.IsActivated());
    EXPECT_FALSE(Common::BoosterData::IsActive(BoosterType::ExtraMoves));
    // Arming only marks the booster. The count is taken when play begins, as the next test shows.
    EXPECT_EQ(Owned(BoosterType::ExtraMoves), 2);
}

TEST_F(BoosterBarTest, ArmedStartingBoostersActWhenPlayBegins)
{
    Own(BoosterType::ExtraMoves, 1);
    Own(BoosterType::SweetStart, 1);
    // Both must be armed before the scene starts, because the extra moves are added during the
    // start: 20 + 5 = 25 before any time runs.
    Common::BoosterData::Activate(BoosterType::ExtraMoves);
    Common::BoosterData::Activate(BoosterType::SweetStart);
    Store().SetInt(Keys::NextLevel, 40);
    StartScene(MakeLevel(LimitType::Moves, 20, {}));
    EXPECT_EQ(scene->gameBoard->currentLimit, 25);
    Run(Scenes::LevelPlay::GoalsPopupTime + 2.5);
    int striped = 0;
    for (const Common::Tile* tile : scene->gameBoard->GetTiles()) {
        // Cells without a tile come back as null and count as 0.
        striped += tile && tile->Kind() == Common::TileKind::StripedCandy ? 1 : 0;
    }
    EXPECT_EQ(striped, 3);
    EXPECT_EQ(Owned(BoosterType::ExtraMoves), 0);
    EXPECT_EQ(Owned(BoosterType::SweetStart), 0);
}

// Two levels matter in each case: the one loaded into the popup and the furthest one reached,
// which decides the boosters shown. Replaying 16 with 40 reached therefore offers all three.
TEST_F(BoosterBarTest, TheStartPopupOffersTheUnlockedPreLevelBoostersAndClearsStaleOnes)
{
    struct Case {
        int level;
        int nextLevel;
        std::vector<BoosterType> shown;
        const char* extraPicture;
    };
    // The scene itself plays a moves level each time, so the ExtraTime picture can only come from
    // the level loaded into the popup. Reached level 6 shows ExtraMoves and 5 shows nothing, which
    // pins the step at which it unlocks.
    for (const Case& c : {Case{6, 6, {BoosterType::ExtraMoves}, "UI/Booster/ExtraMoves"},
                          Case{5, 5, {}, "UI/Booster/ExtraTime"},
                          Case{16, 40, {BoosterType::ExtraMoves, BoosterType::ComboClear, BoosterType::SweetStart},
                               "UI/Booster/ExtraTime"}}) {
        Store().SetInt(Keys::NextLevel, c.nextLevel);
        Common::BoosterData::Activate(BoosterType::SweetStart); // armed for some other level
        StartScene(MakeLevel(LimitType::Moves, 20, {}));
        scene->OpenPopup<Popups::StartGamePopup>("Popups/StartGamePopup",
                                                 [&](Popups::StartGamePopup* popup) { popup->LoadLevelData(c.level); });
        Run(3.0);
        auto* popup = dynamic_cast<Popups::StartGamePopup*>(scene->GetCurrentPopup());
        ASSERT_NE(popup, nullptr) << c.level;
        EXPECT_TRUE(Common::BoosterData::ActiveBoosters.empty()) << c.level;
        std::vector<BoosterType> shown;
        for (UI::BuyBoosterButton* button : popup->boosterBar->VisibleButtons()) {
            shown.push_back(button->boosterType);
        }
        EXPECT_EQ(shown, c.shown) << c.level;
        // With nothing to offer, the bar's parent is hidden too, not just the buttons.
        EXPECT_EQ(popup->boosterBar->Parent()->IsActiveSelf(), !c.shown.empty()) << c.level;
        EXPECT_EQ(popup->extraImage->image, c.extraPicture) << c.level;
        // front() on an empty list is undefined, and without a booster there is no link to check.
        if (!shown.empty()) {
            EXPECT_EQ(popup->playButton->navigation.up, popup->boosterBar->VisibleButtons().front()) << c.level;
            EXPECT_EQ(popup->boosterBar->VisibleButtons().front()->navigation.down, popup->playButton) << c.level;
        }
        // The next case builds its own scene, so this one goes first and gets a moment to finish.
        scene->Destroy();
        Run(0.1);
    }
}

TEST_F(BoosterBarTest, UnderTheTutorialTheNamesAndTheCancelButtonStandAboveItsOverlay)
{
    Own(BoosterType::Bomb, 1);
    PlayWithBoosters(40);
    // An empty, unanimated popup stands in under the tutorial's path, so the scene finds that path
    // in front without any of the tutorial's own widgets.
    Core::Resources::SetOverlay("Popups/TutorialPopup", R"({"class": "LoadingPopup", "animated": false, "widgets": []})");
    scene->OpenPopup<Core::Popup>("Popups/TutorialPopup", {}, false, 0.0);
    Run(0.2);
    ASSERT_EQ(FrontPopup(), "Popups/TutorialPopup");
    scene->EnableBoosterMode(HudButton(BoosterType::Bomb));
    EXPECT_TRUE(scene->boosterMode);
    EXPECT_EQ(scene->ingameBoosterTitleText->Parent(), scene->canvas);
    EXPECT_EQ(scene->ingameBoosterDescText->Parent(), scene->canvas);
    EXPECT_EQ(scene->disableBoosterModeButton->Parent(), scene->canvas);
    // The cancel button is in view but cannot be pressed, so the player cannot put the booster
    // down in the middle of the tutorial.
    EXPECT_FALSE(scene->disableBoosterModeButton->IsInteractable());
    EXPECT_FALSE(scene->ingameBoosterPanel->IsActiveSelf());
    // The board still takes the booster under the tutorial (through its cut-out, which this
    // stand-in overlay does not have: the press goes to the board directly).
    EXPECT_EQ(scene->gameBoard->HandleBoosterInput(scene->currentBoosterButton, scene->gameBoard->GetTile(2, 2)),
              Common::BoosterOutcome::Used);
    EXPECT_FALSE(scene->boosterMode);
    EXPECT_EQ(Owned(BoosterType::Bomb), 0);
    EXPECT_EQ(scene->disableBoosterModeButton->Parent(), scene->gameUi);
    EXPECT_TRUE(scene->disableBoosterModeButton->IsInteractable());

    // Without the tutorial the texts go back onto the HUD and the panel shows.
    scene->CloseCurrentPopup();
    Run(0.6);
    // The first bomb was spent above, so another is needed for the second round.
    Own(BoosterType::Bomb, 1);
    scene->EnableBoosterMode(HudButton(BoosterType::Bomb));
    EXPECT_EQ(scene->ingameBoosterTitleText->Parent(), scene->gameUi);
    EXPECT_TRUE(scene->ingameBoosterPanel->IsActiveSelf());
    EXPECT_TRUE(scene->disableBoosterModeButton->IsInteractable());
}

TEST_F(BoosterBarTest, InLevelButtonsIgnorePressesDuringTheAward)
{
    Own(BoosterType::Lollipop, 1);
    PlayWithBoosters(40);
    // Starts the award directly, with a lollipop owned and unlocked, so only the award can be the
    // reason the press is ignored.
    scene->gameBoard->AwardSpecialCandies();
    HudButton(BoosterType::Lollipop)->OnButtonPressed();
    EXPECT_FALSE(scene->boosterMode);
}

} // namespace
} // namespace Cordelo::Game::Testing
