#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Settings of one limb chain.
struct IkChain {
    // How strongly an end effector out of reach drags the body after it: 0 not at all, 1 fully. When several
    // chains pull with a total of 1 or more, the drag is shared between them.
    float pull = 1.0f;
    // The way the middle joint bends when the animated limb is straight and shows no bend of its own, in the
    // pelvis's local space. A bent animated limb always bends the way the animation bends it.
    Vector3 bendHint;
};

// Elbows point backward, knees forward, in the pelvis's frame (+Z forward).
inline constexpr Vector3 kArmBendHint{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 kLegBendHint{0.0f, 0.0f, 1.0f};

}  // namespace engine
