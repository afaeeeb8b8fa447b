/*
 * Resolves the user data folder lazily and caches it in one shared state. A folder set by the
 * caller wins; otherwise the environment, the account's home directory and finally the working
 * directory are tried in turn. Setting a folder only marks the cache stale, and the next read
 * resolves and creates it.
 */
#include "engine/Paths.h"

#include "engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace Cordelo::Core {

namespace {

struct PathState {
    std::string chosen;  // set by SetUserDataDir (--data-dir); empty: the default
    std::string current; // what UserDataDir returns
    bool ready = false;
};

PathState& State()
{
    static PathState state;
    return state;
}

std::string HomeDir()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, hence the fallback size. The entry's
    // strings point into this buffer, so the result is copied out before returning.
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr && *result->pw_dir != '\0')
        return result->pw_dir;
    return {};
}

std::string DefaultDir()
{
    // Relative values of XDG_DATA_HOME are meant to be ignored, as desktops do.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/')
        return (std::filesystem::path(xdg) / "jellomix").string();
    const std::string home = HomeDir();
    if (!home.empty())
        return (std::filesystem::path(home) / ".local" / "share" / "jellomix").string();
    return (std::filesystem::current_path() / "jellomix-data").string();
}

} // namespace

const std::string& Paths::UserDataDir()
{
    PathState& state = State();
    if (!state.ready) {
        state.current = state.chosen.empty() ? DefaultDir() : state.chosen;
        std::error_code error;
        std::filesystem::create_directories(state.current, error);
        if (error || !std::filesystem::is_directory(state.current, error))
            Log::Error("Paths: cannot create the user data folder \"" + state.current + "\" (" +
                       (error ? error.message() : std::string("not a folder")) + ")");
        // Set even after a failure: the error is logged once and the unusable path is still
        // returned.
        state.ready = true;
    }
    return state.current;
}

void Paths::SetUserDataDir(const std::string& dir)
{
    PathState& state = State();
    state.chosen = dir;
    // An empty folder brings the default back. References returned earlier see the new path after
    // the next UserDataDir call.
    state.ready = false;
}

} // namespace Cordelo::Core
