/*
 * Maps between canvas units, y up from the bottom left, and screen pixels, y down from the top.
 * Each Update runs Layout, which stores the screen size and scale before laying out the children;
 * CanvasToScreen reads those stored values, so it describes the last layout.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace Cordelo::Core::Ui {

Canvas::Canvas(std::string name) : Widget(std::move(name))
{
    pivot = {0.0f, 0.0f};
    SetUpdateEnabled(true);
}

float Canvas::ScaleFor(ScreenSize screen) const
{
    if (scaleMode == CanvasScaleMode::ConstantScale) {
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    }
    // Also keeps zero sizes out of the logarithms below.
    if (screen.width <= 0 || screen.height <= 0 || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    // A logarithmic blend, so a screen twice as wide and half as tall at match 0.5 keeps scale 1.
    const float byWidth = std::log2(float(screen.width) / referenceResolution.x);
    const float byHeight = std::log2(float(screen.height) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With reference 1080x1920 and match 0.5, a 2160x1920 screen gives logs 1 and 0, blended to
    // 0.5: scale about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

Affine Canvas::CanvasToScreen() const
{
    const float scale = currentScale;
    return {scale, 0.0f, 0.0f, -scale, 0.0f, float(currentScreen.height)};
}

void Canvas::Layout(ScreenSize screen)
{
    currentScreen = screen;
    currentScale = ScaleFor(screen);
    localPosition = {0.0f, 0.0f};
    rect = {{0.0f, 0.0f}, {float(screen.width) / currentScale, float(screen.height) / currentScale}};
    LayoutChildren();
}

void Canvas::Update(float deltaTime)
{
    (void)deltaTime;
    Layout(Platform::Window().Size());
}

bool Canvas::BeginsScreenLayer(ScreenSize screen, Affine& toScreen, int& layer) const
{
    // Works from the screen passed in, not the last layout's.
    const float scale = ScaleFor(screen);
    toScreen = {scale, 0.0f, 0.0f, -scale, 0.0f, float(screen.height)};
    // The world is layer 0.
    layer = sortingOrder >= 0 ? 1 + sortingOrder : sortingOrder;
    return true;
}

} // namespace Cordelo::Core::Ui
