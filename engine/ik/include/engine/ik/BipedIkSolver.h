#pragma once

#include <array>

#include "engine/ik/BipedJoint.h"
#include "engine/ik/IkBend.h"
#include "engine/ik/IkChain.h"
#include "engine/ik/IkEffector.h"

namespace engine {

// Everything the full-body biped solver is told besides the pose: the effectors with their targets and
// weights, the limb chains, how the trunk bends, the iteration count and the on/off switch. A component owns
// one of these, fills in the targets each frame and hands it to a `BipedIkJob`.
struct BipedIkSolver {
    std::array<IkEffector, kBipedEffectorCount> effectors{};
    std::array<IkChain, kBipedLimbCount> chains{IkChain{1.0f, kArmBendHint}, IkChain{1.0f, kArmBendHint},
                                                IkChain{1.0f, kLegBendHint}, IkChain{1.0f, kLegBendHint}};
    std::array<IkBend, kBipedBendBoneCount> bends = kDefaultBends;
    // Rounds of the body drag; more rounds settle competing pulls more exactly. The limbs themselves are
    // solved in closed form and need no iterations.
    int iterations = 4;
    // A disabled solver hands the animated pose through untouched.
    bool enabled = true;

    IkEffector& effector(BipedEffector which) { return effectors[Index(which)]; }
    const IkEffector& effector(BipedEffector which) const { return effectors[Index(which)]; }
    IkChain& chain(BipedLimb which) { return chains[Index(which)]; }
    const IkChain& chain(BipedLimb which) const { return chains[Index(which)]; }
    IkBend& bend(BipedBendBone which) { return bends[Index(which)]; }
    const IkBend& bend(BipedBendBone which) const { return bends[Index(which)]; }

    // Every trunk bone stiff: reaches beyond a limb drag the trunk as one rigid piece.
    void StiffenTrunk() {
        for (IkBend& bone : bends)
            bone.stiffness = 1.0f;
    }
};

}  // namespace engine
