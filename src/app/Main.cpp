// The game's entry point: reads the command line, sets up the player's data folder and store,
// opens the window (or runs headless) and drives the frame loop in real time.

#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Platform.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/WallClock.h"
#include "engine/sdl/SdlPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <vector>
#include <memory>
#include <optional>
#include <string>

using namespace Cordelo::Core;

namespace {

struct Options {
    bool headless = false;
    bool help = false;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    ScreenSize size{540, 960};
    double headlessSeconds = 5.0;
};

const char* const Usage =
    "Usage: jellomix [options]\n"
    "  --headless         run without a window or sound card on the virtual clock\n"
    "  --size WxH         window (or headless screen) size in pixels, e.g. 1080x1920\n"
    "  --seed N           seed of the random generator, so a game can be replayed\n"
    "  --data-dir DIR     folder for the player's progress and the log file\n"
    "  --seconds S        headless only: how much virtual time to run (default 5)\n"
    "  --help             show this text\n";

std::optional<ScreenSize> ParseSize(const std::string& text)
{
    int width = 0;
    int height = 0;
    char separator = 0;
    if (std::sscanf(text.c_str(), "%d%c%d", &width, &separator, &height) != 3 || (separator != 'x' && separator != 'X') ||
        width < 64 || height < 64 || width > 16384 || height > 16384) {
        return std::nullopt;
    }
    return ScreenSize{width, height};
}

/// Parses the command line; prints the fault and returns nothing on a bad argument.
std::optional<Options> ParseOptions(int argc, char** argv)
{
    Options options;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        auto value = [&]() -> std::optional<std::string> {
            if (index + 1 >= argc) {
                std::fprintf(stderr, "jellomix: %s needs a value\n", argument.c_str());
                return std::nullopt;
            }
            return std::string(argv[++index]);
        };
        if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--size") {
            auto text = value();
            auto size = text ? ParseSize(*text) : std::nullopt;
            if (!size) {
                std::fprintf(stderr, "jellomix: --size wants WIDTHxHEIGHT between 64 and 16384, e.g. 1080x1920\n");
                return std::nullopt;
            }
            options.size = *size;
        } else if (argument == "--seed") {
            auto text = value();
            if (!text) {
                return std::nullopt;
            }
            char* end = nullptr;
            const unsigned long long seed = std::strtoull(text->c_str(), &end, 10);
            if (text->empty() || *end != '\0') {
                std::fprintf(stderr, "jellomix: --seed wants a whole number, got \"%s\"\n", text->c_str());
                return std::nullopt;
            }
            options.seed = seed;
        } else if (argument == "--data-dir") {
            auto text = value();
            if (!text) {
                return std::nullopt;
            }
            options.dataDir = *text;
        } else if (argument == "--seconds") {
            auto text = value();
            if (!text) {
                return std::nullopt;
            }
            options.headlessSeconds = std::atof(text->c_str());
        } else {
            std::fprintf(stderr, "jellomix: unknown option \"%s\"\n%s", argument.c_str(), Usage);
            return std::nullopt;
        }
    }
    return options;
}

bool HasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

constexpr Color BackgroundColor = Color::FromHex(0xF7B6D2);

void DrawFrame()
{
    RenderDevice& renderer = Platform::Renderer();
    renderer.BeginFrame(BackgroundColor);
    renderer.EndFrame();
}

int RunHeadless(const Options& options)
{
    Platform::ResetToHeadless(options.size);
    GameLoop loop;
    loop.onDraw = DrawFrame;
    loop.AdvanceBy(options.headlessSeconds);
    Log::Info("Headless run ended after " + std::to_string(loop.Frame()) + " frames");
    return 0;
}

int RunWindowed(const Options& options)
{
    if (!HasDisplay()) {
        std::fprintf(stderr, "jellomix: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                             "start it on a desktop, or without one run: xvfb-run -a make run\n");
        return 2;
    }
    if (auto fault = Sdl::InitializeVideo()) {
        std::fprintf(stderr, "jellomix: cannot start the video system: %s\n", fault->c_str());
        return 2;
    }
    Sdl::WindowOptions windowOptions;
    windowOptions.logicalSize = options.size;
    if (!Sdl::InstallDevices(windowOptions)) {
        Sdl::Shutdown();
        std::fprintf(stderr, "jellomix: no window could be opened (see the log above)\n");
        return 2;
    }
    int exitCode = 0;
    {
        GameLoop loop;
        bool running = true;
        bool focused = true;
        std::vector<InputEvent> events;
        loop.onInput = [&] {
            events.clear();
            Platform::Input().Poll(events);
            for (const InputEvent& event : events) {
                if (event.type == InputEventType::Quit) {
                    running = false;
                } else if (event.type == InputEventType::FocusLost) {
                    focused = false;
                } else if (event.type == InputEventType::FocusGained) {
                    focused = true;
                }
            }
        };
        loop.onDraw = DrawFrame;
        double last = Sdl::SecondsSinceStart();
        while (running) {
            const double now = Sdl::SecondsSinceStart();
            // A long stall (a debugger, a suspended laptop) is not replayed as one giant frame.
            const double dt = std::min(now - last, 0.25);
            last = now;
            loop.Step(dt);
            // Out of focus the game idles at a low frame rate instead of spinning.
            const double target = focused ? 1.0 / 60.0 : 1.0 / 10.0;
            Sdl::Delay(target - (Sdl::SecondsSinceStart() - now));
        }
    }
    PreferenceStore::Instance().Save();
    Platform::ResetToHeadless();
    Sdl::Shutdown();
    return exitCode;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        return 64;
    }
    if (options->help) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (!options->dataDir.empty()) {
        Paths::SetUserDataDir(options->dataDir);
    }
    Log::SetFile(Paths::UserDataDir() + "/jellomix.log");
    Random::SetSeed(options->seed.value_or(std::uint64_t(WallClock::Now().ticks)));
    PreferenceStore::SetInstance(std::make_unique<SqlitePreferenceStore>(Paths::UserDataDir() + "/progress.db"));
    const int code = options->headless ? RunHeadless(*options) : RunWindowed(*options);
    PreferenceStore::Instance().Save();
    return code;
}
