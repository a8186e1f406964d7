/*
 * A small tree checks how far a recursive layer change reaches: down from the given root, through
 * an inactive branch, and not up to the parent.
 */
#include "CoreFixture.h"
#include "engine/core/Layers.h"

using namespace engine;

namespace {

using LayersTest = CoreTest;

TEST_F(LayersTest, SetLayerRecursivelyReachesInactiveDescendantsAndLeavesTheParentAlone) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child");
    GameObject* hidden = GameObject::Create("hidden");
    GameObject* grandchild = GameObject::Create("grandchild");
    parent->SetLayer(3);
    root->transform()->SetParent(parent->transform());
    child->transform()->SetParent(root->transform());
    hidden->transform()->SetParent(root->transform());
    grandchild->transform()->SetParent(hidden->transform());
    // Hidden after its child is attached, so the grandchild can be reached only by passing through
    // an inactive object.
    hidden->SetActive(false);

    SetLayerRecursively(*root, 12);

    for (GameObject* object : {root, child, hidden, grandchild})
        EXPECT_EQ(object->layer(), 12) << object->GetName();
    EXPECT_EQ(parent->layer(), 3);
    EXPECT_FALSE(hidden->activeSelf()) << "the layer change leaves activity as it was";
}

}  // namespace
