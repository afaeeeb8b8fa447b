#include "engine/PlatformLoop.h"

#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/UiSystem.h"

#include <exception>

namespace Cordelo::Core {

void ConnectLoopToPlatform(GameLoop& loop, std::function<void(std::vector<InputEvent>&)> afterInput)
{
    GameLoop* target = &loop;
    loop.onInput = [target, afterInput = std::move(afterInput)] {
        Platform::PollInput();
        std::vector<InputEvent>& events = Platform::FrameEvents();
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
            SceneRenderer::DrawFrame(*target);
        } catch (const std::exception& error) {
            Log::Error(std::string("Drawing the frame failed: ") + error.what());
        }
    };
}

} // namespace Cordelo::Core
