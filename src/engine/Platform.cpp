/*
 * Owns the installed devices and the current frame's events in one static, and implements the
 * headless audio log. The getters hand out references into that static, and the setters replace a
 * device in place. Each poll rebuilds the event list that readers then share, so marks they make
 * on an event last until the next poll.
 */
#include "engine/Platform.h"

#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/NotificationDevice.h"
#include "engine/PlatformServices.h"

#include <algorithm>

namespace Cordelo::Core {

namespace {
// Members are destroyed in reverse order, so the window, declared first, outlives the renderer and
// input.
struct Devices {
    std::unique_ptr<WindowDevice> window = std::make_unique<HeadlessWindow>(ScreenSize{1080, 1920});
    std::unique_ptr<RenderDevice> renderer = std::make_unique<RecordingRenderer>();
    std::unique_ptr<AudioDevice> audio = std::make_unique<HeadlessAudio>();
    std::unique_ptr<InputDevice> input = std::make_unique<ScriptedInput>();
    std::vector<InputEvent> frameEvents;
};

Devices& TheDevices()
{
    static Devices devices;
    return devices;
}

double LoopTime()
{
    const GameLoop* loop = GameLoop::Current();
    return loop ? loop->Time() : 0.0;
}
} // namespace

// ---- Headless audio -----------------------------------------------------------------------

int HeadlessAudio::PlayEffect(std::string_view name, bool loop)
{
    // A muted effect leaves no log entry and uses up no channel number; music, by contrast, is
    // logged even while muted.
    if (effectsMuted) {
        return -1;
    }
    played.push_back({std::string(name), loop, false, LoopTime()});
    // One-shots take numbers too, though only loops are remembered: a one-shot then a loop get 1
    // and 2, and just 2 is listed as looping.
    const int channel = nextChannel++;
    if (loop) {
        looping.emplace_back(channel, std::string(name));
    }
    return channel;
}

void HeadlessAudio::StopEffect(int channel)
{
    // Unknown channels, one-shots and the -1 of a muted effect match nothing, so stopping them is
    // harmless.
    looping.erase(std::remove_if(looping.begin(), looping.end(), [&](const auto& entry) { return entry.first == channel; }),
                  looping.end());
}

void HeadlessAudio::StopAllEffects()
{
    looping.clear();
}

void HeadlessAudio::PlayMusic(std::string_view name, bool loop)
{
    music = std::string(name);
    played.push_back({music, loop, true, LoopTime()});
}

void HeadlessAudio::StopMusic()
{
    music.clear();
}

std::vector<std::string> HeadlessAudio::LoopingEffects() const
{
    std::vector<std::string> names;
    for (const auto& entry : looping) {
        names.push_back(entry.second);
    }
    return names;
}

bool RecordingRenderer::SaveScreenshot(const std::string& path)
{
    Log::Error("Screenshot " + path + ": the recording renderer draws no pixels; use the software renderer");
    return false;
}

// ---- Platform -----------------------------------------------------------------------------

WindowDevice& Platform::Window() { return *TheDevices().window; }
RenderDevice& Platform::Renderer() { return *TheDevices().renderer; }
AudioDevice& Platform::Audio() { return *TheDevices().audio; }
InputDevice& Platform::Input() { return *TheDevices().input; }

// The old device is destroyed here, so references to it must not be kept. The getters dereference
// without a check, so the device must not be null.
void Platform::SetWindow(std::unique_ptr<WindowDevice> device) { TheDevices().window = std::move(device); }
void Platform::SetRenderer(std::unique_ptr<RenderDevice> device) { TheDevices().renderer = std::move(device); }
void Platform::SetAudio(std::unique_ptr<AudioDevice> device) { TheDevices().audio = std::move(device); }
void Platform::SetInput(std::unique_ptr<InputDevice> device) { TheDevices().input = std::move(device); }

void Platform::PollInput()
{
    Devices& devices = TheDevices();
    // Cleared first because an input device may append, as ScriptedInput does; otherwise last
    // frame's events would be handled again.
    devices.frameEvents.clear();
    devices.input->Poll(devices.frameEvents);
}

std::vector<InputEvent>& Platform::FrameEvents() { return TheDevices().frameEvents; }

void Platform::ResetToHeadless(ScreenSize size)
{
    Devices& devices = TheDevices();
    // Input and the renderer belong to the window: they go first, the window last.
    devices.input = std::make_unique<ScriptedInput>();
    devices.renderer = std::make_unique<RecordingRenderer>();
    devices.audio = std::make_unique<HeadlessAudio>();
    devices.window = std::make_unique<HeadlessWindow>(size);
    // Drops events polled from the old input, so none reach the next case.
    devices.frameEvents.clear();
    PlatformServices::Install(nullptr);
    NotificationDevice::Install(nullptr);
}

} // namespace Cordelo::Core
