/*
 * Casts the level root to Component for its transform; an unset root gives null.
 */
#include "state/LevelRoot.h"

#include "state/LevelData.h"

Transform* LevelRootTransform(const LevelData& level) {
    const auto& control = level.root.control();
    auto* component = dynamic_cast<Component*>(control ? control->object : nullptr);
    return component ? component->transform() : nullptr;
}
