#pragma once
// SDL2 devices: a resizable high-DPI window with an SDL_Renderer, keyboard, mouse, touch and
// game-controller input. Only the app creates these; the game sees the engine interfaces.

#include "engine/Platform.h"

#include <memory>
#include <optional>
#include <string>

namespace Cordelo::Core::Sdl {

struct WindowOptions {
    std::string title = "Jellomix";
    ScreenSize logicalSize{540, 960};
};

/// Why SDL could not start, or nothing when it did.
std::optional<std::string> InitializeVideo();
void Shutdown();

/// Creates the window, renderer and input devices and installs them in Platform.
/// Returns false (with the reason logged) when no window can be opened.
bool InstallDevices(const WindowOptions& options);

/// Milliseconds since start, for the real-time driver only (game code uses the loop's clock).
double SecondsSinceStart();
void Delay(double seconds);

} // namespace Cordelo::Core::Sdl
