/*
 * Offers coins for watching a video and then rests. Refresh shows the button when an ad is ready
 * and the stored rest time has passed; a press hands OnRewardedVideoCompleted to the ad manager as
 * its callback. That callback pays the coins, announces them in the level scene, stores the end of
 * the next rest and hides the button. Nothing here runs on a timer, so the button returns only
 * when Refresh is called after the rest.
 */
#include "progression/RewardedAdButton.h"

#include "data/GameConfiguration.h"
#include "data/PreferenceKeys.h"
#include "engine/PreferenceStore.h"
#include "engine/WallClock.h"
#include "engine/ui/Text.h"
#include "presentation/BaseScene.h"
#include "presentation/LocalizationManager.h"
#include "progression/AdManager.h"
#include "progression/AlertPopup.h"
#include "progression/CoinsSystem.h"
#include "progression/PuzzleMatchManager.h"
#include "progression/RatingPopup.h"

namespace Cordelo::Game::UI {

namespace Keys = Common::PreferenceKeys;
using Core::Color;

RewardedAdButton::RewardedAdButton() : AnimatedButton("RewardedAdButton", "UI/Video")
{
    preserveAspect = true;
    // The amount is read once, at construction; a button made before the manager exists shows the
    // built-in default.
    amountText = &CreateChild<Core::Ui::Text>("AmountText", "+" + std::to_string(Popups::CurrentConfiguration().rewardedAdCoins));
    amountText->AnchorAt({0.5f, 0.0f}, {160.0f, 56.0f}, {0.0f, -6.0f});
    amountText->fontSize = 40.0f;
    amountText->color = Color::FromHex(0xFFE066);
    amountText->SetOutline(Color::FromHex(0x4A1A6A), 5.0f);
    onClick.Add([this] { OnPressed(); });
}

bool RewardedAdButton::ShouldShow()
{
    if (!Common::AdManager::IsVideoAdReady()) {
        return false;
    }
    const std::optional<Core::DateTime> next = Common::ReadCultureDate(Core::PreferenceStore::Instance(), Keys::NextRewardedVideo);
    // No stored date means no rest is running. The end moment itself already counts as over.
    return !next || *next <= Core::WallClock::Now();
}

void RewardedAdButton::Refresh() { SetActive(ShouldShow()); }

void RewardedAdButton::OnPressed()
{
    // Paying and resting both wait for the callback, so a press alone gives no coins and starts no
    // rest.
    Common::AdManager::ShowVideoAd([this] { OnRewardedVideoCompleted(); });
}

void RewardedAdButton::OnRewardedVideoCompleted()
{
    const int coins = Popups::CurrentConfiguration().rewardedAdCoins;
    if (Common::PuzzleMatchManager::instance && Common::PuzzleMatchManager::instance->coinsSystem) {
        Common::PuzzleMatchManager::instance->coinsSystem->BuyCoins(coins);
    }
    Core::BaseScene* scene = Core::BaseScene::Current();
    if (scene && scene->name == "LevelScene") {
        // `coins` is captured by value, so the text has its own copy however late the popup is
        // filled in.
        scene->OpenPopup<Popups::AlertPopup>("Popups/AlertPopup", [coins](Popups::AlertPopup* alert) {
            // The popup may not have been created; the coins are paid above either way.
            if (!alert) {
                return;
            }
            auto& texts = Localization::LocalizationManager::Instance();
            alert->SetTitleText(texts.Localize("Reward.Title", "Reward"));
            alert->SetBodyText(texts.Localize("Reward.Body", "You earned {0} coins!", {coins}));
            alert->SetOkText(texts.Localize("Shared.Ok", "Ok"));
        });
    }
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    // The rest counts from the completed video, not from the press.
    Common::WriteCultureDate(store, Keys::NextRewardedVideo, Core::WallClock::Now().AddSeconds(RestSeconds));
    store.Save();
    SetActive(false);
}

} // namespace Cordelo::Game::UI
