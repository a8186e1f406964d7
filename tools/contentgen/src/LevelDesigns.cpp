// The levels as the designers wrote them: one design file per level in the designs folder, put in
// the level list's order by their `order` fields.
#include <algorithm>
#include <map>
#include <stdexcept>

#include "contentgen/DesignFields.h"
#include "contentgen/LevelLayout.h"

namespace contentgen {
namespace {

// Turns a folder of design files into level designs sorted by their order field. The files are
// listed by path, read one by one, checked against each other for clashes, and only then sorted
// for play. Each stage appends to one shared list of problems instead of stopping, so a single run
// reports as many mistakes as it can; LoadLevelDesigns turns a non-empty list into an exception.
std::vector<std::filesystem::path> DesignFiles(const std::filesystem::path& folder,
                                               std::vector<std::string>& problems) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        problems.push_back(folder.string() + ": no folder of level designs here");
        return files;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    // Directory order differs between file systems; the messages should not.
    std::sort(files.begin(), files.end());
    if (files.empty())
        problems.push_back(folder.string() + ": no level design files (<LevelName>.json)");
    return files;
}

// Two designs may not share a place in the list, nor write the same ground material.
void RefuseClashes(const std::vector<std::pair<std::filesystem::path, LevelDesign>>& read,
                   std::vector<std::string>& problems) {
    std::map<int, std::string> orders;
    std::map<std::string, std::string> materials;
    for (const auto& [file, design] : read) {
        // emplace leaves an existing entry alone, so the first file in path order keeps the place
        // and later ones are reported against it: if a.json and b.json both have order 3, the
        // message is on b.json and names a.json.
        auto [order, freeOrder] = orders.emplace(design.order, file.filename().string());
        if (!freeOrder)
            problems.push_back(file.string() + ": field \"order\": " + std::to_string(design.order) +
                               " is already the order of " + order->second);
        auto [material, freeMaterial] = materials.emplace(design.groundMaterial, file.filename().string());
        if (!freeMaterial)
            problems.push_back(file.string() + ": field \"ground.material\": \"" + design.groundMaterial +
                               "\" is already the ground of " + material->second);
    }
}

}  // namespace

// The latest setIkTime plus 0.8: times of 1.5 and 2.0 give 2.8, and a level with no enemies gives
// 0.8.
float LevelDesign::clearTime() const {
    float last = 0.0f;
    for (const LevelEnemy& enemy : enemies)
        last = std::max(last, enemy.setIkTime);
    return last + 0.8f;
}

// Returns whatever could be read even when problems were added, so callers must check the list
// before relying on the result.
std::vector<LevelDesign> ReadLevelDesigns(const std::filesystem::path& folder,
                                          std::vector<std::string>& problems) {
    std::vector<std::pair<std::filesystem::path, LevelDesign>> read;
    for (const std::filesystem::path& file : DesignFiles(folder, problems)) {
        try {
            // A DesignError drops just this file, which then takes no part in the clash check;
            // other exceptions pass through to the caller.
            read.emplace_back(file, ReadLevelDesignFile(file));
        } catch (const DesignError& error) {
            problems.push_back(error.what());
        }
    }
    RefuseClashes(read, problems);
    // Sorting after the clash check keeps its messages in path order.
    std::stable_sort(read.begin(), read.end(),
                     [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
    std::vector<LevelDesign> designs;
    for (auto& [file, design] : read)
        designs.push_back(std::move(design));
    return designs;
}

std::vector<LevelDesign> LoadLevelDesigns(const std::filesystem::path& folder) {
    std::vector<std::string> problems;
    std::vector<LevelDesign> designs = ReadLevelDesigns(folder, problems);
    if (!problems.empty()) {
        std::string message = "the level designs are refused:";
        for (const std::string& problem : problems)
            message += "\n  " + problem;
        throw std::runtime_error(message);
    }
    return designs;
}

}  // namespace contentgen
