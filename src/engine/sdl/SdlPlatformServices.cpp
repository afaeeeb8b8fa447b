/*
 * Passes addresses, shared text and the quit request on to SDL. OpenAddress takes the scheme off
 * the address and asks DesktopHandlesScheme, which answers at once for web and mail and otherwise
 * runs xdg-mime through RunAndRead; only a scheme with a handler reaches SDL_OpenURL. In the
 * browser build no program can be run, so other schemes are refused. ShareText is CopyText with
 * another result type.
 */
#include "engine/sdl/SdlPlatformServices.h"

#include "engine/Log.h"

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace Cordelo::Core::Sdl {

namespace {

bool IsWebScheme(const std::string& scheme)
{
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

#if !defined(__EMSCRIPTEN__)
/// Runs a program (no shell, so nothing in the arguments is interpreted) and returns what it
/// printed; nothing when it could not run or failed.
std::optional<std::string> RunAndRead(std::vector<std::string> arguments)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe, and its error output is dropped so it does not
    // mix into the game's own.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The pointers lead into the strings of `arguments`, which is why the vector is taken by value
    // and must outlive the spawn; the null ends the list.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go before reading, or read would wait forever for an
    // end of file.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return std::nullopt;
    }
    std::string output;
    char buffer[256];
    ssize_t count = 0;
    // The limit is tested after each read, so the output can end slightly above 4096 bytes, by
    // less than one buffer.
    while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0 && output.size() < 4096) {
        output.append(buffer, std::size_t(count));
    }
    close(pipeEnds[0]);
    int status = 0;
    // Waits for the child to end and reaps it, so no zombie process is left; a signal or a nonzero
    // exit discards whatever was printed.
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return output;
}
#endif

} // namespace

bool DesktopHandlesScheme(const std::string& scheme)
{
    if (IsWebScheme(scheme)) {
        return true;
    }
    if (scheme.empty()) {
        return false;
    }
#if defined(__EMSCRIPTEN__)
    return false;
#else
    // AddressScheme allows only letters, digits, '+', '-' and '.', and no shell reads the argument.
    const std::optional<std::string> handler = RunAndRead({"xdg-mime", "query", "default", "x-scheme-handler/" + scheme});
    // A successful query can still print nothing but a line break, which means no program is
    // registered.
    return handler && handler->find_first_not_of(" \t\r\n") != std::string::npos;
#endif
}

bool DesktopPlatformServices::OpenAddress(std::string_view address)
{
    const std::string scheme = AddressScheme(address);
    if (!DesktopHandlesScheme(scheme)) {
        Log::Info("Open " + std::string(address) + ": no program on this machine opens \"" + scheme + ":\" addresses");
        return false;
    }
    // A string_view need not end in a null character, which the C call requires.
    const std::string text(address);
    if (SDL_OpenURL(text.c_str()) != 0) {
        Log::Warning("Open " + text + ": " + SDL_GetError());
        return false;
    }
    return true;
}

ShareOutcome DesktopPlatformServices::ShareText(std::string_view title, std::string_view text)
{
    (void)title;
    return CopyText(text) ? ShareOutcome::Clipboard : ShareOutcome::Failed;
}

bool DesktopPlatformServices::CopyText(std::string_view text)
{
    const std::string copy(text);
    if (SDL_SetClipboardText(copy.c_str()) != 0) {
        Log::Warning(std::string("Clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
}

void DesktopPlatformServices::Quit()
{
    // SDL copies the event into its queue, so a local one is enough; this returns before the loop
    // has seen it.
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

} // namespace Cordelo::Core::Sdl
