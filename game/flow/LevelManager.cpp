#include "flow/LevelManager.h"

#include <stdexcept>

#include "level/Level.h"
#include "state/Data.h"
#include "state/TransformExtension.h"

void LevelManager::Initialize(Data& data) {
    TransformExtension::DestroyAllChildren(transform());
    auto filtered = std::make_shared<LevelList>();
    bool white = data.user->testWhite;
    if (_levelList)
        for (const std::string& name : _levelList->names)
            if ((name.find("white") != std::string::npos) == white)
                filtered->names.push_back(name);
    _levelList = filtered;
    WarmUpFirstLevel(data);
}

// The game starts its first level a frame after this one. Reading that level's template now, with
// the templates, meshes and clips it names, leaves them in the resource cache, so the frame that
// shows the first level costs no more than a retry's. A template that cannot be read is reported
// when the level starts, as it would be without this.
void LevelManager::WarmUpFirstLevel(Data& data) const {
    if (maxLevel() == 0)
        return;
    try {
        Resources::Load<Prefab>(LevelPath(data.user->level));
    } catch (const std::exception&) {
    }
}

std::string LevelManager::GetLevelName(int level) const {
    int count = maxLevel();
    if (count == 0)
        throw std::out_of_range("[LevelManager.GetLevelName] the level list is empty");
    // The remainder of integer division, as the counter only ever grows from 0.
    int index = level % count;
    if (index < 0)
        index += count;
    return _levelList->names[static_cast<size_t>(index)];
}

std::string LevelManager::LevelPath(int level) const {
    return "Levels/" + GetLevelName(level) + "/Level";
}

std::shared_ptr<Prefab> LevelManager::GetLevelPrefab(int level) const {
    std::string path = LevelPath(level);
    Log::Info(path);
    return Resources::Load<Prefab>(path);
}

void LevelManager::StartLevel(Data& data) {
    std::shared_ptr<Prefab> prefab = GetLevelPrefab(data.user->level);
    TransformExtension::DestroyAllChildren(transform());
    data.level = std::make_shared<LevelData>();
    data.level->name = GetLevelName(data.user->level);
    if (!prefab)
        throw std::runtime_error("[LevelManager.StartLevel] no level template for \"" + data.level->name +
                                 "\"");
    GameObject* instance = engine::Instantiate(prefab->root(), transform());
    instance->SetActive(true);
    data.level->root = instance->GetComponent<Level>();
    if (!data.level->root)
        throw std::runtime_error("[LevelManager.StartLevel] the template of \"" + data.level->name +
                                 "\" has no Level component on its root");
}
