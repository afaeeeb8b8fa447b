#pragma once
// A smooth curve through a list of points, walked at an even pace: what a path tween follows.
//
//   MotionPath path;
//   path.points = {bend, goal};
//   path.Build(node.WorldPosition());  // now starts at the node
//   Vec2 halfway = path.Sample(0.5f);

#include "engine/Math.h"

#include <vector>

namespace Cordelo::Core {

/// A centripetal Catmull-Rom curve through `points`, sampled by the share of its length walked,
/// so a piece moves along it at the pace its easing curve gives and not faster on long segments.
struct MotionPath {
    std::vector<Vec2> points;      ///< control points; after Build, the whole curve from its start
    std::vector<double> distances; ///< after Build, the running distance to each point

    /// Puts `start` in front of the control points and measures the curve, in place (the lists
    /// keep their capacity). Repeated points are dropped: a segment of no length has no direction.
    void Build(Vec2 start);

    /// The point at the share `e` of the length (0 the start, 1 the end); needs Build first.
    Vec2 Sample(float e) const;

    /// Empties both lists, keeping their capacity for the next path.
    void Clear();
};

} // namespace Cordelo::Core
