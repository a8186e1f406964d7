#pragma once

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "services/sound/SoundClip.h"

namespace Pelto {

// Loads clips by name asynchronously, shares them, and keeps the most recently requested ones cached.
class ClipManager {
public:
    ClipManager(const std::string& rootPath, int cacheSize);

    std::unordered_map<std::string, std::shared_ptr<SoundClip>> clips;
    // Most recently requested first.
    std::list<SoundClip*> rankedClips;
    int cacheSize;
    std::string rootPath;

    int Count() const { return static_cast<int>(clips.size()); }

    // The clip for `name`, starting its load when it is new. Reference counts are left to the holders.
    std::shared_ptr<SoundClip> Load(const std::string& name);
    void Unload(SoundClip& clip);
    void TryUnload(const std::string& name);
    void UnloadUnused();
    bool IsLoading(const std::string& name) const;
    float GetClipLength(const std::string& name) const;
    // Takes finished loads, then trims the cache.
    void ManualUpdate(float deltaTime);
    void Dispose();

private:
    void TakeLoadedAsset(SoundClip& clip);
    void TrimCache();
    SoundClip* Find(const std::string& name) const;
};

}  // namespace Pelto
