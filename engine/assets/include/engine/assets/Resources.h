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

// An asynchronous load, polled for completion. Files whose loader may run off the main thread (sound
// clips, text) are read and decoded on the resource loader thread; the rest load on the main thread.
// Either way the result is handed over during a later frame (Resources::Pump, which the frame loop
// calls in its input phase), so the request changes only on the main thread.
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
    // How a finished load reaches the request (on the main thread).
    friend void CompleteRequest(ResourceRequest& request, std::shared_ptr<Asset> asset, std::string error);
    std::string path_;
    bool done_ = false;
    std::shared_ptr<Asset> asset_;
    std::string error_;
};

// Where a loader may run.
enum class LoaderThread {
    // Touches the scene, the type registry, GL or the resources themselves (a prefab loads its parts).
    Main,
    // Reads its file and builds the asset from it alone, using only thread-safe calls: an
    // asynchronous load runs it on the resource loader thread.
    Any,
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
    static void RegisterLoader(std::string extension, Loader loader,
                               LoaderThread thread = LoaderThread::Main);

    // None when no file exists for the path. Throws ResourceError for a path leaving the
    // content root and whatever the loader throws for a broken file (ContentError). A path whose
    // asynchronous load is under way is not read twice: this waits for that load, or takes it over
    // when it has not started yet. Main thread only.
    static std::shared_ptr<Asset> Load(const std::string& path);
    template <typename T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(Load(path));
    }
    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path);
    // Hands over the asynchronous loads the loader thread has finished and runs those that must load
    // on the main thread; never waits for the loader thread. Called once per frame.
    static void Pump();
    // Waits until every asynchronous load asked for so far is done and handed over: for tests and
    // tools that need a known state at a given frame, never for a game frame.
    static void WaitForPendingLoads();
    // Tells `observer` of every loader run, on the thread that runs it, just before it runs: how a
    // test sees which thread decodes a file. An empty function stops it.
    static void ObserveLoads(std::function<void(const std::string& path)> observer);
    // Forgets the cached asset; holders keep their copy alive. A load of it under way still
    // reaches its requests but is not cached.
    static void Unload(const std::string& path);
    // Waits for the asynchronous loads under way (their requests are done afterwards), then forgets
    // every cached asset.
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
