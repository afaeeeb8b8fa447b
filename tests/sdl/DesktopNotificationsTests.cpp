// Desktop notifications against the real session service. The cases run only inside a private
// session bus with a notification daemon (tests/sdl/run-with-notification-service.sh sets
// JELLOMIX_NOTIFICATION_SERVICE); anywhere else they skip. Without libnotify the device must be
// unavailable and harmless, which the last case checks wherever it runs.

#include "engine/sdl/SdlNotifications.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Cordelo::Core;

namespace {

bool InsideTheServiceRun()
{
    const char* marker = std::getenv("JELLOMIX_NOTIFICATION_SERVICE");
    return marker && *marker;
}

} // namespace

TEST(DesktopNotifications, TheSessionServiceTakesShowsReplacementsAndWithdrawals)
{
    if (!InsideTheServiceRun()) {
        GTEST_SKIP() << "needs the session's notification service: run tests/sdl/run-with-notification-service.sh";
    }
    Sdl::DesktopNotifications notifications("Jellomix test");
    ASSERT_TRUE(notifications.IsAvailable()) << "libnotify is installed where this runs";
    EXPECT_TRUE(notifications.Show("LIVES_REFRESHED", "A full set of lives is now ready", "Continue where you left off!"));
    // The same tag again updates the shown one instead of adding a second.
    EXPECT_TRUE(notifications.Show("LIVES_REFRESHED", "A full set of lives is now ready", "Come back and play!"));
    EXPECT_TRUE(notifications.Show("WELCOME_BACK", "We haven't heard from you in a while", "Come back and play now!"));
    notifications.Withdraw("LIVES_REFRESHED");
    notifications.Withdraw("LIVES_REFRESHED"); // a second withdrawal of the same tag is harmless
    notifications.Withdraw("WHEEL_AVAILABLE"); // and so is one of a tag never shown
}

TEST(DesktopNotifications, WithoutAServiceNothingBreaks)
{
    if (InsideTheServiceRun()) {
        GTEST_SKIP() << "the service is there in this run";
    }
    // No session bus here (or no libnotify): the device either works or says it is unavailable,
    // and a refused show is a false, never a crash.
    Sdl::DesktopNotifications notifications("Jellomix test");
    if (!notifications.IsAvailable()) {
        EXPECT_FALSE(notifications.Show("WELCOME_BACK", "title", "text"));
    }
    notifications.Withdraw("WELCOME_BACK");
}
