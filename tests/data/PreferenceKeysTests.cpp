// The progress store's keys, absent-key defaults, first-start defaults and stored moments.

#include "data/PreferenceKeys.h"
#include "data/CultureDate.h"
#include "data/GameConfiguration.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "support/DataTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace Cordelo::Game::Common {
namespace {

using Core::DateTime;
using Core::MemoryPreferenceStore;
namespace Keys = PreferenceKeys;

// Pins how progress is kept in the preference store: the text of the keys, what each typed reader
// returns for absent or odd values, and what a first start writes. Readers and writers are plain
// functions over a store, so the tests use a fresh MemoryPreferenceStore and set raw values where
// a writer would not produce them. Moments depend on the wall clock and the culture as well, which
// are process-wide; those tests replace them through scoped objects that put them back. Log
// captures show that unreadable values are reported and not silently dropped.
TEST(PreferenceKeys, FormsNumberedKeysWithoutLeadingZeros) {
    const struct {
        std::string key;
        const char* expected;
    } cases[] = {
        {Keys::LevelStarsKey(12), "level_stars_12"},
        {Keys::LevelStarsKey(3), "level_stars_3"},
        {Keys::LevelScoreKey(1), "level_score_1"},
        {Keys::TutorialCompletedKey(105), "tutorial_completed_105"},
        {Keys::BoosterCountKey(BoosterType::Lollipop), "num_boosters_0"},
        {Keys::BoosterCountKey(BoosterType::ColorBomb), "num_boosters_3"},
        {Keys::BoosterCountKey(BoosterType::ExtraMoves), "num_boosters_4"},
        {Keys::BoosterCountKey(BoosterType::SweetStart), "num_boosters_6"},
    };
    // The number in a booster key ties a stored count to its kind, Lollipop to 0 and SweetStart to
    // 6. If these numbers moved, counts already stored would belong to other boosters.
    for (const auto& c : cases) {
        EXPECT_EQ(c.key, c.expected);
    }
}

TEST(PreferenceKeys, ReadsAbsentKeysAsTheirDocumentedDefaults) {
    MemoryPreferenceStore store;
    EXPECT_EQ(ReadNextLevel(store), 1);
    EXPECT_EQ(ReadRatingTrigger(store), 11);
    EXPECT_TRUE(ReadNotificationEnabled(store));
    EXPECT_FALSE(ReadNextLifeTime(store).has_value());
    EXPECT_FALSE(ReadCultureDate(store, Keys::GiftDate).has_value());

    // A stored 0 means the same as no entry: levels start at 1.
    store.SetInt(Keys::NextLevel, 0);
    EXPECT_EQ(ReadNextLevel(store), 1);
    store.SetInt(Keys::NextLevel, 14);
    EXPECT_EQ(ReadNextLevel(store), 14);
    store.SetInt(Keys::RatingTrigger, 16);
    EXPECT_EQ(ReadRatingTrigger(store), 16);
    store.SetInt(Keys::NotificationEnabled, 0);
    EXPECT_FALSE(ReadNotificationEnabled(store));
}

// Each typed reader against the raw value stored under its key: absent, and the stored values
// whose reading is a rule (0 and negative next levels, stars outside 0-3, negative coins).
TEST(PreferenceKeys, EveryTypedReaderReadsItsKeyWithItsOneDefault) {
    // Next level and finished read the same key but treat it differently. ReadNextLevel turns
    // absent, 0 and -3 into 1, so its result cannot tell a new player from one with a stored 1;
    // HasFinishedALevel can, and is true only for the latter. Stars are clamped to 0-3 and
    // negative coins read as 0, but the win count passes -1 through unchanged.
    const struct {
        const char* name;
        std::string key;
        std::optional<int> stored; // nullopt: absent
        // The store is const here, so a reader cannot write its default back. Yes-or-no readers
        // are cast to int to fit the same table.
        std::function<int(const MemoryPreferenceStore&)> read;
        int expected;
    } cases[] = {
        {"lives absent", std::string(Keys::NumLives), std::nullopt, [](auto& s) { return ReadLives(s); }, 0},
        {"lives", std::string(Keys::NumLives), 4, [](auto& s) { return ReadLives(s); }, 4},
        {"coins absent", std::string(Keys::NumCoins), std::nullopt, [](auto& s) { return ReadCoins(s); }, 0},
        {"coins negative", std::string(Keys::NumCoins), -5, [](auto& s) { return ReadCoins(s); }, 0},
        {"booster absent", Keys::BoosterCountKey(BoosterType::Bomb), std::nullopt,
         [](auto& s) { return ReadBoosterCount(s, BoosterType::Bomb); }, 0},
        {"next level 0", std::string(Keys::NextLevel), 0, [](auto& s) { return ReadNextLevel(s); }, 1},
        {"next level negative", std::string(Keys::NextLevel), -3, [](auto& s) { return ReadNextLevel(s); }, 1},
        {"finished absent", std::string(Keys::NextLevel), std::nullopt, [](auto& s) { return int(HasFinishedALevel(s)); }, 0},
        {"finished negative", std::string(Keys::NextLevel), -3, [](auto& s) { return int(HasFinishedALevel(s)); }, 0},
        {"finished at 1", std::string(Keys::NextLevel), 1, [](auto& s) { return int(HasFinishedALevel(s)); }, 1},
        {"stars above 3", Keys::LevelStarsKey(2), 7, [](auto& s) { return ReadLevelStars(s, 2); }, 3},
        {"stars below 0", Keys::LevelStarsKey(2), -1, [](auto& s) { return ReadLevelStars(s, 2); }, 0},
        {"score absent", Keys::LevelScoreKey(2), std::nullopt, [](auto& s) { return ReadLevelScore(s, 2); }, 0},
        {"sound absent", std::string(Keys::SoundEnabled), std::nullopt, [](auto& s) { return int(ReadSoundEnabled(s)); }, 0},
        {"sound on", std::string(Keys::SoundEnabled), 1, [](auto& s) { return int(ReadSoundEnabled(s)); }, 1},
        {"music absent", std::string(Keys::MusicEnabled), std::nullopt, [](auto& s) { return int(ReadMusicEnabled(s)); }, 0},
        {"videos absent", std::string(Keys::VideosEnabled), std::nullopt, [](auto& s) { return int(ReadVideosEnabled(s)); }, 1},
        {"videos off", std::string(Keys::VideosEnabled), 0, [](auto& s) { return int(ReadVideosEnabled(s)); }, 0},
        {"avatar absent", std::string(Keys::AvatarSelected), std::nullopt, [](auto& s) { return int(ReadBoyAvatarSelected(s)); }, 0},
        {"avatar boy", std::string(Keys::AvatarSelected), 1, [](auto& s) { return int(ReadBoyAvatarSelected(s)); }, 1},
        {"wins rated", std::string(Keys::NumWins), -1, [](auto& s) { return ReadNumWins(s); }, -1},
        {"visits absent", std::string(Keys::WebVisits), std::nullopt, [](auto& s) { return ReadWebVisits(s); }, 0},
    };
    for (const auto& c : cases) {
        MemoryPreferenceStore store;
        // Absent has to stay distinct from a stored 0: videos read as on when the key is missing
        // and as off when it holds 0.
        if (c.stored) {
            store.SetInt(c.key, *c.stored);
        }
        EXPECT_EQ(c.read(store), c.expected) << c.name;
    }
}

// A writer and its reader meet on the same key: what is written reads back.
TEST(PreferenceKeys, EveryTypedWriterReadsBackThroughItsReader) {
    // All writes go into one store before the first read, so two writers that shared a key would
    // overwrite each other and fail below.
    MemoryPreferenceStore store;
    WriteLives(store, 3);
    WriteCoins(store, 250);
    WriteBoosterCount(store, BoosterType::Switch, 2);
    WriteNextLevel(store, 9);
    WriteLevelStars(store, 8, 2);
    WriteLevelScore(store, 8, 4100);
    WriteSoundEnabled(store, true);
    WriteMusicEnabled(store, false);
    // Notifications and videos read as true when absent, so reading false back proves that the
    // value was stored.
    WriteNotificationEnabled(store, false);
    WriteVideosEnabled(store, false);
    WriteBoyAvatarSelected(store, true);
    WriteNumWins(store, 6);
    WriteRatingTrigger(store, 16);
    WriteWebVisits(store, 12);
    EXPECT_EQ(ReadLives(store), 3);
    EXPECT_EQ(ReadCoins(store), 250);
    EXPECT_EQ(ReadBoosterCount(store, BoosterType::Switch), 2);
    EXPECT_EQ(ReadNextLevel(store), 9);
    // Has no writer of its own; it follows from the next level 9 written above.
    EXPECT_TRUE(HasFinishedALevel(store));
    EXPECT_EQ(ReadLevelStars(store, 8), 2);
    EXPECT_EQ(ReadLevelScore(store, 8), 4100);
    EXPECT_TRUE(ReadSoundEnabled(store));
    EXPECT_FALSE(ReadMusicEnabled(store));
    EXPECT_FALSE(ReadNotificationEnabled(store));
    EXPECT_FALSE(ReadVideosEnabled(store));
    EXPECT_TRUE(ReadBoyAvatarSelected(store));
    EXPECT_EQ(ReadNumWins(store), 6);
    EXPECT_EQ(ReadRatingTrigger(store), 16);
    EXPECT_EQ(ReadWebVisits(store), 12);
    EXPECT_EQ(store.GetInt("web_visit_count"), 12) << "the browser's stored count keeps its key";
}

// Lives and coins are both nonzero, so a filled key differs from the 0 that the readers return for
// a missing one.
GameConfiguration StartConfiguration() {
    GameConfiguration config;
    config.maxLives = 5;
    config.initialCoins = 300;
    return config;
}

// The key list is compared whole and in order, so a fifth key fails the test. Sound and music need
// a stored 1 because their readers take an absent key as off.
TEST(PreferenceKeys, FirstStartWritesExactlyTheFourDefaults) {
    MemoryPreferenceStore store;
    WriteFirstStartDefaults(store, StartConfiguration());
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"music_enabled", "num_coins", "num_lives", "sound_enabled"}));
    EXPECT_EQ(store.GetInt(Keys::NumLives), 5);
    EXPECT_EQ(store.GetInt(Keys::NumCoins), 300);
    EXPECT_EQ(store.GetInt(Keys::SoundEnabled), 1);
    EXPECT_EQ(store.GetInt(Keys::MusicEnabled), 1);
    // Must stay absent: a stored 1 would make HasFinishedALevel true for a player who has not
    // played yet.
    EXPECT_FALSE(store.HasKey(Keys::NextLevel));
}

