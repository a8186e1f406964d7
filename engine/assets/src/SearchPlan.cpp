/*
 * Finds the file behind a resource path by trying the plan's own root first, then the added roots
 * in order, and below each root one candidate per extension. Both locate functions pass the path
 * through Resources::CheckInsideContent before probing any candidate, and FileIn then checks where
 * each existing file really lies. The plan is only read, and nothing is kept between calls.
 */
#include "SearchPlan.h"

#include <algorithm>

#include <fmt/format.h>

namespace engine {

std::string PrintablePath(const std::string& path) {
    std::string text;
    // Unsigned, so bytes from 0x80 up, as in UTF-8 text, don't count as below 0x20 and pass
    // unchanged. A newline becomes the four characters \x0a.
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7f)
            text += fmt::format("\\x{:02x}", c);
        else
            text += static_cast<char>(c);
    }
    return text;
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
    // Compares whole path components, not text: a root /data/content doesn't match
    // /data/content2/a.wav. This works only because SearchRoots has already resolved links in the
    // root itself.
    auto [rootEnd, unused] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (rootEnd != root.end())
        throw ResourceError("resource path \"" + PrintablePath(path) + "\" leaves the content root");
    return file;
}

// The roots in the order they are searched.
std::vector<std::filesystem::path> SearchRoots(const SearchPlan& plan) {
    std::error_code ec;
    std::vector<std::filesystem::path> roots{std::filesystem::weakly_canonical(plan.root, ec)};
    for (const std::filesystem::path& root : plan.addedRoots)
        roots.push_back(std::filesystem::weakly_canonical(root, ec));
    return roots;
}

}  // namespace

std::filesystem::path LocateFile(const SearchPlan& plan, const std::string& path) {
    Resources::CheckInsideContent(path);
    // Roots are the outer loop, so any extension in an earlier root beats every extension in a
    // later one.
    for (const std::filesystem::path& root : SearchRoots(plan))
        for (const LoaderEntry& entry : *plan.loaders)
            if (std::filesystem::path file = FileIn(root, path, entry.extension); !file.empty())
                return file;
    return {};
}

std::filesystem::path LocateFileAs(const SearchPlan& plan, const std::string& path,
                                   const std::string& extension) {
    Resources::CheckInsideContent(path);
    for (const std::filesystem::path& root : SearchRoots(plan))
        if (std::filesystem::path file = FileIn(root, path, extension); !file.empty())
            return file;
    return {};
}

const LoaderEntry* LoaderFor(const LoaderTable& loaders, const std::filesystem::path& file) {
    std::string name = file.filename().string();
    for (const LoaderEntry& entry : loaders)
        if (name.size() >= entry.extension.size() &&
            !name.compare(name.size() - entry.extension.size(), entry.extension.size(), entry.extension))
            return &entry;
    return nullptr;
}

}  // namespace engine
