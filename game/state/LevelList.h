#pragma once

#include <string>
#include <vector>

#include "Engine.h"
#include "engine/assets/DataAsset.h"

// The level names in play order; each names the template "Levels/" + name + "/Level".
class LevelList : public engine::DataAsset {
public:
    std::vector<std::string> names;

    static void DescribeType(TypeBuilder<LevelList>& t) { t.Field("names", &LevelList::names); }
};
