#pragma once
// The persistent key-value store of the player's progress and settings.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3; // SQLite's connection type, at global scope so the member below names ::sqlite3

namespace Cordelo::Core {

/// Maps a key to a 32-bit integer or a text. A written value is visible to the next read at once;
/// Save makes everything written so far durable in one step.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    /// True when the key holds a text (GetInt then gives its default).
    bool HoldsText(std::string_view key) const;
    void DeleteKey(std::string_view key);
    /// Every key that holds a value, sorted.
    std::vector<std::string> Keys() const;
    /// Persists every change since the last save; returns false (and logs) when it could not.
    virtual bool Save() = 0;
    /// Where the stored progress was moved when it could not be read at open (the store then
    /// started empty); empty when nothing was lost.
    virtual const std::string& RecoveredFrom() const;

    /// The store the game uses; an in-memory one until the app installs the persistent one.
    static PreferenceStore& Instance();
    static void SetInstance(std::unique_ptr<PreferenceStore> store);
    /// Runs after every save that wrote something to a persistent store (the browser build copies
    /// the database folder to the browser's storage there). Empty by default; an empty hook removes it.
    static void SetAfterSaveHook(std::function<void()> hook);

protected:
    using Value = std::variant<int, std::string>;
    std::map<std::string, Value, std::less<>> values;
    /// Keys written or deleted since the last successful save.
    std::map<std::string, bool, std::less<>> dirty;
};

/// Keeps values in memory only; Save always succeeds.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    bool Save() override;
};

/// Keeps values in an SQLite database. Each Save is one transaction, so a crash at any moment leaves
/// the last saved state whole. A database that cannot be opened or read is renamed aside (never
/// deleted) to "<path>.corrupt-<n>", the fault is logged, and the store starts empty.
///
/// Schema (PRAGMA user_version = 1):
///   prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT)
/// kind 0 holds int_value, kind 1 holds text_value. journal_mode=DELETE, synchronous=FULL.
/// A database locked by another process is not moved aside: the store then runs in memory and every
/// Save fails (logged).
class SqlitePreferenceStore final : public PreferenceStore {
public:
    explicit SqlitePreferenceStore(std::string path);
    ~SqlitePreferenceStore() override; // saves what is unsaved
    bool Save() override;
    const std::string& Path() const { return path; }
    /// The file the broken database was moved to on open, if that happened.
    const std::string& RecoveredFrom() const override { return movedAside; }

private:
    bool OpenDatabase(); // on failure sets openFault (and openBusy when another process holds a lock)
    void Close();
    bool MoveAside();
    std::string path;
    std::string movedAside;
    std::string openFault;
    bool openBusy = false;
    ::sqlite3* db = nullptr;
};

} // namespace Cordelo::Core
