#pragma once
// Connects a frame loop to the platform's devices: the input phase reads the input device and lets
// the UI take what it wants, the draw phase renders the scene onto the renderer.

#include "engine/Platform.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Cordelo::Core {

class GameLoop;

/// Sets loop.onInput and loop.onDraw. `afterInput` (optional) sees this frame's events after the
/// UI marked its own (the app uses it for quitting and focus).
void ConnectLoopToPlatform(GameLoop& loop, std::function<void(std::vector<InputEvent>&)> afterInput = {});

/// One frame of a window's loop (desktop and browser): an exception from the frame does not cross
/// the loop; it is logged with `where` ("Desktop", "Web"), the frame is lost and the game goes on.
/// False when the frame failed.
bool StepFrame(GameLoop& loop, double seconds, std::string_view where);

} // namespace Cordelo::Core
