/*
 * Looks up the dialog's widgets by name in the template and passes continue and skip presses to
 * the derived popup's handlers. FindDialogParts has to run before ShowChosenHost, which fills in
 * the widgets found there. Widgets used here are tested for null first, so a template lacking one
 * simply goes without that part.
 */
#include "tutorial/TutorialDialogPopup.h"

#include "data/PreferenceKeys.h"
#include "engine/PreferenceStore.h"
#include "presentation/TextTypeWriter.h"

namespace Cordelo::Game::Tutorial {

void TutorialDialogPopup::FindDialogParts()
{
    mask = WidgetAs<Core::Ui::CutoutOverlay>("Mask");
    dialogPanel = WidgetAs<Core::Ui::Widget>("DialogPanel");
    continueButton = WidgetAs<Core::AnimatedButton>("ContinueButton");
    skipButton = WidgetAs<Core::AnimatedButton>("SkipButton");
    boyAvatar = WidgetAs<Core::Ui::Image>("BoyAvatar");
    girlAvatar = WidgetAs<Core::Ui::Image>("GirlAvatar");
    nameText = WidgetAs<Core::Ui::Text>("NameText");
    bodyLabel = WidgetAs<Core::Ui::Text>("BodyText");
    finger = WidgetAs<Core::Ui::Image>("Finger");
    if (bodyLabel) {
        // The typewriter writes into the label it is a child of; with playOnStart off it waits for
        // the popup to call ChangeText.
        bodyText = &bodyLabel->CreateChild<Localization::TextTypeWriter>(*bodyLabel);
        bodyText->playOnStart = false;
    }
    if (continueButton) {
        continueButton->onClick.Add([this] { OnContinueButtonPressed(); });
    }
    if (skipButton) {
        skipButton->onClick.Add([this] { OnSkipButtonPressed(); });
    }
    if (finger) {
        finger->SetActive(false);
        finger->raycastTarget = false;
    }
}

std::string TutorialDialogPopup::ShowChosenHost()
{
    const bool boy = Common::ReadBoyAvatarSelected(Core::PreferenceStore::Instance());
    if (girlAvatar) {
        girlAvatar->SetActive(!boy);
    }
    if (boyAvatar) {
        boyAvatar->SetActive(boy);
    }
    // Returned even where the template has no name text.
    std::string name = boy ? BoyHostName : GirlHostName;
    if (nameText) {
        nameText->text = name;
    }
    return name;
}

} // namespace Cordelo::Game::Tutorial
