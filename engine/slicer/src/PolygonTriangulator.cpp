/*
 * Fills a set of closed 2D loops, some of them holes in others, with triangles. Vertices are
 * numbered through all loops in input order, and the triangles refer to those numbers. The loop of
 * largest area fixes which direction counts as outer; loops of the opposite direction are holes
 * and go to the smallest outer loop around them. One clipper then takes the outer loops in turn:
 * it links a ring, joins its holes through bridges, starting from the right, and cuts off ears
 * until a single triangle remains.
 */
#include "engine/slicer/PolygonTriangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Twice the signed area of (o, a, b): positive when they turn counter-clockwise.
double Cross(PolygonPoint o, PolygonPoint a, PolygonPoint b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double SignedArea(const std::vector<PolygonPoint>& loop) {
    double sum = 0.0;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
        sum += loop[j].x * loop[i].y - loop[i].x * loop[j].y;
    return sum * 0.5;
}

bool InsideLoop(PolygonPoint p, const std::vector<PolygonPoint>& loop) {
    bool inside = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        PolygonPoint a = loop[i], b = loop[j];
        // Counts the edges that a ray towards +x crosses; an odd count means inside. The half-open
        // test on y counts a vertex once where the loop passes through the ray, and it skips
        // horizontal edges, so the division never sees zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

bool InTriangle(PolygonPoint a, PolygonPoint b, PolygonPoint c, PolygonPoint p, bool strict) {
    double d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    if (strict)
        return (d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0);
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

// Ear clipping on one counter-clockwise ring, into which the clockwise holes are first joined by
// pairs of bridge edges (the ring then visits each bridge end twice, as two nodes of one index).
class EarClipper {
public:
    EarClipper(double areaTolerance, std::vector<std::array<int, 3>>& triangles)
        : tolerance_(areaTolerance), triangles_(triangles) {}

    int AddRing(const std::vector<PolygonPoint>& loop, int firstIndex) {
        int first = static_cast<int>(nodes_.size());
        int n = static_cast<int>(loop.size());
        for (int i = 0; i < n; ++i)
            nodes_.push_back(
                {firstIndex + i, loop[static_cast<size_t>(i)], first + (i + n - 1) % n, first + (i + 1) % n});
        return first;
    }

    // Holes must be joined in order of falling rightmost x, since the bridge is sought towards +x
    // and has to meet the outer loop or a hole that is already part of the ring.
    void JoinHole(int outer, int hole) {
        int m = RightmostNode(hole);
        int p = FacingCopy(BridgeTarget(outer, m), nodes_[static_cast<size_t>(m)].p);
        Splice(p, m);
    }

    // Needs a ring of at least 3 nodes; n nodes become n - 2 triangles, whichever way the ears are
    // found.
    void Clip(int start) {
        int count = RingSize(start);
        int current = start;
        int misses = 0;
        while (count > 3) {
            int a = Prev(current), c = Next(current);
            if (IsEar(a, current, c, false)) {
                current = ClipNode(current);
                --count;
                misses = 0;
                continue;
            }
            current = c;
            if (++misses >= count) {
                // Rounding left no clean ear: take the least bad one so the ring still closes.
                current = ClipNode(FallbackEar(current));
                --count;
                misses = 0;
            }
        }
        Emit(Prev(current), current, Next(current));
    }

private:
    struct Node {
        int index;
        PolygonPoint p;
        int prev, next;
    };

    const Node& At(int n) const { return nodes_[static_cast<size_t>(n)]; }
    PolygonPoint P(int n) const { return At(n).p; }
    int Next(int n) const { return At(n).next; }
    int Prev(int n) const { return At(n).prev; }
    void Link(int a, int b) {
        nodes_[static_cast<size_t>(a)].next = b;
        nodes_[static_cast<size_t>(b)].prev = a;
    }
    int Copy(int n) {
        nodes_.push_back(At(n));
        return static_cast<int>(nodes_.size()) - 1;
    }
    int RingSize(int start) const {
        int count = 0;
        int n = start;
        do {
            ++count;
            n = Next(n);
        } while (n != start);
        return count;
    }
    bool IsConvex(int n) const { return Cross(P(Prev(n)), P(n), P(Next(n))) > tolerance_; }

    void Emit(int a, int b, int c) { triangles_.push_back({At(a).index, At(b).index, At(c).index}); }

    int ClipNode(int n) {
        int a = Prev(n), c = Next(n);
        Emit(a, n, c);
        Link(a, c);
        return c;
    }

    // Both copies of a bridge end share an index and a position. Without this exception, the copy
    // of an ear's own corner would count as lying in the ear and block it.
    bool SharesIndex(int n, int a, int b, int c) const {
        int i = At(n).index;
        return i == At(a).index || i == At(b).index || i == At(c).index;
    }

    bool IsEar(int a, int b, int c, bool strict) const {
        double area = Cross(P(a), P(b), P(c));
        if (area <= tolerance_) {
            // A straight vertex between its neighbours can always go: the region stays the same.
            double dx1 = P(b).x - P(a).x, dy1 = P(b).y - P(a).y;
            double dx2 = P(c).x - P(b).x, dy2 = P(c).y - P(b).y;
            // (0,0), (1,0), (3,0) has area 0 and dot product 2, so the middle vertex goes; a spike
            // that turns back, such as (0,0), (3,0), (1,0), has dot product -6 and stays.
            return area >= -tolerance_ && dx1 * dx2 + dy1 * dy2 > 0.0;
        }
        for (int n = Next(c); n != a; n = Next(n)) {
            if (!SharesIndex(n, a, b, c) && InTriangle(P(a), P(b), P(c), P(n), strict))
                return false;
        }
        return true;
    }

    // Lowers the demands in three steps: an ear with nothing strictly inside it, then a corner
    // that is at least convex, then the start itself, so Clip gets a node in any case and ends.
    // The first loop finishes with n back at start, where the second begins.
    int FallbackEar(int start) const {
        int n = start;
        do {
            if (IsEar(Prev(n), n, Next(n), true))
                return n;
            n = Next(n);
        } while (n != start);
        do {
            if (IsConvex(n))
                return n;
            n = Next(n);
        } while (n != start);
        return start;
    }

    int RightmostNode(int ring) const {
        int best = ring;
        for (int n = Next(ring); n != ring; n = Next(n)) {
            if (P(n).x > P(best).x || (P(n).x == P(best).x && P(n).y < P(best).y))
                best = n;
        }
        return best;
    }

    // A ring vertex that sees m: the nearest edge hit by a ray from m towards +x gives a first
    // guess, and a reflex vertex inside the triangle between m, the hit and the guess, if any,
    // blocks it and is taken instead (the one closest in angle to the ray).
    int BridgeTarget(int outer, int m) const {
        PolygonPoint mp = P(m);
        int edge = -1;
        double hitX = std::numeric_limits<double>::infinity();
        int a = outer;
        do {
            PolygonPoint pa = P(a), pb = P(Next(a));
            // Along a counter-clockwise ring, edges going up have the interior on their left, so a
            // ray from inside leaves through one of those. Downward and horizontal edges are
            // passed over, which also keeps pb.y - pa.y above zero.
            if (pa.y <= mp.y && mp.y <= pb.y && pa.y < pb.y) {
                // From m = (2, 1), the edge (4, 0) to (6, 4) is hit at x = 4 + 1 * 2 / 4 = 4.5.
                double x = pa.x + (mp.y - pa.y) * (pb.x - pa.x) / (pb.y - pa.y);
                if (x >= mp.x && x < hitX) {
                    hitX = x;
                    edge = a;
                }
            }
            a = Next(a);
        } while (a != outer);
        if (edge < 0)
            return NearestNode(outer, mp);
        int b = Next(edge);
        // When the ray meets an end point exactly, that vertex lies on the ray itself and is taken
        // without the blocking test.
        if (P(edge).y == mp.y)
            return edge;
        if (P(b).y == mp.y)
            return b;
        int guess = P(edge).x > P(b).x ? edge : b;
        return UnblockedTarget(outer, mp, {hitX, mp.y}, guess);
    }

    int UnblockedTarget(int outer, PolygonPoint mp, PolygonPoint hit, int guess) const {
        int best = guess;
        double bestAngle = std::numeric_limits<double>::infinity();
        double bestDistance = bestAngle;
        int n = outer;
        do {
            PolygonPoint r = P(n);
            if (n != guess && !IsConvex(n) && r.x >= mp.x && InTriangle(mp, hit, P(guess), r, false)) {
                double angle = std::atan2(std::fabs(r.y - mp.y), r.x - mp.x);
                double distance = std::hypot(r.x - mp.x, r.y - mp.y);
                if (angle < bestAngle || (angle == bestAngle && distance < bestDistance)) {
                    best = n;
                    bestAngle = angle;
                    bestDistance = distance;
                }
            }
            n = Next(n);
        } while (n != outer);
        return best;
    }

    int NearestNode(int outer, PolygonPoint p) const {
        int best = outer;
        double bestDistance = std::numeric_limits<double>::infinity();
        int n = outer;
        do {
            double distance = std::hypot(P(n).x - p.x, P(n).y - p.y);
            if (distance < bestDistance) {
                best = n;
                bestDistance = distance;
            }
            n = Next(n);
        } while (n != outer);
        return best;
    }

    // Whether direction p -> target lies in the ring's interior angle at p.
    bool SectorContains(int n, PolygonPoint target) const {
        PolygonPoint p = P(n), u = P(Prev(n)), w = P(Next(n));
        auto cross = [](PolygonPoint o, PolygonPoint a, PolygonPoint b) { return Cross(o, a, b); };
        // At a corner p = (0,0) with previous (0,1) and next (1,0), target (1,1) passes both tests
        // and (-1,1) fails the second. A reflex corner is checked the other way round: the target
        // must not lie strictly in the outer wedge from u to w.
        bool convex = cross(p, w, u) >= 0.0;
        if (convex)
            return cross(p, w, target) >= 0.0 && cross(p, target, u) >= 0.0;
        return !(cross(p, u, target) > 0.0 && cross(p, target, w) > 0.0);
    }

    // A bridge end already used by an earlier hole is in the ring twice; the new bridge must leave
    // from the copy whose corner opens towards the hole.
    int FacingCopy(int p, PolygonPoint target) const {
        int n = p;
        do {
            if (At(n).index == At(p).index && SectorContains(n, target))
                return n;
            n = Next(n);
        } while (n != p);
        return p;
    }

    // Makes one ring of two: p, m, around the hole to its last node, m2, p2, then the old
    // successor of p. An outer ring of 4 and a hole of 4 become 10 nodes, hence 8 triangles.
    void Splice(int p, int m) {
        int m2 = Copy(m), p2 = Copy(p);
        // Read before linking, which overwrites both links.
        int pNext = Next(p), mPrev = Prev(m);
        Link(p, m);
        Link(mPrev, m2);
        Link(m2, p2);
        Link(p2, pNext);
    }

    double tolerance_;
    std::vector<std::array<int, 3>>& triangles_;
    std::vector<Node> nodes_;
};

// Joins the loop's first vertex to the later edges, whatever its shape, so that each loop edge
// gets a triangle: 4 points from index 0 give (0,1,2) and (0,2,3). With flip the triangles turn
// the other way.
void FanTriangles(int first, int count, bool flip, std::vector<std::array<int, 3>>& triangles) {
    for (int i = 1; i + 1 < count; ++i) {
        if (flip)
            triangles.push_back({first, first + i + 1, first + i});
        else
            triangles.push_back({first, first + i, first + i + 1});
    }
}

// Scales with the square of the extent because it is compared with areas: coordinates from 0 to 10
// give 1e-7. Both axes share one range, and empty or single-valued input falls back to an extent
// of 1.
double AreaTolerance(const std::vector<std::vector<PolygonPoint>>& loops) {
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const auto& loop : loops) {
        for (PolygonPoint p : loop) {
            lo = std::min({lo, p.x, p.y});
            hi = std::max({hi, p.x, p.y});
        }
    }
    double extent = hi > lo ? hi - lo : 1.0;
    return 1e-9 * extent * extent;
}

struct LoopSet {
    std::vector<std::vector<PolygonPoint>> points;  // mirrored so that outer boundaries run counter-clockwise
    std::vector<int> first;
    std::vector<double> area;
};

// Tests the hole's first point alone, which is enough when loops do not cross. Of several outer
// loops around it the smallest wins: with areas 100 and 4, the hole belongs to the one with 4, an
// island inside the other. Returns -1 if none contains it.
int OuterAround(const LoopSet& set, const std::vector<int>& outers, int hole) {
    int best = -1;
    for (int outer : outers) {
        if (!InsideLoop(set.points[static_cast<size_t>(hole)][0], set.points[static_cast<size_t>(outer)]))
            continue;
        if (best < 0 || set.area[static_cast<size_t>(outer)] < set.area[static_cast<size_t>(best)])
            best = outer;
    }
    return best;
}

}  // namespace

std::vector<std::array<int, 3>> TriangulatePolygon(const std::vector<std::vector<PolygonPoint>>& loops) {
    std::vector<std::array<int, 3>> triangles;
    double tolerance = AreaTolerance(loops);

    LoopSet set;
    int next = 0;
    double largest = 0.0, sign = 1.0;
    // A hole is smaller than the loop around it, so the largest loop is taken as an outer one.
    // Areas -16 and 1 give sign -1, and the pass below turns them into 16 and -1.
    for (const auto& loop : loops) {
        set.first.push_back(next);
        next += static_cast<int>(loop.size());
        double area = loop.size() >= 3 ? SignedArea(loop) : 0.0;
        set.area.push_back(area);
        if (std::fabs(area) > largest) {
            largest = std::fabs(area);
            sign = area < 0.0 ? -1.0 : 1.0;
        }
    }
    // Mirroring x reverses the direction of a loop without touching its indices, so the clipped
    // triangles keep the outer loops' original winding. It needs a second pass, as sign is final
    // only after all loops are measured.
    for (size_t i = 0; i < loops.size(); ++i) {
        set.points.push_back(loops[i]);
        for (PolygonPoint& p : set.points.back())
            p.x *= sign;
        set.area[i] *= sign;
    }

    std::vector<int> outers, holes;
    for (size_t i = 0; i < loops.size(); ++i) {
        int count = static_cast<int>(loops[i].size());
        if (count < 3)
            continue;
        // A loop without area has no interior to clip, yet its edges are still closed by flat
        // triangles.
        if (std::fabs(set.area[i]) <= tolerance)
            FanTriangles(set.first[i], count, false, triangles);
        else
            (set.area[i] > 0.0 ? outers : holes).push_back(static_cast<int>(i));
    }

    std::vector<std::vector<int>> holesOf(loops.size());
    for (int hole : holes) {
        int outer = OuterAround(set, outers, hole);
        if (outer >= 0)
            holesOf[static_cast<size_t>(outer)].push_back(hole);
        else  // a stray hole with nothing around it: close its edges all the same
            FanTriangles(set.first[static_cast<size_t>(hole)],
                         static_cast<int>(loops[static_cast<size_t>(hole)].size()), false, triangles);
    }

    EarClipper clipper(tolerance, triangles);
    for (int outer : outers) {
        int ring =
            clipper.AddRing(set.points[static_cast<size_t>(outer)], set.first[static_cast<size_t>(outer)]);
        auto& own = holesOf[static_cast<size_t>(outer)];
        auto rightmost = [&](int loop) {
            double x = -std::numeric_limits<double>::infinity();
            for (PolygonPoint p : set.points[static_cast<size_t>(loop)])
                x = std::max(x, p.x);
            return x;
        };
        std::sort(own.begin(), own.end(), [&](int a, int b) { return rightmost(a) > rightmost(b); });
        for (int hole : own)
            clipper.JoinHole(ring, clipper.AddRing(set.points[static_cast<size_t>(hole)],
                                                   set.first[static_cast<size_t>(hole)]));
        // ring is still a node of the joined ring, as joining adds nodes and removes none.
        clipper.Clip(ring);
    }
    return triangles;
}

}  // namespace engine
