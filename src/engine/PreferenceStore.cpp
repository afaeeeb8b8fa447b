/*
 * Keeps preferences in memory as a sorted map of int or text values and notes changed keys in a
 * dirty map, where true means "write this value" and false means "delete this row". Getters and
 * setters touch these maps alone. The SQLite store loads the values when constructed and writes
 * the dirty keys back in one transaction, on Save or on destruction. If its database cannot be
 * used, it goes on working in memory, but Save fails while changes are pending. Instance hands out
 * the process-wide store, an in-memory one unless another was set.
 */
#include "engine/PreferenceStore.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <set>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace Cordelo::Core {

// ---------------------------------------------------------------------------------------------
// In-memory behaviour shared by every store.

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const
{
    auto found = values.find(key);
    if (found == values.end())
        return defaultValue;
    // A key that holds text gives the default here; "5" is not converted to 5.
    const int* value = std::get_if<int>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

void PreferenceStore::SetInt(std::string_view key, int value)
{
    auto found = values.find(key);
    if (found != values.end()) {
        // The kind is part of the comparison: setting 5 over the text "5" counts as a change.
        if (const int* current = std::get_if<int>(&found->second); current != nullptr && *current == value)
            return; // unchanged: the stored (or already dirty) state is right
        found->second = value; // a key holds one kind: this replaces a text
    } else {
        values.emplace(std::string(key), value);
    }
    // Overwrites a pending deletion, so deleting a key and setting it again before a save ends as
    // one write.
    dirty.insert_or_assign(std::string(key), true);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    auto found = values.find(key);
    if (found == values.end())
        return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&found->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value)
{
    auto found = values.find(key);
    if (found != values.end()) {
        if (const std::string* current = std::get_if<std::string>(&found->second);
            current != nullptr && *current == value)
            return;
        found->second = std::string(value); // a key holds one kind: this replaces an int
    } else {
        values.emplace(std::string(key), std::string(value));
    }
    dirty.insert_or_assign(std::string(key), true);
}

bool PreferenceStore::HasKey(std::string_view key) const
{
    return values.find(key) != values.end();
}

bool PreferenceStore::HoldsText(std::string_view key) const
{
    // Tells a stored text from an int or a missing key, which GetString cannot do because it
    // answers both with the default.
    auto found = values.find(key);
    return found != values.end() && std::holds_alternative<std::string>(found->second);
}

void PreferenceStore::DeleteKey(std::string_view key)
{
    auto found = values.find(key);
    if (found == values.end())
        return; // nothing stored, nothing to delete
    values.erase(found);
    // The value is gone from the map, so this mark is what tells Save to remove the row. If the
    // key was set and deleted between two saves, the DELETE simply matches no row.
    dirty.insert_or_assign(std::string(key), false);
}

std::vector<std::string> PreferenceStore::Keys() const
{
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (const auto& [key, value] : values)
        keys.push_back(key);
    return keys; // std::map keeps them sorted
}

namespace {

std::unique_ptr<PreferenceStore>& InstanceSlot()
{
    static std::unique_ptr<PreferenceStore> instance;
    return instance;
}

std::function<void()>& AfterSaveHook()
{
    // One hook for the whole process. It runs after a committed SQLite save; the memory store's
    // Save does not call it.
    static std::function<void()> hook;
    return hook;
}

} // namespace

void PreferenceStore::SetAfterSaveHook(std::function<void()> hook)
{
    AfterSaveHook() = std::move(hook);
}

const std::string& PreferenceStore::RecoveredFrom() const
{
    // Static, because the method returns a reference that must outlive the call.
    static const std::string nothing;
    return nothing;
}

PreferenceStore& PreferenceStore::Instance()
{
    // The slot is empty at first and after SetInstance with null; the next call then creates a
    // fresh memory store.
    auto& instance = InstanceSlot();
    if (!instance)
        instance = std::make_unique<MemoryPreferenceStore>();
    return *instance;
}

// References obtained earlier from Instance become invalid with this call.
void PreferenceStore::SetInstance(std::unique_ptr<PreferenceStore> store)
{
    // The old store is destroyed here (a persistent one saves on destruction).
    InstanceSlot() = std::move(store);
}

bool MemoryPreferenceStore::Save()
{
    dirty.clear();
    return true;
}

// ---------------------------------------------------------------------------------------------
// SQLite store.

namespace {

// Must match the user_version literal in the creation script below. If they differ, a newly
// created file would be rejected at its next opening and moved aside. The two kinds likewise match
// the table's CHECK (0, 1).
constexpr int SchemaVersion = 1;
constexpr int KindInt = 0;
constexpr int KindText = 1;
constexpr int BusyTimeoutMs = 1000;

/// A prepared statement, finalized on scope exit.
class Statement {
public:
    // When preparing fails, SQLite leaves the statement null, and finalizing null does nothing, so
    // the destructor needs no check.
    Statement(sqlite3* db, const char* sql) { result = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr); }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return result == SQLITE_OK && statement != nullptr; }
    int PrepareResult() const { return result; }
    sqlite3_stmt* get() const { return statement; }

private:
    sqlite3_stmt* statement = nullptr;
    int result = SQLITE_OK;
};

