/*
 * Looks up its widgets by name when created and wires the buttons to the two handlers. A widget
 * the popup lacks leaves a null pointer, and its setter then ignores the text. The setters
 * therefore have an effect only after OnCreate.
 */
#include "progression/AlertPopup.h"

#include "engine/ui/Text.h"
#include "presentation/AnimatedButton.h"

namespace Cordelo::Game::Popups {

void AlertPopup::OnCreate()
{
    Popup::OnCreate();
    titleText = WidgetAs<Core::Ui::Text>("TitleText");
    bodyText = WidgetAs<Core::Ui::Text>("BodyText");
    okText = WidgetAs<Core::Ui::Text>("OkText");
    if (auto* ok = WidgetAs<Core::AnimatedButton>("OkButton")) {
        ok->onClick.Add([this] { OnOkButtonPressed(); });
    }
    if (auto* close = WidgetAs<Core::AnimatedButton>("CloseButton")) {
        close->onClick.Add([this] { OnCloseButtonPressed(); });
    }
}

void AlertPopup::SetTitleText(std::string text)
{
    if (titleText) {
        titleText->text = std::move(text);
    }
}

void AlertPopup::SetBodyText(std::string text)
{
    if (bodyText) {
        bodyText->text = std::move(text);
    }
}

void AlertPopup::SetOkText(std::string text)
{
    if (okText) {
        okText->text = std::move(text);
    }
}

void AlertPopup::OnOkButtonPressed()
{
    // A second press during closing must not run the action again, which could grant something
    // twice.
    if (IsClosing()) {
        return;
    }
    if (onOk) {
        onOk();
    }
    Close();
}

void AlertPopup::OnCloseButtonPressed() { Close(); }

} // namespace Cordelo::Game::Popups
