// Writes the game's synthesised sounds. Usage: soundgen [output folder]; the default is content/Sounds.
#include <fmt/format.h>

#include <exception>

#include "soundgen/SoundSet.h"

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : SOUNDGEN_DEFAULT_OUTPUT;
    try {
        for (const auto& path : soundgen::GenerateSounds(folder)) {
            fmt::print("wrote {} ({} bytes)\n", path.string(), std::filesystem::file_size(path));
        }
    } catch (const std::exception& error) {
        fmt::print(stderr, "soundgen: {}\n", error.what());
        return 1;
    }
    return 0;
}
