#pragma once
// The desktop's services: addresses go to the desktop's opener, shared texts to the clipboard (a
// desktop has no share sheet), and quitting ends the window's loop.

#include "engine/PlatformServices.h"

namespace Cordelo::Core::Sdl {

class DesktopPlatformServices final : public PlatformServices {
public:
    /// Web and mail addresses go straight to SDL's opener. Any other scheme (the store's
    /// "market:") first asks the desktop whether a program is registered for it, since the opener
    /// accepts every address and fails later where nobody sees it.
    bool OpenAddress(std::string_view address) override;
    /// The clipboard: a desktop has no share sheet.
    ShareOutcome ShareText(std::string_view title, std::string_view text) override;
    bool CopyText(std::string_view text) override;
    bool CanQuit() const override { return true; }
    /// Posts a quit event, which the window's loop reads like the window's close button.
    void Quit() override;
};

/// Whether the desktop has a program for addresses of this scheme (asks xdg-mime; false when it is
/// missing). Web and mail schemes are always handled.
bool DesktopHandlesScheme(const std::string& scheme);

} // namespace Cordelo::Core::Sdl
