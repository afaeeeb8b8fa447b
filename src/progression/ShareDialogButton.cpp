/*
 * Joins the localized invite to the configured download link, and on a press hands the result to
 * the sharing code together with the scene that holds the button.
 */
#include "progression/ShareDialogButton.h"

#include "data/GameConfiguration.h"
#include "presentation/BaseScene.h"
#include "presentation/LocalizationManager.h"
#include "presentation/Sharing.h"
#include "progression/RatingPopup.h"

namespace Cordelo::Game::UI {

std::string InviteText()
{
    const std::string invite = Localization::LocalizationManager::Instance().Localize(
        "Share.Invite", "Hey! Join me on #Jellomix, it's awesome!");
    return Localization::FormatComposite("{0} {1}", {invite, Popups::CurrentConfiguration().urlDownloadGooglePlay});
}

ShareDialogButton::ShareDialogButton(std::string buttonName, std::string imagePath)
    : AnimatedButton(std::move(buttonName), std::move(imagePath))
{
    preserveAspect = true;
    onClick.Add([this] { OnShareDialogPressed(); });
}

void ShareDialogButton::OnShareDialogPressed()
{
    Core::BaseScene* scene = nullptr;
    // Climbs from the button's parent and stops at the nearest ancestor that is a BaseScene, so
    // the button may sit at any depth in the scene's tree.
    for (Core::Node* node = Parent(); node && !scene; node = node->Parent()) {
        scene = dynamic_cast<Core::BaseScene*>(node);
    }
    Core::ShareTextFrom(scene, Popups::CurrentConfiguration().shortName, InviteText());
}

} // namespace Cordelo::Game::UI
