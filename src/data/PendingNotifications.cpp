/*
 * Keeps one text entry per tag in the preference store, plus a comma-separated list of the tags in
 * use. Writing sets the entry first and then lists the tag; reading everything walks the list and
 * looks up each entry; deleting clears both. The two must change together: an entry whose tag is
 * not listed is found only by asking for that tag, and a listed tag without an entry is skipped
 * without a warning.
 */
#include "data/PendingNotifications.h"

#include "data/CultureDate.h"
#include "engine/Log.h"

#include <algorithm>

namespace Cordelo::Game::Common {

namespace {

std::string KeyOf(std::string_view tag) { return std::string(PreferenceKeys::PendingNotificationPrefix) + std::string(tag); }

std::vector<std::string> ReadTags(const Core::PreferenceStore& store)
{
    std::vector<std::string> tags;
    const std::string list = store.GetString(PreferenceKeys::PendingNotificationTags);
    std::size_t start = 0;
    while (start < list.size()) {
        // Without a further comma find gives npos, which min turns into the end of the text.
        // Adding 1 to npos itself would wrap start to 0 and the loop would never end.
        const std::size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start) {
            tags.push_back(list.substr(start, comma - start));
        }
        start = comma + 1;
    }
    return tags;
}

void WriteTags(Core::PreferenceStore& store, const std::vector<std::string>& tags)
{
    std::string list;
    for (const std::string& tag : tags) {
        list += (list.empty() ? "" : ",") + tag;
    }
    if (list.empty()) {
        store.DeleteKey(PreferenceKeys::PendingNotificationTags);
    } else {
        store.SetString(PreferenceKeys::PendingNotificationTags, list);
    }
}

} // namespace

void WritePendingNotification(Core::PreferenceStore& store, const PendingNotification& notification)
{
    // Tags are the game's own constants; a comma or a line break would break the list or the entry.
    if (notification.tag.empty() || notification.tag.find_first_of(",\n") != std::string::npos) {
        Core::Log::Error("Notifications: the tag \"" + notification.tag + "\" cannot be stored");
        return;
    }
    auto oneLine = [](std::string text) {
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    };
    store.SetString(KeyOf(notification.tag),
                    EncodePackedMoment(notification.deliveryTime) + "\n" + oneLine(notification.title) + "\n" + oneLine(notification.text));
    std::vector<std::string> tags = ReadTags(store);
    // A tag already listed keeps its place, so rescheduling neither repeats it nor changes the
    // order.
    if (std::find(tags.begin(), tags.end(), notification.tag) == tags.end()) {
        tags.push_back(notification.tag);
        WriteTags(store, tags);
    }
}

std::optional<PendingNotification> ReadPendingNotification(const Core::PreferenceStore& store, std::string_view tag)
{
    const std::string key = KeyOf(tag);
    if (!store.HasKey(key)) {
        return std::nullopt;
    }
    const std::string stored = store.GetString(key);
    const std::size_t first = stored.find('\n');
    const std::size_t second = first == std::string::npos ? std::string::npos : stored.find('\n', first + 1);
    const std::optional<Core::DateTime> moment =
        first == std::string::npos ? std::nullopt : DecodePackedMoment(std::string_view(stored).substr(0, first));
    // Both line breaks and a readable moment are required. With breaks at 1 and 4, the title is
    // the 2 characters from 2, and the text runs from 5 to the end.
    if (second == std::string::npos || !moment) {
        Core::Log::Warning("Preferences: \"" + key + "\" holds no pending notification (\"" + stored + "\"); it is dropped");
        return std::nullopt;
    }
    return PendingNotification{std::string(tag), stored.substr(first + 1, second - first - 1), stored.substr(second + 1), *moment};
}

std::vector<PendingNotification> ReadPendingNotifications(const Core::PreferenceStore& store)
{
    std::vector<PendingNotification> pending;
    for (const std::string& tag : ReadTags(store)) {
        if (auto notification = ReadPendingNotification(store, tag)) {
            pending.push_back(std::move(*notification));
        }
    }
    return pending;
}

void DeletePendingNotification(Core::PreferenceStore& store, std::string_view tag)
{
    store.DeleteKey(KeyOf(tag));
    std::vector<std::string> tags = ReadTags(store);
    tags.erase(std::remove(tags.begin(), tags.end(), tag), tags.end());
    // Removing the last tag leaves an empty list, for which WriteTags deletes the key.
    WriteTags(store, tags);
}

} // namespace Cordelo::Game::Common
