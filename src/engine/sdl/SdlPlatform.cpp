#include "engine/sdl/SdlPlatform.h"

#include "engine/Keys.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/render/ImageInfo.h"
#include "engine/render/SceneRenderer.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlStartTimes.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace Cordelo::Core::Sdl {

// Controller buttons and axes are passed through by number: the engine's order is SDL's.
static_assert(int(SDL_CONTROLLER_BUTTON_A) == ButtonA && int(SDL_CONTROLLER_BUTTON_START) == ButtonStart &&
              int(SDL_CONTROLLER_BUTTON_DPAD_UP) == ButtonDpadUp && int(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) == ButtonDpadRight);
static_assert(int(SDL_CONTROLLER_AXIS_LEFTX) == AxisLeftX && int(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) == AxisTriggerRight);

namespace {

class SdlWindow final : public WindowDevice {
public:
    explicit SdlWindow(SDL_Window* handle) : window(handle) {}
    ~SdlWindow() override
    {
        if (window) {
            SDL_DestroyWindow(window);
        }
    }
    ScreenSize Size() const override
    {
        int width = 0;
        int height = 0;
        SDL_GetWindowSizeInPixels(window, &width, &height);
        return {width, height};
    }
    bool HasFocus() const override { return (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0; }
    void SetFullscreen(bool fullscreen) override
    {
        SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    bool IsFullscreen() const override { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }
    SDL_Window* Handle() const { return window; }

private:
    SDL_Window* window;
};

class SdlInput final : public InputDevice {
public:
    explicit SdlInput(SdlWindow& windowDevice) : window(windowDevice) {}
    void Poll(std::vector<InputEvent>& events) override
    {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            Translate(event, events);
        }
    }

private:
    void Translate(const SDL_Event& event, std::vector<InputEvent>& events)
    {
        InputEvent out;
        switch (event.type) {
        case SDL_QUIT:
            out.type = InputEventType::Quit;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                out.type = InputEventType::FocusLost;
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                out.type = InputEventType::FocusGained;
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                out.type = InputEventType::Resized;
            } else {
                return;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                return; // touches arrive as finger events
            }
            out.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp;
            out.position = ToPixels(float(event.button.x), float(event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                return;
            }
            out.type = InputEventType::PointerMove;
            out.position = ToPixels(float(event.motion.x), float(event.motion.y));
            break;
        case SDL_MOUSEWHEEL:
            out.type = InputEventType::Wheel;
            out.wheel = {event.wheel.preciseX, event.wheel.preciseY};
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                out.wheel = out.wheel * -1.0f;
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // One finger is the pointer; a second finger starts nothing.
            if (event.type == SDL_FINGERDOWN) {
                if (activeFinger) {
                    return;
                }
                activeFinger = event.tfinger.fingerId;
                out.type = InputEventType::PointerDown;
            } else if (!activeFinger || *activeFinger != event.tfinger.fingerId) {
                return;
            } else if (event.type == SDL_FINGERUP) {
                activeFinger.reset();
                out.type = InputEventType::PointerUp;
            } else {
                out.type = InputEventType::PointerMove;
            }
            const ScreenSize size = window.Size();
            out.position = {event.tfinger.x * float(size.width), event.tfinger.y * float(size.height)};
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.type = event.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
            out.key = TranslateKey(event.key.keysym.sym);
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
                window.SetFullscreen(!window.IsFullscreen());
            }
            break;
        case SDL_CONTROLLERDEVICEADDED: {
            // Plugged in (or present at start): opened here, so its buttons start arriving.
            SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
            if (controller == nullptr) {
                Log::Warning(std::string("Controller could not be opened: ") + SDL_GetError());
                return;
            }
            out.type = InputEventType::ControllerAdded;
            // The added event names a device index; every later event names the instance.
            out.device = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            break;
        }
        case SDL_JOYDEVICEADDED:
            // A device SDL's controller database does not know cannot be read by position; the
            // player is told once, when it is plugged in, how to give it a mapping.
            if (!SDL_IsGameController(event.jdevice.which)) {
                const char* name = SDL_JoystickNameForIndex(event.jdevice.which);
                Log::Warning(std::string("Controller \"") + (name ? name : "unnamed") +
                             "\" is not in the controller database and cannot play; a mapping can be given in SDL_GAMECONTROLLERCONFIG");
            }
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* controller = SDL_GameControllerFromInstanceID(event.cdevice.which)) {
                SDL_GameControllerClose(controller);
            }
            out.type = InputEventType::ControllerRemoved;
            out.device = event.cdevice.which;
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            out.type = event.type == SDL_CONTROLLERBUTTONDOWN ? InputEventType::ControllerButtonDown
                                                              : InputEventType::ControllerButtonUp;
            out.key = event.cbutton.button;
            out.device = event.cbutton.which;
            break;
        case SDL_CONTROLLERAXISMOTION:
            out.type = InputEventType::ControllerAxis;
            out.key = event.caxis.axis;
            out.axisValue = float(event.caxis.value) / 32767.0f;
            out.device = event.caxis.which;
            break;
        default:
            return;
        }
        events.push_back(out);
    }

