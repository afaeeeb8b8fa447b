#pragma once
// The devices the game talks to, each behind one small interface with a headless implementation
// here and an SDL2 one under engine/sdl/. Nothing above the engine includes SDL.
//
//   Window      size in pixels (portrait when not wider than tall), focus, full screen
//   Rendering   DrawCommand: one quad (image, nine-slice, fill, gradient or text) in screen
//               pixels; render/SceneRenderer makes them from the scene tree each frame
//   Audio       effects on a pool of channels, one music channel; HeadlessAudio records them
//   Input       InputEvent: the pointer (mouse or first finger), wheel, keys, controllers
//   Platform    the installed devices; headless until the app installs SDL ones

#include "engine/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Core {

// ---- Window -------------------------------------------------------------------------------

struct ScreenSize {
    int width = 0;  ///< pixels
    int height = 0; ///< pixels
    bool IsPortrait() const { return height >= width; }
    bool operator==(const ScreenSize&) const = default;
};

class WindowDevice {
public:
    virtual ~WindowDevice() = default;
    virtual ScreenSize Size() const = 0;
    virtual bool HasFocus() const = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual bool IsFullscreen() const = 0;
};

// ---- Rendering ----------------------------------------------------------------------------

/// What one draw command paints.
enum class DrawKind : std::uint8_t {
    Image,    ///< the whole image over the quad (a flat rectangle in `tint` when `image` is empty)
    Sliced,   ///< nine-slice: corners keep their size, edges and middle stretch
    Filled,   ///< part of the image, by `fillMethod` and `fillAmount`
    Text,     ///< `text` laid out inside the quad
    Gradient, ///< a flat vertical gradient from `tint` (top) to `tint2` (bottom)
};

enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };

enum class HorizontalAlign : std::uint8_t { Left, Center, Right };
enum class VerticalAlign : std::uint8_t { Top, Middle, Bottom };

/// Distances from the four edges, as fractions of the whole (0..1).
struct Insets {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    bool operator==(const Insets&) const = default;
    bool IsZero() const { return left == 0.0f && bottom == 0.0f && right == 0.0f && top == 0.0f; }
};

/// An axis-aligned rectangle in screen pixels (y down).
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const PixelRect&) const = default;
    bool Contains(Vec2 point) const
    {
        return point.x >= x && point.y >= y && point.x < x + width && point.y < y + height;
    }
    bool IsEmpty() const { return width <= 0.0f || height <= 0.0f; }
};

/// How a text command looks; sizes are in screen pixels (the scene renderer applies the canvas scale).
struct TextLook {
    std::string font = "Display"; ///< font role in the font registry ("Display", "Text")
    float pixelSize = 32.0f;
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
    bool wrap = true;                   ///< break lines at the quad's width
    Color outlineColor = Color::Clear(); ///< drawn when its alpha and outlinePixels are above 0
    float outlinePixels = 0.0f;
    Color shadowColor = Color::Clear();  ///< drawn when its alpha is above 0
    Vec2 shadowOffsetPixels{0.0f, 0.0f}; ///< screen pixels, y down
    bool operator==(const TextLook&) const = default;
};

/// One textured quad, in screen pixels after the camera (or canvas) has been applied. Devices
/// draw commands in the order they arrive; the scene renderer has already sorted them.
struct DrawCommand {
    DrawKind kind = DrawKind::Image;
    std::string image;   ///< resource path; empty draws a flat rectangle in `tint`
    /// Maps the unit quad to screen pixels: u to the right, v downwards, (0,0) the image's top left.
    Affine transform;
    Vec2 pixelSize;      ///< size to rasterise vector art at, so it is sharp at its drawn size
    Color tint = Color::White();
    Color tint2 = Color::White(); ///< Gradient: the bottom colour
    int drawOrder = 0;

    // Sliced: the border as a fraction of the image (uv) and of the quad (quad).
    Insets sliceUv;
    Insets sliceQuad;
    // Filled
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    /// Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    // Text
    std::string text;    ///< UTF-8
    TextLook textLook;
    // Clipping (scroll views): nothing outside `clip` is drawn when `clipped`.
    bool clipped = false;
    PixelRect clip;
};

/// How a text command's words sit in its quad once fitted (see engine/render/TextLayout.h).
struct TextMeasurement {
    int pixelSize = 0; ///< the size it is drawn at, at most the size asked
    int lineCount = 0;
    bool wrapped = false;
    bool fits = true;  ///< false when its lines overflow the quad even at the smallest size
    int inkWidth = 0;  ///< pixels of the widest line
    int inkHeight = 0; ///< pixels of all lines
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    /// The fitted layout of a text command, for devices that lay text out with real fonts; others
    /// (the recording device) have none.
    virtual std::optional<TextMeasurement> MeasureText(const DrawCommand& command)
    {
        (void)command;
        return std::nullopt;
    }
    virtual void BeginFrame(Color clearColor) = 0;
    virtual void Draw(const DrawCommand& command) = 0;
    virtual void EndFrame() = 0;
    /// Writes the last finished frame as a PNG; false (logged) when it cannot.
    virtual bool SaveScreenshot(const std::string& path) = 0;
};

