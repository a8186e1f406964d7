/*
 * Passes a trigger contact to the callback and drops it while none is set.
 */
#include "player/PlayerHit.h"

void PlayerHit::OnTriggerEnter(engine::Collider* other) {
    if (onTriggerEnter)
        onTriggerEnter(other);
}
