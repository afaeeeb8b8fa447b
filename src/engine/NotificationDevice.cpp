/*
 * Keeps the single installed notification device in a function-local static, so one exists from
 * the first call on and Instance always has something to dereference.
 */
#include "engine/NotificationDevice.h"

namespace Cordelo::Core {

namespace {
std::unique_ptr<NotificationDevice>& Installed()
{
    static std::unique_ptr<NotificationDevice> device = std::make_unique<RecordingNotificationDevice>();
    return device;
}
} // namespace

NotificationDevice& NotificationDevice::Instance() { return *Installed(); }

void NotificationDevice::Install(std::unique_ptr<NotificationDevice> device)
{
    // The assignment destroys the previous device, so a reference kept from Instance before it is
    // dangling.
    Installed() = device ? std::move(device) : std::make_unique<RecordingNotificationDevice>();
}

bool RecordingNotificationDevice::Show(std::string_view tag, std::string_view title, std::string_view text)
{
    if (!available) {
        return false;
    }
    shown.push_back({std::string(tag), std::string(title), std::string(text)});
    return true;
}

} // namespace Cordelo::Core
