/*
 * Turns draw commands into indexed triangles in screen pixels and does the rectangle arithmetic
 * for areas with holes. BuildMesh picks a layout by command kind and sends unit-quad coordinates
 * to AppendQuad or, for radial fills, through AppendRadial to AppendFan. Both append to the
 * caller's mesh and number their indices from its current vertex count, so several commands can
 * share one mesh. SubtractRects works apart from the meshes: it clips the holes with Intersect,
 * cuts the area into a grid and returns what is left.
 */
#include "engine/render/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Cordelo::Core {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Each point serves both as position and as texture coordinate, so a partial fill uncovers the
// image in place instead of squeezing it. The fan does not join its last rim point to the first; a
// full turn has to repeat the starting point at the end.
void AppendFan(Mesh& mesh, const Affine& transform, const std::vector<Vec2>& unitPoints, Color color)
{
    // unitPoints[0] is the centre; the rest go round the rim.
    const int base = int(mesh.vertices.size());
    for (const Vec2 point : unitPoints) {
        mesh.vertices.push_back({transform.Apply(point), point, color});
    }
    for (int index = 1; index + 1 < int(unitPoints.size()); ++index) {
        mesh.indices.insert(mesh.indices.end(), {base, base + index, base + index + 1});
    }
}

/// Where a ray from the centre of the unit square at `angle` (radians, y up, 0 = right) leaves it,
/// in unit-quad coordinates (v down).
Vec2 SquareRim(float angle)
{
    const float dx = std::cos(angle);
    const float dy = std::sin(angle);
    // Stretches the direction until its larger component is 0.5, the distance from centre to side.
    // At 45 degrees both components are about 0.707, so the point is the top right corner (1, 0).
    // Sine and cosine are not zero together, so the divisor stays positive.
    const float scale = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * scale, 0.5f - dy * scale};
}

void AppendRadial(Mesh& mesh, const DrawCommand& command, Color color)
{
    const float amount = std::clamp(command.fillAmount, 0.0f, 1.0f);
    // The sweep divides below, so an empty fill has to leave before it is computed.
    if (amount <= 0.0f) {
        return;
    }
    // Origins 0..3 are bottom, right, top, left: a quarter turn each, counter-clockwise from the bottom.
    const float start = -Pi * 0.5f + float(std::clamp(command.fillOrigin, 0, 3)) * Pi * 0.5f;
    // A clockwise sweep is negative. Dividing by it still gives 0 at the start and 1 at the end,
    // so the corner test and the sort serve both directions.
    const float sweep = amount * 2.0f * Pi * (command.fillClockwise ? -1.0f : 1.0f);
    std::vector<float> angles{start};
    // Every corner the sweep passes is a vertex of the rim, so the fill stays a square.
    for (int corner = -8; corner <= 8; ++corner) {
        // Corners lie at 45 degrees plus quarter turns; the loop spans -675 to 765 degrees, enough
        // for any start and a full turn either way. With origin 0, amount 0.25 and
        // counter-clockwise, the sweep runs from -90 to 0 degrees and takes in the corner at -45,
        // giving rim points (0.5, 1), (1, 1) and (1, 0.5).
        const float cornerAngle = Pi * 0.25f + float(corner) * Pi * 0.5f;
        const float along = (cornerAngle - start) / sweep;
        if (along > 0.0f && along < 1.0f) {
            angles.push_back(cornerAngle);
        }
    }
    // Corners were gathered by rising angle, which is backwards for a clockwise sweep. The start
    // stays first, and the end is added only after sorting.
    std::sort(angles.begin() + 1, angles.end(),
              [&](float first, float second) { return (first - start) / sweep < (second - start) / sweep; });
    angles.push_back(start + sweep);
    std::vector<Vec2> points{{0.5f, 0.5f}};
    for (const float angle : angles) {
        points.push_back(SquareRim(angle));
    }
    AppendFan(mesh, command.transform, points, color);
}

} // namespace

