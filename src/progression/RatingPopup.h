#pragma once
// The request to rate the game, opened by the win popup after enough wins, and the store page it
// and the title screen's rating button open. Registered as "RatingPopup" by RegisterHomePopups.

#include "presentation/Popup.h"

#include <string>

namespace Cordelo::Core {
class BaseScene;
}

namespace Cordelo::Game::Common {
struct GameConfiguration;
}

namespace Cordelo::Game::Popups {

/// "market://details?id=" followed by the configured package id.
std::string StorePageAddress(const Common::GameConfiguration& config);
/// The run's configuration, or the built-in defaults before the manager exists.
const Common::GameConfiguration& CurrentConfiguration();
/// Opens the store page; a machine with no program for store addresses (a desktop, a browser)
/// gets the game's website instead, and with neither the address goes to the clipboard.
void OpenStorePage(Core::BaseScene* scene);

class RatingPopup : public Core::Popup {
public:
    void OnCreate() override;
    /// Counts the showing: "num_wins" = 0 and "rating_trigger" = its value (11 when absent) + 5.
    void OnStart() override;

    /// "num_wins" = -1 (never asked again), saves, opens the store page and closes.
    void OnRateButtonPressed();
    void OnLaterButtonPressed();
};

} // namespace Cordelo::Game::Popups
