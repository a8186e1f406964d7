/*
 * Hands the entering collider to the callback, if one has been set.
 */
#include "player/PlayerIkCollider.h"

void PlayerIkCollider::OnTriggerEnter(engine::Collider* other) {
    if (onTriggerEnter)
        onTriggerEnter(other);
}
