#include "data/PreferenceKeys.h"

#include "data/CultureDate.h"
#include "data/GameConfiguration.h"
#include "engine/Log.h"

#include <algorithm>

namespace Cordelo::Game::Common {

namespace PreferenceKeys {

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

} // namespace PreferenceKeys

namespace {

void ReportUnreadable(std::string_view key, std::string_view text, std::string_view expected) {
    Core::Log::Warning("Preferences: \"" + std::string(key) + "\" holds \"" + std::string(text) + "\", which is no " +
                       std::string(expected) + "; treated as absent");
}

// A text where a count belongs (an old or hand-edited store) would read as 0 everywhere without a
// word: it is replaced by the first-start value, and said so.
void WriteIntIfAbsent(Core::PreferenceStore& store, std::string_view key, int value) {
    if (store.HoldsText(key)) {
        Core::Log::Warning("Preferences: \"" + std::string(key) + "\" holds the text \"" + store.GetString(key) +
                           "\", which is no whole number; the first-start value " + std::to_string(value) + " is used");
        store.SetInt(key, value);
    } else if (!store.HasKey(key)) {
        store.SetInt(key, value);
    }
}

} // namespace

std::int32_t ReadNextLevel(const Core::PreferenceStore& store) {
    const auto level = store.GetInt(PreferenceKeys::NextLevel, 0);
    return level < PreferenceKeys::FirstLevel ? PreferenceKeys::FirstLevel : level;
}

std::int32_t ReadBoosterCount(const Core::PreferenceStore& store, BoosterType booster) {
    return std::max<std::int32_t>(store.GetInt(PreferenceKeys::BoosterCountKey(booster), 0), 0);
}

void WriteBoosterCount(Core::PreferenceStore& store, BoosterType booster, std::int32_t count) {
    store.SetInt(PreferenceKeys::BoosterCountKey(booster), std::max<std::int32_t>(count, 0));
}

std::int32_t ReadRatingTrigger(const Core::PreferenceStore& store) {
    return store.GetInt(PreferenceKeys::RatingTrigger, PreferenceKeys::RatingTriggerDefault);
}

bool ReadNotificationEnabled(const Core::PreferenceStore& store) {
    return store.GetInt(PreferenceKeys::NotificationEnabled, PreferenceKeys::NotificationEnabledDefault) != 0;
}

void WriteFirstStartDefaults(Core::PreferenceStore& store, const GameConfiguration& config) {
    WriteIntIfAbsent(store, PreferenceKeys::NumLives, config.maxLives);
    WriteIntIfAbsent(store, PreferenceKeys::NumCoins, config.initialCoins);
    WriteIntIfAbsent(store, PreferenceKeys::SoundEnabled, 1);
    WriteIntIfAbsent(store, PreferenceKeys::MusicEnabled, 1);
}

void WriteNextLifeTime(Core::PreferenceStore& store, Core::DateTime local) {
    store.SetString(PreferenceKeys::NextLifeTime, EncodePackedMoment(local));
}

std::optional<Core::DateTime> ReadNextLifeTime(const Core::PreferenceStore& store) {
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

void WriteCultureDate(Core::PreferenceStore& store, std::string_view key, Core::DateTime local) {
    store.SetString(key, FormatCultureDate(local, Core::WallClock::CultureName()));
}

std::optional<Core::DateTime> ReadCultureDate(const Core::PreferenceStore& store, std::string_view key) {
    const auto text = store.GetString(key);
    if (text.empty()) {
        return std::nullopt;
    }
    const auto culture = Core::WallClock::CultureName();
    auto moment = ParseCultureDate(text, culture);
    if (!moment) {
        ReportUnreadable(key, text, "date in the culture " + culture);
    }
    return moment;
}

} // namespace Cordelo::Game::Common
