#pragma once
// The two popups the board opens by path through its host, each a template under
// resources/Popups/ and the class below registered under its name:
//
//   RegenLevelPopup ............. "Regenerating level" with dots that come and go; the board has
//                                 no move and replaces its candies 2 s after it opens; closes
//                                 itself after 3 s
//   SpecialCandiesAwardPopup .... the banner of the end-of-level award; closes itself after 1.5 s
//
// Registered by RegisterBoardPopups (the game scene's popups are registered apart, by
// RegisterLevelPopups).

#include "engine/ui/Text.h"
#include "presentation/Popup.h"

#include <string>

namespace Cordelo::Game::Popups {

/// The notice that the board has no move and is being reshuffled.
class RegenLevelPopup : public Core::Popup {
public:
    /// Seconds each stage of the dots shows.
    static constexpr double DotTime = 0.4;
    /// Seconds until the popup closes itself.
    static constexpr double ShowTime = 3.0;
    /// Rounds of dots the text runs through at most (it closes long before).
    static constexpr int DotRounds = 100;

    void OnCreate() override;
    /// Starts the dots and the closing, after the common start.
    void OnStart() override;

    /// The message ("Text" in the template); null when the template has none.
    Core::Ui::Text* text = nullptr;

private:
    Core::Routine AnimateText();
    Core::Routine CloseAfterDelay();
};

/// The banner shown while the moves left turn into special candies.
class SpecialCandiesAwardPopup : public Core::Popup {
public:
    /// Seconds until the popup closes itself; the board waits as long before it places candies.
    static constexpr double ShowTime = 1.5;

    void OnStart() override;

private:
    Core::Routine CloseAfterDelay();
};

/// Registers both classes under their template names. Safe to call again.
void RegisterBoardPopups();

} // namespace Cordelo::Game::Popups
