#pragma once
// Walks the scene tree and turns it into sorted draw commands: world nodes through the camera,
// sorted by drawOrder then tree order, then each UI canvas in tree order on top.

#include "engine/Platform.h"
#include "engine/render/Camera.h"

#include <vector>

namespace Cordelo::Core {

class GameLoop;
class Node;

class SceneRenderer {
public:
    /// The commands for these roots (drawn in this order when ties), sorted front to back last.
    static void Collect(const std::vector<const Node*>& roots, const Camera& camera, ScreenSize screen,
                        std::vector<DrawCommand>& commands);
    /// The commands the nodes under these roots are likely to draw soon (Drawable::DrawAhead: the
    /// next values of a count), in no particular order, for devices to make ready ahead.
    static void CollectAhead(const std::vector<const Node*>& roots, const Camera& camera, ScreenSize screen,
                             std::vector<DrawCommand>& commands);
    /// The commands that one idle copy of each object pool under these roots would draw, where the
    /// pool stands: what the game will show soon (its effects), for devices to make ready ahead.
    static void CollectIdlePooled(const std::vector<const Node*>& roots, const Camera& camera, ScreenSize screen,
                                  std::vector<DrawCommand>& commands);
    /// Draws the loop's scene and persistent roots with the main camera onto the device.
    static void DrawFrame(GameLoop& loop, RenderDevice& device, ScreenSize screen);
    /// DrawFrame onto the platform's renderer at the platform window's size.
    static void DrawFrame(GameLoop& loop);
};

} // namespace Cordelo::Core
