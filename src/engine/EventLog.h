#pragma once
// A local log of play events in its own SQLite database, for the level designers' view of real
// games (jellomix-sim funnel). Written like the progress store: every event is one durable
// transaction (journal_mode=DELETE, synchronous=FULL), so a crash keeps every event written before
// it; a database that cannot be read is renamed aside to "<path>.corrupt-<n>" (never deleted) and
// a fresh one started; one held by another process leaves the log off for the run (logged).
//
// Schema (PRAGMA user_version = 1):
//   events(id INTEGER PRIMARY KEY, time TEXT NOT NULL, kind TEXT NOT NULL, level INTEGER NOT NULL,
//          score INTEGER NOT NULL)
// `time` is the local time "YYYY-MM-DD HH:MM:SS"; `kind` is "start", "complete" or "fail".

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace Cordelo::Core {

struct EventRecord {
    std::string time;
    std::string kind;
    std::int32_t level = 0;
    std::int32_t score = 0;
    bool operator==(const EventRecord&) const = default;
};

class EventLog {
public:
    /// Opens (or creates) the database at `path`.
    explicit EventLog(std::string path);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    /// Writes one event durably; false (logged once per fault) when the log is off or the write failed.
    bool Append(const EventRecord& record);
    /// Every event in the order written; nothing when the log is off.
    std::vector<EventRecord> ReadAll() const;
    bool IsOpen() const { return db != nullptr; }
    const std::string& Path() const { return path; }
    /// The file a broken database was moved to on open, if that happened.
    const std::string& RecoveredFrom() const { return movedAside; }

    /// Runs after every event written (the browser copies its data folder to the page's storage).
    static void SetAfterWriteHook(std::function<void()> hook);

    /// Reads the events of a database without creating or changing it (the tools' view); nothing
    /// with `fault` set when it cannot be read.
    static std::optional<std::vector<EventRecord>> ReadFile(const std::string& path, std::string& fault);

private:
    bool Open(std::string& fault, bool& busy);
    void Close();
    std::string path;
    std::string movedAside;
    ::sqlite3* db = nullptr;
    bool writeFaultLogged = false;
};

} // namespace Cordelo::Core
