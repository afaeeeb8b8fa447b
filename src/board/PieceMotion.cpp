// Movement of pieces, on the engine's tweens. A new movement of a piece that is still moving
// takes over from where the piece is now (the running one is dropped without its callback).
// Positions are world positions: the board node and its pools sit at the world origin.

#include "board/GameBoard.h"

#include "engine/Tween.h"

namespace Cordelo::Game::Common {

using Core::Vec2;

void GameBoard::MoveTile(Tile& tile, Vec2 target, double duration, Core::Ease ease, std::function<void()> onComplete)
{
    Core::TweenManager* tweens = Core::TweenManager::Current();
    if (!tweens || !tile.IsActiveInHierarchy()) {
        // Without a running loop the movement lands at once.
        tile.localPosition = target;
        if (onComplete) {
            onComplete();
        }
        return;
    }
    tile.motion = tweens->MoveLocal(tile, target, duration, ease).OnComplete(std::move(onComplete));
}

void GameBoard::MoveTileAlong(Tile& tile, std::span<const Vec2> points, double duration, Core::Ease ease,
                              std::function<void()> onComplete)
{
    if (points.empty()) {
        return;
    }
    // The lists double their ends for the curve's sake; the tween's curve starts at the piece
    // and needs each point once.
    std::vector<Vec2>& controlPoints = controlPointBuffer;
    controlPoints.clear();
    Vec2 previous = tile.localPosition;
    for (const Vec2& point : points) {
        if (!(point == previous)) {
            controlPoints.push_back(point);
            previous = point;
        }
    }
    if (controlPoints.empty()) {
        controlPoints.push_back(points.back());
    }
    Core::TweenManager* tweens = Core::TweenManager::Current();
    if (!tweens || !tile.IsActiveInHierarchy()) {
        tile.localPosition = controlPoints.back();
        if (onComplete) {
            onComplete();
        }
        return;
    }
    if (controlPoints.size() == 1) {
        tile.motion = tweens->MoveLocal(tile, controlPoints.back(), duration, ease).OnComplete(std::move(onComplete));
        return;
    }
    tile.motion = tweens->MoveAlong(tile, controlPoints, duration, ease).OnComplete(std::move(onComplete));
}

} // namespace Cordelo::Game::Common