// Whether the key is present decides, not its value. Otherwise a player who had run out of lives
// would get 5 back by restarting the game.
TEST(PreferenceKeys, ALaterStartKeepsStoredValuesEvenWhenZero) {
    MemoryPreferenceStore store;
    store.SetInt(Keys::NumLives, 0);
    store.SetInt(Keys::NumCoins, 0);
    store.SetInt(Keys::MusicEnabled, 0);
    WriteFirstStartDefaults(store, StartConfiguration());
    EXPECT_EQ(store.GetInt(Keys::NumLives), 0);
    EXPECT_EQ(store.GetInt(Keys::NumCoins), 0);
    EXPECT_EQ(store.GetInt(Keys::MusicEnabled), 0);
    EXPECT_EQ(store.GetInt(Keys::SoundEnabled), 1) << "each key is filled independently";
}

// A count stored as text once read as 0 lives, without a word.
TEST(PreferenceKeys, ACountStoredAsTextIsLoggedAndStartsAgainFromTheFirstStartValue) {
    MemoryPreferenceStore store;
    store.SetString(Keys::NumLives, "five");
    // Empty text is not taken for an absent key: it is replaced like other unreadable text, but
    // also logged.
    store.SetString(Keys::NumCoins, "");
    store.SetInt(Keys::SoundEnabled, 0);
    Core::ScopedLogCapture log;
    WriteFirstStartDefaults(store, StartConfiguration());
    EXPECT_EQ(store.GetInt(Keys::NumLives), 5);
    EXPECT_EQ(store.GetInt(Keys::NumCoins), 300);
    EXPECT_EQ(store.GetInt(Keys::SoundEnabled), 0);
    EXPECT_TRUE(log.Contains("\"num_lives\" holds the text \"five\", which is no whole number; the first-start value 5 is used"));
    EXPECT_TRUE(log.Contains("\"num_coins\" holds the text \"\""));
    // One line for each of the two text values. Keeping the stored sound setting and filling in
    // the absent music setting are both silent.
    EXPECT_EQ(log.Lines().size(), 2u);
}

