#include "input/TileIndicator.h"

#include "engine/GameLoop.h"

#include <cmath>

namespace Cordelo::Game::Actions {

namespace {

/// The frame is drawn a little larger than a cell, so it rings the candy instead of covering it.
constexpr float FrameSize = TileIndicator::Spacing * 1.08f;
/// The sparks run along a square this far from the centre, on the frame's band.
constexpr float SparkPath = FrameSize * 0.455f;
constexpr float SparkSize = TileIndicator::Spacing * 0.3f;

double Now()
{
    const Core::GameLoop* loop = Core::GameLoop::Current();
    return loop ? loop->Time() : 0.0;
}

/// The point `t` (0 to 1) of the way round a square of half-side `h`, clockwise from the top left.
Core::Vec2 AroundSquare(float t, float h)
{
    const float s = t * 4.0f;
    const int edge = static_cast<int>(std::floor(s)) % 4;
    const float f = s - std::floor(s);
    switch (edge) {
    case 0: return {-h + 2.0f * h * f, h};
    case 1: return {h, h - 2.0f * h * f};
    case 2: return {h - 2.0f * h * f, -h};
    default: return {-h, -h + 2.0f * h * f};
    }
}

} // namespace

TileIndicator::TileIndicator() : Node("TileIndicator")
{
    // Over the pieces and their ice, under the HUD; hidden until the first controller action.
    drawOrder = 2;
    SetUpdateEnabled(true);
    SetActive(false);
}

void TileIndicator::Show()
{
    SetActive(true);
    timer = Now() + hideTime;
}

void TileIndicator::Update(float deltaTime)
{
    if (!IsActiveSelf()) {
        return;
    }
    scroll = std::fmod(scroll + speed * deltaTime, 1.0f);
    if (Now() >= timer) {
        SetActive(false);
    }
}

void TileIndicator::Draw(const Core::DrawContext& context) const
{
    Core::DrawCommand frame = context.Quad({-FrameSize * 0.5f, -FrameSize * 0.5f}, {FrameSize, FrameSize});
    frame.image = FrameImage;
    context.Add(std::move(frame));
    for (int index = 0; index < SparkCount; ++index) {
        const float t = std::fmod(scroll + static_cast<float>(index) / static_cast<float>(SparkCount), 1.0f);
        const Core::Vec2 centre = AroundSquare(t, SparkPath);
        Core::DrawCommand spark =
            context.Quad({centre.x - SparkSize * 0.5f, centre.y - SparkSize * 0.5f}, {SparkSize, SparkSize});
        spark.image = SparkImage;
        context.Add(std::move(spark));
    }
}

} // namespace Cordelo::Game::Actions
