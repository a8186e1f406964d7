#pragma once

#include "Engine.h"

class Data;

// The level's cameras; the brain and replay cameras build on these operations.
class CameraManager : public Behaviour {
public:
    void Initialize(Data& data);
    void StartLevel(Data& data);
    void ManualLateUpdate(Data& data);
};
