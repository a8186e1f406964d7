// Feeds one content file kind to its real loader through the resource path, as the game loads it.
// SLOWSTRIKE_FUZZ_EXTENSION names the kind (".prefab.json", ".mesh.json", ...).
#include <fstream>
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Log.h"
#include "flow/GameTypes.h"

namespace {

const std::filesystem::path& ContentRoot() {
    static const std::filesystem::path root = [] {
        std::filesystem::path path = ScratchFolder() / "content";
        std::filesystem::create_directories(path / "Fuzz");
        return path;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    RegisterGameTypes();
    static engine::Scene scene("fuzz");
    engine::Scene::SetActive(&scene);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(ContentRoot() / ("Fuzz/Input" SLOWSTRIKE_FUZZ_EXTENSION),
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Resources::SetContentRoot(ContentRoot());  // also empties the cache
    try {
        engine::Resources::Load("Fuzz/Input");
    } catch (const std::exception&) {
        // A clear error is the expected answer to a broken file; only crashes and hangs are findings.
    }
    return 0;
}
