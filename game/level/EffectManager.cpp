#include "level/EffectManager.h"

#include "engine/render/ParticleSystem.h"
#include "frame/ResourcesUtil.h"

void EffectManager::Initialize(Data&) {}

void EffectManager::Attack(AttackData&) {}

GameObject* EffectManager::Sparks(Transform* parent, Vector3 position, float scale) {
    GameObject* sparks = Place(kSparksPath, parent, position);
    sparks->transform()->SetLocalScale(Vector3::one() * scale);
    Burst(sparks);
    return sparks;
}

GameObject* EffectManager::Blood(Transform* parent, Vector3 position) {
    GameObject* blood = Place(kBloodPath, parent, position);
    Burst(blood);
    return blood;
}

GameObject* EffectManager::Place(const std::string& path, Transform* parent, Vector3 position) {
    GameObject* effect = ResourcesUtil::Instantiate(path, parent);
    effect->transform()->SetPosition(position);
    return effect;
}

void EffectManager::Burst(GameObject* effect) {
    // A burst that plays on awake went off when the template was instantiated, at the template's
    // place; fire it again where the effect now stands, at its scale.
    for (engine::ParticleSystem* particles : effect->GetComponentsInChildren<engine::ParticleSystem>()) {
        particles->Stop();
        particles->Play();
    }
}
