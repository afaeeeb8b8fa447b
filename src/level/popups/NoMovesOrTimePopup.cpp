// The offer to continue a lost level for coins, growing with the losing streak.

#include "level/popups/LevelPopups.h"

#include "board/Booster.h"
#include "level/popups/detail/LevelPopupHelpers.h"

#include "data/PreferenceKeys.h"
#include "data/TextFormat.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "level/GameScene.h"
#include "level/LevelSession.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SceneRegistry.h"
#include "presentation/SoundManager.h"
#include "presentation/Transition.h"

#include <algorithm>

namespace Cordelo::Game::Popups {

using Core::PreferenceStore;
namespace Keys = Common::PreferenceKeys;
namespace Ui = Core::Ui;

using detail::BindButtonOf;
using detail::LeaveToMap;
using detail::Localize;
using detail::ShowChosenAvatar;

// One count shared by all instances of this popup: SetGameScene raises it and WinPopup::OnStart
// sets it back to 0, so it measures losses since the last win.
int NoMovesOrTimePopup::LoseStreak = 0;

// The path is built from the enum member's name, so BoosterType::Lollipop gives
// "UI/Booster/Lollipop". Renaming a member therefore means renaming its picture.
std::string NoMovesOrTimePopup::BoosterSprite(BoosterType booster)
{
    return "UI/Booster/" + std::string(Common::MemberName(booster));
}

void NoMovesOrTimePopup::OnCreate()
{
    Popup::OnCreate();
    numCoinsText = WidgetAs<Ui::Text>("NumCoinsText");
    boosterText = WidgetAs<Ui::Text>("BoosterText");
    costText = WidgetAs<Ui::Text>("CostText");
    titleText = WidgetAs<Ui::Text>("TitleText");
    coinParticles = Widget("CoinParticles");
    girl = WidgetAs<Ui::Widget>("Girl");
    boy = WidgetAs<Ui::Widget>("Boy");
    plus1 = WidgetAs<Ui::Widget>("Plus1");
    plus2 = WidgetAs<Ui::Widget>("Plus2");
    boosterImage1 = WidgetAs<Ui::Image>("BoosterImage1");
    boosterImage2 = WidgetAs<Ui::Image>("BoosterImage2");
    boosterImage3 = WidgetAs<Ui::Image>("BoosterImage3");
    // Kept off until OnPlayButtonPressed has taken the coins.
    if (coinParticles) {
        coinParticles->SetActive(false);
    }
    BindButtonOf(*this, "PlayButton", [this] { OnPlayButtonPressed(); });
    BindButtonOf(*this, "ExitButton", [this] { OnExitButtonPressed(); });
}

void NoMovesOrTimePopup::OnStart()
{
    Popup::OnStart();
    if (numCoinsText) {
        numCoinsText->text = Common::FormatGroupedNumber(Common::ReadCoins(PreferenceStore::Instance()),
                                                         Core::WallClock::CultureName());
    }
    ShowChosenAvatar(girl, boy);
}

void NoMovesOrTimePopup::SetGameScene(Scenes::GameScene* scene)
{
    gameScene = scene;
    // Each call counts as one loss, even with no scene, so call this once per popup. Counting
    // comes first because the thresholds below include the present loss.
    ++LoseStreak;
    // Starts empty so that a repeated call cannot leave earlier picks for OnPlayButtonPressed to
    // grant.
    boosters.clear();
    if (!scene) {
        return;
    }
    const Common::GameConfiguration& config = scene->gameBoard->gameConfig;
    if (costText) {
        costText->text = std::to_string(config.continueCost);
    }
    const bool timeLevel = scene->CurrentLevel().limitType == LimitType::Time;
    if (titleText) {
        titleText->text = timeLevel ? Localize("NoMoves.OutOfTime", "Out of time!") : Localize("NoMoves.OutOfMoves", "Out of moves!");
    }
    std::string offer;
    if (timeLevel) {
        if (boosterImage1) {
            boosterImage1->image = extraTimeSprite;
        }
        // The offer says how much it gives, not just what.
        offer = Localize("NoMoves.ExtraSeconds", "+{0} seconds", {config.numExtraTime});
    } else {
        if (boosterImage1) {
            boosterImage1->image = BoosterSprite(BoosterType::ExtraMoves);
        }
        offer = Localize("NoMoves.ExtraMoves", "+{0} moves", {config.numExtraMoves});
    }

    // Unlocks are judged by the player's saved progress, not by the level being replayed.
    const int reached = Common::ReadNextLevel(PreferenceStore::Instance());
    // Picks one candidate at random, then records, names and shows that same pick, so what is
    // granted matches what was offered. The list must not be empty; both callers seed it with one
    // booster.
    auto offerOneOf = [&](const std::vector<BoosterType>& candidates, Ui::Image* image, Ui::Widget* plus) {
        const BoosterType booster = candidates[static_cast<std::size_t>(Core::Random::Range(0, static_cast<int>(candidates.size())))];
        boosters.push_back(booster);
        const std::string member(Common::MemberName(booster));
        // "Booster.<member>Title", with the member's name when the table lacks it.
        const std::string titleKey = Localization::FormatComposite("Booster.{0}Title", {member});
        // The leading comma relies on the extra moves or seconds already standing first in the
        // text. With 5 extra moves, a Lollipop pick and no translations, the finished line reads
        // "+5 moves, Lollipop!".
        offer += ", " + Localization::LocalizationManager::Instance().Localize(titleKey, member);
        if (image) {
            image->image = BoosterSprite(booster);
            image->SetActive(true);
        }
        if (plus) {
            plus->SetActive(true);
        }
    };
    using namespace Scenes::LevelPlay;
    // The first two losses in a row offer only the moves or seconds; the third adds a booster
    // here. Lollipop is the entry condition and the first candidate, and each further unlock
    // widens the draw.
    if (reached >= BoosterLollipopLevel && LoseStreak >= 3) {
        std::vector<BoosterType> candidates{BoosterType::Lollipop};
        if (reached >= BoosterBombLevel) {
            candidates.push_back(BoosterType::Bomb);
        }
        if (reached >= BoosterSwitchLevel) {
            candidates.push_back(BoosterType::Switch);
        }
        if (reached >= BoosterColorBombLevel) {
            candidates.push_back(BoosterType::ColorBomb);
        }
        offerOneOf(candidates, boosterImage2, plus1);
    } else {
        // The picture and its plus sign are hidden together, since ArrangeOffer would otherwise
        // reserve places for them.
        if (boosterImage2) {
            boosterImage2->SetActive(false);
        }
        if (plus1) {
            plus1->SetActive(false);
        }
    }
    // Tested apart from the block above, so from the fifth loss in a row a player with both
    // unlocks is offered two boosters, one from each list.
    if (reached >= BoosterComboClearLevel && LoseStreak >= 5) {
        std::vector<BoosterType> candidates{BoosterType::ComboClear};
        if (reached >= BoosterSweetStartLevel) {
            candidates.push_back(BoosterType::SweetStart);
        }
        offerOneOf(candidates, boosterImage3, plus2);
    } else {
        if (boosterImage3) {
            boosterImage3->SetActive(false);
        }
        if (plus2) {
            plus2->SetActive(false);
        }
    }
    offer += "!";
    if (boosterText) {
        boosterText->text = offer;
    }
    // Must come after all the SetActive calls above, because the row is made of the items that are
    // active at this moment.
    ArrangeOffer();
}

// Spaces the active items 135 units apart around x = 0. One item lands at 0, three at -135, 0 and
// 135, and five at -270 to 270. Only x changes, so each item keeps its own height.
void NoMovesOrTimePopup::ArrangeOffer()
{
    // The items shown sit as one centred row, however many there are.
    std::vector<Ui::Widget*> row;
    // The order of this list is the order on screen, from left to right, with each plus sign
    // before the booster it adds.
    for (Ui::Widget* item : {static_cast<Ui::Widget*>(boosterImage1), plus1, static_cast<Ui::Widget*>(boosterImage2), plus2,
                             static_cast<Ui::Widget*>(boosterImage3)}) {
        if (item && item->IsActiveSelf()) {
            row.push_back(item);
        }
    }
    constexpr float Step = 135.0f;
    for (std::size_t index = 0; index < row.size(); ++index) {
        row[index]->anchoredPosition.x = (static_cast<float>(index) - static_cast<float>(row.size() - 1) * 0.5f) * Step;
    }
}

void NoMovesOrTimePopup::OnPlayButtonPressed()
{
    // A second press after paying must not charge again, and without a scene there is neither a
    // price to read nor a level to continue.
    if (bought || !gameScene) {
        return;
    }
    const int cost = gameScene->gameBoard->gameConfig.continueCost;
    // The boosters are handed out only once the coins are taken, so a purchase never half-happens.
    if (!Common::LevelSession::Current().SpendCoins(cost)) {
        UI::PlayUiSound("Error");
        return;
    }
    // OnExitButtonPressed checks this too, so once the coins are gone the exit button can no
    // longer lead to the lose popup.
    bought = true;
    // Holds only the boosters earned by the streak; the extra moves or seconds are not in this
    // list.
    for (BoosterType booster : boosters) {
        GrantBooster(booster);
        // The continue places the starting candies of these; in-level ones wait on the bar.
        if (booster == BoosterType::ComboClear || booster == BoosterType::SweetStart) {
            Common::BoosterData::Activate(booster);
        }
    }
    // One save after the loop covers all the grants.
    PreferenceStore::Instance().Save();
    if (coinParticles) {
        coinParticles->SetActive(true);
    }
    UI::PlayUiSound("CoinsPopButton");
    // Copied to a local so that nothing is read from the popup once Close has run.
    Scenes::GameScene* scene = gameScene;
    Close();
    scene->Continue();
}

void NoMovesOrTimePopup::OnExitButtonPressed()
{
    if (bought) {
        return;
    }
    // Falls back to the parent scene when SetGameScene gave none, and is looked up before Close
    // for the same reason as in OnPlayButtonPressed.
    Scenes::GameScene* scene = gameScene ? gameScene : ParentGameScene(*this);
    Close();
    if (scene) {
        scene->OpenLosePopup();
    }
}

} // namespace Cordelo::Game::Popups
