#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"

namespace engine {

struct LoaderEntry {
    std::string extension;
    Resources::Loader load;
    LoaderThread thread = LoaderThread::Main;
};
// Replaced whole when a loader is registered, never changed in place: a load under way on the loader
// thread keeps reading the table it started with.
using LoaderTable = std::vector<LoaderEntry>;

// Everything needed to find a resource's file, copied so that another thread can search while the
// main thread goes on changing roots and loaders.
struct SearchPlan {
    std::filesystem::path root;
    std::vector<std::filesystem::path> addedRoots;
    std::shared_ptr<const LoaderTable> loaders;
};

// The path with control characters escaped: they would cut a message short or garble a log line.
std::string PrintablePath(const std::string& path);

// The file a path names below the plan's roots (the first extension that exists), or empty. Throws
// ResourceError for a path leaving the content root, also through a link.
std::filesystem::path LocateFile(const SearchPlan& plan, const std::string& path);
// The same for one given extension.
std::filesystem::path LocateFileAs(const SearchPlan& plan, const std::string& path,
                                   const std::string& extension);
// The first loader whose extension the file's name ends in, or none.
const LoaderEntry* LoaderFor(const LoaderTable& loaders, const std::filesystem::path& file);

}  // namespace engine
