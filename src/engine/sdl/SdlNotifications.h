#pragma once
// Desktop notifications through the session's notification service. libnotify is loaded when the
// game starts (dlopen), not linked: a desktop without it, or without a notification service, runs
// the game the same, only without notifications.

#include "engine/NotificationDevice.h"

#include <map>
#include <memory>
#include <string>

namespace Cordelo::Core::Sdl {

class DesktopNotifications final : public NotificationDevice {
public:
    /// Loads libnotify and registers the application's name with the service; unavailable (logged
    /// once) when the library is missing or the service cannot be reached.
    explicit DesktopNotifications(std::string applicationName = "Jellomix", std::string iconPath = {});
    ~DesktopNotifications() override;
    bool IsAvailable() const override;
    bool Show(std::string_view tag, std::string_view title, std::string_view text) override;
    void Withdraw(std::string_view tag) override;

    struct Library;

private:
    std::unique_ptr<Library> library;
    std::string icon;
    /// The shown notification of each tag (a NotifyNotification), so showing a tag again or
    /// withdrawing it replaces or closes that one.
    std::map<std::string, void*, std::less<>> shown;
};

} // namespace Cordelo::Core::Sdl
