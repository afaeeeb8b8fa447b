#pragma once
// A headless screen with a canvas, fed pointer and key events through the scripted input device
// and run on the virtual clock, as the real frame loop runs it.

#include "engine/GameLoop.h"
#include "engine/Platform.h"
#include "engine/PlatformLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace Cordelo::Core::Ui::Testing {

class UiTest : public ::testing::Test {
protected:
    explicit UiTest(ScreenSize screen = {1080, 1920})
    {
        Platform::ResetToHeadless(screen);
        UiSystem::Instance().Reset();
        ConnectLoopToPlatform(loop);
        canvas.referenceResolution = {1080.0f, 1920.0f};
        canvas.matchWidthOrHeight = 0.5f;
    }
    ~UiTest() override
    {
        UiSystem::Instance().Reset();
        Platform::ResetToHeadless();
    }

    ScriptedInput& Input() { return static_cast<ScriptedInput&>(Platform::Input()); }
    /// Runs one frame (input, routines, updates and layout, drawing).
    void Frame(double seconds = 1.0 / 60.0) { loop.Step(seconds); }
    /// Runs frames for `seconds` of virtual time.
    void Run(double seconds)
    {
        const double end = loop.Time() + seconds;
        while (loop.Time() < end - 1e-9) {
            Frame(std::min(1.0 / 60.0, end - loop.Time()));
        }
    }

    void Pointer(InputEventType type, Vec2 position)
    {
        InputEvent event;
        event.type = type;
        event.position = position;
        Input().Push(event);
        Frame();
    }
    void Down(Vec2 position) { Pointer(InputEventType::PointerDown, position); }
    void Move(Vec2 position) { Pointer(InputEventType::PointerMove, position); }
    void Up(Vec2 position) { Pointer(InputEventType::PointerUp, position); }
    void Tap(Vec2 position)
    {
        Down(position);
        Up(position);
    }
    void Key(int key)
    {
        InputEvent event;
        event.type = InputEventType::KeyDown;
        event.key = key;
        Input().Push(event);
        Frame();
    }
    /// What the UI made of the events of the last frame.
    const std::vector<InputEvent>& LastEvents() const { return Platform::FrameEvents(); }

    static Vec2 CentreOf(const Widget& widget)
    {
        const PixelRect rect = widget.ScreenRect();
        return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    }

    GameLoop loop;
    Canvas& canvas = loop.SceneRoot().CreateChild<Canvas>();
};

} // namespace Cordelo::Core::Ui::Testing
