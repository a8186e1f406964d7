#pragma once

#include <memory>

#include "Engine.h"

class Data;
struct AttackData;
struct DamageData;
struct ShieldData;

// The root of a level template: runs one level attempt, its per-frame update and its sequences.
class Level : public Behaviour {
public:
    static void DescribeType(TypeBuilder<Level>& t) {
        t.Field("_timeScale", &Level::_timeScale).Field("_shadowStrength", &Level::_shadowStrength);
    }

    float timeScale() const { return _timeScale; }
    // How dark the level's shadows are: the level start gives it to every light.
    float shadowStrength() const { return _shadowStrength; }

    // One level attempt: plays the level until it is cleared, failed or abandoned for a retry,
    // then runs its ending.
    Routine CoStartLevel(Data& data);
    void ManualUpdate(Data& data);
    void ManualLateUpdate(Data& data);

    // A set-IK phase, and its ease into the near freeze.
    Routine CoSetIk();
    Routine CoSetIkTimeScale();
    // Lets go of the pose after a blow.
    Routine CoResetIk(Data& data);

    Routine CoAttack(Data& data, std::shared_ptr<AttackData> attackData);
    Routine CoDamage(Data& data, std::shared_ptr<DamageData> damageData);
    Routine CoShield(Data& data, std::shared_ptr<ShieldData> shieldData);

private:
    void StartEventSequence(Data& data);
    // From the time scale of this moment back to the normal one, in real time.
    Routine CoReturnToNormalTimeScale(Data& data, float delay, float duration);

    // The level's normal global time scale.
    float _timeScale = 1.0f;
    float _shadowStrength = 0.5f;
    Data* _data = nullptr;
};
