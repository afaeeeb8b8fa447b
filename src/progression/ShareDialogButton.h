#pragma once
// The invite button of the map and the title screen: shares "Hey! Join me on #Jellomix, it's
// awesome!" with the download link, under the game's short name. On a machine without a share
// sheet the text goes to the clipboard and a notice says so.

#include "presentation/AnimatedButton.h"

#include <string>

namespace Cordelo::Game::UI {

/// The invite text: the localized "Share.Invite" and the download link, joined by a space.
std::string InviteText();

class ShareDialogButton : public Core::AnimatedButton {
public:
    explicit ShareDialogButton(std::string buttonName = "ShareButton", std::string imagePath = "UI/Share");
    /// Shares the invite from the scene the button is on.
    void OnShareDialogPressed();
};

} // namespace Cordelo::Game::UI
