#pragma once

#include <vector>

#include "Engine.h"

// Where and how large the handles' rings are drawn so that none overlaps or touches another.
// Rings drawn close together (the fists of a guard) first shrink alike, down to a size a thumb still
// finds; what shrinking cannot clear they are pushed apart along the line between them, each by its
// share. The held ring keeps its size and place: it sits under the finger.
struct HandleRing {
    Vector2 centre;       // screen pixels
    float radius = 0.0f;  // screen pixels at the full drawn size, out to the outline's edge
    bool held = false;
    float scale = 1.0f;  // out: share of the full size to draw it at
};

// Lays the rings out in place, keeping at least `gap` pixels between any two outlines; `smallest`
// is the least share of its full size a ring shrinks to.
void LayOutHandleRings(std::vector<HandleRing>& rings, float gap, float smallest);

// The clear space between two rings' outlines as laid out (negative when they overlap).
float RingGap(const HandleRing& a, const HandleRing& b);
