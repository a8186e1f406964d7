#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

// What a level template needs beyond loading: a player and an impulse source, a timeline with a
// clear mark and no more set-IK marks than enemies, and a solid ground on the ground layer. Each
// problem names the file and the field to fix.
void CheckLevelRules(const std::string& prefabPath, const engine::GameObject& root,
                     std::vector<std::string>& problems);
