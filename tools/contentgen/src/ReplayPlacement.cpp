// Where the replay cameras stand unless a design places them: the replay is seen from an overview
// first, then from one camera per enemy, side-on to the fighter's blow.
#include "contentgen/LevelLayout.h"

namespace contentgen {

using engine::Vector3;

// The overview stands on the play camera's side.
LevelView ReplayOverviewFor(const LevelShot& shot) {
    float side = shot.eye.x < 0 ? -1.0f : 1.0f;
    return {{side * 3.4f, 2.6f, -2.4f}, {0, 0.9f, 1.2f}, 50};
}

// Square to the line from the fighter, on the enemy's outer side, looking at the middle of it.
LevelView ReplayCameraFor(const LevelEnemy& enemy) {
    Vector3 between{enemy.to.x * 0.5f, 1.0f, enemy.to.z * 0.5f};
    Vector3 side = Vector3{enemy.to.z, 0.0f, -enemy.to.x}.normalized() * (enemy.to.x < 0 ? -2.6f : 2.6f);
    return {{between.x + side.x, 1.5f, between.z + side.z}, between, 45};
}

}  // namespace contentgen
