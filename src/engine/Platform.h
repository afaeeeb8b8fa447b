#pragma once
// The devices the game talks to, each behind one small interface with a headless implementation
// here and an SDL2 one under engine/sdl/. Nothing above the engine includes SDL.

#include "engine/Math.h"

#include <cstdint>
#include <memory>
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

/// One textured quad, in screen pixels after the camera has been applied.
struct DrawCommand {
    std::string image;   ///< resource path; empty draws a flat rectangle in `tint`
    Affine transform;    ///< maps the unit quad [0,1]x[0,1] to screen pixels
    Vec2 pixelSize;      ///< on-screen size, so vector art is rasterised sharp at that size
    Color tint = Color::White();
    int drawOrder = 0;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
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
    int key = 0;        ///< key code (engine/Keys.h) or controller button / axis index
    float axisValue = 0.0f; ///< -1..1 for axes
    int device = 0;     ///< controller instance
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
    /// Back to fresh headless devices (tests call it between cases).
    static void ResetToHeadless(ScreenSize size = {1080, 1920});
};

/// A window that is only a size.
class HeadlessWindow final : public WindowDevice {
public:
    explicit HeadlessWindow(ScreenSize screen) : size(screen) {}
    ScreenSize Size() const override { return size; }
    bool HasFocus() const override { return true; }
    void SetFullscreen(bool on) override { fullscreen = on; }
    bool IsFullscreen() const override { return fullscreen; }
    void Resize(ScreenSize screen) { size = screen; }

private:
    ScreenSize size;
    bool fullscreen = false;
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
