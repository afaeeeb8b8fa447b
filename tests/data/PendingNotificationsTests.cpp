// Pending notifications in the progress store: one entry per tag that a reschedule replaces, the
// tag list in scheduling order, and a broken entry dropped with a warning rather than shown.

#include "data/PreferenceKeys.h"

#include <gtest/gtest.h>

namespace Cordelo::Game::Common {
namespace {

// Exercises the pending notification functions against an in-memory store. Each notification has
// an entry of its own under a prefix plus its tag, and a separate comma-separated list of tags
// gives the order in which they are read. Writing and deleting have to keep the entry and the list
// in step, and reading follows the list and skips entries it cannot make out.
TEST(PendingNotifications, KeepOneEntryPerTagInSchedulingOrder)
{
    Core::MemoryPreferenceStore store;
    const Core::DateTime noon = *Core::DateTime::FromCivil(2026, 12, 24, 12, 0, 0);
    WritePendingNotification(store, {"WELCOME_BACK", "We haven't heard from you", "Come back", noon.AddSeconds(172800)});
    WritePendingNotification(store, {"LIVES_REFRESHED", "Lives\nready", "Play", noon.AddSeconds(3600)});
    WritePendingNotification(store, {"WELCOME_BACK", "Again", "Later", noon.AddSeconds(7200)});
    const std::vector<PendingNotification> pending = ReadPendingNotifications(store);
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].tag, "WELCOME_BACK") << "rescheduling keeps the tag's place";
    EXPECT_EQ(pending[0].title, "Again");
    EXPECT_EQ(pending[0].deliveryTime, noon.AddSeconds(7200));
    EXPECT_EQ(pending[1].title, "Lives ready") << "a line break in a text cannot break the entry";
    DeletePendingNotification(store, "WELCOME_BACK");
    EXPECT_FALSE(ReadPendingNotification(store, "WELCOME_BACK"));
    EXPECT_EQ(store.GetString(PreferenceKeys::PendingNotificationTags), "LIVES_REFRESHED");
    DeletePendingNotification(store, "LIVES_REFRESHED");
    // Deleting the last tag removes the list's key as well, rather than leaving an empty text
    // under it.
    EXPECT_TRUE(store.Keys().empty()) << "nothing is left behind";
}

TEST(PendingNotifications, ABrokenEntryIsDroppedNotShown)
{
    Core::MemoryPreferenceStore store;
    store.SetString(PreferenceKeys::PendingNotificationTags, "LIVES_REFRESHED,WHEEL_AVAILABLE");
    // This entry has all three lines, but its first is no moment. The next has no title or text
    // line. Both tags are listed, so it is the entries themselves that are refused.
    store.SetString(std::string(PreferenceKeys::PendingNotificationPrefix) + "LIVES_REFRESHED", "soon\nTitle\nText");
    store.SetString(std::string(PreferenceKeys::PendingNotificationPrefix) + "WHEEL_AVAILABLE", "-123");
    EXPECT_TRUE(ReadPendingNotifications(store).empty());
}

} // namespace
} // namespace Cordelo::Game::Common
