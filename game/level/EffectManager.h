#pragma once

#include <string>

#include "Engine.h"

class Data;
struct AttackData;

// Blood and spark effects of the attack, damage and shield sequences. The effects are templates
// loaded by path when they are needed; each instance belongs to the object it is placed under and
// goes away with it.
class EffectManager : public Behaviour {
public:
    static constexpr const char* kBloodPath = "Effects/Bloods_Red";
    static constexpr const char* kSparksPath = "Effects/SparksHit";
    // Sparks of a touch on an enemy's shield.
    static constexpr float kShieldSparksScale = 0.25f;
    // Sparks of an enemy's blow on the player.
    static constexpr float kDamageSparksScale = 0.5f;

    void Initialize(Data& data);
    // Told of every blow that lands; the struck enemy makes its own blood.
    void Attack(AttackData& attackData);

    // Sparks under parent at a world position, at a uniform local scale; it bursts from there.
    static GameObject* Sparks(Transform* parent, Vector3 position, float scale);
    // Blood under parent (the struck body part) at a world position; it bursts from there.
    static GameObject* Blood(Transform* parent, Vector3 position);

private:
    static GameObject* Place(const std::string& path, Transform* parent, Vector3 position);
};
