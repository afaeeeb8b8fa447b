#include "engine/sdl/SdlPlatform.h"

#include "engine/Log.h"

#include <SDL.h>

#include <vector>

namespace Cordelo::Core::Sdl {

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

class SdlRenderer final : public RenderDevice {
public:
    explicit SdlRenderer(SDL_Renderer* handle) : renderer(handle) {}
    ~SdlRenderer() override
    {
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
    }
    void BeginFrame(Color clear) override
    {
        SDL_SetRenderDrawColor(renderer, Uint8(clear.r * 255), Uint8(clear.g * 255), Uint8(clear.b * 255), 255);
        SDL_RenderClear(renderer);
    }
    void Draw(const DrawCommand& command) override
    {
        // Flat rectangles only for now; textured sprites come with the full renderer.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, Uint8(command.tint.r * 255), Uint8(command.tint.g * 255),
                               Uint8(command.tint.b * 255), Uint8(command.tint.a * 255));
        const Vec2 origin = command.transform.Apply({0, 0});
        SDL_FRect rect{origin.x, origin.y, command.pixelSize.x, command.pixelSize.y};
        SDL_RenderFillRectF(renderer, &rect);
    }
    void EndFrame() override { SDL_RenderPresent(renderer); }
    bool SaveScreenshot(const std::string& path) override
    {
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) {
            Log::Error("Screenshot " + path + ": " + SDL_GetError());
            return false;
        }
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch);
        const bool saved = SDL_SaveBMP(surface, path.c_str()) == 0;
        if (!saved) {
            Log::Error("Screenshot " + path + ": " + SDL_GetError());
        }
        SDL_FreeSurface(surface);
        return saved;
    }

private:
    SDL_Renderer* renderer;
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
            out.key = event.key.keysym.sym;
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
                window.SetFullscreen(!window.IsFullscreen());
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameControllerOpen(event.cdevice.which) == nullptr) {
                Log::Warning(std::string("Controller could not be opened: ") + SDL_GetError());
                return;
            }
            out.type = InputEventType::ControllerAdded;
            out.device = event.cdevice.which;
            break;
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

std::optional<std::string> InitializeVideo()
{
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        return std::string(SDL_GetError());
    }
    return std::nullopt;
}

void Shutdown()
{
    SDL_Quit();
}

bool InstallDevices(const WindowOptions& options)
{
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.logicalSize.width, options.logicalSize.height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        return false;
    }
    auto windowDevice = std::make_unique<SdlWindow>(window);
    auto input = std::make_unique<SdlInput>(*windowDevice);
    Platform::SetInput(std::move(input));
    Platform::SetRenderer(std::make_unique<SdlRenderer>(renderer));
    Platform::SetWindow(std::move(windowDevice));
    return true;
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
