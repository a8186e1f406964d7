// Rewrites the built content (the humanoid mesh, its idle, the characters, the levels from their
// design files). Usage: contentgen [content folder] [--levels design folder]; without them, the
// source tree's content/ and content-src/levels/.
#include <cstdio>
#include <cstring>
#include <exception>

#include "contentgen/Content.h"

int main(int argc, char** argv) {
    std::filesystem::path root = CONTENTGEN_DEFAULT_OUTPUT;
    std::filesystem::path levels = CONTENTGEN_DEFAULT_LEVELS;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--levels") == 0 && i + 1 < argc)
            levels = argv[++i];
        else if (argv[i][0] != '-')
            root = argv[i];
        else {
            std::fprintf(stderr, "usage: contentgen [content folder] [--levels design folder]\n");
            return 2;
        }
    }
    std::vector<contentgen::GeneratedFile> files;
    try {
        files = contentgen::WriteContent(root, levels);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "contentgen: %s\n", error.what());
        return 1;
    }
    for (const auto& file : files)
        std::printf("%s\n", (root / file.path).string().c_str());
    return 0;
}
