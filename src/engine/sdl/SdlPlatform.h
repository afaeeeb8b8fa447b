#pragma once
// SDL2 devices: a resizable high-DPI window with an SDL_Renderer, keyboard, mouse, touch and
// game-controller input. Only the app creates these; the game sees the engine interfaces.

#include "engine/Platform.h"

#include <memory>
#include <optional>
#include <string>

namespace Cordelo::Core {
class GameLoop;
}

namespace Cordelo::Core::Sdl {

struct WindowOptions {
    std::string title = "Jellomix";
    ScreenSize logicalSize{540, 960};
    /// The sound card is opened later, by OpenAudio or at the first effect played, instead of with
    /// the window, so its opening does not hold up the first frame (see SdlAudio).
    bool audioLater = false;
    /// The window is made for the GL renderer from the start (the browser's canvas), without a
    /// depth buffer: the renderer then does not make it again, which costs the canvas two more
    /// resizes of its drawing buffer and its event handlers registered anew. The desktop lets SDL
    /// choose.
    bool glWindow = false;
    /// The window and its input only: InstallRenderer makes the renderer later. In the browser
    /// the renderer's first drawing context waits for the browser's GPU process, which a
    /// just-started browser is still starting; the game's own start runs meanwhile instead.
    bool rendererLater = false;
};

/// Why SDL could not start, or nothing when it did.
std::optional<std::string> InitializeVideo();
/// The same without the game controllers, whose start (reading the controller mappings) costs
/// the browser a good part of its start; InitializeControllers adds them later.
std::optional<std::string> InitializeVideoWithoutControllers();
/// Starts the game controllers after InitializeVideoWithoutControllers (a failure is logged, the
/// game goes on with touch, mouse and keyboard); controllers already plugged in are announced then.
void InitializeControllers();
/// Starts the image and font libraries (no window needed); false (logged) when fonts cannot start,
/// in which case texts are not drawn.
bool InitializeMedia();
void Shutdown();

/// Creates the window, renderer (unless `rendererLater`), input and audio devices and installs
/// them in Platform. A missing sound card leaves the headless audio in place. Returns false (with
/// the reason logged) when no window, or no renderer, can be made.
bool InstallDevices(const WindowOptions& options);
/// Makes the renderer on the window of InstallDevices with `rendererLater` and installs it in
/// Platform; true at once when SDL's renderer is installed already. False (logged) when no
/// renderer can be made or no SDL window is open.
bool InstallRenderer();

/// Opens the sound card of a device installed with `audioLater`, if not done yet; false when there
/// is no card (logged once, the game stays silent) or the installed audio is not SDL's.
bool OpenAudio();

/// Loads one more sound effect ahead of its first use, when the installed audio is SDL's (see
/// SdlAudio::LoadNextEffect); false once every effect is loaded, or when there is no sound card.
bool LoadNextSoundEffect();

/// Makes ahead the raster of one more text the scene is likely to show next (Drawable::DrawAhead:
/// the next values of the HUD's counts), when the installed renderer is SDL's; false when every
/// one is made. What is made ahead stays while the scene still offers it.
bool PrepareNextText(GameLoop& loop);

/// Makes the raster of one image whose new size has stayed a few frames (a turned screen), when
/// the installed renderer is SDL's (see SdlRenderer::PrepareSteadySize); false when there is none.
bool PrepareSteadyImageSize();
/// Files have arrived since the start (the browser fetches some after the first frame): the
/// installed renderer and audio look again for the images, fonts, effects and music that were
/// missing.
void ForgetMissingFiles();

/// Makes ahead the raster of one more picture the scene will show soon (the idle copies of its
/// pools: the effects), when the installed renderer is SDL's; false when every one is made.
/// What is made ahead stays while the scene holds it. After a call that found every one made, the
/// next 30 calls return false without looking.
bool PrepareNextImage(GameLoop& loop);

/// A software renderer drawing into an offscreen image of this size, for screenshots without a
/// window (no video system needed). Null (logged) when it cannot be made.
std::unique_ptr<RenderDevice> CreateOffscreenRenderer(ScreenSize size);

/// The engine key code of an SDL key code.
int TranslateKey(int sdlKey);

/// Milliseconds since start, for the real-time driver only (game code uses the loop's clock).
double SecondsSinceStart();
void Delay(double seconds);

} // namespace Cordelo::Core::Sdl
