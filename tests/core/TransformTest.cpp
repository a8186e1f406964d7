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
    ExpectNear(child->position(), {3, 0, 0});
    child->SetPosition({1, 5, 0});
    ExpectNear(child->localPosition(), {0, 2.5f, 0});
    child->SetRotation(Quaternion::identity());
    EXPECT_TRUE(child->localRotation() == Quaternion::Euler(0, -90, 0));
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
    a->SetParent(parent, true);
    b->SetParent(parent, false);
    ExpectNear(a->position(), {1, 2, 3});
    EXPECT_TRUE(a->rotation() == Quaternion::identity());
    ExpectNear(b->localPosition(), {1, 2, 3});
    EXPECT_EQ(parent->childCount(), 2);
    EXPECT_EQ(parent->GetChild(1), b);
    b->SetSiblingIndex(0);
    EXPECT_EQ(parent->GetChild(0), b);
    EXPECT_THROW(parent->SetParent(a), std::logic_error) << "no cycles";
}

}  // namespace
