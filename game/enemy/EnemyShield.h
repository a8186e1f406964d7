#pragma once

#include "Engine.h"

// Marks an enemy's blocking part in the editor's view of a template; the contact test itself
// goes by the part's tag "EnemyShield".
class EnemyShield : public Behaviour {};
