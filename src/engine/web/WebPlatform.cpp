#ifdef __EMSCRIPTEN__

#include "engine/web/WebPlatform.h"

#include "engine/Log.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

// The page side, in WebPlatform.js.
extern "C" {
void JellomixWebMountPersistentFolder(const char* folder);
void JellomixWebFlushPersistentFolder();
void JellomixWebManageAudioContext();
void JellomixWebSetStatusNumber(const char* key, double value);
void JellomixWebSetStatusText(const char* key, const char* text);
void JellomixWebSetStatusJson(const char* key, const char* json);
void JellomixWebDescribeOnRead(const char* keys);
void JellomixWebRecordFrame(double workMs, double intervalMs);
int JellomixWebPageParameter(const char* name, char* buffer, int size);
void JellomixWebWatchForNewVersion();
void JellomixWebStartNewVersion();
int JellomixWebPackageState(const char* name);
}

namespace Cordelo::Core::Web {

namespace {

struct WebState {
    std::function<void()> persistentReady;
    std::function<void(double)> frame;
    std::function<void(bool)> visibilityChanged;
    std::function<void()> newVersionReady;
    std::function<void()> describeStatus;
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
    // The first frame, and the first after the page was hidden, have no interval.
    const double intervalMs = state.lastFrameMs < 0.0 ? 0.0 : now - state.lastFrameMs;
    state.lastFrameMs = now;
    // A hidden page gets no frames; its return is not replayed as one giant frame.
    const double seconds = std::min(intervalMs / 1000.0, 0.25);
    if (state.frame)
        state.frame(seconds);
    // The work of the frame in the page: the game's step and its drawing calls. The browser's own
    // compositing comes after and shows only in the interval between frames.
    JellomixWebRecordFrame(emscripten_get_now() - now, intervalMs);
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

// Called by the page's JavaScript when its offline cache holds a newer build, waiting.
extern "C" EMSCRIPTEN_KEEPALIVE void JellomixNewVersionReady()
{
    if (auto& ready = Cordelo::Core::Web::State().newVersionReady)
        ready();
}

// Called by the page's JavaScript when it reads a status entry made on read, once per frame.
extern "C" EMSCRIPTEN_KEEPALIVE void JellomixWebDescribeStatus()
{
    using namespace Cordelo::Core;
    const auto& describe = Web::State().describeStatus;
    if (!describe)
        return;
    // A fault in describing the game loses the look, never the page's next frame.
    try {
        describe();
    } catch (const std::exception& error) {
        Log::Error(std::string("Web: the game's status cannot be described: ") + error.what());
    }
}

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
    JellomixWebMountPersistentFolder(folder.c_str());
}

void FlushPersistentFolder()
{
    JellomixWebFlushPersistentFolder();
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
    JellomixWebManageAudioContext();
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
    JellomixWebSetStatusNumber(name.c_str(), value);
}

void SetStatus(std::string_view key, std::string_view value)
{
    const std::string name(key);
    const std::string text(value);
    JellomixWebSetStatusText(name.c_str(), text.c_str());
}

void SetStatusJson(std::string_view key, std::string_view json)
{
    const std::string name(key);
    const std::string text(json);
    JellomixWebSetStatusJson(name.c_str(), text.c_str());
}

void DescribeStatusOnRead(std::string_view keys, std::function<void()> describe)
{
    State().describeStatus = std::move(describe);
    JellomixWebDescribeOnRead(std::string(keys).c_str());
}

Package PackageState(std::string_view name)
{
    switch (JellomixWebPackageState(std::string(name).c_str())) {
    case 2:
        return Package::Arrived;
    case 3:
        return Package::Failed;
    default:
        return Package::OnItsWay;
    }
}

std::optional<std::string> PageParameter(std::string_view name)
{
    const std::string key(name);
    std::string value(256, '\0');
    int length = JellomixWebPageParameter(key.c_str(), value.data(), int(value.size()));
    if (length < 0)
        return std::nullopt;
    if (length >= int(value.size())) {
        value.assign(std::size_t(length) + 1, '\0');
        length = JellomixWebPageParameter(key.c_str(), value.data(), int(value.size()));
    }
    value.resize(std::size_t(length));
    return value;
}

void OnNewVersionReady(std::function<void()> ready)
{
    State().newVersionReady = std::move(ready);
    JellomixWebWatchForNewVersion();
}

void StartNewVersion()
{
    JellomixWebStartNewVersion();
}

double PageMilliseconds()
{
    return emscripten_get_now(); // performance.now(): its origin is the start of the navigation
}

} // namespace Cordelo::Core::Web

#endif // __EMSCRIPTEN__
