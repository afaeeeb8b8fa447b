// The game's entry point in the browser (WebAssembly builds only; the desktop one is Main.cpp).
// Reads the saved data from the browser's storage, opens the canvas as the window and lets the
// page's animation frames drive the frame loop. The page's address may ask for a start like the
// desktop's command line: "?level=N" plays level N straight away, "?scene=NAME" opens that scene,
// "?seed=N" seeds the random generator so the boards repeat.
// window.jellomix reports to the page and its tests:
//   visits        how many times this browser opened the game (a value kept in the preference store)
//   firstFrameMs  milliseconds from navigation to the first drawn frame of the first scene;
//                 mainMs  to the game's main(); videoMs, mediaMs, devicesMs  to SDL's video, the
//                 image and font libraries and the window with its input, made in main() while
//                 the saved data is read; startMs  to the start once the saved data is in;
//                 storeMs, servicesMs  to the store open and the game's services started;
//                 rendererMs  to the renderer made (its drawing context); startedMs  to the
//                 start's end;
//                 audioOpenMs  what opening the audio took (after the first frame);
//                 sceneBuildMs, firstStepMs  what building the first scene and its first frame took
//   frames        frames drawn so far;  scene  the current scene's name;  language  the texts' language
//   packages      {later, cjk}: "loading", "unpacking", "arrived" or "failed" (see WebPlatform.js)
//   width, height the drawing size in device pixels;  paused  1 while the page is hidden
//   pointerDowns  presses of the pointer (a finger or the mouse) so far, the last one at
//                 pointerX, pointerY in device pixels
//   popup, buttons, level, player   the game's state as WebStatus.h describes it, when read
//   frameMs, frameStats(since), frameTimes(since)   the frames' times, see engine/web/WebPlatform.js

#ifdef __EMSCRIPTEN__

#include "app/WebStatus.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Platform.h"
#include "engine/PlatformLoop.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/UpdateOffer.h"
#include "engine/WallClock.h"
#include "data/FileUtils.h"
#include "data/Level.h"
#include "engine/scenes/WidgetGallery.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlQuietFrames.h"
#include "engine/web/WebPlatform.h"
#include "engine/web/WebPlatformServices.h"
#include "engine/web/WebNotifications.h"
#include "engine/NotificationDevice.h"
#include "progression/LocalNotifications.h"
#include "engine/PlatformServices.h"
#include "level/GameScene.h"
#include "app/GameRegistration.h"
#include "progression/LocalAnalytics.h"
#include "engine/EventLog.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SceneRegistry.h"
#include "presentation/SoundManager.h"
#include "progression/HomeScene.h"
#include "progression/PuzzleMatchManager.h"

#include <emscripten/eventloop.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <memory>
#include <string>
#include <vector>

using namespace Cordelo::Core;

