// The rendering-quality table of the system service, smallest shadow map first: the rendered
// size picks the first whose shadow map is larger than its longer side, so shadows keep about
// one texel per rendered pixel. Anti-aliasing and the render scale are set when one is chosen.
#include "contentgen/Content.h"

namespace contentgen {
namespace {

constexpr int kShadowResolutions[] = {1024, 2048, 4096};

Json QualityAsset(int shadowResolution) {
    Json asset;
    asset["type"] = "RenderQuality";
    asset["fields"] = {
        {"mainLightShadowmapResolution", shadowResolution}, {"msaaSampleCount", 1}, {"renderScale", 1}};
    return asset;
}

}  // namespace

std::vector<std::string> RenderQualityPaths() {
    std::vector<std::string> paths;
    for (int resolution : kShadowResolutions)
        paths.push_back("Settings/RenderQuality" + std::to_string(resolution));
    return paths;
}

std::vector<GeneratedFile> RenderQualityAssets() {
    std::vector<GeneratedFile> files;
    std::vector<std::string> paths = RenderQualityPaths();
    for (size_t i = 0; i < paths.size(); ++i)
        files.push_back({paths[i] + ".asset.json", JsonText(QualityAsset(kShadowResolutions[i]))});
    return files;
}

}  // namespace contentgen
