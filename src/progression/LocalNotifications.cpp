/*
 * Keeps scheduled notifications as entries in the preference store and, about once a second, shows
 * the due ones through the notification device. Create puts the node under the persistent root,
 * its constructor installs it as the game's notification facade, and its first Update runs Start.
 * Until Start has set isInitialized, scheduling, sending and cancelling return without effect, so
 * a call made before that frame is lost.
 */
#include "progression/LocalNotifications.h"

#include "data/PreferenceKeys.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/NotificationDevice.h"
#include "engine/PreferenceStore.h"
#include "presentation/LocalizationManager.h"

namespace Cordelo::Game::Common {

LocalNotifications* LocalNotifications::current = nullptr;

LocalNotifications& LocalNotifications::Create(Core::GameLoop& loop)
{
    if (current) {
        return *current;
    }
    // Started on its first frame, once the first scene has chosen the language of the texts.
    return loop.PersistentRoot().CreateChild<LocalNotifications>();
}

LocalNotifications::LocalNotifications() : Node("NotificationManager")
{
    current = this;
    SetInstance(this);
    SetUpdateEnabled(true);
}

LocalNotifications::~LocalNotifications()
{
    // A later instance may have taken over current, and another facade may have been installed
    // since, so each pointer is cleared only while it still names this object.
    if (current == this) {
        current = nullptr;
        if (instance == this) {
            SetInstance(nullptr);
        }
    }
}

void LocalNotifications::Start()
{
    if (isInitialized) {
        return;
    }
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    const Core::DateTime now = Core::WallClock::Now();
    // Shown now it would be late and wrong ("a full set of lives is ready" after they were spent).
    for (const PendingNotification& pending : ReadPendingNotifications(store)) {
        if (pending.deliveryTime <= now) {
            Core::Log::Info("Notifications: \"" + pending.title + "\" fell due while the game was closed; dropped");
            DeletePendingNotification(store, pending.tag);
        }
    }
    // Must be set before the two calls below: both return at once while it is false, and the
    // welcome back would not be renewed.
    isInitialized = true;
    // Cancelled separately because ScheduleNotification writes nothing while notifications are
    // off, which would leave the old entry in place.
    CancelNotification(TAG_WELCOME);
    const auto& localization = Localization::LocalizationManager::Instance();
    ScheduleNotification(localization.Localize("Notification.WelcomeTitle", "We haven't heard from you in a while"),
                         localization.Localize("Notification.WelcomeText", "Come back and play now!"), now.AddSeconds(WelcomeDelay),
                         TAG_WELCOME);
    // Also stores the drops made above when neither call before it reached a save of its own.
    store.Save();
}

void LocalNotifications::Update(float deltaTime)
{
    if (!isInitialized) {
        Start();
        return;
    }
    sinceCheck += deltaTime;
    if (sinceCheck >= CheckInterval) {
        // Reset to zero, not reduced by the interval: after a frame of 5 seconds one check runs,
        // not five.
        sinceCheck = 0.0;
        DeliverDue();
    }
}

void LocalNotifications::DeliverDue()
{
    if (!isInitialized) {
        return;
    }
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    const Core::DateTime now = Core::WallClock::Now();
    bool delivered = false;
    for (const PendingNotification& pending : ReadPendingNotifications(store)) {
        // An entry due exactly now is delivered.
        if (pending.deliveryTime > now) {
            continue;
        }
        if (AreNotificationsEnabled()) {
            Core::NotificationDevice::Instance().Show(pending.tag, pending.title, pending.text);
        }
        // Deleted even when notifications are off, so that an old entry does not appear once they
        // are turned on again.
        DeletePendingNotification(store, pending.tag);
        delivered = true;
    }
    if (delivered) {
        store.Save();
    }
}

void LocalNotifications::ScheduleNotification(std::string_view title, std::string_view text, Core::DateTime deliveryTime,
                                              std::string_view tag)
{
    // While notifications are off, an entry already pending under this tag stays as it was.
    if (!isInitialized || !AreNotificationsEnabled()) {
        return;
    }
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    WritePendingNotification(store, {std::string(tag), std::string(title), std::string(text), deliveryTime});
    store.Save();
}

void LocalNotifications::SendNotification(std::string_view title, std::string_view text, std::string_view tag)
{
    if (!isInitialized || !AreNotificationsEnabled()) {
        return;
    }
    Core::NotificationDevice::Instance().Show(tag, title, text);
}

void LocalNotifications::CancelNotification(std::string_view tag)
{
    if (!isInitialized) {
        return;
    }
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    if (HasPendingNotification(store, tag)) {
        DeletePendingNotification(store, tag);
        store.Save();
    }
    // Done even with nothing pending, since a delivered notification has already left the store.
    Core::NotificationDevice::Instance().Withdraw(tag);
}

void LocalNotifications::OnNotificationsTurnedOn()
{
    Core::NotificationDevice& device = Core::NotificationDevice::Instance();
    // Once the player has answered, either way, the question is not put again.
    if (device.Permission() == Core::NotificationPermission::NotAsked) {
        device.RequestPermission();
    }
}

} // namespace Cordelo::Game::Common
