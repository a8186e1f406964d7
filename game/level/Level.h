#pragma once

#include "Engine.h"

class Data;

// The root of a level template.
class Level : public Behaviour {
public:
    float normalTimeScale = 1.0f;

    static void DescribeType(TypeBuilder<Level>& t) { t.Field("normalTimeScale", &Level::normalTimeScale); }

    // One level attempt: holds the level until it is cleared, failed or abandoned for a retry.
    Routine CoStartLevel(Data& data);
    void ManualLateUpdate(Data& data);
};
