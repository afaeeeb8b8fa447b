#pragma once
// The notification scheduler of this game: scheduled notifications are kept in the progress store
// with their delivery moment and shown through the system's notification device when they fall
// due while the game runs, in the foreground or behind other windows (the browser build also
// checks from a timer while its page is hidden). A notification found due at the next start is
// dropped, not shown late. Every start cancels and reschedules the welcome back, two days on.

#include "engine/Node.h"
#include "progression/NotificationManager.h"
#include "presentation/NodeRef.h"

namespace Cordelo::Core {
class GameLoop;
}

namespace Cordelo::Game::Common {

class LocalNotifications final : public Core::Node, public NotificationManager, public Core::Trackable {
public:
    /// Seconds between two looks for due notifications.
    static constexpr double CheckInterval = 1.0;
    /// The welcome back comes this many seconds after the last start: two days.
    static constexpr double WelcomeDelay = 2.0 * 24.0 * 3600.0;

    /// Creates it under the loop's persistent root and installs it as NotificationManager::instance;
    /// it starts on its first frame (the first scene has chosen the language by then). A second
    /// call returns the first.
    static LocalNotifications& Create(Core::GameLoop& loop);
    /// The run's scheduler, or null before Create.
    static LocalNotifications* current;

    LocalNotifications();
    ~LocalNotifications() override;

    /// Drops what fell due while the game was closed, becomes usable and reschedules the welcome
    /// back; once.
    void Start();
    bool IsInitialized() const { return isInitialized; }
    void Update(float deltaTime) override;
    /// Shows every pending notification whose moment has come and forgets it.
    void DeliverDue();

    void ScheduleNotification(std::string_view title, std::string_view text, Core::DateTime deliveryTime,
                              std::string_view tag) override;
    void SendNotification(std::string_view title, std::string_view text, std::string_view tag) override;
    void CancelNotification(std::string_view tag) override;
    /// The browser asks the player's permission here, and only here.
    void OnNotificationsTurnedOn() override;

private:
    bool isInitialized = false;
    double sinceCheck = 0.0;
};

} // namespace Cordelo::Game::Common
