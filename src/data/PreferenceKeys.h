#pragma once
// Every key of the player's progress store, the value each reader assumes when a key is absent,
// the first-start defaults, and the readers and writers of the keys that hold moments.

#include "data/Enums.h"
#include "data/GameplayConstants.h"
#include "engine/PreferenceStore.h"
#include "engine/WallClock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Cordelo::Game::Common {

struct GameConfiguration;

namespace PreferenceKeys {

// Lives and coins
inline constexpr std::string_view NumLives = "num_lives";
inline constexpr std::string_view NextLifeTime = "next_life_time"; // packed moment
inline constexpr std::string_view NumCoins = "num_coins";
inline constexpr std::string_view NumBoostersPrefix = "num_boosters_"; // + BoosterType value

// Level progress
inline constexpr std::string_view NextLevel = "next_level";
inline constexpr std::string_view LevelStarsPrefix = "level_stars_"; // + level number
inline constexpr std::string_view LevelScorePrefix = "level_score_"; // + level number
inline constexpr std::string_view TutorialCompletedPrefix = "tutorial_completed_"; // + level number
inline constexpr std::string_view PreLevelTutorialCompletedPrefix = "tutorial_completed_start_"; // + level number

// Settings
inline constexpr std::string_view SoundEnabled = "sound_enabled";
inline constexpr std::string_view MusicEnabled = "music_enabled";
inline constexpr std::string_view NotificationEnabled = "notification_enabled";
inline constexpr std::string_view VideosEnabled = "videos_enabled"; // the rewarded trick clips offered
inline constexpr std::string_view AvatarSelected = "avatar_selected"; // 1 the boy avatar, 0 the girl
inline constexpr std::string_view Language = "language"; // a language code chosen in the settings; unset: the system's

// Level gifts
inline constexpr std::string_view GiftDate = "gift_date"; // culture date
inline constexpr std::string_view GiftBoosterExtraMoves = "gift_booster_extramoves"; // level 6
inline constexpr std::string_view GiftCoins30 = "gift_coins30";                      // level 7
inline constexpr std::string_view GiftCoins10V1 = "gift_coins10v1";                  // level 8
inline constexpr std::string_view GiftCoins10V2 = "gift_coins10v2";                  // level 9
inline constexpr std::string_view GiftBoosterLollipop = "gift_booster_lollipop";     // level 12
inline constexpr std::string_view GiftBoosterBomb = "gift_booster_bomb";             // level 17
inline constexpr std::string_view GiftBoosterComboClear = "gift_booster_comboclear"; // level 20
inline constexpr std::string_view GiftBoosterSwitch = "gift_booster_switch";         // level 22
inline constexpr std::string_view GiftBoosterColorBomb = "gift_booster_colorbomb";   // level 29
inline constexpr std::string_view GiftBoosterSweetStart = "gift_booster_sweetstart"; // level 31
inline constexpr std::string_view GiftBoosterExtraTime = "gift_booster_extratime";   // level 52

// Daily wheel, rating and rewarded videos
inline constexpr std::string_view DailyRewardDate = "daily_reward_date"; // culture date
inline constexpr std::string_view DailyRewardDays = "daily_reward_days";
inline constexpr std::string_view NumWins = "num_wins"; // -1: the player rated the game
inline constexpr std::string_view RatingTrigger = "rating_trigger";
inline constexpr std::string_view NextRewardedVideo = "next_rewarded_video"; // culture date

// The browser page
inline constexpr std::string_view WebVisits = "web_visit_count";

// Values assumed when a key is absent (every other key reads as 0 or the empty text).
inline constexpr int RatingTriggerDefault = GameplayConstants::RatingPopupLevel;
inline constexpr int NotificationEnabledDefault = 1;
inline constexpr int VideosEnabledDefault = 1;
inline constexpr int SoundEnabledDefault = 0;
inline constexpr int MusicEnabledDefault = 0;
inline constexpr int FirstLevel = 1;

/// "num_boosters_" + the booster's value, e.g. "num_boosters_3" for ColorBomb.
std::string BoosterCountKey(BoosterType booster);
/// "level_stars_" + n, e.g. "level_stars_12".
std::string LevelStarsKey(std::int32_t level);
/// "level_score_" + n.
std::string LevelScoreKey(std::int32_t level);
/// "tutorial_completed_" + n.
std::string TutorialCompletedKey(std::int32_t level);
/// "tutorial_completed_start_" + n.
std::string PreLevelTutorialCompletedKey(std::int32_t level);

// Notifications waiting for their moment
inline constexpr std::string_view PendingNotificationPrefix = "notification_pending_"; // + tag
inline constexpr std::string_view PendingNotificationTags = "notification_pending_tags";

} // namespace PreferenceKeys

