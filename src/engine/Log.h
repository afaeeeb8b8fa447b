#pragma once
// Logging with levels, to stderr and (once a folder is set) to a log file in the user's data folder.
// Each line is written as "[LEVEL] message" (LEVEL is DEBUG, INFO, WARNING or ERROR). Not thread-safe:
// the engine logs from its one game thread.

#include <functional>
#include <vector>
#include <string>
#include <string_view>

namespace Cordelo::Core {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

/// Process-wide log. Bad data is reported here with one line naming the file and the fault.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    /// Lines below this level are dropped (default Info).
    static void SetMinimumLevel(LogLevel level);
    /// Opens (appending) the log file; an empty path closes it. Returns false when it cannot be opened.
    static bool SetFile(const std::string& path);
    /// When false, nothing is written to stderr (tools that print JSON on stdout keep stderr quiet).
    static void SetStderrEnabled(bool enabled);
    /// Extra receiver of every line that passes the level filter; tests use it to see what was logged.
    static void SetSink(Sink sink);
};

/// Captures every logged line that passes the level filter while alive; for tests. Captures nest: every
/// live capture sees every line. Line::text is the message without the "[LEVEL] " prefix.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return lines; }
    /// True when any captured line contains the text.
    bool Contains(std::string_view text) const;
    void Clear() { lines.clear(); }

private:
    friend class Log; // Log::Write appends to every live capture
    std::vector<Line> lines;
};

} // namespace Cordelo::Core
