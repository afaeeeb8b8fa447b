#pragma once
// The root of a screen's UI: a screen-space layer whose units follow a scale factor, either constant
// or derived from a reference resolution with a width-or-height match (0 follows the width, 1 the
// height, between them a logarithmic blend). The canvas lays its widgets out every frame.

#include "engine/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widget.h"

namespace Cordelo::Core::Ui {

enum class CanvasScaleMode { ConstantScale, ScaleWithScreenSize };

class Canvas : public Widget {
public:
    explicit Canvas(std::string name = "Canvas");

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    /// ConstantScale: screen pixels per canvas unit.
    float scaleFactor = 1.0f;
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    /// Canvases draw (and take the pointer) in increasing order of this. From 0 up they are in
    /// front of the world; a negative order puts a canvas behind it (screen-filling backgrounds).
    int sortingOrder = 0;

    /// Screen pixels per canvas unit on a screen of this size.
    float ScaleFor(ScreenSize screen) const;
    /// The scale of the last layout.
    float CurrentScale() const { return currentScale; }
    ScreenSize CurrentScreen() const { return currentScreen; }
    /// Canvas units (y up, origin bottom left) to screen pixels for the last layout.
    Affine CanvasToScreen() const;
    /// A screen pixel (y down) in canvas units (y up), for the last layout.
    Vec2 ScreenToCanvas(Vec2 pixel) const { return CanvasToScreen().Inverse().Apply(pixel); }
    /// Where a world point seen by `camera` lies on this canvas (the tutorial puts its cut-outs over
    /// board cells with it).
    Vec2 WorldToCanvas(Vec2 world, const Camera& camera) const
    {
        return ScreenToCanvas(camera.WorldToScreenPoint(world, currentScreen));
    }
    /// Lays the whole canvas out for a screen of this size.
    void Layout(ScreenSize screen);
    /// Lays out for the platform window's size (every frame from Update).
    void Update(float deltaTime) override;

    bool BeginsScreenLayer(ScreenSize screen, Affine& toScreen, int& layer) const override;

private:
    float currentScale = 1.0f;
    ScreenSize currentScreen;
};

} // namespace Cordelo::Core::Ui
