#pragma once

#include <memory>

#include <btBulletDynamicsCommon.h>

#include "ScaledShape.h"

namespace engine {

// The simulation's shape for a scaled collider shape, centred on its frame.
std::unique_ptr<btCollisionShape> MakeBulletShape(const ScaledShape& shape);

}  // namespace engine
