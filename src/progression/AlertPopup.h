#pragma once
// A message with one button ("You earned 20 coins!"). The opener fills the texts and the action in
// its callback; Ok runs the action and closes, the close button only closes. Registered as
// "AlertPopup" by RegisterHomePopups.

#include "presentation/Popup.h"

#include <functional>
#include <string>

namespace Cordelo::Core::Ui {
class Text;
}

namespace Cordelo::Game::Popups {

class AlertPopup : public Core::Popup {
public:
    Core::Ui::Text* titleText = nullptr;
    Core::Ui::Text* bodyText = nullptr;
    Core::Ui::Text* okText = nullptr;
    std::function<void()> onOk;

    void OnCreate() override;

    void SetTitleText(std::string text);
    void SetBodyText(std::string text);
    void SetOkText(std::string text);
    /// Sets `onOk`.
    void SetYesAction(std::function<void()> action) { onOk = std::move(action); }

    /// Runs `onOk` (when set) and closes.
    void OnOkButtonPressed();
    void OnCloseButtonPressed();
};

} // namespace Cordelo::Game::Popups