// ---- Typed readers and writers --------------------------------------------------------------
// Every key is read and written only through these, each with its one default, so no two places
// can assume different values for an absent key. None of them saves the store.

/// Lives held (num_lives); 0 when absent.
std::int32_t ReadLives(const Core::PreferenceStore& store);
void WriteLives(Core::PreferenceStore& store, std::int32_t lives);
/// The coin balance (num_coins); 0 when absent, and a negative stored value is logged and read as 0.
std::int32_t ReadCoins(const Core::PreferenceStore& store);
void WriteCoins(Core::PreferenceStore& store, std::int32_t coins);
/// Boosters of the kind owned ("num_boosters_" + its value); 0 when absent, and a stored count
/// below 0 (a corrupted store) reads as 0.
std::int32_t ReadBoosterCount(const Core::PreferenceStore& store, BoosterType booster);
/// Stores the owned count of a booster kind, never below 0. Does not save.
void WriteBoosterCount(Core::PreferenceStore& store, BoosterType booster, std::int32_t count);

/// Whether the level gift of a gift_* key was handed out (stored 1); not when absent.
bool ReadGiftGiven(const Core::PreferenceStore& store, std::string_view giftKey);
/// Marks the level gift of a gift_* key as handed out.
void WriteGiftGiven(Core::PreferenceStore& store, std::string_view giftKey);
/// The daily wheel's bonus step at its last use (daily_reward_days); 0 when absent or below 0.
std::int32_t ReadDailyRewardDays(const Core::PreferenceStore& store);
void WriteDailyRewardDays(Core::PreferenceStore& store, std::int32_t step);

/// The highest unlocked level; an absent key (stored 0) or any value below 1 reads as level 1.
std::int32_t ReadNextLevel(const Core::PreferenceStore& store);
void WriteNextLevel(Core::PreferenceStore& store, std::int32_t level);
/// Whether the player has finished a level yet: next_level holds 1 or more (a first start does not).
bool HasFinishedALevel(const Core::PreferenceStore& store);
/// The stars stored for a level, 0 to 3 (absent: 0; a value outside is clamped).
std::int32_t ReadLevelStars(const Core::PreferenceStore& store, std::int32_t level);
void WriteLevelStars(Core::PreferenceStore& store, std::int32_t level, std::int32_t stars);
/// The best score stored for a level; 0 when absent.
std::int32_t ReadLevelScore(const Core::PreferenceStore& store, std::int32_t level);
void WriteLevelScore(Core::PreferenceStore& store, std::int32_t level, std::int32_t score);

/// Whether sound effects are on (sound_enabled); off when absent (the first start writes 1, so only
/// a store that never started the game lacks it).
bool ReadSoundEnabled(const Core::PreferenceStore& store);
void WriteSoundEnabled(Core::PreferenceStore& store, bool enabled);
/// Whether the music is on (music_enabled); off when absent, as for the sound.
bool ReadMusicEnabled(const Core::PreferenceStore& store);
void WriteMusicEnabled(Core::PreferenceStore& store, bool enabled);
/// Whether local notifications are allowed; allowed when absent.
bool ReadNotificationEnabled(const Core::PreferenceStore& store);
void WriteNotificationEnabled(Core::PreferenceStore& store, bool enabled);
/// Whether the rewarded videos (trick clips) are offered; offered when absent, so a player who
/// never opened the settings still finds the free life and the coin video.
bool ReadVideosEnabled(const Core::PreferenceStore& store);
void WriteVideosEnabled(Core::PreferenceStore& store, bool enabled);
/// Whether the player chose the boy avatar (avatar_selected 1); the girl (0) when absent.
/// The language the player chose ("" when none was chosen: the system's language applies).
std::string ReadLanguage(const Core::PreferenceStore& store);
void WriteLanguage(Core::PreferenceStore& store, std::string_view code);

bool ReadBoyAvatarSelected(const Core::PreferenceStore& store);
void WriteBoyAvatarSelected(Core::PreferenceStore& store, bool boy);

