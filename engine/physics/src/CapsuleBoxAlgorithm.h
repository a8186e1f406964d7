#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <btBulletCollisionCommon.h>

namespace engine {

// The contacts of a capsule with a box, worked out exactly instead of by Bullet's general convex
// search (GJK), which takes many iterations per pair and more still against a box as large as
// the ground. A capsule is the points within its radius of a segment, so its distance from the
// box is the segment's signed distance less the radius: each end is tested like a sphere, and
// where the segment comes closest between its ends (crossing an edge, say) that point is too.
// A limb lying along a face gets a contact at each end and rests steadily.
class CapsuleBoxAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                        const btCollisionObjectWrapper* capsule, const btCollisionObjectWrapper* box,
                        bool swapped);
    ~CapsuleBoxAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ && ownManifold_)
            manifolds.push_back(manifold_);
    }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool swapped) { m_swapped = swapped; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
    bool swapped_;  // the box is body 0
};

}  // namespace engine
