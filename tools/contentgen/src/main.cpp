// Rewrites the built content (the humanoid mesh, its idle, the characters and the first level).
// Usage: contentgen [content folder]; without one, the source tree's content/.
#include <cstdio>
#include <exception>

#include "contentgen/Content.h"

int main(int argc, char** argv) {
    std::filesystem::path root = argc > 1 ? argv[1] : CONTENTGEN_DEFAULT_OUTPUT;
    try {
        contentgen::WriteContent(root);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "contentgen: %s\n", error.what());
        return 1;
    }
    for (const auto& file : contentgen::GenerateContent())
        std::printf("%s\n", (root / file.path).string().c_str());
    return 0;
}
