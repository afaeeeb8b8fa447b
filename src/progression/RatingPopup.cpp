/*
 * Showing the popup already counts as asking: OnStart resets the win count and raises the trigger
 * in the preference store before the player answers. The later button only closes, while the rate
 * button replaces the fresh count with -1 and then opens the store page. The page's address and
 * its website fallback both come from CurrentConfiguration, so they work with or without a live
 * manager.
 */
#include "progression/RatingPopup.h"

#include "data/GameConfiguration.h"
#include "data/GameplayConstants.h"
#include "data/PreferenceKeys.h"
#include "engine/PreferenceStore.h"
#include "presentation/AnimatedButton.h"
#include "presentation/Sharing.h"
#include "progression/PuzzleMatchManager.h"

namespace Cordelo::Game::Popups {

namespace Keys = Common::PreferenceKeys;

/// Added to "rating_trigger" each time the request shows.
constexpr int RatingPopupIncrement = Common::GameplayConstants::RatingPopupIncrement;

std::string StorePageAddress(const Common::GameConfiguration& config)
{
    return "market://details?id=" + config.packageId;
}

const Common::GameConfiguration& CurrentConfiguration()
{
    if (Common::PuzzleMatchManager::instance) {
        return Common::PuzzleMatchManager::instance->gameConfig;
    }
    // Built once on first use and kept until the program ends, so the returned reference stays
    // valid.
    static const Common::GameConfiguration defaults;
    return defaults;
}

void OpenStorePage(Core::BaseScene* scene)
{
    const Common::GameConfiguration& config = CurrentConfiguration();
    Core::OpenAddressOr(scene, StorePageAddress(config), config.urlWebsite);
}

void RatingPopup::OnCreate()
{
    Popup::OnCreate();
    if (auto* rate = WidgetAs<Core::AnimatedButton>("RateButton")) {
        rate->onClick.Add([this] { OnRateButtonPressed(); });
    }
    if (auto* later = WidgetAs<Core::AnimatedButton>("LaterButton")) {
        later->onClick.Add([this] { OnLaterButtonPressed(); });
    }
}

void RatingPopup::OnStart()
{
    Popup::OnStart();
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    const int trigger = Common::ReadRatingTrigger(store);
    Common::WriteNumWins(store, 0);
    // With nothing stored, the first showing writes 16 and the second 21.
    Common::WriteRatingTrigger(store, trigger + RatingPopupIncrement);
    store.Save();
}

void RatingPopup::OnRateButtonPressed()
{
    // A press while the popup is already closing must not open the store page again.
    if (IsClosing()) {
        return;
    }
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    // This overwrites the 0 that OnStart wrote, and is saved before the player leaves for the
    // store page.
    Common::WriteNumWins(store, -1);
    store.Save();
    OpenStorePage(parentScene.Get());
    Close();
}

void RatingPopup::OnLaterButtonPressed() { Close(); }

} // namespace Cordelo::Game::Popups
