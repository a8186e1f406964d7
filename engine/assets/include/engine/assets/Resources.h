#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

// A path that would leave the content root, or content that cannot be read.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An asynchronous load, polled for completion. The load finishes during a later frame
// (Resources::Pump, which the frame loop calls in its input phase).
class ResourceRequest {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    // The loaded asset; none while loading, and none when there was no such resource.
    std::shared_ptr<Asset> asset() const { return asset_; }
    // The error text when the load failed for another reason than a missing file.
    const std::string& error() const { return error_; }

private:
    friend class Resources;
    std::string path_;
    bool done_ = false;
    std::shared_ptr<Asset> asset_;
    std::string error_;
};

// Resources by path relative to the content root, without extension: "Levels/L01/Level" is
// content/Levels/L01/Level.prefab.json. Each asset kind registers a loader for its file
// extensions; a load tries them in registration order. Loaded assets are cached by path
// until Unload.
class Resources {
public:
    using Loader =
        std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, const std::string& path)>;

    // The one content root (added roots are forgotten).
    static void SetContentRoot(std::filesystem::path root);
    // A further root searched after the content root, for files the build generates rather
    // than the repository holding them. The same rules apply: nothing may lead outside it.
    static void AddContentRoot(std::filesystem::path root);
    static const std::filesystem::path& contentRoot();
    // Registers a loader for files ending in extension (".prefab.json", ".wav", ...).
    static void RegisterLoader(std::string extension, Loader loader);

    // None when no file exists for the path. Throws ResourceError for a path leaving the
    // content root and whatever the loader throws for a broken file (ContentError).
    static std::shared_ptr<Asset> Load(const std::string& path);
    template <typename T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(Load(path));
    }
    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path);
    // Finishes pending asynchronous loads; called once per frame.
    static void Pump();
    // Forgets the cached asset; holders keep their copy alive.
    static void Unload(const std::string& path);
    static void UnloadAll();

    // The file a path names (the first extension that exists), or empty. Throws ResourceError
    // for a path leaving the content root.
    static std::filesystem::path Locate(const std::string& path);
    // The file for a path with one given extension, by the same rules as Locate (a loader's
    // fallback to another form of the same resource).
    static std::filesystem::path LocateAs(const std::string& path, const std::string& extension);
    static void CheckInsideContent(const std::string& path);
};

// Registers the built-in loaders (prefabs, text, data assets) and the core types.
void RegisterAssetLoaders();

}  // namespace engine
