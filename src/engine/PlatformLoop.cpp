#include "engine/PlatformLoop.h"

#include "engine/GameLoop.h"
#include "engine/InputActions.h"
#include "engine/Log.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

#include <exception>

namespace Cordelo::Core {

void ConnectLoopToPlatform(GameLoop& loop, std::function<void(std::vector<InputEvent>&)> afterInput)
{
    GameLoop* target = &loop;
    loop.onInput = [target, afterInput = std::move(afterInput)] {
        Platform::PollInput();
        std::vector<InputEvent>& events = Platform::FrameEvents();
        // The named actions first: the UI takes its focus steps from the navigation actions.
        ActionSet::ProcessAll(events, float(target->DeltaTime()));
        // A widget's handler that throws loses its event, not the frame.
        try {
            Ui::UiSystem::Instance().ProcessEvents(events, *target);
        } catch (const std::exception& error) {
            Log::Error(std::string("UI input handler failed: ") + error.what());
        }
        if (afterInput) {
            afterInput(events);
        }
    };
    loop.onDraw = [target] {
        try {
            // Widgets made after this frame's update phase (a scene loaded, a popup opened at the
            // end of the frame) are laid out before they are first drawn, never shown unplaced.
            // Layout is presentation only; no game state changes here.
            const ScreenSize screen = Platform::Window().Size();
            for (Ui::Canvas* canvas : Ui::UiSystem::Canvases(*target)) {
                canvas->Layout(screen);
            }
            SceneRenderer::DrawFrame(*target);
        } catch (const std::exception& error) {
            Log::Error(std::string("Drawing the frame failed: ") + error.what());
        }
    };
}

bool StepFrame(GameLoop& loop, double seconds, std::string_view where)
{
    try {
        loop.Step(seconds);
        return true;
    } catch (const std::exception& error) {
        Log::Error(std::string(where) + ": a frame failed: " + error.what());
        return false;
    }
}

} // namespace Cordelo::Core
