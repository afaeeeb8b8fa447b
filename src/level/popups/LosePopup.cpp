// The lose popup: retry, or retry with a free booster after a rewarded video.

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

// Offers another try after a loss, with a free booster when a rewarded video can be shown.
// OnCreate starts with the plain retry button, and OnStart swaps it for the pair with and without
// booster if a video is ready and a life is left. Both plain retries go through the base class's
// replay; the booster path runs in the video's callback, which grants, arms, closes and restarts
// in that order. The destructor stops the "Rain" sound, so it ends however the popup goes.
LosePopup::~LosePopup()
{
    if (Core::SoundManager::instance) {
        Core::SoundManager::instance->StopSound("Rain");
    }
}

void LosePopup::OnCreate()
{
    EndGamePopup::OnCreate();
    buttonClose = WidgetAs<Core::AnimatedButton>("CloseButton");
    buttonRetry = WidgetAs<Core::AnimatedButton>("RetryButton");
    buttonRetryWithoutBooster = WidgetAs<Core::AnimatedButton>("RetryWithoutBoosterButton");
    buttonRetryWithFreeBooster = WidgetAs<Core::AnimatedButton>("RetryWithFreeBoosterButton");
    BindButton("RetryButton", [this] { OnReplayButtonPressed(); });
    BindButton("RetryWithoutBoosterButton", [this] { OnReplayButtonPressed(); });
    BindButton("RetryWithFreeBoosterButton", [this] { OnReplayWithAFreeBooster(); });
    if (buttonRetryWithoutBooster) {
        buttonRetryWithoutBooster->SetActive(false);
    }
    if (buttonRetryWithFreeBooster) {
        buttonRetryWithFreeBooster->SetActive(false);
    }
}

void LosePopup::OnStart()
{
    EndGamePopup::OnStart();
    // A life is required as well because the booster path restarts without checking lives itself.
    const bool offerVideo = Common::LevelSession::Current().IsVideoAdReady() && Common::LevelSession::Current().Lives() > 0;
    if (!offerVideo) {
        return;
    }
    if (buttonRetry) {
        buttonRetry->SetActive(false);
    }
    if (buttonRetryWithoutBooster) {
        buttonRetryWithoutBooster->SetActive(true);
    }
    if (buttonRetryWithFreeBooster) {
        buttonRetryWithFreeBooster->SetActive(true);
    }
    // Linked in both directions, so that moving down from the close button reaches the booster
    // button now shown, and moving up leads back.
    if (buttonClose && buttonRetryWithFreeBooster) {
        buttonClose->navigation.down = buttonRetryWithFreeBooster;
        buttonRetryWithFreeBooster->navigation.up = buttonClose;
    }
}

void LosePopup::OnReplayWithAFreeBooster()
{
    // Checked before the video, so the player does not watch one when there is no level to
    // restart.
    if (!ParentGameScene(*this)) {
        return;
    }
    // The callback may run after the popup is gone, so it holds a weak reference instead of this
    // and gives up when that is empty.
    Core::WeakRef<Core::Popup> self(this);
    Common::LevelSession::Current().ShowVideoAd([self] {
        auto* popup = static_cast<LosePopup*>(self.Get());
        if (!popup) {
            return;
        }
        Scenes::GameScene* scene = ParentGameScene(*popup);
        if (!scene) {
            return;
        }
        static constexpr BoosterType Prizes[] = {BoosterType::ExtraMoves, BoosterType::ComboClear, BoosterType::SweetStart};
        // The bounds follow the three entries of Prizes and have to change with them.
        const BoosterType booster = Prizes[Core::Random::Range(0, 3)];
        // Granted and armed: the restart uses the gift, and the player's own count stays.
        GrantBooster(booster);
        Common::BoosterData::Activate(booster);
        popup->grantedBooster = booster;
        // The scene was fetched before this, so the restart needs nothing more from the popup.
        popup->Close();
        scene->RestartGame();
        Core::PlayMusic::Play("GameScene");
    });
}

} // namespace Cordelo::Game::Popups