void AppendQuad(Mesh& mesh, const Affine& transform, Vec2 quadMin, Vec2 quadMax, Vec2 uvMin, Vec2 uvMax, Color color)
{
    const int base = int(mesh.vertices.size());
    // Corners go round from (min, min) through (max, min) and (max, max) to (min, max). The
    // gradient case relies on this order to find its bottom edge.
    mesh.vertices.push_back({transform.Apply({quadMin.x, quadMin.y}), {uvMin.x, uvMin.y}, color});
    mesh.vertices.push_back({transform.Apply({quadMax.x, quadMin.y}), {uvMax.x, uvMin.y}, color});
    mesh.vertices.push_back({transform.Apply({quadMax.x, quadMax.y}), {uvMax.x, uvMax.y}, color});
    mesh.vertices.push_back({transform.Apply({quadMin.x, quadMax.y}), {uvMin.x, uvMax.y}, color});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void BuildMesh(const DrawCommand& command, Mesh& mesh)
{
    const Color color = command.tint;
    switch (command.kind) {
    case DrawKind::Image:
    case DrawKind::Text:
        AppendQuad(mesh, command.transform, {0, 0}, {1, 1}, {0, 0}, {1, 1}, color);
        break;
    case DrawKind::Gradient: {
        const int base = int(mesh.vertices.size());
        AppendQuad(mesh, command.transform, {0, 0}, {1, 1}, {0, 0}, {1, 1}, color);
        // The last two vertices are the ones at v = 1, so the colour blends from tint at the top
        // to tint2 at the bottom. Their position is counted from base, taken before the quad was
        // added.
        mesh.vertices[std::size_t(base + 2)].color = command.tint2;
        mesh.vertices[std::size_t(base + 3)].color = command.tint2;
        break;
    }
    case DrawKind::Sliced: {
        // Corners would overlap on a quad smaller than its two borders: shrink them to fit.
        Insets quad = command.sliceQuad;
        const float horizontal = quad.left + quad.right;
        // Borders of 0.8 and 0.4 add up to 1.2 and become 0.667 and 0.333, which leaves no middle
        // column. The texture borders are not scaled, so corners are squeezed rather than cropped.
        if (horizontal > 1.0f) {
            quad.left /= horizontal;
            quad.right /= horizontal;
        }
        const float vertical = quad.top + quad.bottom;
        if (vertical > 1.0f) {
            quad.top /= vertical;
            quad.bottom /= vertical;
        }
        const float qx[4] = {0.0f, quad.left, 1.0f - quad.right, 1.0f};
        const float qy[4] = {0.0f, quad.top, 1.0f - quad.bottom, 1.0f};
        const Insets& uv = command.sliceUv;
        const float ux[4] = {0.0f, uv.left, 1.0f - uv.right, 1.0f};
        const float uy[4] = {0.0f, uv.top, 1.0f - uv.bottom, 1.0f};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // A zero border or a middle used up by shrinking gives a cell without area, which
                // needs no triangles.
                if (qx[column + 1] <= qx[column] || qy[row + 1] <= qy[row]) {
                    continue;
                }
                AppendQuad(mesh, command.transform, {qx[column], qy[row]}, {qx[column + 1], qy[row + 1]},
                           {ux[column], uy[row]}, {ux[column + 1], uy[row + 1]}, color);
            }
        }
        break;
    }
    case DrawKind::Filled: {
        const float amount = std::clamp(command.fillAmount, 0.0f, 1.0f);
        if (amount <= 0.0f) {
            break;
        }
        if (command.fillMethod == FillMethod::Radial360) {
            AppendRadial(mesh, command, color);
        } else if (command.fillMethod == FillMethod::Horizontal) {
            const bool fromRight = command.fillOrigin == 1;
            // The same range is used for position and texture: 0.3 from the right covers 0.7 to 1
            // of both, so the image is revealed rather than squashed.
            const Vec2 min{fromRight ? 1.0f - amount : 0.0f, 0.0f};
            const Vec2 max{fromRight ? 1.0f : amount, 1.0f};
            AppendQuad(mesh, command.transform, min, max, min, max, color);
        } else {
            // v grows downwards: a fill from the bottom covers v in [1 - amount, 1].
            const bool fromTop = command.fillOrigin == 1;
            const Vec2 min{0.0f, fromTop ? 0.0f : 1.0f - amount};
            const Vec2 max{1.0f, fromTop ? amount : 1.0f};
            AppendQuad(mesh, command.transform, min, max, min, max, color);
        }
        break;
    }
    }
}

