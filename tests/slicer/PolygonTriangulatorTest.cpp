/*
 * Feeds sets of loops to TriangulatePolygon and judges the triangles by total area, vertices used
 * and count, so no particular way of cutting is demanded. PolygonCases supplies the loops with
 * their expected area, Measure turns the returned indices back into points and sums them up, and
 * the parameterised test compares the two. Two separate tests cover input too small or too flat to
 * enclose an area.
 */
#include "engine/slicer/PolygonTriangulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

using engine::PolygonPoint;
using engine::TriangulatePolygon;

namespace {

using Loop = std::vector<PolygonPoint>;

Loop Square(double x0, double y0, double x1, double y1, bool clockwise) {
    Loop loop{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (clockwise)
        std::reverse(loop.begin(), loop.end());
    return loop;
}

// Negating x without reordering the points reverses the loop's orientation, so the comb's area of
// 11 becomes -11.
Loop Mirrored(Loop loop) {
    for (auto& p : loop)
        p.x = -p.x;
    return loop;
}

struct Triangulation {
    double signedArea = 0.0;
    double unsignedArea = 0.0;
    std::set<int> used;
    int count = 0;
};

Triangulation Measure(const std::vector<Loop>& loops) {
    // Triangle indices count through all loops in the order given, so the points are joined in
    // that same order before lookup.
    std::vector<PolygonPoint> all;
    for (const auto& loop : loops)
        all.insert(all.end(), loop.begin(), loop.end());
    Triangulation t;
    for (const auto& tri : TriangulatePolygon(loops)) {
        PolygonPoint a = all.at(tri[0]), b = all.at(tri[1]), c = all.at(tri[2]);
        double area = 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
        // A triangle wound against the rest lowers this sum but raises the unsigned one, so the
        // two can only agree in size when all windings match.
        t.signedArea += area;
        t.unsignedArea += std::fabs(area);
        t.used.insert(tri.begin(), tri.end());
        ++t.count;
    }
    return t;
}

struct PolygonCase {
    std::string name;
    std::vector<Loop> loops;
    double area;  // of the region, signed like its outer boundaries
    int outers;
};

double Shoelace(const Loop& loop) {
    double sum = 0.0;
    // j trails i by one and starts at the last point, which brings in the closing edge.
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
        sum += loop[j].x * loop[i].y - loop[i].x * loop[j].y;
    return 0.5 * sum;
}

std::vector<PolygonCase> PolygonCases() {
    Loop comb{{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    Loop collinear{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {1.5, 2}, {0, 2}, {0, 1}};
    Loop spiral{{0, 0}, {6, 0}, {6, 6}, {1, 6}, {1, 2}, {4, 2}, {4, 4},
                {3, 4}, {3, 3}, {2, 3}, {2, 5}, {5, 5}, {5, 1}, {0, 1}};
    // Expected areas follow from the shapes: the comb is 5 x 3 less two notches of 1 x 2, giving
    // 11.
    return {
        {"square", {Square(0, 0, 2, 1, false)}, 2.0, 1},
        {"comb_concave", {comb}, 15.0 - 4.0, 1},
        {"collinear_points_kept", {collinear}, 6.0, 1},
        {"spiral", {spiral}, Shoelace(spiral), 1},
        {"clockwise_outer", {Mirrored(comb)}, -11.0, 1},
        {"one_hole", {Square(0, 0, 4, 4, false), Square(1, 1, 3, 3, true)}, 12.0, 1},
        {"two_holes_side_by_side",
         {Square(0, 0, 6, 3, false), Square(1, 1, 2, 2, true), Square(4, 1, 5, 2, true)},
         16.0,
         1},
        {"holes_sharing_the_bridge_row",
         {Square(0, 0, 9, 3, false), Square(1, 1, 2, 2, true), Square(4, 1, 5, 2, true),
          Square(7, 1, 8, 2, true)},
         24.0,
         1},
        {"hole_in_a_concave_outer", {comb, Square(0.25, 0.25, 4.75, 0.75, true)}, 11.0 - 2.25, 1},
        {"island_in_a_hole",
         {Square(0, 0, 10, 10, false), Square(2, 2, 8, 8, true), Square(4, 4, 6, 6, false)},
         100.0 - 36.0 + 4.0,
         2},
        {"two_outers", {Square(0, 0, 1, 1, false), Square(3, 0, 5, 1, false)}, 3.0, 2},
    };
}

class Triangulate : public ::testing::TestWithParam<PolygonCase> {};

// Same-signed triangles whose areas add up to the region's cover it without overlap, and using
// every vertex leaves no T-junction on the boundary.
TEST_P(Triangulate, CoversTheRegionOnceWithEveryVertex) {
    const PolygonCase& c = GetParam();
    Triangulation t = Measure(c.loops);
    size_t vertices = 0;
    for (const auto& loop : c.loops)
        vertices += loop.size();
    EXPECT_NEAR(t.signedArea, c.area, 1e-9);
    EXPECT_NEAR(t.unsignedArea, std::fabs(c.area), 1e-9);
    EXPECT_EQ(t.used.size(), vertices);
    // An island counts as an outer boundary, so three loops with two outers leave one hole.
    int holes = static_cast<int>(c.loops.size()) - c.outers;
    // A simple polygon of n vertices gives n - 2 triangles and each hole adds two more: one_hole
    // has 8 + 2 - 2 = 8, island_in_a_hole 12 + 2 - 4 = 10.
    EXPECT_EQ(t.count, static_cast<int>(vertices) + 2 * holes - 2 * c.outers);
}

INSTANTIATE_TEST_SUITE_P(Polygons, Triangulate, ::testing::ValuesIn(PolygonCases()),
                         [](const auto& info) { return info.param.name; });

// Three points in a row still give 3 - 2 = 1 triangle, though its area is zero.
TEST(TriangulateDegenerate, ZeroAreaLoopStillClosesItsEdges) {
    auto triangles = TriangulatePolygon({{{0, 0}, {1, 0}, {2, 0}}});
    ASSERT_EQ(triangles.size(), 1u);
}

TEST(TriangulateDegenerate, TooShortLoopsGiveNothing) {
    EXPECT_TRUE(TriangulatePolygon({{{0, 0}, {1, 0}}}).empty());
    EXPECT_TRUE(TriangulatePolygon({}).empty());
}

}  // namespace
