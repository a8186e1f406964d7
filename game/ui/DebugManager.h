#pragma once

#include "Engine.h"

class Data;

// The debug menu and keys of development builds.
class DebugManager : public Behaviour {
public:
    void Initialize();
    void StartLevel(Data& data);
    // The debug keys, once per frame of play and of the replay (none yet).
    void UpdateEvent(Data& data);
};
