/*
 * Sparks and Blood share Place, which instantiates a template by path under a parent and then
 * moves it; Initialize and Attack do nothing.
 */
#include "level/EffectManager.h"

#include "state/ResourcesUtil.h"

void EffectManager::Initialize(Data&) {}

void EffectManager::Attack(AttackData&) {}

GameObject* EffectManager::Sparks(Transform* parent, Vector3 position, float scale) {
    GameObject* sparks = Place(kSparksPath, parent, position);
    sparks->transform()->SetLocalScale(Vector3::one() * scale);
    return sparks;
}

GameObject* EffectManager::Blood(Transform* parent, Vector3 position) {
    return Place(kBloodPath, parent, position);
}

GameObject* EffectManager::Place(const std::string& path, Transform* parent, Vector3 position) {
    GameObject* effect = ResourcesUtil::Instantiate(path, parent);
    // Set after parenting and in world space, so the parent's own position does not shift the
    // effect.
    effect->transform()->SetPosition(position);
    return effect;
}
