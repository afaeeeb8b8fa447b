// The progress store's stored values, as an old, hand-edited or damaged save could hold them:
// every row goes into a real store file with whatever kind and value types it names, the store
// opens it, and every reader of a stored value reads it, each giving a value or its documented
// fallback.
//
// Input: one row per line, fields split by tabs: key, kind, int_value, text_value. A field is
// bound as SQLite's NULL when it is "NULL", as an integer or a real when it reads as one, else as
// text.
#include "FuzzSupport.h"

#include "data/CultureDate.h"
#include "data/GameConfiguration.h"
#include "data/PreferenceKeys.h"
#include "engine/PreferenceStore.h"
#include "engine/WallClock.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

using namespace Cordelo;
namespace Keys = Game::Common::PreferenceKeys;

namespace {

/// This process's scratch folder, taken away when the process ends: it lies in memory, and every
/// run of the fuzz target's corpus is a new process with a folder of its own.
struct ScratchFolder {
    ScratchFolder()
    {
        const char* shm = "/dev/shm";
        const std::string base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path().string();
        path = base + "/jellomix-fuzz-store-" + std::to_string(::getpid());
    }
    ~ScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string path;
};

const std::string& Folder()
{
    static const ScratchFolder folder;
    return folder.path;
}

void Bind(sqlite3_stmt* statement, int index, const std::string& field)
{
    if (field == "NULL") {
        sqlite3_bind_null(statement, index);
        return;
    }
    char* end = nullptr;
    errno = 0;
    const long long whole = std::strtoll(field.c_str(), &end, 10);
    if (!field.empty() && *end == '\0' && errno == 0) {
        sqlite3_bind_int64(statement, index, whole);
        return;
    }
    const double real = std::strtod(field.c_str(), &end);
    if (!field.empty() && *end == '\0') {
        sqlite3_bind_double(statement, index, real);
        return;
    }
    sqlite3_bind_text(statement, index, field.data(), static_cast<int>(field.size()), SQLITE_TRANSIENT);
}

bool WriteRows(const std::string& path, std::string_view input)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_exec(db,
                 "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA user_version=1;"
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?1, ?2, ?3, ?4)", -1, &insert, nullptr);
    std::size_t start = 0;
    int rows = 0;
    while (start <= input.size() && rows < 256) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const std::string_view line = input.substr(start, end - start);
        start = end + 1;
        std::vector<std::string> fields;
        std::size_t from = 0;
        while (fields.size() < 4) {
            const std::size_t tab = line.find('\t', from);
            fields.emplace_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
            if (tab == std::string_view::npos) {
                break;
            }
            from = tab + 1;
        }
        fields.resize(4, "NULL");
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, fields[0].data(), static_cast<int>(fields[0].size()), SQLITE_TRANSIENT);
        for (int i = 1; i < 4; ++i) {
            Bind(insert, i + 1, fields[static_cast<std::size_t>(i)]);
        }
        sqlite3_step(insert);
        ++rows;
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::SetUpOnce();
    std::error_code error;
    std::filesystem::remove_all(Folder(), error);
    std::filesystem::create_directories(Folder(), error);
    const std::string path = Folder() + "/progress.db";
    if (!WriteRows(path, Fuzz::Text(data, size))) {
        return 0;
    }
    {
        Core::SqlitePreferenceStore store(path);
        for (const std::string& key : store.Keys()) {
            (void)store.GetInt(key, -1);
            (void)store.GetString(key, "?");
        }
        (void)Game::Common::ReadNextLevel(store);
        (void)Game::Common::ReadRatingTrigger(store);
        (void)Game::Common::ReadNotificationEnabled(store);
        for (const char* culture : {"en-US", "de-DE", "ja-JP", "ru-RU", "xx"}) {
            Core::WallClock::SetCultureName(culture);
            for (std::string_view key : {Keys::GiftDate, Keys::DailyRewardDate, Keys::NextRewardedVideo}) {
                (void)Game::Common::ReadCultureDate(store, key);
            }
        }
        Core::WallClock::SetCultureName("");
        if (const auto next = Game::Common::ReadNextLifeTime(store)) {
            // A moment that reads must write back as the same text's moment.
            Core::MemoryPreferenceStore copy;
            Game::Common::WriteNextLifeTime(copy, *next);
            if (Game::Common::ReadNextLifeTime(copy) != next) {
                Fuzz::Fault("next_life_time \"" + store.GetString(Keys::NextLifeTime) + "\" does not write back");
            }
        }
        Game::Common::GameConfiguration configuration;
        configuration.maxLives = 5;
        configuration.initialCoins = 300;
        Game::Common::WriteFirstStartDefaults(store, configuration);
        for (std::string_view key : {Keys::NumLives, Keys::NumCoins, Keys::SoundEnabled, Keys::MusicEnabled}) {
            if (store.HoldsText(key) || !store.HasKey(key)) {
                Fuzz::Fault("after the first-start defaults \"" + std::string(key) + "\" holds no count");
            }
        }
        store.Save();
    }
    // What the store saved opens again with the same values.
    Core::SqlitePreferenceStore again(path);
    if (!again.RecoveredFrom().empty()) {
        Fuzz::Fault("a store the game saved was moved aside on the next open");
    }
    return 0;
}