std::vector<PixelRect> SubtractRects(const PixelRect& area, const std::vector<PixelRect>& holes)
{
    std::vector<PixelRect> clipped;
    for (const PixelRect& hole : holes) {
        // Clipping first keeps cut lines inside the area and drops holes that would only add
        // needless cells.
        const PixelRect inside = Intersect(hole, area);
        if (!inside.IsEmpty()) {
            clipped.push_back(inside);
        }
    }
    // An empty area also ends here, since no hole can overlap it.
    if (clipped.empty()) {
        return area.IsEmpty() ? std::vector<PixelRect>{} : std::vector<PixelRect>{area};
    }
    // Cut the area along every hole edge into a grid; keep the cells no hole covers, joined into
    // horizontal runs so a board's worth of cell holes stays a few dozen rectangles.
    std::vector<float> xs{area.x, area.x + area.width};
    std::vector<float> ys{area.y, area.y + area.height};
    for (const PixelRect& hole : clipped) {
        xs.push_back(hole.x);
        xs.push_back(hole.x + hole.width);
        ys.push_back(hole.y);
        ys.push_back(hole.y + hole.height);
    }
    std::sort(xs.begin(), xs.end());
    // Shared edges, such as those of holes in one row, would otherwise make cells of zero width.
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<PixelRect> result;
    for (std::size_t row = 0; row + 1 < ys.size(); ++row) {
        const float top = ys[row];
        const float bottom = ys[row + 1];
        std::size_t column = 0;
        while (column + 1 < xs.size()) {
            auto covered = [&](std::size_t cell) {
                // Every hole edge is a cut line, so a cell lies wholly inside or wholly outside
                // each hole and testing its centre is enough.
                const Vec2 centre{(xs[cell] + xs[cell + 1]) * 0.5f, (top + bottom) * 0.5f};
                return std::any_of(clipped.begin(), clipped.end(), [&](const PixelRect& hole) { return hole.Contains(centre); });
            };
            if (covered(column)) {
                ++column;
                continue;
            }
            const float left = xs[column];
            // Runs join within a row only. A 100 by 100 area with a hole from 40 to 60 on both
            // axes gives four rectangles: a full strip above, one piece on each side and a full
            // strip below.
            while (column + 1 < xs.size() && !covered(column)) {
                ++column;
            }
            result.push_back({left, top, xs[column] - left, bottom - top});
        }
    }
    return result;
}

PixelRect BoundsOfUnitQuad(const Affine& transform)
{
    // A rotation or flip can make any corner the outermost one, so all four are compared.
    const Vec2 corners[4] = {transform.Apply({0, 0}), transform.Apply({1, 0}), transform.Apply({1, 1}), transform.Apply({0, 1})};
    float minX = corners[0].x;
    float maxX = corners[0].x;
    float minY = corners[0].y;
    float maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

PixelRect Intersect(const PixelRect& first, const PixelRect& second)
{
    const float left = std::max(first.x, second.x);
    const float top = std::max(first.y, second.y);
    const float right = std::min(first.x + first.width, second.x + second.width);
    const float bottom = std::min(first.y + first.height, second.y + second.height);
    // Rectangles that merely touch count as apart: spans 0..10 and 10..20 give width 0. Returning
    // zero sizes keeps a gap from coming out as a negative width or height.
    if (right <= left || bottom <= top) {
        return {left, top, 0.0f, 0.0f};
    }
    return {left, top, right - left, bottom - top};
}

} // namespace Cordelo::Core
