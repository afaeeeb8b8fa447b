// The game's entry point in the browser (WebAssembly builds only; the desktop one is Main.cpp).
// Reads the saved data from the browser's storage, opens the canvas as the window and lets the
// page's animation frames drive the frame loop. window.jellomix reports to the page and its tests:
//   visits        how many times this browser opened the game (a value kept in the preference store)
//   firstFrameMs  milliseconds from navigation to the first drawn frame of the first scene
//   frames        frames drawn so far;  scene  the current scene's name
//   width, height the drawing size in device pixels;  paused  1 while the page is hidden
//   pointerDowns  presses of the pointer (a finger or the mouse) so far, the last one at
//                 pointerX, pointerY in device pixels

#ifdef __EMSCRIPTEN__

#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Platform.h"
#include "engine/PlatformLoop.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/WallClock.h"
#include "engine/scenes/PlaceholderScenes.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/web/WebPlatform.h"
#include "presentation/SceneRegistry.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

using namespace Cordelo::Core;

namespace {

/// The browser's persistent folder; the preference store's database lives in it.
const char* const SavedDataFolder = "/persist";
/// Counts the game's starts in this browser, so a reload shows that saved values survive.
const char* const VisitCountKey = "web_visit_count";

struct WebGame {
    std::unique_ptr<GameLoop> loop;
    bool paused = false;
    std::uint64_t framesDrawn = 0;
    std::uint64_t pointerDowns = 0;
    std::string reportedScene;
    ScreenSize reportedSize;
};

WebGame& Game()
{
    static WebGame game;
    return game;
}

void RegisterScenes()
{
    // The home screen is a stand-in until the real one registers under the same name.
    if (!SceneRegistry::IsRegistered("HomeScene")) {
        SceneRegistry::Register("HomeScene", BuildPlaceholderHomeScene);
    }
}

void CountVisit()
{
    PreferenceStore& store = PreferenceStore::Instance();
    const int visits = store.GetInt(VisitCountKey, 0) + 1;
    store.SetInt(VisitCountKey, visits);
    store.Save();
    Web::SetStatus("visits", visits);
    Log::Info("Web: visit " + std::to_string(visits) + " in this browser");
}

void ReportSize()
{
    WebGame& game = Game();
    const ScreenSize size = Platform::Window().Size();
    if (size == game.reportedSize) {
        return;
    }
    game.reportedSize = size;
    Web::SetStatus("width", size.width);
    Web::SetStatus("height", size.height);
}

/// Runs once the saved data has arrived: the store, the devices, the first scene.
void Start()
{
    Paths::SetUserDataDir(SavedDataFolder);
    Random::SetSeed(std::uint64_t(WallClock::Now().ticks));
    PreferenceStore::SetInstance(std::make_unique<SqlitePreferenceStore>(Paths::UserDataDir() + "/progress.db"));
    // Every save is copied on to the browser's storage; the copy runs in the background.
    PreferenceStore::SetAfterSaveHook(Web::FlushPersistentFolder);
    CountVisit();

    if (auto fault = Sdl::InitializeVideo()) {
        Log::Error("Web: cannot start the video system: " + *fault);
        Web::SetStatus("fault", *fault);
        return;
    }
    Sdl::InitializeMedia();
    Sdl::WindowOptions windowOptions;
    Web::CanvasCssSize(windowOptions.logicalSize.width, windowOptions.logicalSize.height);
    if (!Sdl::InstallDevices(windowOptions)) {
        Web::SetStatus("fault", "no canvas could be opened");
        return;
    }
    Web::ManageAudioContext();

    WebGame& game = Game();
    game.loop = std::make_unique<GameLoop>();
    ConnectLoopToPlatform(*game.loop, [](std::vector<InputEvent>& events) {
        for (const InputEvent& event : events) {
            if (event.type == InputEventType::PointerDown) {
                WebGame& state = Game();
                Web::SetStatus("pointerDowns", double(++state.pointerDowns));
                Web::SetStatus("pointerX", event.position.x);
                Web::SetStatus("pointerY", event.position.y);
            }
        }
    });
    game.loop->Step(0.0);
    if (!SceneRegistry::Load("HomeScene")) {
        Log::Error("Web: the home scene cannot be opened");
    }
    Web::OnVisibilityChange([](bool visible) {
        Game().paused = !visible;
        Web::SetStatus("paused", visible ? 0 : 1);
        if (!visible) {
            // A hidden page may be closed without notice: keep what was unsaved.
            PreferenceStore::Instance().Save();
        }
    });
    game.paused = !Web::IsPageVisible();
}

void Frame(double seconds)
{
    WebGame& game = Game();
    if (!game.loop || game.paused) {
        return;
    }
    try {
        game.loop->Step(seconds);
    } catch (const std::exception& error) {
        // Exceptions do not cross the frame loop: this frame is lost, the game goes on.
        Log::Error(std::string("Web: a frame failed: ") + error.what());
        return;
    }
    ++game.framesDrawn;
    if (game.framesDrawn == 1) {
        const double milliseconds = Web::PageMilliseconds();
        Web::SetStatus("firstFrameMs", milliseconds);
        Log::Info("Web: first frame drawn " + std::to_string(int(milliseconds)) + " ms after navigation");
    }
    Web::SetStatus("frames", double(game.framesDrawn));
    if (SceneRegistry::CurrentSceneName() != game.reportedScene) {
        game.reportedScene = SceneRegistry::CurrentSceneName();
        Web::SetStatus("scene", game.reportedScene);
    }
    ReportSize();
}

} // namespace

int main()
{
    RegisterScenes();
    Web::SetStatus("paused", 0);
    Web::MountPersistentFolder(SavedDataFolder, Start);
    Web::RunFrameLoop(Frame);
    return 0;
}

#endif // __EMSCRIPTEN__