// A system clock far off either end of the calendar (past the year 29,000 the tick count
// overflowed; before the year 1 the next life was written as a moment that could not be read):
// now is held inside the calendar, and a life's wait from it reads back.
TEST(PreferenceKeys, ABrokenSystemClockStillGivesNextLifeTimesThatReadBack) {
    struct Case {
        const char* name;
        // A plain function pointer, as SetSystemSeconds takes; the lambdas below convert to it
        // because they capture nothing.
        std::int64_t (*seconds)();
        int expectedYear;
    };
    // Seconds count from 1970, so 884'541'340'800 is about 28,030 years on, in the year 30000. At
    // the low end, -62'198'755'200 lies 731 days before the year 1 begins. Now is held at 9998 and
    // not 9999, which leaves room to add a wait without running off the end of the calendar.
    const Case cases[] = {
        {"Year30000", [] { return std::int64_t{884'541'340'800}; }, 9998},
        {"FarFuture", [] { return std::int64_t{1} << 55; }, 9998},
        {"YearZero", [] { return std::int64_t{-62'198'755'200}; }, 1},
        {"Year-5000", [] { return std::int64_t{-219'970'000'000}; }, 1},
        {"Today", [] { return std::int64_t{1'798'000'000}; }, 2026},
    };
    // Installs a seconds source for one pass of the loop and takes it out in the destructor, so
    // later tests do not run on a broken clock.
    struct SystemSeconds {
        explicit SystemSeconds(std::int64_t (*source)()) { Core::WallClock::SetSystemSeconds(source); }
        ~SystemSeconds() { Core::WallClock::SetSystemSeconds(nullptr); }
    };
    // A fixed moment would take the place of the system seconds, so it has to be cleared before
    // the loop.
    Core::WallClock::SetFixed(std::nullopt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SystemSeconds clock(c.seconds);
        const DateTime now = Core::WallClock::Now();
        int year, month, day, hour, minute, second;
        now.ToCivil(year, month, day, hour, minute, second);
        EXPECT_EQ(year, c.expectedYear);
        MemoryPreferenceStore store;
        // The wait is added to the held now, so this fails if now sits too close to either end.
        WriteNextLifeTime(store, now.AddSeconds(1800));
        EXPECT_EQ(ReadNextLifeTime(store), now.AddSeconds(1800));
    }
}

TEST(PreferenceKeys, NextLifeTimeRoundTripsAsAPackedMoment) {
    const auto now = *DateTime::FromCivil(2026, 5, 4, 10, 20, 30);
    Testing::ScopedClock clock(now, 2 * 3600);
    MemoryPreferenceStore store;
    WriteNextLifeTime(store, now.AddSeconds(1200));
    // The moment is stored as a packed number with a leading minus sign, not as a readable date,
    // so the culture plays no part in reading it.
    EXPECT_EQ(store.GetString(Keys::NextLifeTime).front(), '-');
    const auto back = ReadNextLifeTime(store);
    // Stops here when nothing was read, since the next line dereferences the optional.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, now.AddSeconds(1200));
}

TEST(PreferenceKeys, CultureDatesRoundTripInTheCurrentCulture) {
    // An evening hour, so a culture with a 12-hour clock has to keep its PM: 22:20:30 is 10:20:30
    // PM in en-US, and losing the mark would read back as morning.
    const auto now = *DateTime::FromCivil(2026, 5, 4, 22, 20, 30);
    for (const char* culture : {"en-US", "de-DE", "ja-JP"}) {
        SCOPED_TRACE(culture);
        Testing::ScopedClock clock(now, 0, culture);
        MemoryPreferenceStore store;
        WriteCultureDate(store, Keys::DailyRewardDate, now);
        // The stored text must match FormatCultureDate for the active culture, not merely survive
        // the round trip.
        EXPECT_EQ(store.GetString(Keys::DailyRewardDate), FormatCultureDate(now, culture));
        EXPECT_EQ(ReadCultureDate(store, Keys::DailyRewardDate), now);
    }
}

TEST(PreferenceKeys, UnreadableStoredMomentsCountAsAbsentAndAreLogged) {
    const auto now = *DateTime::FromCivil(2026, 5, 4, 22, 20, 30);
    MemoryPreferenceStore store;
    {
        // Written in one culture, read after the device switched to another.
        Testing::ScopedClock clock(now, 0, "en-US");
        // The inner block ends the en-US clock before the de-DE one starts, so the two scoped
        // settings do not overlap.
        WriteCultureDate(store, Keys::GiftDate, now);
    }
    Testing::ScopedClock clock(now, 0, "de-DE");
    store.SetString(Keys::NextLifeTime, "soon");
    // Capturing starts after the values are stored, so the two lines counted below come from the
    // reads alone.
    Core::ScopedLogCapture log;
    EXPECT_FALSE(ReadCultureDate(store, Keys::GiftDate).has_value());
    EXPECT_FALSE(ReadNextLifeTime(store).has_value());
    EXPECT_TRUE(log.Contains("\"gift_date\" holds \"5/4/2026 10:20:30 PM\""));
    EXPECT_TRUE(log.Contains("\"next_life_time\" holds \"soon\""));
    EXPECT_EQ(log.Lines().size(), 2u);
}

// Only the value that WriteGiftGiven stores marks a gift as given; absent and 2 both read as not
// given. The day count is raised to 0 when negative, so callers never see a step below the first.
TEST(PreferenceKeys, GiftsAreGivenOnlyWhenMarkedAndTheWheelStepNeverReadsBelowZero) {
    Core::MemoryPreferenceStore store;
    EXPECT_FALSE(ReadGiftGiven(store, PreferenceKeys::GiftCoins30));
    store.SetInt(PreferenceKeys::GiftCoins30, 2); // a hand-edited value is no mark
    EXPECT_FALSE(ReadGiftGiven(store, PreferenceKeys::GiftCoins30));
    WriteGiftGiven(store, PreferenceKeys::GiftCoins30);
    EXPECT_TRUE(ReadGiftGiven(store, PreferenceKeys::GiftCoins30));
    EXPECT_EQ(ReadDailyRewardDays(store), 0);
    WriteDailyRewardDays(store, 4);
    EXPECT_EQ(ReadDailyRewardDays(store), 4);
    store.SetInt(PreferenceKeys::DailyRewardDays, -3);
    EXPECT_EQ(ReadDailyRewardDays(store), 0);
}

} // namespace
} // namespace Cordelo::Game::Common
