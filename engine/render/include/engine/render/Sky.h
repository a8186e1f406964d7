#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace engine {

// The scene's sky, drawn behind everything in place of the camera's flat background: a gradient
// from the horizon up to the zenith, a glow round the main light's direction, and a haze that
// fades far surfaces into the horizon's colour, so the end of the ground is never seen as an edge.
// The first enabled sky of a scene is the one drawn; without one the camera's colour fills the frame.
class Sky : public Component {
public:
    ~Sky() override;

    Color zenithColor{0.24f, 0.44f, 0.78f, 1.0f};
    Color horizonColor{0.78f, 0.86f, 0.94f, 1.0f};
    // Below the horizon, where the sky shows beyond the last surface.
    Color groundColor{0.5f, 0.52f, 0.55f, 1.0f};
    Color sunColor{1.0f, 0.95f, 0.85f, 1.0f};
    // How much the glow round the sun brightens the sky (0: none), and the sun's disc, in degrees across.
    float sunGlow = 0.6f;
    float sunSize = 4.0f;
    // Surfaces start fading into the horizon colour at hazeStart metres from the camera and are
    // fully hazed at hazeEnd; hazeEnd not beyond hazeStart leaves surfaces clear.
    float hazeStart = 30.0f;
    float hazeEnd = 150.0f;

    static void DescribeType(TypeBuilder<Sky>& t) {
        t.Field("zenithColor", &Sky::zenithColor)
            .Field("horizonColor", &Sky::horizonColor)
            .Field("groundColor", &Sky::groundColor)
            .Field("sunColor", &Sky::sunColor)
            .Field("sunGlow", &Sky::sunGlow)
            .Field("sunSize", &Sky::sunSize)
            .Field("hazeStart", &Sky::hazeStart)
            .Field("hazeEnd", &Sky::hazeEnd);
    }

    std::string ContentProblem() const override;

    static const std::vector<Sky*>& enabledSkies();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
