#pragma once

#include "Engine.h"

class Data;

// The level screens.
class UiManager : public Behaviour {
public:
    void Initialize(Data& data);
    void StartLevel(Data& data);
};
