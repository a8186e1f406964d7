/*
 * Tracks the enabled skies in one list and checks a sky's settings. Enabling enlists a sky, while
 * disabling or destroying it takes it out again.
 */
#include "engine/render/Sky.h"

#include "Enlisted.h"

namespace engine {
namespace {

std::vector<Sky*>& Skies() {
    static std::vector<Sky*> skies;
    return skies;
}

}  // namespace

Sky::~Sky() {
    Delist(Skies(), this);
}
void Sky::OnEnable() {
    Enlist(Skies(), this);
}
void Sky::OnDisable() {
    Delist(Skies(), this);
}
// Reports the first setting out of range, in the order tested; later ones stay unmentioned until
// it is corrected.
std::string Sky::ContentProblem() const {
    if (hazeStart < 0.0f)
        return "hazeStart must not be negative";
    if (sunSize < 0.0f || sunSize > 90.0f)
        return "sunSize must lie in [0, 90] degrees";
    if (sunGlow < 0.0f)
        return "sunGlow must not be negative";
    return {};
}

const std::vector<Sky*>& Sky::enabledSkies() {
    return Skies();
}

}  // namespace engine
