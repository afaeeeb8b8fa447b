/*
 * Checks built meshes mostly by what they cover rather than by their vertex lists. A test fills in
 * a DrawCommand, BuildMesh turns it into triangles, and Measured reduces those to total area and
 * centroid, which together tell how much is drawn and where. The rectangle cases cut holes out of
 * an area and check the remaining parts by sum and overlap.
 */
#include "engine/render/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Cordelo::Core;

namespace {

/// A command whose unit quad is the 100 x 100 pixel square at the origin.
DrawCommand Square(DrawKind kind)
{
    DrawCommand command;
    command.kind = kind;
    command.transform = {100.0f, 0.0f, 0.0f, 100.0f, 0.0f, 0.0f};
    command.pixelSize = {100.0f, 100.0f};
    return command;
}

struct Measure {
    float area = 0.0f;
    Vec2 centroid;
};

// Adds up half the absolute cross product of each triangle's edges, so winding does not matter,
// and overlapping triangles count twice and show up as too much area. The centroid is the mean of
// the triangle centroids weighted by area; a mesh without area keeps the default one.
Measure Measured(const Mesh& mesh)
{
    Measure result;
    Vec2 weighted;
    for (std::size_t index = 0; index + 2 < mesh.indices.size(); index += 3) {
        const Vec2 a = mesh.vertices[std::size_t(mesh.indices[index])].position;
        const Vec2 b = mesh.vertices[std::size_t(mesh.indices[index + 1])].position;
        const Vec2 c = mesh.vertices[std::size_t(mesh.indices[index + 2])].position;
        const float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        result.area += area;
        weighted += (a + b + c) * (area / 3.0f);
    }
    if (result.area > 0.0f) {
        result.centroid = weighted / result.area;
    }
    return result;
}

struct FillCase {
    const char* what;
    FillMethod method;
    // The meaning depends on the method: for Horizontal 0 is left and 1 right, for Vertical 0 is
    // bottom and 1 top, and Radial360 uses 0 for bottom, 2 for top and 3 for left.
    int origin;
    bool clockwise;
    float amount;
    float expectedArea; ///< of 10000 square pixels
    Vec2 expectedCentroid;
};

class FillTable : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTable, CoversTheFilledShareOfTheImageFromItsOrigin)
{
    const FillCase& c = GetParam();
    DrawCommand command = Square(DrawKind::Filled);
    command.fillMethod = c.method;
    command.fillOrigin = c.origin;
    command.fillClockwise = c.clockwise;
    command.fillAmount = c.amount;
    Mesh mesh;
    BuildMesh(command, mesh);
    const Measure measure = Measured(mesh);
    EXPECT_NEAR(measure.area, c.expectedArea, 1.0f) << c.what;
    if (c.expectedArea > 0.0f) {
        // Area alone cannot tell the left quarter from the right one; their centroids lie at x =
        // 12.5 and 87.5. An empty fill has no centroid to check.
        EXPECT_NEAR(measure.centroid.x, c.expectedCentroid.x, 0.5f) << c.what;
        EXPECT_NEAR(measure.centroid.y, c.expectedCentroid.y, 0.5f) << c.what;
    }
    // Texture coordinates follow the positions, so the image is cut, not squeezed.
    for (const MeshVertex& vertex : mesh.vertices) {
        EXPECT_NEAR(vertex.uv.x * 100.0f, vertex.position.x, 0.01f);
        EXPECT_NEAR(vertex.uv.y * 100.0f, vertex.position.y, 0.01f);
    }
}

// An eighth turn clockwise from the top covers the triangle (50, 50), (50, 0), (100, 0): area 50 *
// 50 / 2 = 1250, centroid (200 / 3, 50 / 3) = (66.667, 16.667).
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTable,
    ::testing::Values(
        FillCase{"horizontal from the left", FillMethod::Horizontal, 0, true, 0.25f, 2500.0f, {12.5f, 50.0f}},
        FillCase{"horizontal from the right", FillMethod::Horizontal, 1, true, 0.25f, 2500.0f, {87.5f, 50.0f}},
        FillCase{"vertical from the bottom (screen y down)", FillMethod::Vertical, 0, true, 0.5f, 5000.0f, {50.0f, 75.0f}},
        FillCase{"vertical from the top", FillMethod::Vertical, 1, true, 0.5f, 5000.0f, {50.0f, 25.0f}},
        FillCase{"empty", FillMethod::Horizontal, 0, true, 0.0f, 0.0f, {}},
        FillCase{"over-full clamps", FillMethod::Vertical, 0, true, 1.7f, 10000.0f, {50.0f, 50.0f}},
        FillCase{"radial quarter, clockwise from the bottom: the bottom-left", FillMethod::Radial360, 0, true, 0.25f, 2500.0f,
                 {25.0f, 75.0f}},
        FillCase{"radial quarter, counter-clockwise from the bottom: the bottom-right", FillMethod::Radial360, 0, false, 0.25f,
                 2500.0f, {75.0f, 75.0f}},
        FillCase{"radial eighth from the top, clockwise", FillMethod::Radial360, 2, true, 0.125f, 1250.0f, {66.667f, 16.667f}},
        FillCase{"radial half from the left, clockwise: the top half", FillMethod::Radial360, 3, true, 0.5f, 5000.0f, {50.0f, 25.0f}},
        FillCase{"radial full", FillMethod::Radial360, 1, true, 1.0f, 10000.0f, {50.0f, 50.0f}}));

