// The fighter's set-up at the level start, on the real template: targets bound to bones and to the
// solver at weight 0, handles hidden, hit volumes on every active collider.
#include <map>

#include "FighterFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "player/PlayerHit.h"
#include "replay/TransformRecorder.h"

using engine::BipedEffector;
using engine::HumanBodyBones;

namespace {

using PlayerSetUpTest = FighterTest;

// Counts the transform itself plus everything below it by recursion, so a leaf gives 1 and a
// parent with two leaf children gives 1 + 1 + 1 = 3. The recorder test compares this number with
// the length of the recorder list.
int CountObjects(Transform* transform) {
    int count = 1;
    for (int i = 0; i < transform->childCount(); ++i)
        count += CountObjects(transform->GetChild(i));
    return count;
}

TEST_F(PlayerSetUpTest, HandlesHiddenWeightsZeroAndLimbTargetsOnTheirBones) {
    // The template draws no handle before its set-up; one left active is hidden by the set-up too.
    for (const auto& ui : fighter->GetComponentsInChildren<PlayerIkUi>(true)) {
        EXPECT_FALSE(ui->gameObject()->activeSelf()) << ui->gameObject()->GetName();
        // Switched on by hand so that the check after StartLevel proves something: handles that
        // were still hidden from the template would pass it even if the set-up never touched them.
        ui->gameObject()->SetActive(true);
    }
    player->StartLevel(*data);
    Frames(3);

    // One handle for each of the six body parts: head, body, two hands and two legs. The count is
    // asserted first because an empty list would let the loop below pass without checking
    // anything.
    ASSERT_EQ(player->iKUis().size(), 6u);
    for (const auto& ui : player->iKUis()) {
        EXPECT_FALSE(ui->gameObject()->activeSelf()) << ui->gameObject()->GetName();
        // Each handle must drag the target of its own type; a handle wired to another limb's
        // target would still be hidden and would pass the check above.
        EXPECT_EQ(ui->ikTransform(), Target(ui->ikType())) << ui->gameObject()->GetName();
    }
    ASSERT_TRUE(player->ik());
    // Walks the effectors by index, so one added to the solver later is covered without a change
    // here. The comparison with zero is exact, because any small weight left over would already
    // let a target pull on the pose.
    for (int e = 0; e < engine::kBipedEffectorCount; ++e) {
        const auto& effector = player->ik()->solver.effector(static_cast<BipedEffector>(e));
        EXPECT_EQ(effector.positionWeight, 0.0f) << engine::BipedEffectorName(static_cast<BipedEffector>(e));
        EXPECT_EQ(effector.rotationWeight, 0.0f) << engine::BipedEffectorName(static_cast<BipedEffector>(e));
    }
    ASSERT_TRUE(player->ikUiButton());
    // The button is checked through its whole chain of parents, since an active button under an
    // inactive canvas would not show. For the arrow its own flag is enough, as being off itself
    // hides it whatever its parents do.
    EXPECT_TRUE(player->ikUiButton()->gameObject()->activeInHierarchy());
    ASSERT_TRUE(player->ikUiArrow());
    EXPECT_FALSE(player->ikUiArrow()->gameObject()->activeSelf());

    const std::pair<PlayerIkType, HumanBodyBones> limbs[] = {
        {PlayerIkType::LeftHand, HumanBodyBones::LeftHand},
        {PlayerIkType::RightHand, HumanBodyBones::RightHand},
        {PlayerIkType::LeftLeg, HumanBodyBones::LeftFoot},
        {PlayerIkType::RightLeg, HumanBodyBones::RightFoot}};
    // The leg types are bound to the foot bones, not to the shins or thighs, so the end of the
    // limb is what a leg target follows.
    for (auto [type, bone] : limbs) {
        PlayerIkTransform* target = Target(type);
        ASSERT_TRUE(target);
        EXPECT_TRUE(target->followBone());
        EXPECT_EQ(target->boneTransform(), Bone(bone));
        EXPECT_LT(Vector3::Distance(target->transform()->position(), Bone(bone)->position()), 1e-4f)
            << target->gameObject()->GetName() << " follows its bone";
        // Asserted, not expected, because the next line dereferences the collider.
        ASSERT_TRUE(target->sphereCollider());
        EXPECT_FALSE(target->sphereCollider()->enabled()) << "a target's collider is on only during a blow";
        EXPECT_EQ(target->rigidbody()->collisionDetectionMode,
                  engine::CollisionDetectionMode::ContinuousDynamic);
    }
    // Head and body targets never follow: they stay where the template put them.
    Vector3 body = Target(PlayerIkType::Body)->transform()->position();
    // More frames pass so that a target which wrongly followed a bone would have time to move; the
    // positions are then compared exactly, with no tolerance for drift.
    Frames(10);
    EXPECT_EQ(Target(PlayerIkType::Body)->transform()->position(), body);
}

// Nine effectors share five targets: each shoulder takes the target of its hand and each thigh
// that of its foot, so moving one limb target drives both ends of the limb. The targets are bound
// inside StartLevel, and no frame has to pass before they can be read.
TEST_F(PlayerSetUpTest, EffectorsGetTheirBodyPartsTargets) {
    player->StartLevel(*data);
    auto& solver = player->ik()->solver;
    auto targetOf = [&](BipedEffector effector) { return solver.effector(effector).target.get(); };
    auto transformOf = [&](PlayerIkType type) { return Target(type)->transform(); };
    EXPECT_EQ(targetOf(BipedEffector::Body), transformOf(PlayerIkType::Body));
    EXPECT_EQ(targetOf(BipedEffector::LeftHand), transformOf(PlayerIkType::LeftHand));
    EXPECT_EQ(targetOf(BipedEffector::LeftShoulder), transformOf(PlayerIkType::LeftHand));
    EXPECT_EQ(targetOf(BipedEffector::RightHand), transformOf(PlayerIkType::RightHand));
    EXPECT_EQ(targetOf(BipedEffector::RightShoulder), transformOf(PlayerIkType::RightHand));
    EXPECT_EQ(targetOf(BipedEffector::LeftFoot), transformOf(PlayerIkType::LeftLeg));
    EXPECT_EQ(targetOf(BipedEffector::LeftThigh), transformOf(PlayerIkType::LeftLeg));
    EXPECT_EQ(targetOf(BipedEffector::RightFoot), transformOf(PlayerIkType::RightLeg));
    EXPECT_EQ(targetOf(BipedEffector::RightThigh), transformOf(PlayerIkType::RightLeg));
    Transform* head = transformOf(PlayerIkType::Head);
    for (int e = 0; e < engine::kBipedEffectorCount; ++e)
        EXPECT_NE(targetOf(static_cast<BipedEffector>(e)), head) << "the head target drives no effector";
}

// Takes the colliders' state and sizes before the set-up, runs StartLevel, then compares. Three
// rules are covered: every object of the humanoid changes layer, only colliders that were enabled
// become hit volumes, and the bones in the parts table get a marker and larger boxes or spheres.
TEST_F(PlayerSetUpTest, EveryActiveColliderBecomesAHitVolumeOnThePlayerLayer) {
    Transform* leftLowerArm = Bone(HumanBodyBones::LeftLowerArm);
    auto* switchedOff = leftLowerArm->GetComponent<engine::CapsuleCollider>();
    ASSERT_TRUE(switchedOff);
    // This has to come before StartLevel, because the set-up decides by whether a collider is
    // enabled at that moment.
    switchedOff->SetEnabled(false);
    // Sizes as the template has them.
    Vector3 footSize = Bone(HumanBodyBones::LeftFoot)->GetComponent<engine::BoxCollider>()->size;
    // Sizes are copied out as plain values. The set-up changes the colliders in place, so reading
    // them through the pointer later would compare the new size with itself.
    float headRadius = Bone(HumanBodyBones::Head)->GetComponent<engine::SphereCollider>()->radius;
    auto* shin = Bone(HumanBodyBones::LeftLowerLeg)->GetComponent<engine::CapsuleCollider>();
    float shinRadius = shin->radius, shinHeight = shin->height;

    player->StartLevel(*data);

    GameObject* humanoid = player->humanoid()->gameObject();
    // The layer goes to objects without a collider and to inactive ones as well, hence the search
    // with true. The arm whose collider is off is included; only its collider is left out of the
    // hit volumes.
    for (const auto& object : humanoid->GetComponentsInChildren<Transform>(true))
        EXPECT_EQ(object->gameObject()->layer(), data->level->constants.layerPlayer) << object->GetName();
    for (engine::Collider* collider : humanoid->GetComponentsInChildren<engine::Collider>(true)) {
        const std::string& name = collider->gameObject()->GetName();
        if (collider == switchedOff) {
            EXPECT_FALSE(collider->isTrigger) << "a collider off at set-up stays solid";
            EXPECT_FALSE(collider->GetComponent<PlayerHit>());
            continue;
        }
        EXPECT_TRUE(collider->isTrigger) << name;
        EXPECT_TRUE(collider->GetComponent<PlayerHit>()) << name;
        EXPECT_EQ(collider->gameObject()->tag(), "Player") << name;
    }

    // One limb marker per body part, in the table's order, on bones whose bodies sweep.
    const std::pair<PlayerIkType, HumanBodyBones> parts[] = {
        {PlayerIkType::Head, HumanBodyBones::Head},
        {PlayerIkType::Body, HumanBodyBones::Hips},
        {PlayerIkType::LeftHand, HumanBodyBones::LeftHand},
        {PlayerIkType::RightHand, HumanBodyBones::RightHand},
        {PlayerIkType::LeftLeg, HumanBodyBones::LeftFoot},
        {PlayerIkType::RightLeg, HumanBodyBones::RightFoot}};
    // Guards the indexing below, which would run past the end of a shorter marker list.
    ASSERT_EQ(player->ikColliders().size(), std::size(parts));
    // Comparing entry i with entry i pins the order as well as the contents. The body's marker
    // sits on the hips, and those of the legs on the feet.
    for (size_t i = 0; i < std::size(parts); ++i) {
        PlayerIkCollider* marker = player->ikColliders()[i].get();
        EXPECT_EQ(marker->ikType, parts[i].first);
        EXPECT_EQ(marker->transform(), Bone(parts[i].second));
        EXPECT_EQ(marker->GetComponent<engine::Rigidbody>()->collisionDetectionMode,
                  engine::CollisionDetectionMode::ContinuousDynamic);
    }
    // Boxes and spheres on those bones grow by a tenth; capsules keep their size.
    Vector3 grown = Bone(HumanBodyBones::LeftFoot)->GetComponent<engine::BoxCollider>()->size;
    // All three axes are scaled alike, so a side of 0.2 becomes 0.22. The tolerance covers
    // rounding in the float product.
    EXPECT_NEAR(grown.x, footSize.x * 1.1f, 1e-6f);
    EXPECT_NEAR(grown.y, footSize.y * 1.1f, 1e-6f);
    EXPECT_NEAR(grown.z, footSize.z * 1.1f, 1e-6f);
    EXPECT_NEAR(Bone(HumanBodyBones::Head)->GetComponent<engine::SphereCollider>()->radius, headRadius * 1.1f,
                1e-6f);
    // Exact equality, because a size that was never multiplied must come back unchanged to the
    // last bit.
    EXPECT_EQ(shin->radius, shinRadius);
    EXPECT_EQ(shin->height, shinHeight);
}

// The hips already carry a box in the template and get a sphere here before the set-up runs. Both
// must grow, the sphere from 0.2 to 0.22, so the set-up may not stop at the first collider it
// finds on a bone.
TEST_F(PlayerSetUpTest, BoneWithBoxAndSphereGrowsBoth) {
    GameObject* hips = Bone(HumanBodyBones::Hips)->gameObject();
    auto* sphere = hips->AddComponent<engine::SphereCollider>();
    sphere->radius = 0.2f;
    Vector3 box = hips->GetComponent<engine::BoxCollider>()->size;
    player->StartLevel(*data);
    EXPECT_NEAR(sphere->radius, 0.22f, 1e-6f);
    EXPECT_NEAR(hips->GetComponent<engine::BoxCollider>()->size.x, box.x * 1.1f, 1e-6f);
}

TEST_F(PlayerSetUpTest, RecordersOnEveryObjectOfTheHumanoidOnlyWhenReplayIsTested) {
    for (bool testReplay : {true, false}) {
        SCOPED_TRACE(testReplay ? "replay on" : "replay off");
        // Set before StartLevel, since the recorders are made, or not, during the set-up.
        data->user->testReplay = testReplay;
        // A fresh copy for each pass: recorders added in the first pass would otherwise still be
        // there when the second expects none.
        GameObject* copy = ResourcesUtil::Instantiate("Players/Fighter", level->transform());
        auto* fresh = copy->GetComponent<Player>();
        fresh->StartLevel(*data);
        Transform* humanoid = fresh->humanoid()->transform();
        if (!testReplay) {
            EXPECT_TRUE(fresh->recorders().empty());
            EXPECT_TRUE(copy->GetComponentsInChildren<TransformRecorder>(true).empty());
            continue;
        }
        // One recorder per object, inactive branches included, and asserted so that front() below
        // is never called on an empty list.
        ASSERT_EQ(static_cast<int>(fresh->recorders().size()), CountObjects(humanoid));
        EXPECT_EQ(fresh->recorders().front()->transform(), humanoid) << "each object before its descendants";
        for (const auto& recorder : fresh->recorders())
            EXPECT_TRUE(recorder->recording());
    }
}

// A level template missing a part the set-up needs is refused, naming the part.
TEST_F(PlayerSetUpTest, MissingTemplatePartsAreNamed) {
    // Each pair holds the path of the part to spoil and the text the error must contain.
    const std::pair<const char*, const char*> parts[] = {
        {"IK", "IK solver"},
        {"Canvas/Button", "DfButton"},
        {"IkTargets/LeftLeg", "PlayerIkTransform of type 5"},
        {"Humanoid/Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot", "LeftFoot"}};
    for (auto [path, named] : parts) {
        SCOPED_TRACE(path);
        GameObject* copy = ResourcesUtil::Instantiate("Players/Fighter", level->transform());
        Transform* part = copy->transform()->Find(path);
        ASSERT_TRUE(part);
        std::string which = path;
        // The kind of damage depends on the path: the foot keeps its object but loses its
        // rigidbody, the limb target is destroyed outright, and the solver and button are only
        // deactivated. An inactive part of the last kind must therefore count as missing.
        if (which.ends_with("LeftFoot"))
            Object::DestroyImmediate(part->GetComponent<engine::Rigidbody>());
        else if (which.starts_with("IkTargets"))
            Object::DestroyImmediate(part->gameObject());  // inactive targets still count
        else
            part->gameObject()->SetActive(false);
        // ADD_FAILURE is reached only if StartLevel returns normally. It does not end the test, so
        // the remaining parts are still tried, each on its own copy.
        try {
            copy->GetComponent<Player>()->StartLevel(*data);
            ADD_FAILURE() << "the set-up went on without " << path;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(named), std::string::npos) << error.what();
        }
    }
}

}  // namespace
