#pragma once
// What the level's tutorial and the start popup's tutorial show alike: the dark layer with its
// holes, the host's dialog (the chosen host's picture and name, a typed-out text, continue and
// skip) and the pointing finger. Each popup's template names these widgets the same way.

#include "engine/ui/CutoutOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/AnimatedButton.h"
#include "presentation/Popup.h"

#include <string>

namespace Cordelo::Localization {
class TextTypeWriter;
}

namespace Cordelo::Game::Tutorial {

class TutorialDialogPopup : public Core::Popup {
public:
    static constexpr const char* GirlHostName = "Marwen";
    static constexpr const char* BoyHostName = "Tolvin";

    virtual void OnContinueButtonPressed() = 0;
    virtual void OnSkipButtonPressed() = 0;

protected:
    /// Finds the dialog's widgets in the template, types the body text out on demand, wires
    /// continue and skip, and hides the finger (it points; it never takes a press meant for what
    /// is under it).
    void FindDialogParts();
    /// Shows the host the player chose (the girl unless avatar_selected is not 0) and returns the
    /// host's name, also written into the name text.
    std::string ShowChosenHost();

    Core::Ui::CutoutOverlay* mask = nullptr;
    Core::Ui::Widget* dialogPanel = nullptr;
    Core::AnimatedButton* continueButton = nullptr;
    Core::AnimatedButton* skipButton = nullptr;
    Core::Ui::Image* boyAvatar = nullptr;
    Core::Ui::Image* girlAvatar = nullptr;
    Core::Ui::Text* nameText = nullptr;
    Core::Ui::Text* bodyLabel = nullptr;
    Localization::TextTypeWriter* bodyText = nullptr;
    Core::Ui::Image* finger = nullptr;
};

} // namespace Cordelo::Game::Tutorial
