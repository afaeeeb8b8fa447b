#pragma once
// An image over the widget's rect: plain (optionally keeping its aspect), nine-sliced for panels and
// buttons, or filled (horizontal, vertical, radial) for bars and dials. No image path draws a flat
// rectangle in `color`; a missing image draws nothing.

#include "engine/ui/Widget.h"

namespace Cordelo::Core::Ui {

enum class ImageType { Simple, Sliced, Filled };

class Image : public Widget {
public:
    explicit Image(std::string name = {}, std::string imagePath = {});

    std::string image;
    Color color = Color::White();
    ImageType type = ImageType::Simple;
    /// Simple: shrink to fit the rect keeping the image's proportions.
    bool preserveAspect = false;
    /// Sliced: the border in the image's own pixels (left, bottom, right, top).
    Insets border;
    /// Sliced: canvas units per image pixel of the border (2 draws corners twice as big).
    float borderScale = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// See DrawCommand::fillOrigin.
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;

    /// Sets a sliced look with the same border on every side (image pixels).
    void SetSliced(float borderPixels, float scale = 1.0f);
    /// Sizes the rect to the image's natural size times `scale` (nothing when the size is unknown).
    void SetNativeSize(float scale = 1.0f);

    void Draw(const DrawContext& context) const override;

protected:
    /// The colour drawn, after the subclass's state (a button's pressed tint).
    virtual Color EffectiveColor() const { return color; }
    /// Draws the image with an explicit colour over `area` (the own rect by default); subclasses
    /// that add to the picture use it.
    void DrawImage(const DrawContext& context, Color drawColor) const { DrawImage(context, drawColor, rect); }
    void DrawImage(const DrawContext& context, Color drawColor, const Rect& area) const;
};

/// A flat vertical gradient over the rect (backgrounds).
class Gradient : public Widget {
public:
    explicit Gradient(std::string name = {}, Color topColor = Color::White(), Color bottomColor = Color::White())
        : Widget(std::move(name)), top(topColor), bottom(bottomColor)
    {
    }
    Color top;
    Color bottom;
    void Draw(const DrawContext& context) const override;
};

} // namespace Cordelo::Core::Ui
