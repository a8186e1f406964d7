/*
 * Looks up and keeps the object's animator, and passes IK callbacks to the registered IkAnimation;
 * registering null stops the forwarding.
 */
#include "player/IkAnimationTarget.h"

#include "player/IkAnimation.h"

engine::Animator* IkAnimationTarget::animator() {
    if (!_animator)
        _animator = GetComponent<engine::Animator>();
    return _animator.get();
}

void IkAnimationTarget::ManualUpdate(IkAnimation* ikAnimation) {
    _ikAnimation = ikAnimation;
}

void IkAnimationTarget::OnAnimatorIK(int layerIndex) {
    if (_ikAnimation)
        _ikAnimation->OnAnimatorIK(layerIndex);
}
