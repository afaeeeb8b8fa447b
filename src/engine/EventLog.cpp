/*
 * Keeps play events in a SQLite file through one connection held by the EventLog. The constructor
 * calls Open, which sets up the table if needed and reads every row once, so damage shows at the
 * start. A busy file is left in place; after another fault the file is renamed aside and Open gets
 * a second try on the freed path. When both fail, db stays null and Append and ReadAll do nothing.
 * ReadFile stands apart, with a read-only connection of its own.
 */
#include "engine/EventLog.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <filesystem>
#include <utility>

namespace Cordelo::Core {

namespace fs = std::filesystem;

namespace {

// How long SQLite keeps retrying a locked database before the call returns busy; the calling
// thread waits that long at worst.
constexpr int BusyTimeoutMs = 250;

// A function-local static is built on first use, so the hook can be set before any log exists. All
// logs share it.
std::function<void()>& AfterWriteHook()
{
    static std::function<void()> hook;
    return hook;
}

// Leaves fault untouched on success, so it must come in empty for callers to test it afterwards.
// When a step fails midway, the rows read so far are returned along with the fault.
std::vector<EventRecord> ReadEvents(sqlite3* db, std::string& fault)
{
    std::vector<EventRecord> events;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT time, kind, level, score FROM events ORDER BY id", -1, &statement, nullptr) != SQLITE_OK) {
        fault = sqlite3_errmsg(db);
        return events;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        EventRecord record;
        const auto* time = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        // SQLite's text pointers last only until the statement moves on, so the text is copied
        // now; a NULL column gives a null pointer and is stored as empty.
        record.time = time ? time : "";
        record.kind = kind ? kind : "";
        record.level = sqlite3_column_int(statement, 2);
        record.score = sqlite3_column_int(statement, 3);
        events.push_back(std::move(record));
    }
    if (rc != SQLITE_DONE) {
        fault = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    return events;
}

bool IsBusy(int rc)
{
    // Extended result codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, or
    // 0x205, and masks to 5, SQLITE_BUSY.
    const int primary = rc & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

} // namespace

void EventLog::SetAfterWriteHook(std::function<void()> hook) { AfterWriteHook() = std::move(hook); }

EventLog::EventLog(std::string file) : path(std::move(file))
{
    std::string fault;
    bool busy = false;
    if (Open(fault, busy)) {
        return;
    }
    if (busy) {
        Log::Error("Event log " + path + ": held by another process (" + fault + "); no events are kept this run");
        return;
    }
    // Unreadable: keep it for whoever wants to look, and start a fresh log beside it.
    std::string aside;
    // Counts up until neither the file nor its journal has the new name, so an earlier set-aside
    // file is not overwritten: with .corrupt-1 there, .corrupt-2 is used.
    for (int n = 1;; ++n) {
        aside = path + ".corrupt-" + std::to_string(n);
        if (!fs::exists(aside) && !fs::exists(aside + "-journal")) {
            break;
        }
    }
    std::error_code error;
    fs::rename(path, aside, error);
    if (error) {
        Log::Error("Event log " + path + ": " + fault + "; it cannot be moved aside (" + error.message() + "), no events are kept this run");
        return;
    }
    // SQLite finds a rollback journal by the database's name. Left behind, the old one could be
    // taken for the fresh file's; moved along, it stays with the data it belongs to.
    if (fs::exists(path + "-journal")) {
        fs::rename(path + "-journal", aside + "-journal", error);
    }
    movedAside = aside;
    Log::Error("Event log " + path + ": " + fault + "; moved aside to " + aside + " and started afresh");
    std::string second;
    if (!Open(second, busy)) {
        Log::Error("Event log " + path + ": " + second + "; no events are kept this run");
    }
}

EventLog::~EventLog() { Close(); }

void EventLog::Close()
{
    if (db) {
        sqlite3_close(db);
        db = nullptr;
    }
}

bool EventLog::Open(std::string& fault, bool& busy)
{
    busy = false;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The message is fetched before Close, since it belongs to the connection. SQLite usually
    // gives a handle even when opening fails, and that one must be closed as well.
    auto fail = [&](int code) {
        fault = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        busy = IsBusy(code);
        Close();
        return false;
    };
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    // The synchronous setting belongs to the connection, not the file, so it is set on each open.
    if ((rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(rc);
    }
    // A log already set up is only read: a write at every start would wait for the disk twice
    // (journal and file) on the way to the game's first frame. The table and the version are
    // written together, once.
    bool setUp = false;
    {
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v2(db,
                                "SELECT (SELECT user_version FROM pragma_user_version) = 1"
                                " AND EXISTS(SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'events')",
                                -1, &statement, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
            setUp = sqlite3_column_int(statement, 0) == 1;
            // A row means success here, but the check after the finalize accepts only SQLITE_OK.
            rc = SQLITE_OK;
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_OK) {
            return fail(rc);
        }
    }
    const char* setup =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, time TEXT NOT NULL, kind TEXT NOT NULL,"
        " level INTEGER NOT NULL, score INTEGER NOT NULL);"
        "PRAGMA user_version=1;"
        "COMMIT;";
    // A failed set-up is rolled back when fail closes the connection.
    if (!setUp && (rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(rc);
    }
    // A file that is a database but whose table cannot be read is as broken as one that is not.
    std::string readFault;
    // The rows are thrown away; walking all of them is what finds damage further in, at a cost
    // that grows with the log.
    ReadEvents(db, readFault);
    if (!readFault.empty()) {
        fault = readFault;
        Close();
        return false;
    }
    return true;
}

bool EventLog::Append(const EventRecord& record)
{
    if (!db) {
        return false;
    }
    sqlite3_stmt* statement = nullptr;
    // Bound values, never text pasted into the statement.
    int rc = sqlite3_prepare_v2(db, "INSERT INTO events(time, kind, level, score) VALUES(?, ?, ?, ?)", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, record.time.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, record.kind.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(statement, 3, record.level);
        sqlite3_bind_int(statement, 4, record.score);
        rc = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    // A finished INSERT reports SQLITE_DONE, so a failed prepare, which skips the step, also lands
    // here.
    if (rc != SQLITE_DONE) {
        // The flag is not reset, so a log that keeps failing reports only its first failed write.
        if (!writeFaultLogged) {
            Log::Error("Event log " + path + ": cannot write an event (" + sqlite3_errmsg(db) + ")");
            writeFaultLogged = true;
        }
        return false;
    }
    // Outside a transaction the INSERT commits by itself as its step finishes, so the event is in
    // the file before the hook runs.
    if (AfterWriteHook()) {
        AfterWriteHook()();
    }
    return true;
}

std::vector<EventRecord> EventLog::ReadAll() const
{
    if (!db) {
        return {};
    }
    std::string fault;
    return ReadEvents(db, fault);
}

std::optional<std::vector<EventRecord>> EventLog::ReadFile(const std::string& file, std::string& fault)
{
    if (!fs::exists(file)) {
        fault = "no event log (the game writes it on the first level played)";
        return std::nullopt;
    }
    sqlite3* reader = nullptr;
    if (sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        fault = reader ? sqlite3_errmsg(reader) : "cannot be opened";
        // A handle from a failed open still has to be closed, and closing a null one does nothing.
        sqlite3_close(reader);
        return std::nullopt;
    }
    sqlite3_busy_timeout(reader, BusyTimeoutMs);
    std::vector<EventRecord> events = ReadEvents(reader, fault);
    sqlite3_close(reader);
    if (!fault.empty()) {
        return std::nullopt;
    }
    return events;
}

} // namespace Cordelo::Core
