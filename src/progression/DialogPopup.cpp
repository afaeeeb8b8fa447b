/*
 * Asks a question with two actions, each wired to its own button. OnCreate finds the widgets by
 * name, and the opener then sets texts and actions before a press can use them. Yes and No differ
 * only in the action they run before closing.
 */
#include "progression/DialogPopup.h"

#include "engine/ui/Text.h"
#include "presentation/AnimatedButton.h"

namespace Cordelo::Game::Popups {

namespace {
// Leaves the text unset when the layout has no such widget, so a popup without, say, a title still
// works.
void SetIfPresent(Core::Ui::Text* widget, std::string text)
{
    if (widget) {
        widget->text = std::move(text);
    }
}
} // namespace

void DialogPopup::OnCreate()
{
    Popup::OnCreate();
    titleText = WidgetAs<Core::Ui::Text>("TitleText");
    bodyText = WidgetAs<Core::Ui::Text>("BodyText");
    yesText = WidgetAs<Core::Ui::Text>("YesText");
    noText = WidgetAs<Core::Ui::Text>("NoText");
    if (auto* yes = WidgetAs<Core::AnimatedButton>("YesButton")) {
        yes->onClick.Add([this] { OnYesButtonPressed(); });
    }
    if (auto* no = WidgetAs<Core::AnimatedButton>("NoButton")) {
        no->onClick.Add([this] { OnNoButtonPressed(); });
    }
    if (auto* close = WidgetAs<Core::AnimatedButton>("CloseButton")) {
        close->onClick.Add([this] { OnCloseButtonPressed(); });
    }
}

void DialogPopup::SetTitleText(std::string text) { SetIfPresent(titleText, std::move(text)); }
void DialogPopup::SetBodyText(std::string text) { SetIfPresent(bodyText, std::move(text)); }
void DialogPopup::SetYesText(std::string text) { SetIfPresent(yesText, std::move(text)); }
void DialogPopup::SetNoText(std::string text) { SetIfPresent(noText, std::move(text)); }

void DialogPopup::OnYesButtonPressed()
{
    // Once one answer has started the closing, a further press of either button is ignored, so at
    // most one of the two actions runs.
    if (IsClosing()) {
        return;
    }
    if (onYes) {
        onYes();
    }
    Close();
}

void DialogPopup::OnNoButtonPressed()
{
    if (IsClosing()) {
        return;
    }
    if (onNo) {
        onNo();
    }
    Close();
}

// Runs neither action, so dismissing the question is not the same as answering No.
void DialogPopup::OnCloseButtonPressed() { Close(); }

} // namespace Cordelo::Game::Popups