namespace {

/// The browser's persistent folder; the preference store's database lives in it.
const char* const SavedDataFolder = "/persist";

/// A frame whose step took less than this has time to spare for work done ahead.
const double QuietFrameMs = 4.0;
/// The longest the first scene waits for a package it needs before it starts without it.
const double StartWaitMs = 15000.0;
/// After a save failed (logged), the next try waits this long, so a broken store does not log every frame.
const double SaveRetrySeconds = 10.0;

struct WebGame {
    std::unique_ptr<GameLoop> loop;
    /// The window and the input are in place (see StartDevices).
    bool devicesMade = false;
    /// The renderer is made too (see Start): frames are drawn from then on.
    bool rendererMade = false;
    bool paused = false;
    double nextSaveTryMs = 0.0;
    /// What quiet frames make ahead; in the browser the effects' pictures as well.
    Sdl::QuietFrameChain quietFrames{true};
    /// The packages fetched after the start (see tools/web/split-resources.py): asked for, in (a
    /// failed fetch is asked for again ten seconds later).
    bool laterWanted = false;
    bool laterArrived = false;
    bool cjkArrived = false;
    /// The language the player chose whose font could not be fetched: English is shown meanwhile.
    std::string cjkFallbackFrom;
    /// The first scene waits for the packages it needs (see StartWhenReady); when it started waiting.
    bool sceneLoaded = false;
    double startWaitFromMs = 0.0;
    std::uint64_t framesDrawn = 0;
    std::uint64_t pointerDowns = 0;
    std::string reportedScene;
    std::string reportedLanguage;
    ScreenSize reportedSize;
};

WebGame& Game()
{
    static WebGame game;
    return game;
}

// The start-up below follows the desktop entry point (Main.cpp), so both run the same game.

void RegisterScenes()
{
    Cordelo::Game::RegisterGameScenesAndPopups();
    SceneRegistry::Register("WidgetGallery", BuildWidgetGalleryScene);
}

/// The scene the page's address asks for ("?scene=", or the game scene for "?level=N", with the
/// level held by the manager as if picked on the map); the home scene otherwise, and when the
/// address names a level that does not exist (logged).
std::string ChooseFirstScene(GameLoop& loop)
{
    std::string scene = Web::PageParameter("scene").value_or("HomeScene");
    const std::optional<std::string> levelText = Web::PageParameter("level");
    if (!levelText) {
        return scene;
    }
    char* end = nullptr;
    const long level = std::strtol(levelText->c_str(), &end, 10);
    if (levelText->empty() || *end != '\0' || level < 1 || level > 100000 ||
        !FileUtils::FileExists(Cordelo::Game::Common::LevelResourcePath(int(level)))) {
        Log::Error("Web: the address asks for level \"" + *levelText + "\", which does not exist");
        return "HomeScene";
    }
    Cordelo::Game::Common::PuzzleMatchManager::Create(loop).lastSelectedLevel = int(level);
    // The home scene chooses the language; starting past it needs the table all the same.
    using Cordelo::Localization::LocalizationManager;
    LocalizationManager::Instance().Initialize("Localization", "enUS", LocalizationManager::GameLanguages());
    return Web::PageParameter("scene").value_or("GameScene");
}

void CountVisit()
{
    PreferenceStore& store = PreferenceStore::Instance();
    const int visits = Cordelo::Game::Common::ReadWebVisits(store) + 1;
    Cordelo::Game::Common::WriteWebVisits(store, visits);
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

/// The seed the page's address asks for ("?seed=N"), else one from the clock. A seed that is not a
/// whole number is logged and the clock's is used.
std::uint64_t ChooseSeed()
{
    const std::optional<std::string> text = Web::PageParameter("seed");
    if (text) {
        char* end = nullptr;
        const unsigned long long seed = std::strtoull(text->c_str(), &end, 10);
        if (!text->empty() && *end == '\0' && (*text)[0] != '-') {
            return seed;
        }
        Log::Error("Web: the address asks for the seed \"" + *text + "\", which is not a whole number; using the clock");
    }
    return std::uint64_t(WallClock::Now().ticks);
}

void FetchPackages(WebGame& game);

/// SDL's video, the window on the canvas and the input, made in main() while the browser reads the
/// saved data in the background (tens of milliseconds of its own): none of them reads the store.
/// The WebGL renderer comes at the end of the start (see Start). False (logged, and the page told)
/// when the game has no window.
bool StartDevices()
{
    // The controllers come after the first frame (see Frame).
    if (auto fault = Sdl::InitializeVideoWithoutControllers()) {
        Log::Error("Web: cannot start the video system: " + *fault);
        Web::SetStatus("fault", *fault);
        return false;
    }
    Web::SetStatus("videoMs", Web::PageMilliseconds());
    Sdl::InitializeMedia();
    Web::SetStatus("mediaMs", Web::PageMilliseconds());
    Sdl::WindowOptions windowOptions;
    // The audio context and its mixer open after the first frame (see Frame); an effect asked for
    // before opens them on the spot, the music asked for starts as they open.
    windowOptions.audioLater = true;
    windowOptions.glWindow = true;
    windowOptions.rendererLater = true;
    Web::CanvasCssSize(windowOptions.logicalSize.width, windowOptions.logicalSize.height);
    if (!Sdl::InstallDevices(windowOptions)) {
        Web::SetStatus("fault", "no canvas could be opened");
        return false;
    }
    Web::SetStatus("devicesMs", Web::PageMilliseconds());
    Web::ManageAudioContext();
    return true;
}

/// Runs once the saved data has arrived: the store, the services, the first scene.
void Start()
{
    Web::SetStatus("startMs", Web::PageMilliseconds());
    Paths::SetUserDataDir(SavedDataFolder);
    Random::SetSeed(ChooseSeed());
    PreferenceStore::SetInstance(std::make_unique<SqlitePreferenceStore>(Paths::UserDataDir() + "/progress.db"));
    Web::SetStatus("storeMs", Web::PageMilliseconds());
    // Every save is copied on to the browser's storage; the copy runs in the background.
    PreferenceStore::SetAfterSaveHook(Web::FlushPersistentFolder);
    EventLog::SetAfterWriteHook(Web::FlushPersistentFolder);
    Cordelo::Game::Common::StartLocalAnalytics(Paths::UserDataDir());
    CountVisit();

    if (!Game().devicesMade) {
        // (main() has logged why and told the page.)
        return;
    }
    PlatformServices::Install(std::make_unique<Web::WebPlatformServices>());
    NotificationDevice::Install(std::make_unique<Web::WebNotifications>());
    // A hidden page gets no frames; a timer still runs (slowed by the browser), so a notification
    // that falls due while the player is in another tab still arrives.
    emscripten_set_interval([](void*) {
        if (Cordelo::Game::Common::LocalNotifications::current) {
            Cordelo::Game::Common::LocalNotifications::current->DeliverDue();
        }
    }, 10000.0, nullptr);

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
    Cordelo::Game::StartRunServices(*game.loop);
    Web::SetStatus("servicesMs", Web::PageMilliseconds());
    // Most files come after the first frame; the language is known now, so a player of Japanese or
    // Chinese asks for its font at once.
    Resources::SetFilesArriving(true);
    Cordelo::Game::Scenes::ChooseLanguageOnce();
    game.startWaitFromMs = Web::PageMilliseconds();
    // The rest is asked for once the first frame is drawn (its unpacking would delay that frame),
    // unless the first scene is one that needs it.
    game.laterWanted = Web::PageParameter("level") || Web::PageParameter("scene").value_or("HomeScene") != "HomeScene";
    FetchPackages(game);
    // The renderer last: its first WebGL context waits for the browser's GPU process, which in a
    // browser started with this page is still starting (hundreds of milliseconds); the store and
    // the services above do not need it and run meanwhile. Nothing measures a text before this
    // (the first scene is built in the first frame) and the loop's first step above, with no
    // scene yet, drew nothing: its empty frame went to the stand-in renderer Platform starts with.
    if (Sdl::InstallRenderer()) {
        game.rendererMade = true;
    } else {
        Web::SetStatus("fault", "no canvas could be opened");
    }
    Web::SetStatus("rendererMs", Web::PageMilliseconds());
    Web::SetStatus("startedMs", Web::PageMilliseconds());
    Web::OnVisibilityChange([](bool visible) {
        Game().paused = !visible;
        Web::SetStatus("paused", visible ? 0 : 1);
        if (!visible) {
            // A hidden page may be closed without notice: keep what was unsaved.
            PreferenceStore::Instance().Save();
        }
    });
    game.paused = !Web::IsPageVisible();
    // A newer build waiting in the page's offline cache is offered on the title screen; only the
    // player's tap lets it take over, so a level in play never has its files swapped.
    Web::OnNewVersionReady([] { UpdateOffer::SetReady(Web::StartNewVersion); });
}

/// The game's languages whose texts only the CJK font draws.
bool NeedsCjkFont(std::string_view language)
{
    return language == "jaJP" || language == "zhCN";
}

/// The first frame comes from what the home scene shows; the levels, the music, the sound effects
/// and the art of the other scenes are fetched once the game has started, and the font of Japanese
/// and Chinese only when one of them is the language. Until a file arrives the game draws or plays
/// nothing in its place (a scene change waits for it, a text the fonts cannot draw yet is left
/// out); once it has, the devices look again for what they found missing.
void FetchPackages(WebGame& game)
{
    bool arrived = false;
    if (!game.laterArrived && game.laterWanted) {
        const Web::Package later = Web::PackageState("later");
        game.laterArrived = arrived = later == Web::Package::Arrived;
    }
    using Cordelo::Localization::LocalizationManager;
    LocalizationManager& localization = LocalizationManager::Instance();
    bool cjkOnItsWay = false;
    if (!game.cjkArrived && (NeedsCjkFont(localization.Language()) || !game.cjkFallbackFrom.empty())) {
        const Web::Package cjk = Web::PackageState("cjk");
        if (cjk == Web::Package::Arrived) {
            game.cjkArrived = arrived = true;
            if (!game.cjkFallbackFrom.empty() && localization.Language() == "enUS") {
                localization.SetLanguage(game.cjkFallbackFrom);
            }
            game.cjkFallbackFrom.clear();
        } else if (cjk == Web::Package::Failed && NeedsCjkFont(localization.Language())) {
            // Its texts would be empty boxes: English until the font arrives (asked for again in
            // ten seconds); the choice itself stays stored.
            game.cjkFallbackFrom = localization.Language();
            // (The page has logged the failed download, with its file and fault.)
            Log::Warning("Web: the font of " + game.cjkFallbackFrom + " has not arrived; English is shown until it does");
            localization.SetLanguage("enUS");
        } else {
            cjkOnItsWay = cjk == Web::Package::OnItsWay && game.cjkFallbackFrom.empty();
        }
    }
    // A failed later package is asked for again shortly (see WebPlatform.js): it still counts as
    // on its way, so a scene change waits for it a while rather than opening a level without it.
    Resources::SetFilesArriving(!game.laterArrived || cjkOnItsWay);
    if (arrived) {
        Sdl::ForgetMissingFiles();
        game.quietFrames.SoundsArrived();
        // The scene's music was missing when the scene asked for it: it starts now.
        auto* music = Cordelo::Core::BackgroundMusic::instance;
        const std::string& scene = SceneRegistry::CurrentSceneName();
        if (music && music->Current().empty() && music->musicConnections.count(scene)) {
            music->Play(scene);
        }
    }
}

/// The first scene starts once its files are in: the home scene needs only the first package,
/// other scenes (the address's "?level=", "?scene=") the later one too, and a language of the CJK
/// font that font (failed: English meanwhile). A download that takes longer than StartWaitMs, or
/// keeps failing that long, does not hold the start.
void StartWhenReady(WebGame& game)
{
    const bool waitForLater = game.laterWanted && !game.laterArrived;
    const bool waitForCjk = Resources::FilesArriving() && !game.cjkArrived && game.cjkFallbackFrom.empty() &&
                            NeedsCjkFont(Cordelo::Localization::LocalizationManager::Instance().Language());
    if ((waitForLater || waitForCjk) && Web::PageMilliseconds() - game.startWaitFromMs < StartWaitMs) {
        return;
    }
    game.sceneLoaded = true;
    // Described when the page reads it, between frames: a frame spent 0.3 to 0.5 ms on it.
    Cordelo::App::Web::ReportGameStatusOnRead();
    const double buildFromMs = Web::PageMilliseconds();
    const std::string firstScene = ChooseFirstScene(*game.loop);
    if (!SceneRegistry::Load(firstScene)) {
        Log::Error("Web: the scene \"" + firstScene + "\" cannot be opened");
    }
    Web::SetStatus("sceneBuildMs", Web::PageMilliseconds() - buildFromMs);
}

void Frame(double seconds)
{
    WebGame& game = Game();
    if (!game.loop || !game.rendererMade || game.paused) {
        return;
    }
    // Every frame while a package is on its way (it asks the page, a few microseconds).
    if (!game.laterArrived || Resources::FilesArriving() || !game.cjkFallbackFrom.empty()) {
        FetchPackages(game);
    }
    if (!game.sceneLoaded) {
        StartWhenReady(game);
        if (!game.sceneLoaded) {
            return;
        }
    }
    const double startMs = Web::PageMilliseconds();
    // Exceptions do not cross the frame loop: this frame is lost, the game goes on.
    if (!StepFrame(*game.loop, seconds, "Web")) {
        return;
    }
    // The rewarded videos' clips first, one a frame, from the frame after the first on: the first
    // frame is not held for them, nor a video a player asks for soon after.
    if (Web::PageMilliseconds() - startMs < QuietFrameMs && !(game.framesDrawn > 0 && Cordelo::Game::ReadTrickClipAhead())) {
        game.quietFrames.MakeOneAhead(*game.loop);
    }
    // A page can be closed at any moment without running any of the game's code, so what a frame
    // wrote to the store (a spent life, coins) is saved at its end; the save copies it on to the
    // browser's storage. A frame that wrote nothing costs nothing here.
    const double now = Web::PageMilliseconds();
    if (now >= game.nextSaveTryMs && !PreferenceStore::Instance().Save()) {
        game.nextSaveTryMs = now + SaveRetrySeconds * 1000.0;
    }
    ++game.framesDrawn;
    game.laterWanted = true;
    if (game.framesDrawn == 2) {
        Sdl::InitializeControllers();
    }
    if (game.framesDrawn == 1) {
        const double milliseconds = Web::PageMilliseconds();
        Web::SetStatus("firstStepMs", milliseconds - startMs);
        Web::SetStatus("firstFrameMs", milliseconds);
        Log::Info("Web: first frame drawn " + std::to_string(int(milliseconds)) + " ms after navigation");
        // The title's music starts now; what opening the audio took is reported for the start's figures.
        Sdl::OpenAudio();
        Web::SetStatus("audioOpenMs", Web::PageMilliseconds() - milliseconds);
    }
    Web::SetStatus("frames", double(game.framesDrawn));
    if (const std::string& language = Cordelo::Localization::LocalizationManager::Instance().Language(); language != game.reportedLanguage) {
        game.reportedLanguage = language;
        Web::SetStatus("language", language);
    }
    if (SceneRegistry::CurrentSceneName() != game.reportedScene) {
        game.reportedScene = SceneRegistry::CurrentSceneName();
        Web::SetStatus("scene", game.reportedScene);
    }
    ReportSize();
}

} // namespace

int main()
{
    Web::SetStatus("mainMs", Web::PageMilliseconds());
    RegisterScenes();
    // ?videos=0 turns the rewarded videos off, as --no-videos does on the desktop.
    Cordelo::Game::SetTrickClipsEnabled(Web::PageParameter("videos").value_or("1") != "0");
    Web::SetStatus("paused", 0);
    // The saved data is read in the background (Start runs when it is in, never before this
    // returns); the devices are made meanwhile.
    Web::MountPersistentFolder(SavedDataFolder, Start);
    Game().devicesMade = StartDevices();
    Web::RunFrameLoop(Frame);
    return 0;
}

#endif // __EMSCRIPTEN__
