/*
 * Gives typed access to the preference store: paired read and write functions turn its whole
 * numbers and texts into counts, flags, dates and pending notifications. The store is passed in on
 * each call, and no stored value is cached here. Number readers supply a default for a missing
 * key, and several also pull a stored value back into range. The first-start functions fill gaps
 * without replacing numbers already there. Pending notifications take one entry per tag plus a
 * list of tags, and the two must be changed together.
 */
#include "data/PreferenceKeys.h"

#include "data/CultureDate.h"
#include "data/GameConfiguration.h"
#include "engine/Log.h"

#include <algorithm>
#include <map>

namespace Cordelo::Game::Common {

namespace PreferenceKeys {

// The booster's numeric value becomes part of the key, so a member with value 2 is kept under the
// prefix followed by "2". Renumbering BoosterType would attach saved counts to other boosters.
std::string BoosterCountKey(BoosterType booster) {
    return std::string(NumBoostersPrefix) + std::to_string(static_cast<std::int32_t>(booster));
}

std::string LevelStarsKey(std::int32_t level) {
    return std::string(LevelStarsPrefix) + std::to_string(level);
}

std::string LevelScoreKey(std::int32_t level) {
    return std::string(LevelScorePrefix) + std::to_string(level);
}

std::string TutorialCompletedKey(std::int32_t level) {
    return std::string(TutorialCompletedPrefix) + std::to_string(level);
}

std::string PreLevelTutorialCompletedKey(std::int32_t level) {
    return std::string(PreLevelTutorialCompletedPrefix) + std::to_string(level);
}

} // namespace PreferenceKeys

namespace {

// Only logs; the stored text stays as it is. Treating the value as absent is up to the caller,
// which returns an empty optional.
void ReportUnreadable(std::string_view key, std::string_view text, std::string_view expected) {
    Core::Log::Warning("Preferences: \"" + std::string(key) + "\" holds \"" + std::string(text) + "\", which is no " +
                       std::string(expected) + "; treated as absent");
}

// A text where a count belongs (an old or hand-edited store) would read as 0 everywhere without a
// word: it is replaced by the first-start value, and said so.
void WriteIntIfAbsent(Core::PreferenceStore& store, std::string_view key, int value) {
    // A number already stored is left alone, 0 included, so a player who has run out of lives or
    // coins is not topped up at the next start.
    if (store.HoldsText(key)) {
        Core::Log::Warning("Preferences: \"" + std::string(key) + "\" holds the text \"" + store.GetString(key) +
                           "\", which is no whole number; the first-start value " + std::to_string(value) + " is used");
        store.SetInt(key, value);
    } else if (!store.HasKey(key)) {
        store.SetInt(key, value);
    }
}

} // namespace

std::int32_t ReadLives(const Core::PreferenceStore& store) { return store.GetInt(PreferenceKeys::NumLives, 0); }

void WriteLives(Core::PreferenceStore& store, std::int32_t lives) { store.SetInt(PreferenceKeys::NumLives, lives); }

// A negative balance is reported and read as 0, but the store keeps the negative number until the
// next WriteCoins, so each read until then logs again.
std::int32_t ReadCoins(const Core::PreferenceStore& store) {
    const int stored = store.GetInt(PreferenceKeys::NumCoins, 0);
    if (stored < 0) {
        Core::Log::Warning("Preferences: num_coins holds " + std::to_string(stored) + ", below 0; read as 0");
        return 0;
    }
    return stored;
}

void WriteCoins(Core::PreferenceStore& store, std::int32_t coins) { store.SetInt(PreferenceKeys::NumCoins, coins); }

// Negative counts become 0 on both reading and writing, without a log line, so callers can rely on
// a count of at least 0.
std::int32_t ReadBoosterCount(const Core::PreferenceStore& store, BoosterType booster) {
    return std::max<std::int32_t>(store.GetInt(PreferenceKeys::BoosterCountKey(booster), 0), 0);
}

void WriteBoosterCount(Core::PreferenceStore& store, BoosterType booster, std::int32_t count) {
    store.SetInt(PreferenceKeys::BoosterCountKey(booster), std::max<std::int32_t>(count, 0));
}

// Only the exact value 1 means given; a missing key reads as 0 and so as not given.
bool ReadGiftGiven(const Core::PreferenceStore& store, std::string_view giftKey) {
    return store.GetInt(giftKey, 0) == 1;
}

void WriteGiftGiven(Core::PreferenceStore& store, std::string_view giftKey) {
    store.SetInt(giftKey, 1);
}

std::int32_t ReadDailyRewardDays(const Core::PreferenceStore& store) {
    return std::max<std::int32_t>(store.GetInt(PreferenceKeys::DailyRewardDays, 0), 0);
}

void WriteDailyRewardDays(Core::PreferenceStore& store, std::int32_t step) {
    store.SetInt(PreferenceKeys::DailyRewardDays, std::max<std::int32_t>(step, 0));
}

// A missing key reads as 0, and whatever lies below FirstLevel is raised to it, so the result can
// be used as a level number at once.
std::int32_t ReadNextLevel(const Core::PreferenceStore& store) {
    const auto level = store.GetInt(PreferenceKeys::NextLevel, 0);
    return level < PreferenceKeys::FirstLevel ? PreferenceKeys::FirstLevel : level;
}

void WriteNextLevel(Core::PreferenceStore& store, std::int32_t level) { store.SetInt(PreferenceKeys::NextLevel, level); }

// Looks at the raw stored number. ReadNextLevel would not do here: it never returns less than
// FirstLevel, so the comparison would hold even for a new player.
bool HasFinishedALevel(const Core::PreferenceStore& store) {
    return store.GetInt(PreferenceKeys::NextLevel, 0) >= PreferenceKeys::FirstLevel;
}

// Clamped to 0 to 3 on reading, because WriteLevelStars stores its argument unchecked: a stored 5
// reads as 3 and a stored -2 as 0.
std::int32_t ReadLevelStars(const Core::PreferenceStore& store, std::int32_t level) {
    const int stars = store.GetInt(PreferenceKeys::LevelStarsKey(level), 0);
    return stars < 0 ? 0 : stars > 3 ? 3 : stars;
}

void WriteLevelStars(Core::PreferenceStore& store, std::int32_t level, std::int32_t stars) {
    store.SetInt(PreferenceKeys::LevelStarsKey(level), stars);
}

std::int32_t ReadLevelScore(const Core::PreferenceStore& store, std::int32_t level) {
    return store.GetInt(PreferenceKeys::LevelScoreKey(level), 0);
}

void WriteLevelScore(Core::PreferenceStore& store, std::int32_t level, std::int32_t score) {
    store.SetInt(PreferenceKeys::LevelScoreKey(level), score);
}

// Sound and music count as on only for exactly 1, while the notification and video switches below
// count as on for anything but 0. A stored 2 would therefore turn the first pair off and the
// second pair on.
bool ReadSoundEnabled(const Core::PreferenceStore& store) {
    return store.GetInt(PreferenceKeys::SoundEnabled, PreferenceKeys::SoundEnabledDefault) == 1;
}

void WriteSoundEnabled(Core::PreferenceStore& store, bool enabled) {
    store.SetInt(PreferenceKeys::SoundEnabled, enabled ? 1 : 0);
}

bool ReadMusicEnabled(const Core::PreferenceStore& store) {
    return store.GetInt(PreferenceKeys::MusicEnabled, PreferenceKeys::MusicEnabledDefault) == 1;
}

void WriteMusicEnabled(Core::PreferenceStore& store, bool enabled) {
    store.SetInt(PreferenceKeys::MusicEnabled, enabled ? 1 : 0);
}

bool ReadNotificationEnabled(const Core::PreferenceStore& store) {
    return store.GetInt(PreferenceKeys::NotificationEnabled, PreferenceKeys::NotificationEnabledDefault) != 0;
}

void WriteNotificationEnabled(Core::PreferenceStore& store, bool enabled) {
    store.SetInt(PreferenceKeys::NotificationEnabled, enabled ? 1 : 0);
}

bool ReadVideosEnabled(const Core::PreferenceStore& store) {
    return store.GetInt(PreferenceKeys::VideosEnabled, PreferenceKeys::VideosEnabledDefault) != 0;
}

void WriteVideosEnabled(Core::PreferenceStore& store, bool enabled) {
    store.SetInt(PreferenceKeys::VideosEnabled, enabled ? 1 : 0);
}

// The result is empty when the key holds no text, so a number left under this key is not taken for
// a language code.
std::string ReadLanguage(const Core::PreferenceStore& store) {
    return store.HoldsText(PreferenceKeys::Language) ? store.GetString(PreferenceKeys::Language) : std::string();
}

void WriteLanguage(Core::PreferenceStore& store, std::string_view code) {
    store.SetString(PreferenceKeys::Language, code);
}

// A missing key reads as 0, so until a choice is stored the answer is false.
bool ReadBoyAvatarSelected(const Core::PreferenceStore& store) {
    return store.GetInt(PreferenceKeys::AvatarSelected, 0) != 0;
}

void WriteBoyAvatarSelected(Core::PreferenceStore& store, bool boy) {
    store.SetInt(PreferenceKeys::AvatarSelected, boy ? 1 : 0);
}

std::int32_t ReadNumWins(const Core::PreferenceStore& store) { return store.GetInt(PreferenceKeys::NumWins, 0); }

void WriteNumWins(Core::PreferenceStore& store, std::int32_t wins) { store.SetInt(PreferenceKeys::NumWins, wins); }

// Until a trigger has been written, RatingTriggerDefault applies; reading does not store it.
std::int32_t ReadRatingTrigger(const Core::PreferenceStore& store) {
    return store.GetInt(PreferenceKeys::RatingTrigger, PreferenceKeys::RatingTriggerDefault);
}

void WriteRatingTrigger(Core::PreferenceStore& store, std::int32_t trigger) {
    store.SetInt(PreferenceKeys::RatingTrigger, trigger);
}

std::int32_t ReadWebVisits(const Core::PreferenceStore& store) { return store.GetInt(PreferenceKeys::WebVisits, 0); }

void WriteWebVisits(Core::PreferenceStore& store, std::int32_t visits) { store.SetInt(PreferenceKeys::WebVisits, visits); }

// The level number is part of the key, so each level's tutorial is remembered by itself. The
// pre-level tutorial has its own prefix, and finishing one does not mark the other.
bool ReadTutorialCompleted(const Core::PreferenceStore& store, std::int32_t level) {
    return store.GetInt(PreferenceKeys::TutorialCompletedKey(level), 0) == 1;
}

void WriteTutorialCompleted(Core::PreferenceStore& store, std::int32_t level) {
    store.SetInt(PreferenceKeys::TutorialCompletedKey(level), 1);
}

bool ReadPreLevelTutorialCompleted(const Core::PreferenceStore& store, std::int32_t level) {
    return store.GetInt(PreferenceKeys::PreLevelTutorialCompletedKey(level), 0) == 1;
}

void WritePreLevelTutorialCompleted(Core::PreferenceStore& store, std::int32_t level) {
    store.SetInt(PreferenceKeys::PreLevelTutorialCompletedKey(level), 1);
}

// May run at every start: once the four keys hold numbers it changes nothing, so later changes to
// maxLives or initialCoins in the configuration do not reach existing players through here.
void WriteFirstStartDefaults(Core::PreferenceStore& store, const GameConfiguration& config) {
    WriteIntIfAbsent(store, PreferenceKeys::NumLives, config.maxLives);
    WriteIntIfAbsent(store, PreferenceKeys::NumCoins, config.initialCoins);
    WriteIntIfAbsent(store, PreferenceKeys::SoundEnabled, 1);
    WriteIntIfAbsent(store, PreferenceKeys::MusicEnabled, 1);
}

// Fills in only the two sound switches, and only where the key is missing. Unlike
// WriteFirstStartDefaults, it does not look for text under the key and does not touch lives or
// coins.
void WriteSoundDefaults(Core::PreferenceStore& store) {
    for (std::string_view key : {PreferenceKeys::SoundEnabled, PreferenceKeys::MusicEnabled}) {
        if (!store.HasKey(key)) {
            store.SetInt(key, 1);
        }
    }
}

bool HasNextLifeTime(const Core::PreferenceStore& store) { return store.HasKey(PreferenceKeys::NextLifeTime); }

// Stored in the packed form, which takes no culture, so unlike the dates of WriteCultureDate it
// does not depend on the culture in force when it is read.
void WriteNextLifeTime(Core::PreferenceStore& store, Core::DateTime local) {
    store.SetString(PreferenceKeys::NextLifeTime, EncodePackedMoment(local));
}

std::optional<Core::DateTime> ReadNextLifeTime(const Core::PreferenceStore& store) {
    // Checking for the key first keeps the two empty results apart: a moment that was never stored
    // is normal and stays silent, while one that cannot be decoded is reported.
    if (!store.HasKey(PreferenceKeys::NextLifeTime)) {
        return std::nullopt;
    }
    const auto text = store.GetString(PreferenceKeys::NextLifeTime);
    auto moment = DecodePackedMoment(text);
    if (!moment) {
        ReportUnreadable(PreferenceKeys::NextLifeTime, text, "packed moment");
    }
    return moment;
}

// The culture's name is not stored beside the text. ReadCultureDate parses with the culture
// current at that time, so the date comes back unchanged only if both cultures write dates the
// same way.
void WriteCultureDate(Core::PreferenceStore& store, std::string_view key, Core::DateTime local) {
    store.SetString(key, FormatCultureDate(local, Core::WallClock::CultureName()));
}

std::optional<Core::DateTime> ReadCultureDate(const Core::PreferenceStore& store, std::string_view key) {
    const auto text = store.GetString(key);
    // A missing date is an ordinary state and returns before the parser, so it is never reported
    // as unreadable.
    if (text.empty()) {
        return std::nullopt;
    }
    const auto culture = Core::WallClock::CultureName();
    auto moment = ParseCultureDate(text, culture);
    if (!moment) {
        // The map and the reward buttons ask on every visit; one line per key and bad value is enough.
        static std::map<std::string, std::string, std::less<>> reported;
        // try_emplace inserts only when the key is new, so added marks the first bad value for a
        // key. Reading "x", "x" and then "y" under one key logs twice: once when added, not for
        // the repeat, and again when the text differs. The map is static, so this memory lasts for
        // the whole run.
        auto [entry, added] = reported.try_emplace(std::string(key), text);
        if (added || entry->second != text) {
            entry->second = text;
            ReportUnreadable(key, text, "date in the culture " + culture);
        }
    }
    return moment;
}

// ---- Notifications waiting for their moment ------------------------------------------------------

namespace {

std::string KeyOf(std::string_view tag) { return std::string(PreferenceKeys::PendingNotificationPrefix) + std::string(tag); }

std::vector<std::string> ReadTags(const Core::PreferenceStore& store)
{
    std::vector<std::string> tags;
    const std::string list = store.GetString(PreferenceKeys::PendingNotificationTags);
    std::size_t start = 0;
    while (start < list.size()) {
        // The last tag has no comma after it; min then ends it at the end of the text. For "a,,b"
        // start moves from 0 to 2, 3 and 5: the empty piece at 2 is skipped, and 5 lies past the
        // end, giving "a" and "b".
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
        // The comma goes in front of each tag but the first, so the list has no trailing comma.
        list += (list.empty() ? "" : ",") + tag;
    }
    // With no tags left the key is removed rather than kept with an empty text.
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
    // Line breaks separate the three fields of an entry, so one inside the title would end it
    // early and push its remainder into the text. Each becomes a space; the caller's notification
    // is unchanged because the lambda works on a copy.
    auto oneLine = [](std::string text) {
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    };
    store.SetString(KeyOf(notification.tag),
                    EncodePackedMoment(notification.deliveryTime) + "\n" + oneLine(notification.title) + "\n" + oneLine(notification.text));
    std::vector<std::string> tags = ReadTags(store);
    // The entry above is replaced each time, but a tag is listed only once, which keeps
    // ReadPendingNotifications from returning it twice.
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
    // The second search starts just past the first break and is skipped when there is none. Later
    // breaks are not looked for: whatever follows the second belongs to the text.
    const std::size_t second = first == std::string::npos ? std::string::npos : stored.find('\n', first + 1);
    const std::optional<Core::DateTime> moment =
        first == std::string::npos ? std::nullopt : DecodePackedMoment(std::string_view(stored).substr(0, first));
    // The store is const here, so a broken entry is only passed over; it stays until its tag is
    // written again or deleted.
    if (second == std::string::npos || !moment) {
        Core::Log::Warning("Preferences: \"" + key + "\" holds no pending notification (\"" + stored + "\"); it is dropped");
        return std::nullopt;
    }
    // The title lies strictly between the breaks: with first at 12 and second at 20 it starts at
    // 13 and is 20 - 12 - 1 = 7 characters long.
    return PendingNotification{std::string(tag), stored.substr(first + 1, second - first - 1), stored.substr(second + 1), *moment};
}

std::vector<PendingNotification> ReadPendingNotifications(const Core::PreferenceStore& store)
{
    std::vector<PendingNotification> pending;
    // Follows the order of the tag list, not of the delivery times; a caller that needs the
    // earliest must compare them.
    for (const std::string& tag : ReadTags(store)) {
        if (auto notification = ReadPendingNotification(store, tag)) {
            pending.push_back(std::move(*notification));
        }
    }
    return pending;
}

// Tests only that the entry exists, without decoding it. A broken entry therefore counts as
// pending here although ReadPendingNotification returns nothing for it.
bool HasPendingNotification(const Core::PreferenceStore& store, std::string_view tag)
{
    return store.HasKey(KeyOf(tag));
}

// Harmless for a tag with nothing pending as far as the list goes: no tag matches, and the same
// tags are written back in the same order.
void DeletePendingNotification(Core::PreferenceStore& store, std::string_view tag)
{
    store.DeleteKey(KeyOf(tag));
    std::vector<std::string> tags = ReadTags(store);
    tags.erase(std::remove(tags.begin(), tags.end(), tag), tags.end());
    WriteTags(store, tags);
}

// Takes each key with its value in the type the store holds, text or number, without the defaults
// and range limits of the readers above.
std::vector<StoredValue> ReadEveryStoredValue(const Core::PreferenceStore& store) {
    std::vector<StoredValue> values;
    for (std::string& key : store.Keys()) {
        if (store.HoldsText(key)) {
            // The value is fetched before the key is moved into the result, since a moved-from
            // string can no longer be relied on to name the entry.
            std::string text = store.GetString(key);
            values.push_back({std::move(key), std::move(text)});
        } else {
            const std::int32_t number = store.GetInt(key);
            values.push_back({std::move(key), number});
        }
    }
    return values;
}

} // namespace Cordelo::Game::Common