    Vec2 ToPixels(float x, float y) const
    {
        // Mouse coordinates are in window points; the game works in drawable pixels.
        int pointsWidth = 0;
        int pointsHeight = 0;
        SDL_GetWindowSize(window.Handle(), &pointsWidth, &pointsHeight);
        const ScreenSize pixels = window.Size();
        const float scaleX = pointsWidth > 0 ? float(pixels.width) / float(pointsWidth) : 1.0f;
        const float scaleY = pointsHeight > 0 ? float(pixels.height) / float(pointsHeight) : 1.0f;
        return {x * scaleX, y * scaleY};
    }

    SdlWindow& window;
    std::optional<SDL_FingerID> activeFinger;
};

} // namespace

namespace {

std::optional<std::string> InitializeVideoWith(Uint32 subsystems)
{
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Sharp on high-density screens: the window reports its size in pixels, not in points.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // The game binds its controls by where they sit (the bottom face button uses, the right one
    // goes back), so a controller that prints its letters the other way round (A on the right)
    // reports its buttons by position, not by label.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_Init(subsystems) != 0) {
        return std::string(SDL_GetError());
    }
    // A puzzle is watched more than touched: the screen must not dim or lock while it is open.
    SDL_DisableScreenSaver();
    return std::nullopt;
}

} // namespace

