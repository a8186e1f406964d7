/*
 * Keeps one shared list of enabled lights. Lights join in OnEnable and leave in OnDisable or at
 * destruction, so no pointer outlives its light.
 */
#include "engine/render/Light.h"

#include "Enlisted.h"

namespace engine {
namespace {

std::vector<Light*>& Lights() {
    static std::vector<Light*> lights;
    return lights;
}

}  // namespace

Light::~Light() {
    Delist(Lights(), this);
}
void Light::OnEnable() {
    Enlist(Lights(), this);
}
void Light::OnDisable() {
    Delist(Lights(), this);
}
const std::vector<Light*>& Light::enabledLights() {
    return Lights();
}

}  // namespace engine
