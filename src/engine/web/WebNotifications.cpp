/*
 * Passes notification calls on to the page's JavaScript, asking it for the permission afresh each
 * time instead of keeping a copy here.
 */
#ifdef __EMSCRIPTEN__

#include "engine/web/WebNotifications.h"

#include <string>

// The page side, in WebPlatform.js.
extern "C" {
int JellomixWebNotificationPermission();
void JellomixWebRequestNotificationPermission();
int JellomixWebShowNotification(const char* tag, const char* title, const char* text);
void JellomixWebWithdrawNotification(const char* tag);
}

namespace Cordelo::Core::Web {

NotificationPermission WebNotifications::Permission() const
{
    switch (JellomixWebNotificationPermission()) {
    case 1:
        return NotificationPermission::Granted;
    case 2:
        return NotificationPermission::Denied;
    // Any answer other than 1 or 2 counts as not asked, so IsAvailable stays false for it.
    default:
        return NotificationPermission::NotAsked;
    }
}

bool WebNotifications::IsAvailable() const { return Permission() == NotificationPermission::Granted; }

void WebNotifications::RequestPermission() { JellomixWebRequestNotificationPermission(); }

// The permission is not checked here; the result is the page's own answer, where 0 means not
// shown.
bool WebNotifications::Show(std::string_view tag, std::string_view title, std::string_view text)
{
    // A string_view need not end in a null character, which the page's C strings require.
    const std::string tagText(tag);
    const std::string titleText(title);
    const std::string body(text);
    return JellomixWebShowNotification(tagText.c_str(), titleText.c_str(), body.c_str()) != 0;
}

void WebNotifications::Withdraw(std::string_view tag)
{
    const std::string tagText(tag);
    JellomixWebWithdrawNotification(tagText.c_str());
}

} // namespace Cordelo::Core::Web

#endif
