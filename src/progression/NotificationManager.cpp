#include "progression/NotificationManager.h"

namespace Cordelo::Game::Common {

namespace {
NotificationManager silentNotifications;
} // namespace

NotificationManager* NotificationManager::instance = &silentNotifications;

void NotificationManager::SetInstance(NotificationManager* manager)
{
    instance = manager ? manager : &silentNotifications;
}

} // namespace Cordelo::Game::Common
