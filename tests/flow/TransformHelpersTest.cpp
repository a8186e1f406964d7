/*
 * Checks two helpers in a scene: one replaces the z angle of a world rotation, the other
 * instantiates a prefab by path under a parent.
 */
#include "GameFixture.h"
#include "state/ResourcesUtil.h"
#include "state/TransformExtension.h"

namespace {

using TransformHelpersTest = GameTest;

// The parent is turned by 15 degrees so that local and world angles differ; writing 70 as a local
// angle would miss the expected rotation.
TEST_F(TransformHelpersTest, SettingTheZAngleKeepsXAndYOfTheWorldRotation) {
    GameObject* parent = GameObject::Create("Parent", &scene);
    parent->transform()->SetRotation(Quaternion::Euler(0.0f, 0.0f, 15.0f));
    GameObject* child = GameObject::Create("Child", &scene);
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetEulerAngles({20.0f, 40.0f, 5.0f});
    TransformExtension::SetRotationEulerZ(child->transform(), 70.0f);
    // Compares the rotations by the angle between them, because different Euler triples can
    // describe the same rotation.
    EXPECT_LT(Quaternion::Angle(child->transform()->rotation(), Quaternion::Euler(20.0f, 40.0f, 70.0f)),
              0.01f);
}

TEST_F(TransformHelpersTest, InstantiatingByPathKeepsTheTemplatesLocalPlacement) {
    GameObject* parent = GameObject::Create("Parent", &scene);
    // Away from the origin, so keeping the world position instead of the local one would show up.
    parent->transform()->SetPosition({5.0f, 0.0f, -3.0f});
    auto prefab = Resources::Load<Prefab>("Levels/Level01/Level");
    ASSERT_TRUE(prefab);
    GameObject* instance = ResourcesUtil::Instantiate("Levels/Level01/Level", parent->transform());
    EXPECT_EQ(instance->transform()->parent(), parent->transform());
    EXPECT_EQ(instance->transform()->localPosition(), prefab->root()->transform()->localPosition());
    try {
        ResourcesUtil::Instantiate("Levels/NoSuchLevel/Level", parent->transform());
        // Reached only if nothing was thrown. The error must also name the path that was asked
        // for.
        ADD_FAILURE() << "a missing template was instantiated";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("Levels/NoSuchLevel/Level"), std::string::npos)
            << error.what();
    }
}

}  // namespace
