// Writes the seeds of the files the game writes itself but no content folder holds: remote
// configuration caches in the exact form the wrapper saves them. `tools/fuzz --refresh-seeds`
// runs it:   fuzz_seeds <corpus folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "services/analytics/ConfigData.h"
#include "services/analytics/ConfigDataItem.h"

namespace {

using Pelto::FirebaseWrapper;

void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    std::printf("%s\n", path.c_str());
}

std::string Cache(bool overrideEnabled, std::vector<FirebaseWrapper::ConfigDataItem> items) {
    FirebaseWrapper::ConfigData data;
    data.overrideEnabled = overrideEnabled;
    data.items = std::move(items);
    return data.ToPrettyJson();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    std::filesystem::path corpus = argv[1];
    Write(corpus / "remote_config" / "empty.json", Cache(false, {}));
    // A value of every kind the getters read, a long one the log cuts, and a key given twice.
    Write(corpus / "remote_config" / "values.json",
          Cache(true, {{"a", "true"},
                       {"b", "12"},
                       {"ratio", "0.25"},
                       {"upper", "FALSE"},
                       {"words", "twelve"},
                       {"long", "0123456789012345678901234567890123456789"},
                       {"名前", "值"},
                       {"b", "-9223372036854775808"}}));
    return 0;
}
