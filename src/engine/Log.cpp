/*
 * Drops messages below the minimum level and passes the rest in turn to stderr, the log file, the
 * sink and the live captures. The setters change the one state object that Write reads. Stderr and
 * the file get the formatted line, while the sink and captures get the level and the bare text.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace Cordelo::Core {

namespace {

// Single-threaded by design: the engine logs from its one game thread only.
struct LogState {
    LogLevel minimum = LogLevel::Info;
    bool stderrEnabled = true;
    std::ofstream file;
    Log::Sink sink;
    std::vector<ScopedLogCapture*> captures;
};

// Built at the first call, so logging from another file's static initialiser still finds a ready
// state.
LogState& State()
{
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return "DEBUG";
    case LogLevel::Info: return "INFO";
    case LogLevel::Warning: return "WARNING";
    case LogLevel::Error: return "ERROR";
    }
    return "?";
}

} // namespace

void Log::Write(LogLevel level, std::string_view message)
{
    LogState& state = State();
    if (static_cast<int>(level) < static_cast<int>(state.minimum))
        return;

    std::string line;
    // The longest prefix, "[WARNING] ", takes 10 characters, so the line never outgrows this room.
    line.reserve(message.size() + 12);
    line += '[';
    line += LevelName(level);
    line += "] ";
    line += message;

    if (state.stderrEnabled) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (state.file.is_open()) {
        state.file << line << '\n';
        state.file.flush();
    }
    if (state.sink)
        state.sink(level, message);
    for (ScopedLogCapture* capture : state.captures)
        capture->lines.push_back({level, std::string(message)});
}

void Log::SetMinimumLevel(LogLevel level)
{
    State().minimum = level;
}

bool Log::SetFile(const std::string& path)
{
    LogState& state = State();
    if (state.file.is_open())
        state.file.close();
    state.file.clear();
    if (path.empty())
        return true;
    state.file.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!state.file.is_open()) {
        state.file.clear();
        // No file is open at this point, the earlier one included, so this error reaches only the
        // other receivers.
        Write(LogLevel::Error, "Log: cannot open the log file \"" + path + "\"");
        return false;
    }
    return true;
}

void Log::SetStderrEnabled(bool enabled)
{
    State().stderrEnabled = enabled;
}

void Log::SetSink(Sink sink)
{
    State().sink = std::move(sink);
}

ScopedLogCapture::ScopedLogCapture()
{
    State().captures.push_back(this);
}

ScopedLogCapture::~ScopedLogCapture()
{
    auto& captures = State().captures;
    // Removes this capture's pointer wherever it stands, so captures may end in any order and
    // Write never appends to a dead one.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool ScopedLogCapture::Contains(std::string_view text) const
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const Line& line) { return line.text.find(text) != std::string::npos; });
}

} // namespace Cordelo::Core
