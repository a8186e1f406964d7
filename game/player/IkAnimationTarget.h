#pragma once

#include "Engine.h"
#include "engine/animation/Animator.h"

class IkAnimation;

// Sits on the object of an animated humanoid and hands the animator's IK pass on to the IkAnimation that
// last registered with it. Until one has, the pass is left alone.
class IkAnimationTarget : public Behaviour, public engine::AnimatorIkListener {
public:
    // The animator on this object, looked up on first use.
    engine::Animator* animator();

    void ManualUpdate(IkAnimation* ikAnimation);
    void OnAnimatorIK(int layerIndex) override;

private:
    Ref<engine::Animator> _animator;
    Ref<IkAnimation> _ikAnimation;
};
