#include "engine/assets/Resources.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/Serialization.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace {

struct ResourceState {
    std::filesystem::path root;
    // Searched after the root, in the order they were added (files the build makes).
    std::vector<std::filesystem::path> addedRoots;
    std::vector<std::pair<std::string, Resources::Loader>> loaders;
    std::unordered_map<std::string, std::shared_ptr<Asset>> cache;
    std::vector<std::shared_ptr<ResourceRequest>> pending;
    std::vector<std::string> loading;  // paths being loaded, outermost first
};

// Control characters would cut a message short or garble a log line.
std::string Printable(const std::string& path) {
    std::string text;
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7f)
            text += fmt::format("\\x{:02x}", c);
        else
            text += static_cast<char>(c);
    }
    return text;
}

// Pops the path off the loading stack however the load ends.
class LoadingMark {
public:
    LoadingMark(ResourceState& state, const std::string& path) : state_(state) {
        auto it = std::find(state.loading.begin(), state.loading.end(), path);
        if (it != state.loading.end()) {
            std::string chain;
            for (; it != state.loading.end(); ++it)
                chain += "\"" + Printable(*it) + "\" -> ";
            throw ContentError("resource \"" + Printable(path) + "\" contains itself: " + chain + "\"" +
                               Printable(path) + "\"");
        }
        state.loading.push_back(path);
    }
    ~LoadingMark() { state_.loading.pop_back(); }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;

private:
    ResourceState& state_;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

std::filesystem::path DefaultRoot() {
    if (const char* env = std::getenv("SLOWSTRIKE_CONTENT"); env && *env)
        return env;
    return "content";
}

}  // namespace

void Resources::SetContentRoot(std::filesystem::path root) {
    State().root = std::move(root);
    State().addedRoots.clear();
    State().cache.clear();
}

void Resources::AddContentRoot(std::filesystem::path root) {
    State().addedRoots.push_back(std::move(root));
    State().cache.clear();
}

const std::filesystem::path& Resources::contentRoot() {
    if (State().root.empty())
        State().root = DefaultRoot();
    return State().root;
}

void Resources::RegisterLoader(std::string extension, Loader loader) {
    for (auto& [ext, existing] : State().loaders)
        if (ext == extension) {
            existing = std::move(loader);
            return;
        }
    State().loaders.emplace_back(std::move(extension), std::move(loader));
}

void Resources::CheckInsideContent(const std::string& path) {
    std::filesystem::path relative(path);
    bool escapes = path.empty() || relative.is_absolute() || path.find('\0') != std::string::npos;
    for (const auto& part : relative)
        if (part == "..")
            escapes = true;
    if (escapes)
        throw ResourceError("resource path \"" + Printable(path) + "\" leaves the content root");
}

namespace {

// The file for a path and one extension below one root, or empty; a link must not lead outside
// that root.
std::filesystem::path FileIn(const std::filesystem::path& root, const std::string& path,
                             const std::string& extension) {
    std::error_code ec;
    std::filesystem::path file = root / (path + extension);
    if (!std::filesystem::is_regular_file(file, ec))
        return {};
    std::filesystem::path real = std::filesystem::canonical(file, ec);
    auto [rootEnd, unused] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (rootEnd != root.end())
        throw ResourceError("resource path \"" + Printable(path) + "\" leaves the content root");
    return file;
}

// The roots in the order they are searched.
std::vector<std::filesystem::path> SearchRoots() {
    std::error_code ec;
    std::vector<std::filesystem::path> roots{std::filesystem::weakly_canonical(Resources::contentRoot(), ec)};
    for (const std::filesystem::path& root : State().addedRoots)
        roots.push_back(std::filesystem::weakly_canonical(root, ec));
    return roots;
}

}  // namespace

std::filesystem::path Resources::Locate(const std::string& path) {
    CheckInsideContent(path);
    for (const std::filesystem::path& root : SearchRoots())
        for (auto& [extension, loader] : State().loaders)
            if (std::filesystem::path file = FileIn(root, path, extension); !file.empty())
                return file;
    return {};
}

std::filesystem::path Resources::LocateAs(const std::string& path, const std::string& extension) {
    CheckInsideContent(path);
    for (const std::filesystem::path& root : SearchRoots())
        if (std::filesystem::path file = FileIn(root, path, extension); !file.empty())
            return file;
    return {};
}

std::shared_ptr<Asset> Resources::Load(const std::string& path) {
    ResourceState& state = State();
    if (auto it = state.cache.find(path); it != state.cache.end())
        return it->second;
    std::filesystem::path file = Locate(path);
    if (file.empty())
        return nullptr;
    // Assets are cached only once loaded, so a prefab that nests itself would recurse for ever.
    LoadingMark mark(state, path);
    for (auto& [extension, loader] : state.loaders) {
        std::string name = file.filename().string();
        if (name.size() < extension.size() ||
            name.compare(name.size() - extension.size(), extension.size(), extension))
            continue;
        std::shared_ptr<Asset> asset = loader(file, path);
        if (asset) {
            if (asset->path().empty())
                asset->SetPath(path);
            state.cache[path] = asset;
        }
        return asset;
    }
    return nullptr;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(const std::string& path) {
    auto request = std::make_shared<ResourceRequest>();
    request->path_ = path;
    State().pending.push_back(request);
    return request;
}

void Resources::Pump() {
    std::vector<std::shared_ptr<ResourceRequest>> pending;
    pending.swap(State().pending);
    for (auto& request : pending) {
        try {
            request->asset_ = Load(request->path_);
        } catch (const std::exception& error) {
            request->error_ = error.what();
        }
        request->done_ = true;
    }
}

void Resources::Unload(const std::string& path) {
    State().cache.erase(path);
}
void Resources::UnloadAll() {
    State().cache.clear();
}

}  // namespace engine
