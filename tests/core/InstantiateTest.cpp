/*
 * Instantiate is tested on templates kept in a scene where nothing wakes, with the clone going
 * into the fixture's live scene. Journal's reference fields show how a copy is wired: what pointed
 * inside the tree points to the clone's counterpart, what pointed outside is kept. The shared call
 * list shows when the clone wakes.
 */
#include "CoreFixture.h"

#include "engine/core/Instantiate.h"

using namespace engine;

namespace {

using InstantiateTest = CoreTest;

TEST_F(InstantiateTest, CopiesTheTreeAndRetargetsInternalReferences) {
    Scene templates("templates", false);
    GameObject* external = GameObject::Create("external");
    GameObject* root = GameObject::Create("root", &templates);
    GameObject* arm = GameObject::Create("arm", &templates);
    arm->transform()->SetParent(root->transform());
    arm->transform()->SetLocalPosition({1, 2, 3});
    arm->SetTag("Limb");
    arm->SetLayer(11);
    auto* rootJournal = root->AddComponent<Journal>();
    auto* armJournal = arm->AddComponent<Journal>();
    rootJournal->label = "r";
    rootJournal->target = arm;
    rootJournal->buddy = armJournal;
    // One reference inside the copied tree and one outside, so a single list covers both outcomes.
    rootJournal->points = {arm->transform(), external->transform()};
    armJournal->label = "a";
    armJournal->target = external;
    armJournal->SetEnabled(false);
    EXPECT_TRUE(Journal::calls.empty()) << "templates never wake";

    GameObject* holder = GameObject::Create("holder");
    holder->transform()->SetPosition({10, 0, 0});
    GameObject* copy = Instantiate(root, holder->transform());

    EXPECT_EQ(copy->GetName(), "root(Clone)");
    EXPECT_EQ(copy->transform()->parent(), holder->transform());
    Transform* copiedArm = copy->transform()->Find("arm");
    ASSERT_NE(copiedArm, nullptr);
    // The holder is at x = 10 and the arm's local x is 1, so the world x is 11.
    EXPECT_EQ(copiedArm->position(), Vector3(11, 2, 3)) << "local placement kept under the new parent";
    EXPECT_EQ(copiedArm->gameObject()->tag(), "Limb");
    EXPECT_EQ(copiedArm->gameObject()->layer(), 11);

    auto* copiedRoot = copy->GetComponent<Journal>();
    auto* copiedArmJournal = copiedArm->GetComponent<Journal>();
    EXPECT_EQ(copiedRoot->target.get(), copiedArm->gameObject());
    EXPECT_EQ(copiedRoot->buddy.get(), copiedArmJournal);
    EXPECT_EQ(copiedRoot->points[0].get(), copiedArm);
    EXPECT_EQ(copiedRoot->points[1].get(), external->transform()) << "outside references stay";
    EXPECT_EQ(copiedArmJournal->target.get(), external);
    EXPECT_FALSE(copiedArmJournal->enabled());
    // The arm's journal is disabled but its object is active, so it gets Awake and no OnEnable.
    // The labels r and a appear because the fields were copied before Awake ran.
    EXPECT_EQ(Journal::calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "a.Awake"}))
        << "the copy wakes once complete, with its fields already set";
    EXPECT_EQ(rootJournal->target.get(), arm) << "the original is untouched";
}

TEST_F(InstantiateTest, AnUnregisteredComponentIsAClearError) {
    struct Unregistered : Behaviour {};
    Scene templates("templates", false);
    GameObject* root = GameObject::Create("root", &templates);
    root->AddComponent<Unregistered>();
    EXPECT_THROW(Instantiate(root, nullptr), std::logic_error);
    // The failed copy must leave nothing half-built in the live scene.
    EXPECT_EQ(scene.objectCount(), 0u);
}

}  // namespace
