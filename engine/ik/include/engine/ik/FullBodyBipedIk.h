#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ik/FullBodyBipedSolver.h"
#include "engine/ik/MovedBone.h"

namespace engine {

// The full-body biped solver on a humanoid character. Placed anywhere under the character; it poses the
// humanoid's bones once per frame, after animation and before the late update (see RegisterIk). Disabling
// the component leaves the animated pose untouched.
class FullBodyBipedIk : public Component {
public:
    // The animated humanoid. When none is set, the first animator on this object or its parents, else in
    // its children, is used.
    Ref<Animator> humanoid;
    FullBodyBipedSolver solver;

    static void DescribeType(TypeBuilder<FullBodyBipedIk>& t);

    // Shorthands for the solver's effectors and chains.
    FullBodyEffector& bodyEffector() { return solver.bodyEffector(); }
    FullBodyEffector& leftHandEffector() { return solver.leftHandEffector(); }
    FullBodyEffector& rightHandEffector() { return solver.rightHandEffector(); }
    FullBodyEffector& leftShoulderEffector() { return solver.leftShoulderEffector(); }
    FullBodyEffector& rightShoulderEffector() { return solver.rightShoulderEffector(); }
    FullBodyEffector& leftFootEffector() { return solver.leftFootEffector(); }
    FullBodyEffector& rightFootEffector() { return solver.rightFootEffector(); }
    FullBodyEffector& leftThighEffector() { return solver.leftThighEffector(); }
    FullBodyEffector& rightThighEffector() { return solver.rightThighEffector(); }
    FullBodyEffector& headEffector() { return solver.headEffector(); }
    FullBodyChain& leftArmChain() { return solver.leftArmChain(); }
    FullBodyChain& rightArmChain() { return solver.rightArmChain(); }
    FullBodyChain& leftLegChain() { return solver.leftLegChain(); }
    FullBodyChain& rightLegChain() { return solver.rightLegChain(); }
    FullBodyBend& bend(BipedBendBone which) { return solver.bend(which); }

    // The humanoid this solver poses, or none when there is none to find.
    Animator* FindHumanoid();

    // Solves once from the bones' current pose and writes the result back. The frame loop's IK phase calls
    // it; a bad set-up (no humanoid, a missing bone, a weight out of range) is logged once as an error and
    // leaves the pose as it is.
    void Solve();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<std::string> TrySolve();
    void Report(const std::optional<std::string>& error);

    BipedIkSolver settings_;
    // Bones whose local position the last solve changed (see BipedBones::WritePose).
    std::vector<MovedBone> moved_;
    std::string reportedError_;
};

}  // namespace engine