std::optional<std::string> InitializeVideo()
{
    return InitializeVideoWith(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

std::optional<std::string> InitializeVideoWithoutControllers()
{
    return InitializeVideoWith(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void InitializeControllers()
{
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Error(std::string("Controllers: cannot start them (") + SDL_GetError() + "); touch, mouse and keyboard still play");
    }
}

bool InitializeMedia()
{
    IMG_Init(IMG_INIT_PNG);
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error(std::string("Fonts: cannot start the font library (") + TTF_GetError() + "); texts are not drawn");
        return false;
    }
    return true;
}

void Shutdown()
{
    if (TTF_WasInit() > 0) {
        TTF_Quit();
    }
    IMG_Quit();
    SDL_Quit();
}

int TranslateKey(int sdlKey)
{
    // Printable keys and the few control keys below 128 are the same codes in both.
    if (sdlKey >= 0 && sdlKey < 128) {
        return sdlKey >= 'A' && sdlKey <= 'Z' ? sdlKey - 'A' + 'a' : sdlKey;
    }
    switch (sdlKey) {
    case SDLK_UP: return KeyUp;
    case SDLK_DOWN: return KeyDown;
    case SDLK_LEFT: return KeyLeft;
    case SDLK_RIGHT: return KeyRight;
    case SDLK_PAGEUP: return KeyPageUp;
    case SDLK_PAGEDOWN: return KeyPageDown;
    case SDLK_HOME: return KeyHome;
    case SDLK_END: return KeyEnd;
    case SDLK_KP_ENTER: return KeyEnter;
    case SDLK_AC_BACK: return KeyEscape; // the phone's back button
    default: break;
    }
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) {
        return KeyF1 + (sdlKey - SDLK_F1);
    }
    return KeyUnknown;
}

std::unique_ptr<RenderDevice> CreateOffscreenRenderer(ScreenSize size)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error(std::string("Offscreen renderer: cannot make a ") + std::to_string(size.width) + "x" +
                   std::to_string(size.height) + " image (" + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error(std::string("Offscreen renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(renderer, surface);
}

namespace {

/// The renderer on the window, installed in Platform; false (logged) when none can be made.
bool MakeRenderer(SDL_Window* window)
{
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    Platform::SetRenderer(std::make_unique<SdlRenderer>(renderer));
    return true;
}

} // namespace

bool InstallDevices(const WindowOptions& options)
{
    // A window taller than the desktop (a 540 x 960 window on a 768-pixel laptop) shrinks to fit,
    // keeping its shape.
    int width = options.logicalSize.width;
    int height = options.logicalSize.height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const float fit = std::min({1.0f, float(usable.w) * 0.95f / float(width), float(usable.h) * 0.9f / float(height)});
        width = std::max(64, int(float(width) * fit));
        height = std::max(64, int(float(height) * fit));
    }
    if (options.glWindow) {
        // The renderer draws flat pictures in order and never tests depth: no depth buffer the
        // size of the screen to allocate and clear.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.glWindow ? SDL_WINDOW_OPENGL : 0);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return false;
    }
    if (!options.rendererLater && !MakeRenderer(window)) {
        SDL_DestroyWindow(window);
        return false;
    }
    auto windowDevice = std::make_unique<SdlWindow>(window);
    auto input = std::make_unique<SdlInput>(*windowDevice);
    Platform::SetInput(std::move(input));
    Platform::SetWindow(std::move(windowDevice));
    MarkStartStep("window");
    if (options.audioLater) {
        Platform::SetAudio(SdlAudio::Waiting());
    } else if (auto audio = SdlAudio::Open()) {
        Platform::SetAudio(std::move(audio));
    }
    return true;
}

bool InstallRenderer()
{
    if (dynamic_cast<SdlRenderer*>(&Platform::Renderer())) {
        return true;
    }
    auto* window = dynamic_cast<SdlWindow*>(&Platform::Window());
    if (!window) {
        Log::Error("Cannot create a renderer: no window is open");
        return false;
    }
    return MakeRenderer(window->Handle());
}

bool OpenAudio()
{
    auto* audio = dynamic_cast<SdlAudio*>(&Platform::Audio());
    return audio && audio->OpenNow();
}

bool LoadNextSoundEffect()
{
    auto* audio = dynamic_cast<SdlAudio*>(&Platform::Audio());
    return audio && audio->LoadNextEffect();
}

bool PrepareNextText(GameLoop& loop)
{
    auto* renderer = dynamic_cast<SdlRenderer*>(&Platform::Renderer());
    if (!renderer) {
        return false;
    }
    // Kept between calls so a quiet frame does not allocate the list anew.
    static std::vector<DrawCommand> ahead;
    SceneRenderer::CollectAhead({&loop.SceneRoot(), &loop.PersistentRoot()}, Camera::Main(), Platform::Window().Size(), ahead);
    // Those made earlier are marked used on the way, so they stay; one is made a frame.
    for (const DrawCommand& command : ahead) {
        if (renderer->Prepare(command)) {
            return true;
        }
    }
    return false;
}

bool PrepareNextImage(GameLoop& loop)
{
    auto* renderer = dynamic_cast<SdlRenderer*>(&Platform::Renderer());
    if (!renderer) {
        return false;
    }
    // Once every idle copy's picture is made, walking the pools again finds nothing for a while,
    // and the walk cost a browser frame 0.2 to 0.3 ms in every quiet frame, a cascade's too: after
    // a walk that found nothing the next IdleWalkRest calls rest (about half a second; a new
    // scene's pools wait that long at most).
    constexpr int IdleWalkRest = 30;
    static int resting = 0;
    if (resting > 0) {
        --resting;
        return false;
    }
    static std::vector<DrawCommand> idle;
    SceneRenderer::CollectIdlePooled({&loop.SceneRoot(), &loop.PersistentRoot()}, Camera::Main(), Platform::Window().Size(), idle);
    for (const DrawCommand& command : idle) {
        if (renderer->Prepare(command)) {
            return true;
        }
    }
    resting = IdleWalkRest;
    return false;
}

bool PrepareSteadyImageSize()
{
    auto* renderer = dynamic_cast<SdlRenderer*>(&Platform::Renderer());
    return renderer && renderer->PrepareSteadySize();
}

void ForgetMissingFiles()
{
    ForgetMissingImageSizes();
    if (auto* renderer = dynamic_cast<SdlRenderer*>(&Platform::Renderer())) {
        renderer->ForgetMissingFiles();
    }
    if (auto* audio = dynamic_cast<SdlAudio*>(&Platform::Audio())) {
        audio->ForgetMissingFiles();
    }
}

double SecondsSinceStart()
{
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

void Delay(double seconds)
{
    if (seconds > 0) {
        SDL_Delay(Uint32(seconds * 1000.0));
    }
}

} // namespace Cordelo::Core::Sdl
