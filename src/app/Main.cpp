// The game's entry point: reads the command line (app/CommandLine), sets up the player's data
// folder and store, opens the window (or runs headless) and drives the frame loop in real time.

#include "engine/GameLoop.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Platform.h"
#include "engine/PlatformLoop.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/WallClock.h"
#include "engine/scenes/WidgetGallery.h"
#include "data/FileUtils.h"
#include "data/Level.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlPlatformServices.h"
#include "engine/sdl/SdlQuietFrames.h"
#include "engine/sdl/SdlStartTimes.h"
#include "engine/sdl/SdlNotifications.h"
#include "engine/NotificationDevice.h"
#include "engine/Resources.h"
#include "presentation/StartupSettings.h"
#include "engine/PlatformServices.h"
#include "app/CommandLine.h"
#include "app/GameRegistration.h"
#include "app/GameStatus.h"
#include "progression/LocalAnalytics.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SceneRegistry.h"
#include "progression/PuzzleMatchManager.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <vector>
#include <memory>
#include <optional>
#include <string>

using namespace Cordelo::Core;
using Cordelo::App::Options;

namespace {

/// How often the window's loop saves what the game wrote without saving it itself.
constexpr double SaveIntervalSeconds = 2.0;
/// A frame whose step took less than this has time to spare for work done ahead.
constexpr double QuietFrameSeconds = 0.004;

bool HasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

void RegisterScenes()
{
    Cordelo::Game::RegisterGameScenesAndPopups();
    // Every widget kind on one page, for checking the art and the toolkit.
    SceneRegistry::Register("WidgetGallery", BuildWidgetGalleryScene);
}

/// With --level, the application manager exists before the first scene and holds the level, as if
/// the player had picked it on the map. False (with the reason printed) when the level is missing.
bool PrepareLevel(GameLoop& loop, const Options& options)
{
    if (!options.level) {
        return true;
    }
    const std::string path = Cordelo::Game::Common::LevelResourcePath(*options.level);
    if (!FileUtils::FileExists(path)) {
        std::fprintf(stderr, "jellomix: Level %d does not exist.\n", *options.level);
        return false;
    }
    // A file that does not read would open an empty board; the reader's error names the file and
    // the fault.
    if (const auto read = FileUtils::LoadJsonFile<Cordelo::Game::Common::Level>(path); !read) {
        std::fprintf(stderr, "jellomix: %s\n", read.error.c_str());
        return false;
    }
    Cordelo::Game::Common::PuzzleMatchManager::Create(loop).lastSelectedLevel = *options.level;
    // The home scene chooses the language; starting past it needs the table all the same.
    using Cordelo::Localization::LocalizationManager;
    LocalizationManager::Instance().Initialize("Localization", "enUS", LocalizationManager::GameLanguages());
    return true;
}

/// Runs frames without drawing until nothing waits for a frame or a time any more (the scene's
/// opening fades are over) or `limit` virtual seconds have passed.
void Settle(GameLoop& loop, double limit)
{
    auto draw = std::move(loop.onDraw);
    loop.onDraw = nullptr;
    const double end = loop.Time() + limit;
    while (loop.Time() < end) {
        const std::optional<double> next = loop.NextEventTime();
        if (!next || *next > end) {
            break;
        }
        loop.Step(std::max(loop.frameStep, *next - loop.Time()));
    }
    loop.onDraw = std::move(draw);
}

/// Writes where the game stands (app/GameStatus.h) to the report file; false (with the reason
/// printed) when the file cannot be written. Whether a text fits its box needs the real fonts, so
/// a run without a screenshot gets the offscreen renderer for the measuring.
bool WriteReport(GameLoop& loop, const Options& options, bool hasRenderer)
{
    if (!hasRenderer) {
        if (auto renderer = Sdl::InitializeMedia() ? Sdl::CreateOffscreenRenderer(options.size) : nullptr) {
            Platform::SetRenderer(std::move(renderer));
        }
    }
    const std::string text = Cordelo::App::DescribeGame(loop).dump(2) + "\n";
    // Written beside the target and renamed over it, so a script never reads half a report.
    const std::string partial = options.report + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << text;
        if (!file.flush()) {
            std::fprintf(stderr, "jellomix: cannot write the report %s\n", options.report.c_str());
            std::remove(partial.c_str());
            return false;
        }
    }
    if (std::rename(partial.c_str(), options.report.c_str()) != 0) {
        std::fprintf(stderr, "jellomix: cannot write the report %s\n", options.report.c_str());
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

/// Plays the script at 60 frames a second of virtual time, as a player's machine would run, then
/// `tailSeconds` more; the frames between events matter (held keys, the indicator's timer).
void PlayScript(GameLoop& loop, ScriptedInputPlayer& player, double tailSeconds)
{
    const double end = player.EndTime() + tailSeconds;
    while (loop.Time() < end) {
        loop.Step(std::min(loop.frameStep, end - loop.Time()));
    }
    Log::Info("Input script played: " + std::to_string(player.Played()) + " events in " + std::to_string(loop.Frame()) +
              " frames");
}

int RunHeadless(const Options& options)
{
    // A script that does not read is refused before anything starts, with its located fault.
    std::optional<InputScript> script;
    if (!options.input.empty()) {
        script = LoadInputScript(options.input);
        if (!*script) {
            std::fprintf(stderr, "jellomix: %s\n", script->error.c_str());
            return 1;
        }
    }
    Platform::ResetToHeadless(options.size);
    const bool screenshot = !options.screenshot.empty();
    if (screenshot) {
        Sdl::InitializeMedia();
        auto renderer = Sdl::CreateOffscreenRenderer(options.size);
        if (!renderer) {
            std::fprintf(stderr, "jellomix: cannot render offscreen at %dx%d (see the log)\n", options.size.width,
                         options.size.height);
            return 1;
        }
        Platform::SetRenderer(std::move(renderer));
    }
    int code = 0;
    {
        GameLoop loop;
        ConnectLoopToPlatform(loop);
        loop.Step(0.0);
        Cordelo::Game::StartRunServices(loop);
        if (!PrepareLevel(loop, options)) {
            code = 1;
        } else if (!SceneRegistry::Load(options.scene)) {
            std::fprintf(stderr, "jellomix: the scene \"%s\" cannot be opened (see the log)\n", options.scene.c_str());
            code = 1;
        } else if (script) {
            // The script's time 0 is the moment the scene opened; its first frame follows.
            auto player = std::make_unique<ScriptedInputPlayer>(std::move(*script), loop.Time());
            ScriptedInputPlayer& playing = *player;
            Platform::SetInput(std::move(player));
            PlayScript(loop, playing, screenshot ? 0.0 : options.headlessSeconds);
            if (screenshot) {
                Settle(loop, options.settleSeconds);
                loop.Step(loop.frameStep);
                if (!Platform::Renderer().SaveScreenshot(options.screenshot)) {
                    code = 1;
                }
            }
        } else if (screenshot) {
            Settle(loop, options.settleSeconds);
            loop.Step(loop.frameStep);
            if (!Platform::Renderer().SaveScreenshot(options.screenshot)) {
                code = 1;
            } else {
                Log::Info("Screenshot of " + options.scene + " written to " + options.screenshot);
            }
        } else {
            loop.AdvanceBy(options.headlessSeconds);
            Log::Info("Headless run ended after " + std::to_string(loop.Frame()) + " frames");
        }
        // The report tells where the run ended, also when the scene or the level did not open.
        if (!options.report.empty() && !WriteReport(loop, options, screenshot)) {
            code = 1;
        }
    }
    Platform::ResetToHeadless();
    if (screenshot || !options.report.empty()) {
        Sdl::Shutdown();
    }
    return code;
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
    Sdl::MarkStartStep("video");
    Sdl::InitializeMedia();
    Sdl::WindowOptions windowOptions;
    windowOptions.logicalSize = options.size;
    windowOptions.audioLater = true;
    if (!Sdl::InstallDevices(windowOptions)) {
        Sdl::Shutdown();
        std::fprintf(stderr, "jellomix: no window could be opened (see the log above)\n");
        return 2;
    }
    PlatformServices::Install(std::make_unique<Sdl::DesktopPlatformServices>());
    {
        // The logo as the notifications' icon, when the resources hold it as a file.
        const auto icon = Resources::Resolve("UI/Logo");
        NotificationDevice::Install(std::make_unique<Sdl::DesktopNotifications>("Jellomix", icon ? icon->string() : std::string()));
    }
    Sdl::MarkStartStep("services");
    int exitCode = 0;
    {
        GameLoop loop;
        bool running = true;
        bool focused = true;
        ConnectLoopToPlatform(loop, [&](std::vector<InputEvent>& events) {
            for (const InputEvent& event : events) {
                if (event.type == InputEventType::Quit) {
                    running = false;
                } else if (event.type == InputEventType::FocusLost) {
                    focused = false;
                } else if (event.type == InputEventType::FocusGained) {
                    focused = true;
                }
            }
        });
        loop.Step(0.0);
        Cordelo::Game::StartRunServices(loop);
        if (!PrepareLevel(loop, options)) {
            running = false;
            exitCode = 1;
        } else if (!SceneRegistry::Load(options.scene)) {
            std::fprintf(stderr, "jellomix: the scene \"%s\" cannot be opened (see the log)\n", options.scene.c_str());
            running = false;
            exitCode = 1;
        }
        Sdl::MarkStartStep("scene");
        bool firstFrameShown = false;
        // The desktop's chain ends with the sounds (the browser's also makes the effects' pictures).
        Sdl::QuietFrameChain quietFrames(false);
        double last = Sdl::SecondsSinceStart();
        double nextSave = last + SaveIntervalSeconds;
        while (running) {
            const double now = Sdl::SecondsSinceStart();
            // A long stall (a debugger, a suspended laptop) is not replayed as one giant frame.
            const double dt = std::min(now - last, 0.25);
            last = now;
            // Exceptions do not cross the frame loop: a failed frame is logged and lost, the game
            // goes on, as in the browser.
            StepFrame(loop, dt, "Desktop");
            if (!firstFrameShown) {
                // The player's first wait: from starting the game to its first picture.
                firstFrameShown = true;
                Log::Info("Desktop: first frame presented " + std::to_string(int(Sdl::MillisecondsSinceProcessStart() + 0.5)) +
                          " ms after the process started (" + Sdl::DescribeStartSteps() + ")");
                // The sound card waited for the first frame; the title's music starts now.
                Sdl::OpenAudio();
            } else if (Sdl::SecondsSinceStart() - now < QuietFrameSeconds && !Cordelo::Game::ReadTrickClipAhead()) {
                quietFrames.MakeOneAhead(loop);
            }
            // Some writes (a spent life, a slider being dragged) are not saved where they happen;
            // the game saves what is pending now and then, so a crash or a killed process loses at
            // most the last moments. Nothing pending costs nothing.
            if (now >= nextSave) {
                PreferenceStore::Instance().Save();
                nextSave = now + SaveIntervalSeconds;
            }
            // Out of focus the game idles at a low frame rate instead of spinning.
            const double target = focused ? 1.0 / std::max(ApplicationSettings::Current().targetFrameRate, 1) : 1.0 / 10.0;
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
    const Cordelo::App::CommandLine commandLine = Cordelo::App::ReadCommandLine(argc, argv);
    if (commandLine.outcome == Cordelo::App::CommandLine::Outcome::Help) {
        std::fputs(commandLine.message.c_str(), stdout);
        return 0;
    }
    if (commandLine.outcome == Cordelo::App::CommandLine::Outcome::Fault) {
        std::fprintf(stderr, "jellomix: %s\n", commandLine.message.c_str());
        return 64;
    }
    const Options& options = commandLine.options;
    RegisterScenes();
    Cordelo::Game::SetTrickClipsEnabled(options.videos);
    if (options.listScenes) {
        for (const std::string& name : SceneRegistry::Names()) {
            std::printf("%s\n", name.c_str());
        }
        return 0;
    }
    if (!options.dataDir.empty()) {
        Paths::SetUserDataDir(options.dataDir);
    }
    Sdl::MarkStartStep("main");
    Log::SetFile(Paths::UserDataDir() + "/jellomix.log");
    Random::SetSeed(options.seed.value_or(std::uint64_t(WallClock::Now().ticks)));
    PreferenceStore::SetInstance(std::make_unique<SqlitePreferenceStore>(Paths::UserDataDir() + "/progress.db"));
    Cordelo::Game::Common::StartLocalAnalytics(Paths::UserDataDir());
    Sdl::MarkStartStep("store");
    const int code = options.headless ? RunHeadless(options) : RunWindowed(options);
    PreferenceStore::Instance().Save();
    Cordelo::Game::Common::StopLocalAnalytics();
    return code;
}
