#pragma once

#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace Pelto {

// How an effect name plays: one of its variant clips, picked per play and never the same twice
// running, and how far it ducks the music and for how long. Set in the scene.
struct SeStyle {
    std::string name;
    std::vector<std::string> variants;
    float duckDb = 0.0f;
    float duckSeconds = 0.0f;

    static void DescribeFields(engine::RecordFields<SeStyle>& f) {
        f.Field("name", &SeStyle::name)
            .Field("variants", &SeStyle::variants)
            .Field("duckDb", &SeStyle::duckDb)
            .Field("duckSeconds", &SeStyle::duckSeconds);
    }
};

}  // namespace Pelto
