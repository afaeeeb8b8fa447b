/*
 * Turns lives and coin changes into the finished texts and flags that the views read. In each
 * model Start fills what it can and subscribes; the listeners then update that state and end by
 * raising `onChanged`. LivesSystem already calls one listener during Subscribe, so a view must
 * attach to `onChanged` before Start to get the first refresh. The listeners capture `this`, hence
 * the unsubscribing destructors.
 */
#include "progression/LivesViewModels.h"

#include "presentation/SoundManager.h"
#include "progression/AdManager.h"
#include "progression/CoinsSystem.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace Cordelo::Game::Common {

// ---- Lives popup ----------------------------------------------------------------------------

BuyLivesPopupModel::BuyLivesPopupModel(LivesSystem& lives, CoinsSystem& coins) : livesSystem(lives), coinsSystem(coins) {}

BuyLivesPopupModel::~BuyLivesPopupModel()
{
    *alive = false;
    if (subscribed) {
        livesSystem.Unsubscribe(subscription);
    }
}

void BuyLivesPopupModel::Start()
{
    refillCostText = std::to_string(livesSystem.LivesRefillCost());
    freeLifeButtonVisible = AdManager::IsVideoAdReady();
    if (livesSystem.IsFull()) {
        refillButtonEnabled = false;
    }
    // Subscribe runs one of these listeners before it returns, so the price and the free-life flag
    // are set above for the first `onChanged` to show them.
    subscription = livesSystem.Subscribe(
        [this](std::int32_t secondsLeft, std::int32_t lives) {
            timeToNextLifeText = FormatTimeToNextLife(secondsLeft);
            ShowLives(lives);
        },
        [this](std::int32_t lives) {
            timeToNextLifeText = LivesFullText();
            ShowLives(lives);
        });
    subscribed = true;
}

void BuyLivesPopupModel::ShowLives(std::int32_t lives)
{
    // LivesSystem keeps a stored count above the maximum, so 7 lives still fill just the 5 icons.
    fullLifeIcons = std::clamp(lives, 0, LifeIcons);
    if (lives >= livesSystem.MaxLives()) {
        refillButtonEnabled = false;
    }
    onChanged.Raise();
}

bool BuyLivesPopupModel::PressRefill()
{
    if (!refillButtonEnabled || !coinsSystem.CanAfford(livesSystem.LivesRefillCost())) {
        return false;
    }
    // RefillLives repeats the checks, takes the coins and stops the countdown, whose finish event
    // runs the second listener: icons and time text are refreshed through it, not here.
    if (!livesSystem.RefillLives()) {
        return false;
    }
    Core::PlaySound::Play(BuyPopButtonSound);
    refillButtonEnabled = false;
    onChanged.Raise();
    return true;
}

void BuyLivesPopupModel::PressFreeLife()
{
    LivesSystem* lives = &livesSystem;
    std::weak_ptr<bool> stillOpen = alive;
    AdManager::ShowVideoAd([this, lives, stillOpen] {
        // The lives system belongs to the manager and outlives every popup; the popup may be gone.
        lives->RefillLivesForFree();
        Core::PlaySound::Play(BuyPopButtonSound);
        // Checked before `this` is touched: the lock fails once a destroyed popup has released the
        // flag. The refill above went through the copied pointer, so the player gets the lives
        // either way.
        if (auto open = stillOpen.lock(); open && *open) {
            onCloseRequested.Raise();
        }
    });
}

// ---- Lives bar ------------------------------------------------------------------------------

BuyLivesBarModel::BuyLivesBarModel(LivesSystem& lives, OpenPopup open) : livesSystem(lives), openPopup(std::move(open)) {}

BuyLivesBarModel::~BuyLivesBarModel()
{
    if (subscribed) {
        livesSystem.Unsubscribe(subscription);
    }
}

void BuyLivesBarModel::Start()
{
    const std::int32_t lives = livesSystem.Lives();
    numLivesText = std::to_string(lives);
    buttonEnabled = lives < livesSystem.MaxLives();
    subscription = livesSystem.Subscribe(
        [this](std::int32_t secondsLeft, std::int32_t count) {
            timeToNextLifeText = FormatTimeToNextLife(secondsLeft);
            buttonEnabled = count < livesSystem.MaxLives();
            ShowLives(count);
        },
        [this](std::int32_t count) {
            timeToNextLifeText = LivesFullText();
            buttonEnabled = false;
            ShowLives(count);
        });
    subscribed = true;
}

void BuyLivesBarModel::ShowLives(std::int32_t lives)
{
    numLivesText = std::to_string(lives);
    lifeImageEnabled = lives != 0;
    onChanged.Raise();
}

void BuyLivesBarModel::PressButton()
{
    // Asks the system instead of the cached `buttonEnabled`; calling an empty `openPopup` would
    // throw.
    if (!livesSystem.IsFull() && openPopup) {
        openPopup(BuyLivesPopupPath);
    }
}

// ---- Coins bar ------------------------------------------------------------------------------

BuyCoinsBarModel::BuyCoinsBarModel(CoinsSystem& coins) : coinsSystem(coins) {}

BuyCoinsBarModel::~BuyCoinsBarModel()
{
    if (listener != 0) {
        coinsSystem.Unsubscribe(listener);
    }
}

void BuyCoinsBarModel::Start()
{
    // Shown once by hand, so the text is filled without waiting for the balance to change.
    OnCoinsChanged(coinsSystem.Balance());
    listener = coinsSystem.Subscribe([this](std::int32_t balance) { OnCoinsChanged(balance); });
}

void BuyCoinsBarModel::OnCoinsChanged(std::int32_t balance)
{
    numCoinsText = FormatGroupedNumber(balance, Core::WallClock::CultureName());
    onChanged.Raise();
}

} // namespace Cordelo::Game::Common
