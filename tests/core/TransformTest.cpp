/*
 * Checks that local and world placement agree while transforms are moved, turned, scaled and
 * re-parented. The first tests use small hierarchies with results worked out by hand. The last one
 * builds a chain of 40 links and, after each kind of change, compares what every link reports with
 * a placement that FromScratch derives from local values alone. The world values are read between
 * changes, so a cached result that missed an update would show.
 */
#include "CoreFixture.h"

using namespace engine;

namespace {

using TransformTest = CoreTest;

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, WorldPlacementThroughTheParentChain) {
    Transform* parent = GameObject::Create("parent")->transform();
    Transform* child = GameObject::Create("child")->transform();
    parent->SetPosition({1, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    child->SetParent(parent, false);
    child->SetLocalPosition({0, 0, 1});
    // The local offset (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0,
    // 0), then moved by the parent's (1, 0, 0).
    ExpectNear(child->position(), {3, 0, 0});
    child->SetPosition({1, 5, 0});
    // Relative to the parent the point is (0, 5, 0). It lies on the axis of rotation, so only the
    // scale of 2 changes it, to 2.5.
    ExpectNear(child->localPosition(), {0, 2.5f, 0});
    child->SetRotation(Quaternion::identity());
    EXPECT_TRUE(child->localRotation() == Quaternion::Euler(0, -90, 0));
    // The child's world rotation is now identity, but it still inherits the parent's scale, so one
    // local unit spans two world units.
    ExpectNear(child->TransformPoint({0, 0, 1}), child->position() + Vector3(0, 0, 2));
    ExpectNear(child->InverseTransformPoint(child->TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
    Transform* parent = GameObject::Create("parent")->transform();
    parent->SetPosition({0, 10, 0});
    parent->SetRotation(Quaternion::Euler(0, 0, 45));
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    a->SetPosition({1, 2, 3});
    b->SetPosition({1, 2, 3});
    // With true, the local values are recomputed to hold the world placement; with false, the
    // local numbers stay and the object moves in the world.
    a->SetParent(parent, true);
    b->SetParent(parent, false);
    ExpectNear(a->position(), {1, 2, 3});
    EXPECT_TRUE(a->rotation() == Quaternion::identity());
    ExpectNear(b->localPosition(), {1, 2, 3});
    EXPECT_EQ(parent->childCount(), 2);
    EXPECT_EQ(parent->GetChild(1), b);
    b->SetSiblingIndex(0);
    EXPECT_EQ(parent->GetChild(0), b);
    // The transform a is already a child of parent, so this link would close a loop, and walks up
    // the chain such as FromScratch would not end.
    EXPECT_THROW(parent->SetParent(a), std::logic_error) << "no cycles";
}

// The world placement recomputed from scratch, the way the chain defines it.
struct Recomputed {
    Matrix4x4 matrix;
    Quaternion rotation;
};
// Recurses up to the root, where local and world placement are the same, and combines the results
// on the way back down.
Recomputed FromScratch(const Transform* t) {
    Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    if (!t->parent())
        return {local, t->localRotation()};
    Recomputed above = FromScratch(t->parent());
    // The parent's factor stands on the left, since a point passes through the local matrix first;
    // neither product can be swapped.
    return {above.matrix * local, above.rotation * t->localRotation()};
}

// The text in after names the last change, so a failure tells which step left a stale value and at
// what depth.
void ExpectMatchesScratch(const std::vector<Transform*>& chain, const char* after) {
    for (size_t i = 0; i < chain.size(); ++i) {
        Recomputed expected = FromScratch(chain[i]);
        // Cells are compared for exact equality, so the cached matrix has to come from the same
        // products in the same order; another grouping could round differently.
        for (int cell = 0; cell < 16; ++cell)
            ASSERT_EQ(chain[i]->localToWorldMatrix().m[cell], expected.matrix.m[cell])
                << after << ", depth " << i;
        ASSERT_TRUE(chain[i]->rotation() == expected.rotation) << after << ", depth " << i;
        ExpectNear(chain[i]->position(), expected.matrix.MultiplyPoint3x4(Vector3::zero()));
    }
}

TEST_F(TransformTest, CachedWorldPlacementFollowsEveryChangeAboveIt) {
    std::vector<Transform*> chain;
    for (int i = 0; i < 40; ++i) {
        Transform* t = GameObject::Create("n" + std::to_string(i))->transform();
        if (!chain.empty())
            t->SetParent(chain.back(), false);
        t->SetLocalPosition({0.1f * i, 1.0f, 0.0f});
        t->SetLocalRotation(Quaternion::Euler(3.0f * i, 5.0f, 0.0f));
        chain.push_back(t);
    }
    ExpectMatchesScratch(chain, "built");
    // The check above has read every link, so caches may be filled by now. This move must reach
    // links 3 to 39 and leave 0 to 2 alone.
    chain[3]->SetLocalPosition({2, 0, 1});
    ExpectMatchesScratch(chain, "a parent moved");
    // Two changes at different depths come before the next read, so the links from 20 down have to
    // take in both.
    chain[10]->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    chain[20]->SetLocalScale({2, 2, 2});
    ExpectMatchesScratch(chain, "turned and scaled");
    // World setters have to end up in the local values, because those are all that FromScratch
    // reads.
    chain[0]->SetPosition({5, 5, 5});
    chain[5]->SetRotation(Quaternion::Euler(10, 20, 30));
    ExpectMatchesScratch(chain, "world setters");
    // A middle link moves under another parent, taking its subtree along.
    Transform* other = GameObject::Create("other")->transform();
    other->SetPosition({-3, 0, 0});
    chain[15]->SetParent(other, false);
    ExpectMatchesScratch(chain, "re-parented");
    // The new parent is not in the chain list, so its turn shows solely through link 15 and the
    // links below it.
    other->SetLocalRotation(Quaternion::Euler(0, 0, 45));
    ExpectMatchesScratch(chain, "the new parent turned");
    chain[15]->SetParent(nullptr, true);
    ExpectMatchesScratch(chain, "detached");
}

}  // namespace
