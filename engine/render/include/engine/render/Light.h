#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace engine {

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

// A light shining along its transform's forward direction. The first enabled directional light
// is the scene's main light, the only one that casts shadows; the second fills in without them.
class Light : public Component {
public:
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    // 0: shadows invisible, 1: shadowed surfaces get ambient light only.
    float shadowStrength = 1.0f;
    float shadowBias = 0.05f;

    static void DescribeType(TypeBuilder<Light>& t) {
        t.Field("type", &Light::type)
            .Field("color", &Light::color)
            .Field("intensity", &Light::intensity)
            .Field("shadows", &Light::shadows)
            .Field("shadowStrength", &Light::shadowStrength)
            .Field("shadowBias", &Light::shadowBias);
    }

    static const std::vector<Light*>& enabledLights();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
