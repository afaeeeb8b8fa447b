// Movement of pieces: straight moves and splines with an easing curve, run as a routine owned by
// the piece, so a piece that goes back to its pool stops moving. A new movement of a piece that
// is still moving replaces the old one and starts from where the piece is now.

#include "board/GameBoard.h"

#include "engine/GameLoop.h"

#include <algorithm>
#include <cmath>

namespace Cordelo::Game::Common {

using Core::Vec2;

namespace {

double ApplyEase(GameBoard::Ease ease, double t)
{
    switch (ease) {
    case GameBoard::Ease::QuadIn: return t * t;
    case GameBoard::Ease::QuadOut: return t * (2.0 - t);
    case GameBoard::Ease::Linear: break;
    }
    return t;
}

Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    const auto axis = [&](float a, float b, float c, float d) {
        return 0.5f * ((2.0f * b) + (-a + c) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 + (-a + 3.0f * b - 3.0f * c + d) * t3);
    };
    return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y)};
}

/// A point on the spline through points[1] .. points[n-2]; the doubled ends are its tangents' guides.
Vec2 SplinePoint(const std::vector<Vec2>& points, double t)
{
    if (points.size() < 4) {
        return Vec2::Lerp(points.front(), points.back(), static_cast<float>(t));
    }
    const int segments = static_cast<int>(points.size()) - 3;
    const double scaled = std::clamp(t, 0.0, 1.0) * segments;
    const int segment = std::min(static_cast<int>(scaled), segments - 1);
    const auto local = static_cast<float>(scaled - segment);
    const auto at = [&](int i) { return points[static_cast<std::size_t>(i)]; };
    return CatmullRom(at(segment), at(segment + 1), at(segment + 2), at(segment + 3), local);
}

} // namespace

Core::Routine GameBoard::MoveRoutine(Tile& tile, std::vector<Vec2> points, double duration, Ease ease,
                                     std::function<void()> onComplete)
{
    Core::RoutineScheduler& scheduler = Core::RoutineScheduler::Current();
    const double start = scheduler.Time();
    const Core::GameLoop* loop = Core::GameLoop::Current();
    const double frame = loop ? loop->frameStep : 1.0 / 60.0;
    for (;;) {
        const double elapsed = scheduler.Time() - start;
        if (elapsed >= duration - 1e-9) {
            break;
        }
        tile.localPosition = SplinePoint(points, ApplyEase(ease, elapsed / duration));
        // The last step waits for the exact end, so what follows a movement happens on time.
        const double remaining = duration - elapsed;
        if (remaining <= frame + 1e-9) {
            co_await Core::WaitForSeconds(remaining);
        } else {
            co_await Core::NextFrame();
        }
    }
    tile.localPosition = points.size() >= 4 ? points[points.size() - 2] : points.back();
    if (onComplete) {
        onComplete();
    }
}

void GameBoard::MoveTile(Tile& tile, Vec2 target, double duration, Ease ease, std::function<void()> onComplete)
{
    MoveTileAlong(tile, {tile.localPosition, target}, duration, ease, std::move(onComplete));
}

void GameBoard::MoveTileAlong(Tile& tile, std::vector<Vec2> points, double duration, Ease ease, std::function<void()> onComplete)
{
    tile.motion.Stop();
    if (points.empty()) {
        return;
    }
    if (points.size() >= 4) {
        // The spline starts where the piece is now, which is where a replaced movement left it.
        points[0] = tile.localPosition;
        points[1] = tile.localPosition;
    }
    if (!Core::GameLoop::Current() || !tile.IsActiveInHierarchy()) {
        // Headless without a loop (or an idle piece): the movement lands at once.
        tile.localPosition = points.size() >= 4 ? points[points.size() - 2] : points.back();
        if (onComplete) {
            onComplete();
        }
        return;
    }
    tile.motion = tile.StartRoutine(MoveRoutine(tile, std::move(points), duration, ease, std::move(onComplete)));
}

} // namespace Cordelo::Game::Common
