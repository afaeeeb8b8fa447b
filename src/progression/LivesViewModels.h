#pragma once
// What the lives popup, the lives bar and the coins bar show and do, without their widgets: each
// model subscribes to its system when started and unsubscribes when destroyed, exposes the state
// its view draws, tells the view to refresh through `onChanged`, and offers the actions its
// buttons call. The views (popup templates, map screen) bind these to their widgets.
//
//   BuyLivesBarModel bar([&scene](const std::string& path) { scene.OpenPopup(path); });
//   bar.onChanged.Add([&] { numLivesText.text = bar.NumLivesText(); ... });
//   bar.Start();

#include "data/TextFormat.h"
#include "engine/Event.h"
#include "progression/LivesSystem.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Cordelo::Game::Common {

class CoinsSystem;

/// The resource path of the lives popup.
inline constexpr const char* BuyLivesPopupPath = "Popups/BuyLivesPopup";
/// The sound of a purchase in the lives popup.
inline constexpr const char* BuyPopButtonSound = "BuyPopButton";

// ---- Lives popup ----------------------------------------------------------------------------

/// The lives popup: life icons, the time to the next life, the refill and the free-life buttons.
class BuyLivesPopupModel {
public:
    /// The number of life icons in the popup's template.
    static constexpr std::int32_t LifeIcons = 5;

    /// Works on the manager's systems, which must outlive the model.
    BuyLivesPopupModel(LivesSystem& lives, CoinsSystem& coins);
    ~BuyLivesPopupModel();
    BuyLivesPopupModel(const BuyLivesPopupModel&) = delete;
    BuyLivesPopupModel& operator=(const BuyLivesPopupModel&) = delete;

    /// Subscribes (which fills the time and the icons at once), reads the refill price and asks
    /// the advertising facade whether the free-life button can show.
    void Start();

    /// How many of the icons, from the first, show a full life.
    std::int32_t FullLifeIcons() const { return fullLifeIcons; }
    /// The time to the next life, or "Full".
    const std::string& TimeToNextLifeText() const { return timeToNextLifeText; }
    const std::string& RefillCostText() const { return refillCostText; }
    /// False once the lives are full: the view shows the disabled sprite and stops the button.
    bool RefillButtonEnabled() const { return refillButtonEnabled; }
    bool FreeLifeButtonVisible() const { return freeLifeButtonVisible; }

    /// The refill button: buys full lives when the balance covers the price. True when it did;
    /// the view then plays the life particles.
    bool PressRefill();
    /// The free-life button: shows a rewarded video; watched to the end, it fills the lives and
    /// asks the view to close.
    void PressFreeLife();
    /// The close button.
    void PressClose() { onCloseRequested.Raise(); }

    /// The shown state changed.
    Core::Event<> onChanged;
    /// The popup should close (its Close, with the close animation).
    Core::Event<> onCloseRequested;

private:
    void ShowLives(std::int32_t lives);

    LivesSystem& livesSystem;
    CoinsSystem& coinsSystem;
    LivesSystem::Subscription subscription;
    bool subscribed = false;
    std::int32_t fullLifeIcons = 0;
    std::string timeToNextLifeText;
    std::string refillCostText;
    bool refillButtonEnabled = true;
    bool freeLifeButtonVisible = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true); // a video may end after the popup went
};

// ---- Lives bar ------------------------------------------------------------------------------

/// The lives bar of the map screen: the count, the time to the next life and the button to the
/// lives popup.
class BuyLivesBarModel {
public:
    using OpenPopup = std::function<void(const std::string& path)>;

    /// `openPopup` opens a popup by path on the map scene.
    BuyLivesBarModel(LivesSystem& lives, OpenPopup openPopup);
    ~BuyLivesBarModel();
    BuyLivesBarModel(const BuyLivesBarModel&) = delete;
    BuyLivesBarModel& operator=(const BuyLivesBarModel&) = delete;

    /// Shows the count and the button state, and subscribes (which shows the time at once).
    void Start();

    const std::string& NumLivesText() const { return numLivesText; }
    const std::string& TimeToNextLifeText() const { return timeToNextLifeText; }
    /// The life picture: the enabled sprite unless no life is left.
    bool LifeImageEnabled() const { return lifeImageEnabled; }
    /// The button picture: the enabled sprite while lives are short.
    bool ButtonEnabled() const { return buttonEnabled; }

    /// Opens the lives popup while lives are short; otherwise nothing.
    void PressButton();

    Core::Event<> onChanged;

private:
    void ShowLives(std::int32_t lives);

    LivesSystem& livesSystem;
    OpenPopup openPopup;
    LivesSystem::Subscription subscription;
    bool subscribed = false;
    std::string numLivesText;
    std::string timeToNextLifeText;
    bool lifeImageEnabled = true;
    bool buttonEnabled = false;
};

// ---- Coins bar ------------------------------------------------------------------------------

/// The coins bar of the map screen: the balance with the culture's group separators.
class BuyCoinsBarModel {
public:
    explicit BuyCoinsBarModel(CoinsSystem& coins);
    ~BuyCoinsBarModel();
    BuyCoinsBarModel(const BuyCoinsBarModel&) = delete;
    BuyCoinsBarModel& operator=(const BuyCoinsBarModel&) = delete;

    /// Shows the balance and subscribes to its changes.
    void Start();
    const std::string& NumCoinsText() const { return numCoinsText; }

    Core::Event<> onChanged;

private:
    void OnCoinsChanged(std::int32_t balance);

    CoinsSystem& coinsSystem;
    Core::ListenerId listener = 0;
    std::string numCoinsText;
};

} // namespace Cordelo::Game::Common
