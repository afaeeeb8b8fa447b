#pragma once
// The generic yes/no question ("Do you really want to quit the game?"). The opener fills the texts
// and the two actions in its callback; Yes and No run their action and close, the close button only
// closes. Registered as "DialogPopup" by RegisterHomePopups.

#include "presentation/Popup.h"

#include <functional>
#include <string>

namespace Cordelo::Core {
class AnimatedButton;
}
namespace Cordelo::Core::Ui {
class Text;
}

namespace Cordelo::Game::Popups {

class DialogPopup : public Core::Popup {
public:
    Core::Ui::Text* titleText = nullptr;
    Core::Ui::Text* bodyText = nullptr;
    Core::Ui::Text* yesText = nullptr;
    Core::Ui::Text* noText = nullptr;
    std::function<void()> onYes;
    std::function<void()> onNo;

    void OnCreate() override;

    void SetTitleText(std::string text);
    void SetBodyText(std::string text);
    void SetYesText(std::string text);
    void SetNoText(std::string text);
    void SetYesAction(std::function<void()> action) { onYes = std::move(action); }
    void SetNoAction(std::function<void()> action) { onNo = std::move(action); }

    /// Runs `onYes` (when set) and closes.
    void OnYesButtonPressed();
    /// Runs `onNo` (when set) and closes.
    void OnNoButtonPressed();
    void OnCloseButtonPressed();
};

} // namespace Cordelo::Game::Popups
