#pragma once

#include <gtest/gtest.h>

#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/render/RenderTypes.h"
#include "services/system/AdaptiveResolution.h"

// The quality table as the game ships it, loaded afresh from content/ (a test changes the
// assets' sample counts and scales).
inline Pelto::HyperCasual::QualityTable ShippedQualityTable() {
    engine::RegisterAssetLoaders();
    engine::RegisterRenderTypes();
    engine::Resources::SetContentRoot(SLOWSTRIKE_CONTENT_DIR);
    Pelto::HyperCasual::QualityTable table;
    for (const char* path :
         {"Settings/RenderQuality1024", "Settings/RenderQuality2048", "Settings/RenderQuality4096"}) {
        auto quality = engine::Resources::Load<engine::RenderQuality>(path);
        EXPECT_TRUE(quality) << path;
        table.push_back(quality);
    }
    engine::Resources::UnloadAll();
    return table;
}
