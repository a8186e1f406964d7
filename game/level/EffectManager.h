#pragma once

#include "Engine.h"

class Data;

// Blood and spark effects of the attack and shield sequences.
class EffectManager : public Behaviour {
public:
    void Initialize(Data& data);
};
