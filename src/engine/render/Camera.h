#pragma once
// The orthographic camera that maps world units (y up) to screen pixels (y down). The game sets the
// view size in world units (the board fits itself by it); the screen's aspect decides the width.

#include "engine/Math.h"
#include "engine/Platform.h"

namespace Cordelo::Core {

class Camera {
public:
    /// World point at the centre of the screen.
    Vec2 position{0.0f, 0.0f};
    /// Half the visible height in world units.
    float orthographicSize = 5.0f;
    /// Colour the frame is cleared to before anything is drawn.
    Color background = Color::FromHex(0xF7B6D2);

    /// The camera the scene renderer draws world nodes with.
    static Camera& Main();

    /// Pixels per world unit on a screen of this size.
    float PixelsPerUnit(ScreenSize screen) const;
    /// Width over height of the screen (1 for an empty screen).
    static float Aspect(ScreenSize screen);
    /// Half the visible width in world units.
    float HalfWidth(ScreenSize screen) const { return orthographicSize * Aspect(screen); }
    Affine WorldToScreen(ScreenSize screen) const;
    Vec2 WorldToScreenPoint(Vec2 world, ScreenSize screen) const { return WorldToScreen(screen).Apply(world); }
    Vec2 ScreenToWorldPoint(Vec2 pixel, ScreenSize screen) const { return WorldToScreen(screen).Inverse().Apply(pixel); }
};

} // namespace Cordelo::Core
