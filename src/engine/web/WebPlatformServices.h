#pragma once
// The browser's services (WebAssembly builds only): addresses open in a new tab, shared texts go
// to the page's share sheet where the browser has one and to the clipboard otherwise, and the game
// never quits (a page cannot close itself). What was opened and shared is also listed in the
// page's status object (window.jellomix.opened, .shared) for the page's tests.

#include "engine/PlatformServices.h"

namespace Cordelo::Core::Web {

class WebPlatformServices final : public PlatformServices {
public:
    /// Web and mail addresses open in a new tab; other schemes (the store's "market:") are refused,
    /// since a desktop browser has no program for them and the tab would only show an error.
    bool OpenAddress(std::string_view address) override;
    ShareOutcome ShareText(std::string_view title, std::string_view text) override;
    bool CopyText(std::string_view text) override;
    bool CanQuit() const override { return false; }
    void Quit() override {}
};

} // namespace Cordelo::Core::Web