TEST(SlicedMesh, CornersKeepTheirSizeWhileTheMiddleStretches)
{
    DrawCommand command = Square(DrawKind::Sliced);
    command.transform = {300.0f, 0.0f, 0.0f, 100.0f, 0.0f, 0.0f}; // 300 x 100 pixels
    command.sliceUv = {0.25f, 0.25f, 0.25f, 0.25f};
    command.sliceQuad = {0.1f, 0.3f, 0.1f, 0.3f}; // 30 pixels each way
    Mesh mesh;
    BuildMesh(command, mesh);
    EXPECT_EQ(mesh.indices.size(), 9u * 6u);
    EXPECT_NEAR(Measured(mesh).area, 30000.0f, 0.5f);
    // The top-left corner piece: 30 x 30 pixels showing the image's top-left quarter.
    EXPECT_FLOAT_EQ(mesh.vertices[2].position.x, 30.0f);
    // Holds only while the top-left piece is emitted first with its inner corner as third vertex.
    EXPECT_FLOAT_EQ(mesh.vertices[2].position.y, 30.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[2].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(mesh.vertices[2].uv.y, 0.25f);
}

TEST(SlicedMesh, BordersWiderThanTheQuadShrinkToMeetInTheMiddle)
{
    DrawCommand command = Square(DrawKind::Sliced);
    command.sliceUv = {0.4f, 0.4f, 0.4f, 0.4f};
    // Horizontal borders of 0.8 + 0.8 exceed the quad and shrink to 0.5 each; the vertical ones,
    // 0.5 + 0.5, just fill it. The middle pieces are then left out, leaving four corners.
    command.sliceQuad = {0.8f, 0.5f, 0.8f, 0.5f};
    Mesh mesh;
    BuildMesh(command, mesh);
    EXPECT_EQ(mesh.indices.size(), 4u * 6u) << "no middle row or column is left";
    EXPECT_NEAR(Measured(mesh).area, 10000.0f, 0.5f);
}

TEST(SubtractRects, LeavesExactlyTheAreaNoHoleCovers)
{
    struct Case {
        const char* what;
        std::vector<PixelRect> holes;
        float expectedArea;
    };
    const PixelRect area{0, 0, 100, 100};
    // In the overlapping case the squares span 10 to 30 and 20 to 40, so 10 x 10 pixels are shared
    // and added back once.
    const Case cases[] = {
        {"no holes", {}, 10000.0f},
        {"one hole inside", {{10, 10, 20, 20}}, 9600.0f},
        {"overlapping holes count once", {{10, 10, 20, 20}, {20, 20, 20, 20}}, 10000.0f - 400.0f - 400.0f + 100.0f},
        {"a hole partly outside", {{90, 90, 50, 50}}, 9900.0f},
        {"a hole over everything", {{-10, -10, 200, 200}}, 0.0f},
        {"a row of touching cells", {{0, 40, 20, 20}, {20, 40, 20, 20}, {40, 40, 20, 20}}, 10000.0f - 1200.0f},
        {"a hole outside", {{200, 200, 10, 10}}, 10000.0f},
    };
    for (const Case& c : cases) {
        const std::vector<PixelRect> parts = SubtractRects(area, c.holes);
        float total = 0.0f;
        for (const PixelRect& part : parts) {
            // The sum alone could be right by accident, with an overlap making up for a gap, so
            // each part is also tested against every hole and every other part.
            total += part.width * part.height;
            for (const PixelRect& hole : c.holes) {
                EXPECT_TRUE(Intersect(part, hole).IsEmpty()) << c.what;
            }
            for (const PixelRect& other : parts) {
                // Compared by address, so two parts with equal values still count as an overlap.
                if (&other != &part) {
                    EXPECT_TRUE(Intersect(part, other).IsEmpty()) << c.what << ": parts overlap";
                }
            }
        }
        EXPECT_NEAR(total, c.expectedArea, 0.01f) << c.what;
    }
}

} // namespace
