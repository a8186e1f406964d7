#include "player/HandleRingLayout.h"

#include <algorithm>

namespace {

// Pushing one pair apart can press another together; a few rounds settle four rings.
constexpr int kPushRounds = 16;
// Pushed rings part by a hair more than the overlap, so rounding never leaves them touching.
constexpr float kPushSlack = 0.05f;

// The largest share both rings of a pair can keep and still stand `gap` apart; a held ring keeps
// its full size, so the other gives up what it needs alone.
float PairFit(const HandleRing& ring, const HandleRing& other, float gap) {
    float distance = (other.centre - ring.centre).magnitude() - gap;
    if (other.held)
        return (distance - other.radius) / ring.radius;
    return distance / (ring.radius + other.radius);
}

void Shrink(std::vector<HandleRing>& rings, float gap, float smallest) {
    for (HandleRing& ring : rings) {
        ring.scale = 1.0f;
        if (ring.held || ring.radius <= 0.0f)
            continue;
        for (const HandleRing& other : rings)
            if (&other != &ring)
                ring.scale = std::min(ring.scale, PairFit(ring, other, gap));
        ring.scale = std::clamp(ring.scale, smallest, 1.0f);
    }
}

// The way `b` moves away from `a`; rings drawn on the same point part sideways, the earlier one to
// the left.
Vector2 Apart(const HandleRing& a, const HandleRing& b) {
    Vector2 between = b.centre - a.centre;
    float length = between.magnitude();
    return length > 1e-3f ? between / length : Vector2{1.0f, 0.0f};
}

void PushApart(std::vector<HandleRing>& rings, float gap) {
    for (int round = 0; round < kPushRounds; ++round) {
        bool moved = false;
        for (size_t i = 0; i < rings.size(); ++i)
            for (size_t j = i + 1; j < rings.size(); ++j) {
                HandleRing& a = rings[i];
                HandleRing& b = rings[j];
                float overlap = gap - RingGap(a, b);
                if (overlap <= 0.0f)
                    continue;
                Vector2 away = Apart(a, b) * (overlap + kPushSlack);
                float shareOfA = a.held ? 0.0f : (b.held ? 1.0f : 0.5f);
                a.centre = a.centre - away * shareOfA;
                b.centre = b.centre + away * (1.0f - shareOfA);
                moved = true;
            }
        if (!moved)
            return;
    }
}

}  // namespace

float RingGap(const HandleRing& a, const HandleRing& b) {
    return (b.centre - a.centre).magnitude() - a.radius * a.scale - b.radius * b.scale;
}

void LayOutHandleRings(std::vector<HandleRing>& rings, float gap, float smallest) {
    Shrink(rings, gap, smallest);
    PushApart(rings, gap);
}
