#pragma once
// Notifications in the browser (WebAssembly builds only), through the page's Notification API.
// The page asks the player's permission only when the player turns notifications on; until then,
// and after a refusal, nothing is shown.

#include "engine/NotificationDevice.h"

namespace Cordelo::Core::Web {

class WebNotifications final : public NotificationDevice {
public:
    bool IsAvailable() const override;
    bool Show(std::string_view tag, std::string_view title, std::string_view text) override;
    void Withdraw(std::string_view tag) override;
    /// Shows the browser's prompt (it answers later; Permission() reads the answer).
    void RequestPermission() override;
    NotificationPermission Permission() const override;
};

} // namespace Cordelo::Core::Web
