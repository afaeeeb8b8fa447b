#pragma once
// Notifications waiting for their moment, kept in the progress store so they outlive the run that
// scheduled them. One key per tag, "notification_pending_" + tag, holding the packed delivery
// moment, the title and the text on three lines; the list of tags with something pending is
// "notification_pending_tags" (comma-separated).

#include "engine/PreferenceStore.h"
#include "engine/WallClock.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Game::Common {

struct PendingNotification {
    std::string tag;
    std::string title;
    std::string text;
    Core::DateTime deliveryTime;
};

namespace PreferenceKeys {
inline constexpr std::string_view PendingNotificationPrefix = "notification_pending_"; // + tag
inline constexpr std::string_view PendingNotificationTags = "notification_pending_tags";
} // namespace PreferenceKeys

/// Stores it under its tag, replacing what that tag held. Does not save.
void WritePendingNotification(Core::PreferenceStore& store, const PendingNotification& notification);
/// What is pending under the tag; empty when nothing is, and also when the stored text is broken
/// (logged as a warning naming the key).
std::optional<PendingNotification> ReadPendingNotification(const Core::PreferenceStore& store, std::string_view tag);
/// Every pending notification, in the order their tags were first scheduled; broken entries are
/// left out (logged).
std::vector<PendingNotification> ReadPendingNotifications(const Core::PreferenceStore& store);
/// Forgets the tag's pending notification. Does not save.
void DeletePendingNotification(Core::PreferenceStore& store, std::string_view tag);

} // namespace Cordelo::Game::Common
