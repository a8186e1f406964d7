/*
 * Lists the shields this object's trigger is inside, adding on entry and dropping on exit, and
 * passes each entry on to the owner's callback.
 */
#include "player/PlayerHit.h"

#include <algorithm>

#include "enemy/Enemy.h"
#include "engine/physics/Collider.h"

namespace {
constexpr const char* kShieldTag = "EnemyShield";
}  // namespace

void PlayerHit::OnTriggerEnter(engine::Collider* other) {
    if (other && other->gameObject()->CompareTag(kShieldTag))
        _shields.emplace_back(other);
    // Runs after the shield is listed, so the callback can already find it through ShieldOf.
    if (onTriggerEnter)
        onTriggerEnter(other);
}

void PlayerHit::OnTriggerExit(engine::Collider* other) {
    std::erase_if(_shields,
                  [other](const Ref<engine::Collider>& shield) { return !shield || shield.get() == other; });
}

engine::Collider* PlayerHit::ShieldOf(const Enemy& enemy) const {
    for (const Ref<engine::Collider>& shield : _shields)
        if (shield && shield->gameObject()->GetComponentInParent<Enemy>() == &enemy)
            return shield.get();
    return nullptr;
}
