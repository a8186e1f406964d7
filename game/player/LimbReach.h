#pragma once

#include "Engine.h"

// How far a two-bone limb reaches, and the nearest point it can still get to.
namespace LimbReach {

// The limb's length at full stretch: root to middle joint to end.
float Length(Vector3 root, Vector3 mid, Vector3 end);

// The point itself when it lies within `reach` of `root`, else the point at `reach` on the way to it.
Vector3 Within(Vector3 point, Vector3 root, float reach);

// The same for a point that moves in a plane (through planePoint, with normal planeNormal): a point out
// of reach goes to the nearest reachable point of the plane, on the circle where the reach cuts it, so a
// dragged point stays in its plane. A plane out of reach altogether gives the reachable point nearest it.
Vector3 WithinInPlane(Vector3 point, Vector3 root, float reach, Vector3 planePoint, Vector3 planeNormal);

}  // namespace LimbReach
