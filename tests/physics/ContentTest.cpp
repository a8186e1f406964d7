/*
 * Checks that unusable physics settings are reported by object and field and kept out of the
 * simulation, and that valid content is simulated and copied correctly. Content is tested along
 * two paths: live objects under a root, through CheckPhysicsContent and through stepping, and
 * prefab text, which is refused while loading. The live tests share a fixture that collects logged
 * errors, so they can assert how often a problem was reported as well as its wording.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "CaseName.h"
#include "PhysicsFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Instantiate.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Log.h"

using namespace engine;

namespace {

class ContentTest : public PhysicsTest {
protected:
    // The log callback captures this and keeps errors only, so warnings and plain messages do not
    // affect the counts in the tests.
    void SetUp() override {
        PhysicsTest::SetUp();
        Log::SetEcho(false);
        subscription = Log::Subscribe([this](const std::string& text, const std::string&, LogType type) {
            if (type == LogType::Error)
                errors.push_back(text);
        });
        root = GameObject::Create("Level", &scene);
    }
    // Unsubscribes first, as the callback writes into a member of this object and must not outlive
    // it. Echo is a setting of the log as a whole, so it is turned back on for later tests.
    void TearDown() override {
        Log::Unsubscribe(subscription);
        Log::SetEcho(true);
        PhysicsTest::TearDown();
    }
    // Parents the object under root, which is why messages name it by a path such as
    // 'Level/Enemy'.
    GameObject* Child(const std::string& name) {
        auto* object = GameObject::Create(name, &scene);
        object->transform()->SetParent(root->transform());
        return object;
    }

    int subscription = 0;
    std::vector<std::string> errors;
    GameObject* root = nullptr;
};

// One unusable setting. make is a plain function pointer, so the lambdas given for it cannot
// capture anything.
struct BadCase {
    const char* name;
    void (*make)(GameObject* object);
    const char* expected;  // part of the message
};

class BadContentTest : public ContentTest, public ::testing::WithParamInterface<BadCase> {};

// The same fault must be found twice, by the direct check and by the running simulation. Exactly
// one problem is allowed each time, so a case must not break a second rule by accident.
TEST_P(BadContentTest, IsNamedByObjectAndFieldAndLeftOutOfTheSimulation) {
    GameObject* enemy = Child("Enemy");
    GetParam().make(enemy);
    std::vector<std::string> problems = CheckPhysicsContent(*root);
    // Fatal on a mismatch, since the next lines index the first entry.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("'Level/Enemy'"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(GetParam().expected), std::string::npos) << problems[0];

    Steps(20);
    ASSERT_EQ(errors.size(), 1u) << "reported once, not every step";
    EXPECT_NE(errors[0].find("'Level/Enemy'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().expected), std::string::npos) << errors[0];
    // Bad input must not spread as NaN or infinity into body positions. This has something to
    // examine only where a case adds a Rigidbody.
    for (Rigidbody* body : root->GetComponentsInChildren<Rigidbody>()) {
        Vector3 p = body->transform()->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadContentTest,
    ::testing::Values(
        BadCase{"NegativeBoxSize",
                [](GameObject* o) {
                    o->AddComponent<BoxCollider>()->size = {1, -1, 1};
                },
                "BoxCollider on 'Level/Enemy': size (1, -1, 1) must not be negative"},
        BadCase{"NegativeRadius", [](GameObject* o) { o->AddComponent<SphereCollider>()->radius = -0.5f; },
                "SphereCollider on 'Level/Enemy': radius -0.5 must not be negative"},
        BadCase{"NanHeight",
                [](GameObject* o) { o->AddComponent<CapsuleCollider>()->height = std::nanf(""); }, "height"},
        BadCase{"CapsuleDirection", [](GameObject* o) { o->AddComponent<CapsuleCollider>()->direction = 3; },
                "direction 3"},
        BadCase{"ConcaveMesh", [](GameObject* o) { o->AddComponent<MeshCollider>(); }, "convex is off"},
        BadCase{"JointWithoutConnectedBody",
                [](GameObject* o) {
                    // Gives the joint a body of its own, leaving connectedBody as the setting that
                    // is absent.
                    o->AddComponent<Rigidbody>();
                    o->AddComponent<CharacterJoint>();
                },
                "CharacterJoint on 'Level/Enemy': connectedBody is not set"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentTest, GoodContentHasNoProblems) {
    GameObject* bone = Child("Bone");
    bone->AddComponent<CapsuleCollider>();
    bone->AddComponent<Rigidbody>();
    GameObject* other = Child("Other");
    // The joint is added before its own Rigidbody and connected last; the check looks at the
    // finished objects, so this order is accepted.
    auto* joint = other->AddComponent<CharacterJoint>();
    other->AddComponent<Rigidbody>();
    joint->connectedBody = bone->GetComponent<Rigidbody>();
    EXPECT_TRUE(CheckPhysicsContent(*root).empty());
}

// A box refused for its negative size is taken in once the size is valid. Centred at y = 1 with
// height 1, its top is at 1.5, so a ray from y = 5 travels 3.5.
TEST_F(ContentTest, FixedCollidersJoinTheSimulation) {
    GameObject* enemy = Child("Enemy");
    enemy->transform()->SetPosition({0, 1, 0});
    auto* box = enemy->AddComponent<BoxCollider>();
    box->size = {1, -1, 1};
    Steps(1);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    box->size = {1, 1, 1};
    // No step runs between the change of size and this query, so the raycast itself has to take
    // the new size into account.
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

// Settings are checked when they change, not every step: a change in play is still caught,
// reported once, and mending it brings the joint back.
TEST_F(ContentTest, JointSettingsChangedInPlayAreCheckedAgain) {
    GameObject* bone = Child("Bone");
    bone->AddComponent<CapsuleCollider>();
    auto* parent = bone->AddComponent<Rigidbody>();
    // Kinematic, so the bone holds its place under gravity while the arm is jointed to it.
    parent->isKinematic = true;
    GameObject* arm = Child("Arm");
    arm->AddComponent<CapsuleCollider>();
    arm->AddComponent<Rigidbody>();
    auto* joint = arm->AddComponent<CharacterJoint>();
    joint->connectedBody = parent;
    PhysicsWorld& world = PhysicsWorld::For(scene);
    Steps(2);
    // Confirms that the joint was in the simulation to begin with; otherwise a count of 0 after
    // spoiling would prove nothing.
    ASSERT_EQ(world.jointCount(), 1);

    struct Change {
        const char* name;
        void (*spoil)(CharacterJoint&);
        void (*mend)(CharacterJoint&);
    };
    const Change changes[] = {
        {"swing1Limit", [](CharacterJoint& j) { j.swing1Limit.limit = -5.0f; },
         [](CharacterJoint& j) { j.swing1Limit.limit = 40.0f; }},
        {"projectionDistance", [](CharacterJoint& j) { j.projectionDistance = -1.0f; },
         [](CharacterJoint& j) { j.projectionDistance = 0.1f; }},
        {"axis", [](CharacterJoint& j) { j.axis = Vector3::zero(); },
         [](CharacterJoint& j) {
             j.axis = {1, 0, 0};
         }},
    };
    // Each round starts from a working joint and ends with one, so the rounds depend on mend
    // restoring a valid value. Three steps with the bad value must yield one error, and the step
    // after mending must add none.
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        errors.clear();
        change.spoil(*joint);
        Steps(3);
        EXPECT_EQ(world.jointCount(), 0);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("CharacterJoint on 'Level/Arm'"), std::string::npos) << errors[0];
        change.mend(*joint);
        Steps(1);
        EXPECT_EQ(world.jointCount(), 1);
        EXPECT_EQ(errors.size(), 1u);
    }
}

// Covers plain fields, an enum, a trigger flag and a reference from one component to another
// inside the copied tree.
TEST_F(ContentTest, InstantiateCopiesPhysicsComponents) {
    Scene templates("templates", false);
    GameObject* prefab = GameObject::Create("Debris", &templates);
    auto* body = prefab->AddComponent<Rigidbody>();
    body->mass = 3.0f;
    body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    auto* capsule = prefab->AddComponent<CapsuleCollider>();
    capsule->radius = 0.25f;
    capsule->isTrigger = true;
    GameObject* jointObject = GameObject::Create("Joint", &templates);
    jointObject->transform()->SetParent(prefab->transform());
    jointObject->AddComponent<Rigidbody>();
    auto* joint = jointObject->AddComponent<CharacterJoint>();
    // Points at a body within the same prefab; the copy must point at its own body and not back at
    // this one.
    joint->connectedBody = body;
    joint->swing1Limit.limit = 12.0f;

    GameObject* copy = Instantiate(prefab, root->transform());
    auto* copiedBody = copy->GetComponent<Rigidbody>();
    ASSERT_NE(copiedBody, nullptr);
    EXPECT_EQ(copiedBody->mass, 3.0f);
    EXPECT_EQ(copiedBody->collisionDetectionMode, CollisionDetectionMode::ContinuousDynamic);
    auto* copiedCapsule = copy->GetComponent<CapsuleCollider>();
    ASSERT_NE(copiedCapsule, nullptr);
    EXPECT_EQ(copiedCapsule->radius, 0.25f);
    EXPECT_TRUE(copiedCapsule->isTrigger);
    auto* copiedJoint = copy->transform()->GetChild(0)->gameObject()->GetComponent<CharacterJoint>();
    ASSERT_NE(copiedJoint, nullptr);
    // Compares addresses: equal masses would not show whether the reference had been moved over to
    // the copy.
    EXPECT_EQ(copiedJoint->connectedBody.get(), copiedBody);
    EXPECT_EQ(copiedJoint->swing1Limit.limit, 12.0f);
    Steps(2);
    // Only the copy's joint is counted here; the original belongs to the templates scene.
    EXPECT_EQ(PhysicsWorld::For(scene).jointCount(), 1);
}

}  // namespace

namespace {

// components is a JSON array inserted into the level text; mentions is a part of the resulting
// error message.
struct BadPrefab {
    const char* components;
    const char* mentions;
};

class BadPhysicsPrefab : public ::testing::TestWithParam<BadPrefab> {};

// A level file with impossible physics settings is refused when it is loaded, naming the place.
TEST_P(BadPhysicsPrefab, IsRefusedAtLoadNamingFileObjectAndComponent) {
    // Comes before loading, so that component names in the text, such as "BoxCollider", can be
    // matched to types.
    RegisterPhysicsTypes();
    // The raw string stops right after "components": and the closing text ends Arm, Enemy and
    // Level in turn, so the inserted array must be complete JSON by itself.
    std::string text =
        std::string(R"({"name": "Level", "children": [{"name": "Enemy", "children": [{"name": "Arm",
        "components": )") +
        GetParam().components + "}]}]}";
    try {
        LoadPrefabText(text, "Levels/Bad/Level.prefab.json");
        FAIL() << "no error";
    } catch (const ContentError& error) {
        // The path in a load error starts below the root, "Enemy/Arm", whereas the live checks
        // above include the root's name.
        EXPECT_THAT(error.what(), ::testing::HasSubstr("Levels/Bad/Level.prefab.json: object \"Enemy/Arm\""));
        EXPECT_THAT(error.what(), ::testing::HasSubstr(GetParam().mentions));
    }
}

// The second entry includes a Rigidbody beside the joint, so the unset connectedBody is what gets
// reported. Test names are made from the message text, and gtest needs them to be unique within
// the suite.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPhysicsPrefab,
    ::testing::Values(BadPrefab{R"([{"type": "BoxCollider", "fields": {"size": [1, -1, 1]}}])",
                                "field \"BoxCollider\": size (1, -1, 1) must not be negative"},
                      BadPrefab{R"([{"type": "Rigidbody"}, {"type": "CharacterJoint"}])",
                                "field \"CharacterJoint\": connectedBody is not set"}),
    [](const auto& info) { return CaseName(info.param.mentions); });

}  // namespace
