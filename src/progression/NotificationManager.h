#pragma once
// The game's words for the local notification scheduler. Until a scheduler is installed the
// calls do nothing, so game code can always call through `instance`.
//
//   NotificationManager::instance->ScheduleNotification(title, text, deliveryTime,
//                                                       NotificationManager::TAG_LIVES);

#include "engine/WallClock.h"

#include <string_view>

namespace Cordelo::Game::Common {

/// The notification facade. The base class does nothing; the real scheduler derives from it.
class NotificationManager {
public:
    static constexpr int ID_LIVES = 0;
    static constexpr int ID_WHEEL = 1;
    static constexpr int ID_WELCOME = 2;
    static constexpr std::string_view TAG_LIVES = "LIVES_REFRESHED";
    static constexpr std::string_view TAG_WHEEL = "WHEEL_AVAILABLE";
    static constexpr std::string_view TAG_WELCOME = "WELCOME_BACK";

    /// The facade in use; never null (a do-nothing one until another is installed).
    static NotificationManager* instance;
    /// Installs a facade (not owned; it must outlive its use); null goes back to the do-nothing one.
    static void SetInstance(NotificationManager* manager);

    virtual ~NotificationManager() = default;

    /// Stores "notification_enabled" and saves the store at once; turning them off also cancels
    /// what is scheduled, lives first, then the wheel, then the welcome back. Turning them on
    /// schedules nothing (the next trigger does); it lets the scheduler ask the system's permission.
    static void SetNotificationEnabled(bool enabled);
    /// The player's choice (allowed until they turn it off), where the system lets the game show
    /// notifications: a page the player has not allowed, or has refused, shows none and reads off.
    static bool AreNotificationsEnabled();

    /// Delivers the notification at `deliveryTime`; scheduling a tag again replaces the earlier one.
    virtual void ScheduleNotification(std::string_view title, std::string_view text, Core::DateTime deliveryTime,
                                      std::string_view tag)
    {
        (void)title, (void)text, (void)deliveryTime, (void)tag;
    }
    /// Posts the notification at once.
    virtual void SendNotification(std::string_view title, std::string_view text, std::string_view tag)
    {
        (void)title, (void)text, (void)tag;
    }
    /// Cancels the pending notification with this tag, if any.
    virtual void CancelNotification(std::string_view tag) { (void)tag; }
    /// The player turned notifications on.
    virtual void OnNotificationsTurnedOn() {}
};

} // namespace Cordelo::Game::Common