/// Wins counted towards the rating request (num_wins); 0 when absent, -1 once the player rated.
std::int32_t ReadNumWins(const Core::PreferenceStore& store);
void WriteNumWins(Core::PreferenceStore& store, std::int32_t wins);
/// The win count at which the rating request shows; 11 when absent.
std::int32_t ReadRatingTrigger(const Core::PreferenceStore& store);
void WriteRatingTrigger(Core::PreferenceStore& store, std::int32_t trigger);

/// How many times the browser page has been opened (web_visit_count); 0 when absent.
std::int32_t ReadWebVisits(const Core::PreferenceStore& store);
void WriteWebVisits(Core::PreferenceStore& store, std::int32_t visits);
/// Whether the level's tutorial has been played to its end or skipped (stored 1); not when absent.
bool ReadTutorialCompleted(const Core::PreferenceStore& store, std::int32_t level);
/// Marks the level's tutorial as done (stores 1). Does not save.
void WriteTutorialCompleted(Core::PreferenceStore& store, std::int32_t level);
/// Whether the start popup's tutorial of the level has been shown to its end or put away (stored 1).
bool ReadPreLevelTutorialCompleted(const Core::PreferenceStore& store, std::int32_t level);
/// Marks the start popup's tutorial of the level as done (stores 1). Does not save.
void WritePreLevelTutorialCompleted(Core::PreferenceStore& store, std::int32_t level);

/// First start: writes num_lives = maxLives, num_coins = initialCoins, sound_enabled = 1 and
/// music_enabled = 1, each only when absent (a stored 0 stays 0) or holding a text, which no count
/// can be (logged as a warning). Does not save.
void WriteFirstStartDefaults(Core::PreferenceStore& store, const GameConfiguration& config);

/// Writes sound_enabled = 1 and music_enabled = 1 where absent (the switches do not depend on the
/// configuration file, so a start without one still writes them). Does not save.
void WriteSoundDefaults(Core::PreferenceStore& store);

/// Whether a moment of the next life is stored at all (readable or not).
bool HasNextLifeTime(const Core::PreferenceStore& store);
/// Stores the moment the next life arrives (next_life_time) as a packed moment.
void WriteNextLifeTime(Core::PreferenceStore& store, Core::DateTime local);
/// The stored moment of the next life; empty when absent, and also when the stored text is no
/// packed moment (logged once as a warning naming the key and the text).
std::optional<Core::DateTime> ReadNextLifeTime(const Core::PreferenceStore& store);

/// Stores a local moment as a culture date text in the current culture (WallClock::CultureName).
void WriteCultureDate(Core::PreferenceStore& store, std::string_view key, Core::DateTime local);
/// A culture date stored under the key, read with the current culture; empty when absent or
/// empty, and also when it does not parse (logged as a warning naming the key and the text).
std::optional<Core::DateTime> ReadCultureDate(const Core::PreferenceStore& store, std::string_view key);

// ---- Notifications waiting for their moment ------------------------------------------------------
// Kept in the store so they outlive the run that scheduled them. One key per tag,
// "notification_pending_" + tag, holding the packed delivery moment, the title and the text on
// three lines; the list of tags with something pending is "notification_pending_tags"
// (comma-separated).

struct PendingNotification {
    std::string tag;
    std::string title;
    std::string text;
    Core::DateTime deliveryTime;
};


/// Stores it under its tag, replacing what that tag held. Does not save.
void WritePendingNotification(Core::PreferenceStore& store, const PendingNotification& notification);
/// What is pending under the tag; empty when nothing is, and also when the stored text is broken
/// (logged as a warning naming the key).
std::optional<PendingNotification> ReadPendingNotification(const Core::PreferenceStore& store, std::string_view tag);
/// Every pending notification, in the order their tags were first scheduled; broken entries are
/// left out (logged).
std::vector<PendingNotification> ReadPendingNotifications(const Core::PreferenceStore& store);
/// Whether anything is stored under the tag, readable or not.
bool HasPendingNotification(const Core::PreferenceStore& store, std::string_view tag);
/// Forgets the tag's pending notification. Does not save.
void DeletePendingNotification(Core::PreferenceStore& store, std::string_view tag);

/// One stored value as it is held: a number or a text.
struct StoredValue {
    std::string key;
    std::variant<std::int32_t, std::string> value;
};
/// Every key of the store with its value, sorted by key: for reports of where a run left the
/// player, which show the store as it is rather than as the readers would correct it.
std::vector<StoredValue> ReadEveryStoredValue(const Core::PreferenceStore& store);

} // namespace Cordelo::Game::Common
