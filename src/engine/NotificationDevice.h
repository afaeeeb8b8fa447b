#pragma once
// The system's notifications: shows one now, withdraws one shown, and asks the player's
// permission where the system wants it asked (the browser). Scheduling lives above, in the game:
// the device only shows what falls due. Implementations: the desktop's session service through
// libnotify (engine/sdl), the page's Notification API (engine/web), and a recording one here.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Core {

/// What the player said when asked to allow notifications.
enum class NotificationPermission { Granted, Denied, NotAsked };

class NotificationDevice {
public:
    virtual ~NotificationDevice() = default;
    /// Whether notifications can be shown at all (a desktop without the library, a page that was
    /// refused, are not).
    virtual bool IsAvailable() const = 0;
    /// Shows it now; showing `tag` again replaces the earlier one. False when nothing was shown.
    virtual bool Show(std::string_view tag, std::string_view title, std::string_view text) = 0;
    /// Takes a shown notification away, if it is still there.
    virtual void Withdraw(std::string_view tag) = 0;
    /// Asks the player (the browser's prompt); systems that need no asking answer Granted.
    virtual void RequestPermission() {}
    virtual NotificationPermission Permission() const { return NotificationPermission::Granted; }

    /// The device in use: a recording one until the app installs the system's.
    static NotificationDevice& Instance();
    /// Null goes back to a fresh recording one.
    static void Install(std::unique_ptr<NotificationDevice> device);
};

/// Remembers what was shown and withdrawn, in order.
class RecordingNotificationDevice final : public NotificationDevice {
public:
    struct Shown {
        std::string tag;
        std::string title;
        std::string text;
    };
    bool IsAvailable() const override { return available; }
    bool Show(std::string_view tag, std::string_view title, std::string_view text) override;
    void Withdraw(std::string_view tag) override { withdrawn.emplace_back(tag); }
    void RequestPermission() override { ++permissionRequests; }

    std::vector<Shown> shown;
    std::vector<std::string> withdrawn;
    int permissionRequests = 0;
    bool available = true;
};

} // namespace Cordelo::Core
