/*
 * Builds the world-to-screen mapping from the visible height, so a wider screen shows more world
 * at the same scale.
 */
#include "engine/render/Camera.h"

namespace Cordelo::Core {

Camera& Camera::Main()
{
    static Camera camera;
    return camera;
}

float Camera::Aspect(ScreenSize screen)
{
    return screen.height > 0 ? float(screen.width) / float(screen.height) : 1.0f;
}

float Camera::PixelsPerUnit(ScreenSize screen) const
{
    return orthographicSize > 0.0f ? float(screen.height) / (2.0f * orthographicSize) : 1.0f;
}

Affine Camera::WorldToScreen(ScreenSize screen) const
{
    // With orthographicSize 5 and a height of 1000, ppu is 100; y is negated because pixels grow
    // downwards.
    const float ppu = PixelsPerUnit(screen);
    return {ppu, 0.0f, 0.0f, -ppu, float(screen.width) * 0.5f - position.x * ppu,
            float(screen.height) * 0.5f + position.y * ppu};
}

} // namespace Cordelo::Core
