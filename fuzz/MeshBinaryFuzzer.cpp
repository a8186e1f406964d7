// The binary mesh reader. Each input is read twice: as it is, through the resource path the game
// loads it by (mostly stopped by the size and checksum checks), and once more with its checksum made
// right, so the lists behind the checksum are read too.
#include <cstring>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/assets/Resources.h"
#include "engine/core/Serialization.h"
#include "engine/render/MeshBinary.h"
#include "engine/runtime/Log.h"
#include "frame/GameTypes.h"

namespace {

const std::filesystem::path& ContentRoot() {
    static const std::filesystem::path root = [] {
        std::filesystem::path path = ScratchFolder() / "content";
        std::filesystem::create_directories(path / "Fuzz");
        return path;
    }();
    return root;
}

void Reseal(std::string& bytes) {
    std::uint64_t sum =
        engine::mesh_binary::Checksum(std::string_view(bytes).substr(engine::mesh_binary::kHeaderSize));
    for (int i = 0; i < 8; ++i)
        bytes[engine::mesh_binary::kChecksumOffset + static_cast<size_t>(i)] = static_cast<char>(sum >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    RegisterGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes = AsText(data, size);
    {
        std::ofstream out(ContentRoot() / "Fuzz/Input.meshbin", std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    engine::Resources::SetContentRoot(ContentRoot());  // also empties the cache
    try {
        engine::Resources::Load("Fuzz/Input");
    } catch (const std::exception&) {
        // A clear error is the expected answer to a broken file; only crashes and hangs are findings.
    }
    if (bytes.size() >= engine::mesh_binary::kHeaderSize) {
        Reseal(bytes);
        try {
            engine::ReadMeshBinary(bytes, "Fuzz/Input.meshbin");
        } catch (const engine::ContentError&) {
        }
    }
    return 0;
}
