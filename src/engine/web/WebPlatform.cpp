#ifdef __EMSCRIPTEN__

#include "engine/web/WebPlatform.h"

#include "engine/Log.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

namespace Cordelo::Core::Web {

namespace {

struct WebState {
    std::function<void()> persistentReady;
    std::function<void(double)> frame;
    std::function<void(bool)> visibilityChanged;
    double lastFrameMs = -1.0;
};

WebState& State()
{
    static WebState state;
    return state;
}

void RunFrame()
{
    WebState& state = State();
    const double now = emscripten_get_now();
    double seconds = state.lastFrameMs < 0.0 ? 0.0 : (now - state.lastFrameMs) / 1000.0;
    state.lastFrameMs = now;
    // A hidden page gets no frames; its return is not replayed as one giant frame.
    if (seconds > 0.25)
        seconds = 0.25;
    if (state.frame)
        state.frame(seconds);
}

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    WebState& state = State();
    const bool visible = event->hidden == 0;
    if (visible)
        state.lastFrameMs = -1.0; // the time away is not a frame
    if (state.visibilityChanged)
        state.visibilityChanged(visible);
    return EM_FALSE;
}

} // namespace

} // namespace Cordelo::Core::Web

// Called by the page's JavaScript once the persistent folder has been read from storage.
extern "C" EMSCRIPTEN_KEEPALIVE void JellomixPersistentFolderReady(int failed)
{
    using namespace Cordelo::Core;
    if (failed != 0)
        Log::Error("Web storage: the saved data could not be read; starting without it");
    auto ready = std::move(Web::State().persistentReady);
    Web::State().persistentReady = nullptr;
    if (ready)
        ready();
}

namespace Cordelo::Core::Web {

void MountPersistentFolder(const std::string& folder, std::function<void()> ready)
{
    State().persistentReady = std::move(ready);
    // clang-format off
    EM_ASM({
        const folder = UTF8ToString($0);
        try {
            FS.mkdirTree(folder);
            FS.mount(IDBFS, {}, folder);
        } catch (error) {
            console.error('Web storage: cannot mount ' + folder + ': ' + error);
            _JellomixPersistentFolderReady(1);
            return;
        }
        Module.jellomixPersistentFolder = folder;
        FS.syncfs(true, function(error) {
            if (error)
                console.error('Web storage: cannot read ' + folder + ': ' + error);
            _JellomixPersistentFolderReady(error ? 1 : 0);
        });
    }, folder.c_str());
    // clang-format on
}

void FlushPersistentFolder()
{
    // clang-format off
    EM_ASM({
        if (!Module.jellomixPersistentFolder)
            return;
        // One copy at a time: a request during a copy asks for one more copy after it.
        if (Module.jellomixSyncing) {
            Module.jellomixSyncAgain = true;
            return;
        }
        const sync = function() {
            Module.jellomixSyncing = true;
            Module.jellomixSyncAgain = false;
            FS.syncfs(false, function(error) {
                Module.jellomixSyncing = false;
                if (error)
                    console.error('Web storage: cannot write the saved data: ' + error);
                else
                    (window.jellomix = window.jellomix || {}).savedAt = performance.now();
                if (Module.jellomixSyncAgain)
                    sync();
            });
        };
        sync();
    });
    // clang-format on
}

void RunFrameLoop(std::function<void(double)> frame)
{
    State().frame = std::move(frame);
    // 0 frames per second: follow the page's animation frames (the display's refresh rate).
    emscripten_set_main_loop(RunFrame, 0, 1);
}

void OnVisibilityChange(std::function<void(bool)> changed)
{
    State().visibilityChanged = std::move(changed);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
}

bool IsPageVisible()
{
    EmscriptenVisibilityChangeEvent status{};
    if (emscripten_get_visibility_status(&status) != EMSCRIPTEN_RESULT_SUCCESS)
        return true;
    return status.hidden == 0;
}

void ManageAudioContext()
{
    // clang-format off
    EM_ASM({
        const context = function() { return Module.SDL2 && Module.SDL2.audioContext; };
        const resume = function() {
            const audio = context();
            if (audio && audio.state === 'suspended' && document.visibilityState === 'visible')
                audio.resume();
        };
        ['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function(name) {
            document.addEventListener(name, resume, {capture: true, passive: true});
        });
        document.addEventListener('visibilitychange', function() {
            const audio = context();
            if (!audio)
                return;
            if (document.visibilityState === 'hidden')
                audio.suspend();
            else if (navigator.userActivation === undefined || navigator.userActivation.hasBeenActive)
                audio.resume();
        });
    });
    // clang-format on
}

void CanvasCssSize(int& width, int& height)
{
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS ||
        cssWidth < 1.0 || cssHeight < 1.0) {
        cssWidth = 540.0;
        cssHeight = 960.0;
    }
    width = int(cssWidth);
    height = int(cssHeight);
}

void SetStatus(std::string_view key, double value)
{
    const std::string name(key);
    EM_ASM({ (window.jellomix = window.jellomix || {})[UTF8ToString($0)] = $1; }, name.c_str(), value);
}

void SetStatus(std::string_view key, std::string_view value)
{
    const std::string name(key);
    const std::string text(value);
    EM_ASM({ (window.jellomix = window.jellomix || {})[UTF8ToString($0)] = UTF8ToString($1); }, name.c_str(),
           text.c_str());
}

double PageMilliseconds()
{
    return EM_ASM_DOUBLE({ return performance.now(); });
}

} // namespace Cordelo::Core::Web

#endif // __EMSCRIPTEN__
