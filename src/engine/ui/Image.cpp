/*
 * Turns a widget's rect into one draw command: a plain, nine-sliced or partly filled picture, or a
 * two-colour gradient. Draw takes the colour from the virtual EffectiveColor, so a subclass can
 * change the tint and leave the drawing alone. DrawImage looks up the image's natural size, from
 * which both the aspect fit and the slice fractions are worked out, and hands over the finished
 * command last.
 */
#include "engine/ui/Image.h"

#include "engine/render/ImageInfo.h"

#include <algorithm>

namespace Cordelo::Core::Ui {

Image::Image(std::string name, std::string imagePath) : Widget(std::move(name)), image(std::move(imagePath)) {}

void Image::SetSliced(float borderPixels, float scale)
{
    type = ImageType::Sliced;
    border = {borderPixels, borderPixels, borderPixels, borderPixels};
    borderScale = scale;
}

void Image::SetNativeSize(float scale)
{
    if (image.empty()) {
        return;
    }
    if (const auto natural = ImageNaturalSize(image)) {
        sizeDelta = *natural * scale;
        // With both anchors on one point the parent's size adds nothing, so sizeDelta alone gives
        // the size.
        anchorMax = anchorMin;
    }
}

void Image::Draw(const DrawContext& context) const
{
    DrawImage(context, Tinted(EffectiveColor()));
}

void Image::DrawImage(const DrawContext& context, Color drawColor, const Rect& area) const
{
    if (drawColor.a <= 0.0f || area.size.x <= 0.0f || area.size.y <= 0.0f) {
        return;
    }
    Vec2 min = area.min;
    Vec2 size = area.size;
    std::optional<Vec2> natural;
    if (!image.empty()) {
        natural = ImageNaturalSize(image);
        if (!natural) {
            return; // logged once by ImageNaturalSize; nothing is drawn in its place
        }
    }
    if (type == ImageType::Simple && preserveAspect && natural) {
        // The smaller ratio wins so that both sides fit: a 200x100 image in a 300x300 rect gets
        // 1.5, is drawn 300x150 and is shifted by 75 to sit centred.
        const float fit = std::min(size.x / natural->x, size.y / natural->y);
        const Vec2 fitted = *natural * fit;
        min = min + (size - fitted) * 0.5f;
        size = fitted;
    }
    DrawCommand command = context.Quad(min, size);
    command.image = image;
    command.tint = drawColor;
    if (type == ImageType::Sliced && natural && !image.empty()) {
        command.kind = DrawKind::Sliced;
        // The UV cuts are fractions of the image, the quad cuts fractions of the drawn size: a 20
        // pixel border is 0.2 of a 100 pixel image, and at scale 2 it is 0.1 of a 400 wide rect.
        command.sliceUv = {border.left / natural->x, border.bottom / natural->y, border.right / natural->x,
                           border.top / natural->y};
        command.sliceQuad = {border.left * borderScale / size.x, border.bottom * borderScale / size.y,
                             border.right * borderScale / size.x, border.top * borderScale / size.y};
        // Rasterised so one image pixel of the border is as big as it is drawn: sharp corners.
        const Vec2 pixelScale = context.PixelScale();
        command.pixelSize = {natural->x * borderScale * pixelScale.x, natural->y * borderScale * pixelScale.y};
    } else if (type == ImageType::Filled) {
        command.kind = DrawKind::Filled;
        command.fillMethod = fillMethod;
        command.fillOrigin = fillOrigin;
        command.fillAmount = fillAmount;
        command.fillClockwise = fillClockwise;
        if (command.fillAmount <= 0.0f) {
            return;
        }
    }
    context.Add(std::move(command));
}

void Gradient::Draw(const DrawContext& context) const
{
    DrawCommand command = context.Quad(rect.min, rect.size);
    command.kind = DrawKind::Gradient;
    command.tint = Tinted(top);
    command.tint2 = Tinted(bottom);
    context.Add(std::move(command));
}

} // namespace Cordelo::Core::Ui
