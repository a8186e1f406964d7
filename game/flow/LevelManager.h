#pragma once

#include <memory>
#include <string>

#include "Engine.h"
#include "state/LevelList.h"

class Data;

// Turns the level counter into a level template and instantiates it under its own transform.
class LevelManager : public Behaviour {
public:
    static void DescribeType(TypeBuilder<LevelManager>& t) {
        t.Field("_levelList", &LevelManager::_levelList);
    }

    void Initialize(Data& data);
    std::string GetLevelName(int level) const;
    std::shared_ptr<Prefab> GetLevelPrefab(int level) const;
    void StartLevel(Data& data);

    const std::shared_ptr<LevelList>& levelList() const { return _levelList; }
    int maxLevel() const { return _levelList ? static_cast<int>(_levelList->names.size()) : 0; }
    void SetLevelList(std::shared_ptr<LevelList> list) { _levelList = std::move(list); }

private:
    // The resource path of a level's template.
    std::string LevelPath(int level) const;
    void WarmUpFirstLevel(Data& data) const;
    std::shared_ptr<LevelList> _levelList;
};
