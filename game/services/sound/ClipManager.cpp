/*
 * Caches sound clips by name and runs their lives from request to unload. A map owns the clips,
 * and a list of plain pointers orders them by latest request; both must hold the same clips, so
 * Load adds to the two together and Unload removes from both. ManualUpdate has to be called
 * regularly: it turns finished requests into a sound or an exception, then trims from the old end
 * of the list.
 */
#include "services/sound/ClipManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/TypeRegistry.h"
#include "engine/runtime/Log.h"

namespace Pelto {

namespace {

// The registered type name, or the C++ class name without its namespace for types the registry lacks.
std::string TypeNameOf(const engine::Asset& asset) {
    if (const engine::TypeInfo* type = engine::TypeRegistry::instance().FindFor(asset)) {
        return type->name;
    }
    int status = 0;
    // The demangler allocates its result with malloc, so it is freed below, after the copy into
    // name; on failure the mangled name is used.
    char* demangled = abi::__cxa_demangle(typeid(asset).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(asset).name();
    std::free(demangled);
    const size_t scope = name.rfind("::");
    // In engine::Texture the last colons stand at 6, so the text from 8 on, Texture, is returned.
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

// Storing the exception also ends the clip's loading state, so ManualUpdate does not take the same
// request again and the clip becomes open to trimming.
void Fail(SoundClip& clip, const std::string& message) {
    std::runtime_error error(message);
    clip.Exception = std::make_exception_ptr(error);
    engine::Log::Exception(error);
}

}  // namespace

// An empty root adds no slash, so names are then used as paths unchanged; root Sounds and name hit
// give Sounds/hit.
ClipManager::ClipManager(const std::string& root, int size)
    : cacheSize(size), rootPath(root.empty() ? root : root + "/") {}

SoundClip* ClipManager::Find(const std::string& name) const {
    auto found = clips.find(name);
    return found == clips.end() ? nullptr : found->second.get();
}

std::shared_ptr<SoundClip> ClipManager::Load(const std::string& name) {
    if (auto found = clips.find(name); found != clips.end()) {
        // Splicing moves the node without copying it, so the stored ListNode stays valid.
        rankedClips.splice(rankedClips.begin(), rankedClips, found->second->ListNode);
        return found->second;
    }
    const std::string path = rootPath + name;
    auto clip = std::make_shared<SoundClip>(name, path, engine::Resources::LoadAsync(path));
    clips.emplace(name, clip);
    rankedClips.push_front(clip.get());
    clip->ListNode = rankedClips.begin();
    return clip;
}

void ClipManager::Unload(SoundClip& clip) {
    // The clip must still be listed: erasing the end position that an unloaded clip carries is
    // undefined.
    rankedClips.erase(clip.ListNode);
    clip.ListNode = rankedClips.end();
    clip.Dispose();
    // Last, and by position: the entry may own the clip, so its name must not be read during the erase.
    if (auto entry = clips.find(clip.Name); entry != clips.end() && entry->second.get() == &clip) {
        clips.erase(entry);
    }
}

void ClipManager::TryUnload(const std::string& name) {
    SoundClip* clip = Find(name);
    if (clip == nullptr) {
        return;
    }
    // The count drops even when the clip stays; one that is still loading is left for a later
    // trim.
    clip->Release();
    if (clip->referenceCount <= 0 && !clip->Loading()) {
        Unload(*clip);
    }
}

void ClipManager::UnloadUnused() {
    // Collected first, because Unload erases from the list being walked.
    std::vector<SoundClip*> unused;
    for (SoundClip* clip : rankedClips) {
        if (clip->referenceCount <= 0 && !clip->Loading()) {
            unused.push_back(clip);
        }
    }
    for (SoundClip* clip : unused) {
        Unload(*clip);
    }
}

bool ClipManager::IsLoading(const std::string& name) const {
    const SoundClip* clip = Find(name);
    return clip != nullptr && clip->Loading();
}

float ClipManager::GetClipLength(const std::string& name) const {
    const SoundClip* clip = Find(name);
    return clip != nullptr ? clip->Length() : 0.0f;
}

void ClipManager::TakeLoadedAsset(SoundClip& clip) {
    std::shared_ptr<engine::Asset> asset = clip.loadRequest->asset();
    if (!asset) {
        Fail(clip, "can't load asset name=" + clip.Name);
        return;
    }
    clip.sound = std::dynamic_pointer_cast<engine::AudioClip>(asset);
    if (!clip.sound) {
        Fail(clip, "the asset is not AudioClip type=" + TypeNameOf(*asset));
    }
}

// Oldest requests first; referenced and still-loading clips stay, so the cache may remain above its size.
void ClipManager::TrimCache() {
    auto it = rankedClips.end();
    // Signed: a size below zero keeps nothing unreferenced, it must not wrap round to "keep everything".
    while (static_cast<long long>(rankedClips.size()) > cacheSize && it != rankedClips.begin()) {
        --it;
        SoundClip* clip = *it;
        if (clip->referenceCount < 1 && !clip->Loading()) {
            // Steps off the node before Unload erases it; the next decrement then reaches the
            // neighbour that was requested more recently.
            ++it;
            Unload(*clip);
        }
    }
}

void ClipManager::ManualUpdate(float) {
    for (SoundClip* clip : rankedClips) {
        if (clip->Loading() && clip->loadRequest && clip->loadRequest->isDone()) {
            TakeLoadedAsset(*clip);
        }
    }
    TrimCache();
}

void ClipManager::Dispose() {
    // Clips still held elsewhere survive as objects but lose their sound.
    for (auto& [name, clip] : clips) {
        clip->Dispose();
    }
    clips.clear();
    rankedClips.clear();
}

}  // namespace Pelto
