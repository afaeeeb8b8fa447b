#pragma once
// Triangle meshes for draw commands, built without any device so they can be tested: plain quads,
// nine-sliced panels, filled bars and dials, gradients, and the dark overlay minus its cut-outs.

#include "engine/Platform.h"

#include <vector>

namespace Cordelo::Core {

struct MeshVertex {
    Vec2 position; ///< screen pixels
    Vec2 uv;       ///< texture coordinates, (0,0) the image's top left
    Color color;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices; ///< three per triangle
    void Clear()
    {
        vertices.clear();
        indices.clear();
    }
};

/// Appends the part [quadMin, quadMax] of the command's unit quad, textured by [uvMin, uvMax].
void AppendQuad(Mesh& mesh, const Affine& transform, Vec2 quadMin, Vec2 quadMax, Vec2 uvMin, Vec2 uvMax, Color color);

/// Appends the triangles of an Image, Sliced, Filled or Gradient command (Text is the device's).
void BuildMesh(const DrawCommand& command, Mesh& mesh);

/// The parts of `area` not covered by any of `holes`, as non-overlapping rectangles.
std::vector<PixelRect> SubtractRects(const PixelRect& area, const std::vector<PixelRect>& holes);

/// The axis-aligned bounds of the unit quad under `transform`.
PixelRect BoundsOfUnitQuad(const Affine& transform);

/// The overlap of two rectangles (empty when they do not meet).
PixelRect Intersect(const PixelRect& first, const PixelRect& second);

} // namespace Cordelo::Core
