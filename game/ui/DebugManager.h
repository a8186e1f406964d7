#pragma once

#include "Engine.h"

class Data;

// The debug menu and keys of development builds.
class DebugManager : public Behaviour {
public:
    void Initialize();
    void StartLevel(Data& data);
};
