#pragma once
// The map's settings popup behind its back button: the in-game settings (sound, music, resume)
// with a way back to the title screen instead of leaving a level.

#include "level/popups/LevelPopups.h"

namespace Cordelo::Game::Popups {

class InLevelSettingsPopup : public InGameSettingsPopup {
public:
    static constexpr const char* Path = "Popups/InLevelSettingsPopup";

    /// The in-game popup's buttons, with "ExitButton" going home.
    void OnCreate() override;
    /// Closes the popup and fades to "HomeScene".
    void OnHomeButtonPressed();
};

/// Registers the popup's class; once at start-up.
void RegisterInLevelSettingsPopup();

} // namespace Cordelo::Game::Popups