bool IsBusy(int code)
{
    // Extended codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517
    // & 0xff is 5, SQLITE_BUSY.
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string Describe(sqlite3* db, int code)
{
    // The connection's message belongs to its latest call, so this must run before any other call
    // on it. Without a connection the generic text for the code is used.
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return text + " (code " + std::to_string(code) + ")";
}

std::string ColumnText(sqlite3_stmt* statement, int column)
{
    // The text is fetched before its size because fetching may convert the value and change its
    // length. Using the size keeps embedded zero bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

bool Exists(const std::string& file)
{
    std::error_code error;
    // Looks at the link itself, so a link whose target is missing still counts as taken.
    return fs::exists(fs::symlink_status(file, error));
}

} // namespace

// Tries to open, and if the file is unreadable moves it aside and tries once more with a new one.
// Each path that gives up leaves `db` null, which is how Save and the destructor recognise a store
// without a database.
SqlitePreferenceStore::SqlitePreferenceStore(std::string path_) : path(std::move(path_))
{
    if (OpenDatabase())
        return;
    // Copied because MoveAside and the second OpenDatabase overwrite `openFault`, while the
    // messages below still need the first reason.
    const std::string fault = openFault;
    Close();
    values.clear();
    dirty.clear();

    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    // Checked before anything is moved: a locked file may be perfectly readable, and renaming it
    // would pull it away from the process using it.
    if (openBusy) {
        Log::Error("Preferences: \"" + path + "\" is in use by another process (" + fault +
                   "); preferences will not be saved");
        return;
    }
    if (!fs::exists(status)) {
        Log::Error("Preferences: cannot create \"" + path + "\" (" + fault + "); preferences will not be saved");
        return;
    }
    // A directory or other special entry is left where it is. A symbolic link is accepted, and the
    // rename then moves the link, not its target.
    if (!fs::is_regular_file(status) && !fs::is_symlink(status)) {
        Log::Error("Preferences: \"" + path + "\" is not a file (" + fault + "); preferences will not be saved");
        return;
    }
    if (!MoveAside()) {
        Log::Error("Preferences: \"" + path + "\" cannot be read (" + fault + ") and cannot be moved aside (" +
                   openFault + "); preferences will not be saved");
        return;
    }
    Log::Error("Preferences: \"" + path + "\" cannot be read (" + fault + "); moved it to \"" + movedAside +
               "\" and started empty");
    if (!OpenDatabase()) {
        Log::Error("Preferences: cannot create a fresh database at \"" + path + "\" (" + openFault +
                   "); preferences will not be saved");
        Close();
        values.clear();
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore()
{
    // Must come before Close, since it needs the connection. A successful commit here runs the
    // after-save hook as well.
    if (!dirty.empty() && db != nullptr) // without a database the fault was logged on open
        Save();
    Close();
}

void SqlitePreferenceStore::Close()
{
    if (db != nullptr) {
        // Also needed after a failed open, because SQLite can hand back a connection along with
        // the error. Setting `db` to null makes a second Close do nothing.
        sqlite3_close_v2(db);
        db = nullptr;
    }
}

bool SqlitePreferenceStore::MoveAside()
{
    // Pick the first free "<path>.corrupt-<n>" (also free of journal companions), so nothing is
    // overwritten. The game is the only writer of its data folder, so check-then-rename is enough.
    static constexpr const char* Companions[] = {"-journal", "-wal", "-shm"};
    std::string aside;
    // If ".corrupt-1" is free but ".corrupt-1-wal" exists, number 1 counts as taken and 2 is
    // tried.
    for (int n = 1;; ++n) {
        aside = path + ".corrupt-" + std::to_string(n);
        bool taken = Exists(aside);
        for (const char* companion : Companions)
            taken = taken || Exists(aside + companion);
        if (!taken)
            break;
    }
    std::error_code error;
    // The main file goes first: if this rename fails, nothing has moved and its journals are still
    // beside it.
    fs::rename(path, aside, error);
    if (error) {
        openFault = error.message();
        return false;
    }
    // A journal left beside the broken file belongs to it: move it along so the fresh database
    // never replays it.
    for (const char* companion : Companions) {
        if (!Exists(path + companion))
            continue;
        fs::rename(path + companion, aside + companion, error);
        if (error)
            Log::Warning("Preferences: cannot move \"" + path + companion + "\" aside (" + error.message() + ")");
    }
    movedAside = aside;
    return true;
}

bool SqlitePreferenceStore::OpenDatabase()
{
    // `openBusy` stays false for faults found by the checks below that do not come from a result
    // code, such as a wrong version, so the constructor goes on to move such files aside.
    openFault.clear();
    openBusy = false;
    auto fail = [&](int code, const std::string& what) {
        openFault = what + ": " + Describe(db, code);
        openBusy = IsBusy(code);
        return false;
    };

    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite may delay reading the file, so success here does not show that it is a database; the
    // statements below find that out.
    if (rc != SQLITE_OK)
        return fail(rc, "cannot open");
    sqlite3_extended_result_codes(db, 1);
    // Lets a short lock by another process pass, up to this many milliseconds, instead of failing
    // at once.
    sqlite3_busy_timeout(db, BusyTimeoutMs);
#ifdef SQLITE_DBCONFIG_DEFENSIVE
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, static_cast<int*>(nullptr));
#endif
#ifdef SQLITE_DBCONFIG_TRUSTED_SCHEMA
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, static_cast<int*>(nullptr));
#endif

    // Fixed statements only; nothing here is built from keys or values.
    rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc, "cannot read");
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc, "cannot read");

    {
        Statement check(db, "PRAGMA integrity_check");
        if (!check.Ok())
            return fail(check.PrepareResult(), "cannot check");
        std::string verdict;
        int rows = 0;
        while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
            // A sound file gives exactly one row, "ok". Damage may give several rows; the first is
            // kept for the log and the rest are just counted.
            if (rows++ == 0)
                verdict = ColumnText(check.get(), 0);
        }
        if (rc != SQLITE_DONE)
            return fail(rc, "integrity check failed");
        if (rows != 1 || verdict != "ok") {
            openFault = "integrity check failed: " + verdict;
            return false;
        }
    }

    int version = -1;
    {
        Statement read(db, "PRAGMA user_version");
        if (!read.Ok())
            return fail(read.PrepareResult(), "cannot read");
        rc = sqlite3_step(read.get());
        if (rc != SQLITE_ROW)
            return fail(rc, "cannot read");
        version = sqlite3_column_int(read.get(), 0);
    }

    std::set<std::string> objects;
    {
        // Lists indexes, views and triggers as well as tables, so the comparison below notices
        // extra objects of those kinds too.
        Statement read(db, "SELECT name FROM sqlite_master");
        if (!read.Ok())
            return fail(read.PrepareResult(), "cannot read");
        while ((rc = sqlite3_step(read.get())) == SQLITE_ROW)
            objects.insert(ColumnText(read.get(), 0));
        if (rc != SQLITE_DONE)
            return fail(rc, "cannot read");
    }

    // Both conditions are needed. A file with version 0 that already has tables belongs to
    // something else; it falls through to the version check and is rejected instead of getting our
    // table added.
    if (version == 0 && objects.empty()) {
        // A new (or empty) file: create the schema in one transaction. It holds nothing yet, so it
        // is written without waiting for the disk (the first start's first frame would wait for
        // it): the first save, synchronous again, makes it durable with the values; a file cut by
        // a power loss before that is moved aside at the next start, and nothing in it was earned.
        rc = sqlite3_exec(db,
                          "PRAGMA synchronous=OFF;"
                          "BEGIN IMMEDIATE;"
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
                          " kind INTEGER NOT NULL CHECK(kind IN (0, 1)),"
                          " int_value INTEGER, text_value TEXT);"
                          "PRAGMA user_version=1;"
                          "COMMIT;",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // The script stops at its first failing statement, which may leave the transaction
            // open; autocommit reads 0 while one is.
            if (sqlite3_get_autocommit(db) == 0)
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(rc, "cannot create the schema");
        }
        rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return fail(rc, "cannot read");
        values.clear();
        return true;
    }
    // There is no migration: a version 2 file is refused just like a version 0 file with tables,
    // and the constructor then moves it aside and starts empty.
    if (version != SchemaVersion) {
        openFault = "wrong schema: user_version " + std::to_string(version) + ", expected " +
                    std::to_string(SchemaVersion);
        return false;
    }
    // The second name is the index SQLite creates by itself for the text primary key.
    const std::set<std::string> expected = {"prefs", "sqlite_autoindex_prefs_1"};
    if (objects != expected) {
        openFault = "wrong schema: unexpected tables or indexes";
        return false;
    }

    // Filled separately and moved into `values` at the end, so a read that fails halfway leaves no
    // partial set of preferences.
    std::map<std::string, Value, std::less<>> loaded;
    int skipped = 0;
    std::string firstSkipped;
    {
        Statement read(db, "SELECT key, kind, int_value, text_value FROM prefs");
        if (!read.Ok())
            return fail(read.PrepareResult(), "wrong schema");
        sqlite3_stmt* row = read.get();
        while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
            std::string key = ColumnText(row, 0);
            const int kind = sqlite3_column_int(row, 1);
            // SQLite columns can hold other types than declared, so the kind alone proves nothing:
            // a row of kind 0 with a null int_value is skipped.
            if (kind == KindInt && sqlite3_column_type(row, 2) == SQLITE_INTEGER) {
                const sqlite3_int64 value = sqlite3_column_int64(row, 2);
                // With a 32-bit int, a stored 3000000000 is above 2147483647 and is skipped rather
                // than cut down to a wrong number.
                if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
                    loaded.insert_or_assign(std::move(key), static_cast<int>(value));
                    continue;
                }
            } else if (kind == KindText && sqlite3_column_type(row, 3) == SQLITE_TEXT) {
                loaded.insert_or_assign(std::move(key), ColumnText(row, 3));
                continue;
            }
            // `key` is still intact here, as it is moved from just on the paths that continue. The
            // skipped row stays in the database until that key is set and saved.
            if (skipped++ == 0)
                firstSkipped = key;
        }
        if (rc != SQLITE_DONE)
            return fail(rc, "cannot read");
    }
    if (skipped > 0)
        Log::Warning("Preferences: \"" + path + "\": skipped " + std::to_string(skipped) +
                     " unreadable value(s), first key \"" + firstSkipped + "\"");
    if (sqlite3_db_readonly(db, "main") == 1)
        Log::Warning("Preferences: \"" + path + "\" is read-only; changes will not be saved");

    // Nothing is marked dirty, so loading alone does not cause a later save to write.
    values = std::move(loaded);
    return true;
}

