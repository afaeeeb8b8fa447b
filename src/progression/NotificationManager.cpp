/*
 * Keeps `instance` pointing at a usable facade, with a do-nothing object as the fallback, and
 * stores the player's on or off choice before passing it to the installed facade.
 */
#include "progression/NotificationManager.h"

#include "data/PreferenceKeys.h"
#include "engine/NotificationDevice.h"
#include "engine/PreferenceStore.h"

namespace Cordelo::Game::Common {

namespace {
NotificationManager silentNotifications;
} // namespace

NotificationManager* NotificationManager::instance = &silentNotifications;

void NotificationManager::SetInstance(NotificationManager* manager)
{
    instance = manager ? manager : &silentNotifications;
}

void NotificationManager::SetNotificationEnabled(bool enabled)
{
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    WriteNotificationEnabled(store, enabled);
    store.Save();
    if (enabled) {
        instance->OnNotificationsTurnedOn();
    } else {
        // A new tag needs its own line here, or its notification stays scheduled after the player
        // turns them off.
        instance->CancelNotification(TAG_LIVES);
        instance->CancelNotification(TAG_WHEEL);
        instance->CancelNotification(TAG_WELCOME);
    }
}

bool NotificationManager::AreNotificationsEnabled()
{
    const Core::NotificationPermission permission = Core::NotificationDevice::Instance().Permission();
    // Both must agree: the stored choice alone cannot override the system's refusal.
    return ReadNotificationEnabled(Core::PreferenceStore::Instance()) && permission == Core::NotificationPermission::Granted;
}

} // namespace Cordelo::Game::Common