// ---- Audio --------------------------------------------------------------------------------

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Plays the clip at "Sounds/<name>"; returns a channel id (or -1 when it cannot play).
    /// Missing clips are ignored silently.
    virtual int PlayEffect(std::string_view name, bool loop) = 0;
    virtual void StopEffect(int channel) = 0;
    virtual void StopAllEffects() = 0;
    /// Plays "Music/<name>" on the one music channel, replacing what plays.
    virtual void PlayMusic(std::string_view name, bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual void SetEffectsMuted(bool muted) = 0;
    virtual void SetMusicMuted(bool muted) = 0;
};

/// Records what was played, in order, with the loop time; used by headless runs and tests.
class HeadlessAudio final : public AudioDevice {
public:
    struct Played {
        std::string name;
        bool loop = false;
        bool music = false;
        double time = 0.0;
    };
    int PlayEffect(std::string_view name, bool loop) override;
    void StopEffect(int channel) override;
    void StopAllEffects() override;
    void PlayMusic(std::string_view name, bool loop) override;
    void StopMusic() override;
    void SetEffectsMuted(bool muted) override { effectsMuted = muted; }
    void SetMusicMuted(bool muted) override { musicMuted = muted; }

    const std::vector<Played>& Log() const { return played; }
    void ClearLog() { played.clear(); }
    bool EffectsMuted() const { return effectsMuted; }
    bool MusicMuted() const { return musicMuted; }
    const std::string& CurrentMusic() const { return music; }
    /// Effects started with loop that have not been stopped.
    std::vector<std::string> LoopingEffects() const;

private:
    std::vector<Played> played;
    std::vector<std::pair<int, std::string>> looping;
    std::string music;
    int nextChannel = 1;
    bool effectsMuted = false;
    bool musicMuted = false;
};

// ---- Input --------------------------------------------------------------------------------

enum class InputEventType {
    PointerDown,
    PointerMove,
    PointerUp,
    Wheel,
    KeyDown,
    KeyUp,
    ControllerButtonDown,
    ControllerButtonUp,
    ControllerAxis,
    ControllerAdded,
    ControllerRemoved,
    FocusLost,
    FocusGained,
    Resized,
    Quit,
};

/// One raw device event. Mouse and touch both arrive as the pointer; a second finger is dropped.
struct InputEvent {
    InputEventType type = InputEventType::Quit;
    Vec2 position;      ///< pointer position in screen pixels
    Vec2 wheel;         ///< wheel steps
    int key = 0;        ///< Key (engine/Keys.h), or ControllerButton / ControllerAxis
    float axisValue = 0.0f; ///< -1..1 for axes
    int device = 0;     ///< controller instance
    /// Set by the UI when a widget took the event, so the board and other readers skip it.
    bool handledByUi = false;
};

class InputDevice {
public:
    virtual ~InputDevice() = default;
    /// Moves every event that arrived since the last call into `events`.
    virtual void Poll(std::vector<InputEvent>& events) = 0;
};

/// Input fed by a test or a tool.
class ScriptedInput final : public InputDevice {
public:
    void Push(const InputEvent& event) { pending.push_back(event); }
    void Poll(std::vector<InputEvent>& events) override
    {
        events.insert(events.end(), pending.begin(), pending.end());
        pending.clear();
    }

private:
    std::vector<InputEvent> pending;
};

/// The devices of the running game; headless ones until the app installs real ones.
class Platform {
public:
    static WindowDevice& Window();
    static RenderDevice& Renderer();
    static AudioDevice& Audio();
    static InputDevice& Input();
    static void SetWindow(std::unique_ptr<WindowDevice> device);
    static void SetRenderer(std::unique_ptr<RenderDevice> device);
    static void SetAudio(std::unique_ptr<AudioDevice> device);
    static void SetInput(std::unique_ptr<InputDevice> device);
    /// Reads the input device into this frame's event list (the frame loop's input phase calls it).
    static void PollInput();
    /// The events of the current frame, in arrival order; readers honour `handledByUi`.
    static std::vector<InputEvent>& FrameEvents();
    /// Back to fresh headless devices (tests call it between cases).
    static void ResetToHeadless(ScreenSize size = {1080, 1920});
};

/// A window that is only a size.
class HeadlessWindow final : public WindowDevice {
public:
    explicit HeadlessWindow(ScreenSize screen) : size(screen) {}
    ScreenSize Size() const override { return size; }
    bool HasFocus() const override { return focused; }
    void SetFocus(bool focus) { focused = focus; }
    void SetFullscreen(bool on) override { fullscreen = on; }
    bool IsFullscreen() const override { return fullscreen; }
    void Resize(ScreenSize screen) { size = screen; }

private:
    ScreenSize size;
    bool fullscreen = false;
    bool focused = true;
};

/// Keeps the draw commands of the last frame so tests can read what would be drawn.
class RecordingRenderer final : public RenderDevice {
public:
    void BeginFrame(Color clear) override
    {
        clearColor = clear;
        building.clear();
    }
    void Draw(const DrawCommand& command) override { building.push_back(command); }
    void EndFrame() override { lastFrame.swap(building); ++frames; }
    bool SaveScreenshot(const std::string& path) override;
    const std::vector<DrawCommand>& LastFrame() const { return lastFrame; }
    Color ClearColor() const { return clearColor; }
    int Frames() const { return frames; }

private:
    std::vector<DrawCommand> building;
    std::vector<DrawCommand> lastFrame;
    Color clearColor;
    int frames = 0;
};

} // namespace Cordelo::Core
