/*
 * Turns a list of control points into a curve and finds the point at a given share of its length.
 * Build must run first, since it removes repeats and fills the distance table. Sample looks up the
 * segment there and evaluates the curve from that segment's two ends and their neighbours.
 */
#include "engine/MotionPath.h"

#include <algorithm>
#include <cmath>

namespace Cordelo::Core {

namespace {

// Doubles inside the curve: the knot spacing takes square roots of lengths, and floats there
// would make a long, slow path wobble.
struct Point {
    double x, y;
};

Point Blend(Point a, double wa, Point b, double wb)
{
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb};
}

/// One centripetal Catmull-Rom segment from p1 to p2 at u in 0..1 (Barry and Goldman's pyramid).
Point CatmullRom(Point p0, Point p1, Point p2, Point p3, double u)
{
    // Knots are spaced by the square root of the distance, so gaps of 4 and 9 give 2 and 3.
    // Neighbouring points must differ, or the divisions below are by zero.
    auto knot = [](Point a, Point b) { return std::sqrt(std::hypot(b.x - a.x, b.y - a.y)); };
    const double t0 = 0.0;
    const double t1 = t0 + knot(p0, p1);
    const double t2 = t1 + knot(p1, p2);
    const double t3 = t2 + knot(p2, p3);
    const double t = t1 + (t2 - t1) * u;
    const Point a1 = Blend(p0, (t1 - t) / (t1 - t0), p1, (t - t0) / (t1 - t0));
    const Point a2 = Blend(p1, (t2 - t) / (t2 - t1), p2, (t - t1) / (t2 - t1));
    const Point a3 = Blend(p2, (t3 - t) / (t3 - t2), p3, (t - t2) / (t3 - t2));
    const Point b1 = Blend(a1, (t2 - t) / (t2 - t0), a2, (t - t0) / (t2 - t0));
    const Point b2 = Blend(a2, (t3 - t) / (t3 - t1), a3, (t - t1) / (t3 - t1));
    return Blend(b1, (t2 - t) / (t2 - t1), b2, (t - t1) / (t2 - t1));
}

} // namespace

void MotionPath::Build(Vec2 start)
{
    std::vector<Vec2>& curve = points;
    curve.insert(curve.begin(), start);
    std::size_t kept = 1;
    for (std::size_t index = 1; index < curve.size(); ++index) {
        // Compacts in place against the last point kept: A, A, B, B, C becomes A, B, C.
        if (!(curve[index] == curve[kept - 1])) {
            curve[kept++] = curve[index];
        }
    }
    curve.resize(kept);
    distances.assign(1, 0.0);
    for (std::size_t index = 1; index < curve.size(); ++index) {
        const Vec2 step = curve[index] - curve[index - 1];
        distances.push_back(distances.back() + std::hypot(double(step.x), double(step.y)));
    }
}

Vec2 MotionPath::Sample(float e) const
{
    const std::vector<Vec2>& p = points;
    if (p.size() == 1 || e <= 0.0f) {
        return p.front();
    }
    if (e >= 1.0f) {
        return p.back();
    }
    const double along = double(e) * distances.back();
    const auto upper = std::upper_bound(distances.begin(), distances.end(), along);
    // The last distance not above the target starts the segment; the cap keeps rounding at the far
    // end from choosing one past the last. With distances 0, 3, 7 and e = 0.5, the target 3.5
    // gives segment 1 and u = 0.125.
    const std::size_t segment = std::min<std::size_t>(std::size_t(upper - distances.begin()) - 1, p.size() - 2);
    const double u = (along - distances[segment]) / (distances[segment + 1] - distances[segment]);
    if (u <= 0.0) {
        return p[segment];
    }
    auto at = [&](std::size_t index) { return Point{p[index].x, p[index].y}; };
    const Point p1 = at(segment);
    const Point p2 = at(segment + 1);
    // Past the ends the curve continues straight: mirror the neighbour through the end point.
    const Point p0 = segment > 0 ? at(segment - 1) : Point{2 * p1.x - p2.x, 2 * p1.y - p2.y};
    // With only (0, 0) and (4, 0), the mirrored neighbours are (-4, 0) and (8, 0), which yields a
    // straight line.
    const Point p3 = segment + 2 < p.size() ? at(segment + 2) : Point{2 * p2.x - p1.x, 2 * p2.y - p1.y};
    const Point result = CatmullRom(p0, p1, p2, p3, u);
    return {float(result.x), float(result.y)};
}

void MotionPath::Clear()
{
    // Sample must not be called again until the next Build, as it reads the first point unchecked.
    points.clear();
    distances.clear();
}

} // namespace Cordelo::Core