bool SqlitePreferenceStore::Save()
{
    // With no changes pending this succeeds even without a database, and the hook does not run.
    if (dirty.empty())
        return true;
    if (db == nullptr) {
        Log::Error("Preferences: cannot save to \"" + path + "\" (no usable database)");
        return false;
    }

    auto fail = [&](int code, const char* what) {
        // Taken before the rollback, which would replace the connection's error message.
        const std::string description = Describe(db, code);
        // Some errors make SQLite end the transaction itself, so a rollback is sent just when one
        // is still open.
        if (sqlite3_get_autocommit(db) == 0)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        Log::Error("Preferences: cannot save to \"" + path + "\" (" + what + ": " + description + ")");
        return false; // the dirty set is kept, so the next Save retries everything
    };

    // Takes the write lock at the start, so a conflict with another writer shows up here and not
    // halfway through the changes.
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc, "begin");
    {
        // Replacing works through the primary key on `key`. All four columns are written, so a key
        // that changed kind keeps no remains of its old value.
        Statement write(db, "INSERT OR REPLACE INTO prefs(key, kind, int_value, text_value) VALUES(?1, ?2, ?3, ?4)");
        if (!write.Ok())
            return fail(write.PrepareResult(), "prepare");
        Statement erase(db, "DELETE FROM prefs WHERE key = ?1");
        if (!erase.Ok())
            return fail(erase.PrepareResult(), "prepare");

        for (const auto& [key, written] : dirty) {
            // With dirty {"a": true, "b": false}, "a" is looked up and written, while "b" gets the
            // end iterator and so takes the erase statement.
            auto found = written ? values.find(key) : values.end();
            sqlite3_stmt* statement = found != values.end() ? write.get() : erase.get();
            // A statement must be reset before it can be bound again. Resetting keeps old
            // parameters, hence the separate clearing.
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            rc = sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (rc == SQLITE_OK && found != values.end()) {
                if (const int* number = std::get_if<int>(&found->second)) {
                    rc = sqlite3_bind_int(statement, 2, KindInt);
                    if (rc == SQLITE_OK)
                        rc = sqlite3_bind_int64(statement, 3, *number);
                    if (rc == SQLITE_OK)
                        rc = sqlite3_bind_null(statement, 4);
                } else {
                    // A value that is not an int must be text, as the variant is used with these
                    // two kinds.
                    const std::string& text = std::get<std::string>(found->second);
                    rc = sqlite3_bind_int(statement, 2, KindText);
                    if (rc == SQLITE_OK)
                        rc = sqlite3_bind_null(statement, 3);
                    if (rc == SQLITE_OK)
                        rc = sqlite3_bind_text64(statement, 4, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
                }
            }
            if (rc != SQLITE_OK)
                return fail(rc, "bind");
            rc = sqlite3_step(statement);
            if (rc != SQLITE_DONE)
                return fail(rc, "write");
        }
    }
    rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc, "commit");
    // Cleared after the commit has succeeded, so each failure above keeps its marks. It also
    // precedes the hook, so preferences the hook changes stay marked for the next save.
    dirty.clear();
    if (const auto& hook = AfterSaveHook())
        hook();
    return true;
}

} // namespace Cordelo::Core
