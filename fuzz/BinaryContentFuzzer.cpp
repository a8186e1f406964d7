// The binary readers of built content (meshes, clips); SLOWSTRIKE_FUZZ_EXTENSION names the kind
// (".meshbin", ".animbin"). Each input is read twice: as it is, through the resource path the game
// loads it by (mostly stopped by the size and checksum checks), and once more with its checksum made
// right, so what lies behind the checksum is read too.
#include <cstring>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/animation/ClipBinary.h"
#include "engine/assets/BinaryContent.h"
#include "engine/assets/Resources.h"
#include "engine/core/Serialization.h"
#include "engine/render/MeshBinary.h"
#include "engine/runtime/Log.h"
#include "flow/GameTypes.h"

namespace {

// Both forms keep the payload's checksum in the header's last 8 bytes.
constexpr size_t kHeaderSize = 32;
static_assert(engine::mesh_binary::kHeaderSize == kHeaderSize &&
              engine::clip_binary::kHeaderSize == kHeaderSize);

const std::filesystem::path& ContentRoot() {
    static const std::filesystem::path root = [] {
        std::filesystem::path path = ScratchFolder() / "content";
        std::filesystem::create_directories(path / "Fuzz");
        return path;
    }();
    return root;
}

void Reseal(std::string& bytes) {
    std::uint64_t sum = engine::binary_content::Checksum(std::string_view(bytes).substr(kHeaderSize));
    for (int i = 0; i < 8; ++i)
        bytes[kHeaderSize - 8 + static_cast<size_t>(i)] = static_cast<char>(sum >> (8 * i));
}

void ReadDirectly(const std::string& bytes) {
    if (std::string(SLOWSTRIKE_FUZZ_EXTENSION) == ".meshbin")
        engine::ReadMeshBinary(bytes, "Fuzz/Input.meshbin");
    else
        engine::ReadClipBinary(bytes, "Fuzz/Input.animbin");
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
        std::ofstream out(ContentRoot() / ("Fuzz/Input" SLOWSTRIKE_FUZZ_EXTENSION),
                          std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    engine::Resources::SetContentRoot(ContentRoot());  // also empties the cache
    try {
        engine::Resources::Load("Fuzz/Input");
    } catch (const std::exception&) {
        // A clear error is the expected answer to a broken file; only crashes and hangs are findings.
    }
    if (bytes.size() >= kHeaderSize) {
        Reseal(bytes);
        try {
            ReadDirectly(bytes);
        } catch (const engine::ContentError&) {
        }
    }
    return 0;
}
