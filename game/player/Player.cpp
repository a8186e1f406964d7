/*
 * Runs the fighter through a level. StartLevel gathers the parts below the object, points the
 * solver's effectors at the IK targets and turns the body's colliders into triggers, so it has to
 * come before the methods that walk those lists. A contact then reaches OnHit, which queues an
 * attack, damage or shield event in the level data. Presses and blows switch the same targets and
 * handles, ManualLateUpdate settles what they show, and CoDamage turns the animated body into a
 * ragdoll.
 */
#include "player/Player.h"

#include <limits>
#include <memory>

#include "enemy/Enemy.h"
#include "enemy/EnemyWeakPointUi.h"  // Enemy.h reads the marker through its reference
#include "enemy/KilledLook.h"
#include "engine/animation/Animator.h"
#include "engine/camera/PathFollower.h"
#include "engine/core/Layers.h"
#include "engine/ik/FullBodyBipedIk.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/FrameProfiler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "input/DfButton.h"
#include "player/HandleRingLayout.h"
#include "player/PlayerHit.h"
#include "player/PlayerIkCollider.h"
#include "player/PlayerIkTransform.h"
#include "player/PlayerIkUi.h"
#include "player/PlayerIkUiArrow.h"
#include "replay/TransformRecorder.h"
#include "services/sound/SoundManager.h"
#include "state/Data.h"
#include "state/LevelRoot.h"
#include "state/ResourcesUtil.h"

using engine::Animator;
using engine::Collider;
using engine::HumanBodyBones;
using engine::Rigidbody;

namespace {

// Bone colliders are a little larger than the bones they wrap, so a limb brushing an enemy counts.
constexpr float kColliderGrowth = 1.1f;
// How fast the dead fighter's bodies are flung away from the enemy that struck.
constexpr float kDeathPushSpeed = 4.0f;
constexpr float kSparksScale = 0.5f;
// The handle pictures' drawn scale, the share of the picture's width out to the ring's outline,
// and how far a handle shrinks at most to keep clear of another before it is pushed aside.
constexpr float kHandleRingScale = 0.75f;
constexpr float kRingShare = 29.5f / 64.0f;
constexpr float kSmallestRing = 0.7f;
// The least clear space between two rings' outlines, in canvas units (pixels of a 540 wide screen).
constexpr float kRingGap = 4.0f;

// Components that are switched on, on objects that are active, on the object or below it.
template <typename T>
std::vector<T*> ActiveInChildren(const GameObject& root) {
    std::vector<T*> found;
    for (T* component : root.GetComponentsInChildren<T>())
        if (component->enabled())
            found.push_back(component);
    return found;
}

template <typename T>
std::vector<Ref<T>> RefsOf(const std::vector<T*>& components) {
    return {components.begin(), components.end()};
}

// Lists world poses depth first, a parent before its children: a root with an arm (holding a hand)
// and a leg gives root, arm, hand, leg as entries 0 to 3. RestorePoses counts in the same order,
// so a child added, removed or moved between the two walks would shift the entries after it.
void AppendPoses(Transform* transform, std::vector<Vector3>& positions, std::vector<Quaternion>& rotations) {
    positions.push_back(transform->position());
    rotations.push_back(transform->rotation());
    for (int i = 0; i < transform->childCount(); ++i)
        AppendPoses(transform->GetChild(i), positions, rotations);
}

// Puts the recorded poses back by visiting order: objects beyond the recording keep their pose.
void RestorePoses(Transform* transform, const std::vector<Vector3>& positions,
                  const std::vector<Quaternion>& rotations, size_t& index) {
    // The parent is placed first because moving it carries its children along; each child then
    // gets its own world pose. One index is shared by the whole recursion and goes on counting
    // past the end of the recording.
    if (index < positions.size())
        transform->SetPositionAndRotation(positions[index], rotations[index]);
    ++index;
    for (int i = 0; i < transform->childCount(); ++i)
        RestorePoses(transform->GetChild(i), positions, rotations, index);
}

// The enemy a touched collider belongs to, or none.
Ref<Enemy> EnemyOf(const GameObject& touched) {
    return touched.GetComponentInParent<Enemy>();
}
// A null enemy gives -1 even when the list holds an empty entry, and so does an enemy that is not
// in the list.
int IndexOf(const std::vector<Ref<Enemy>>& enemies, const Ref<Enemy>& enemy) {
    for (size_t i = 0; i < enemies.size(); ++i)
        if (enemy && enemies[i].get() == enemy.get())
            return static_cast<int>(i);
    return -1;
}

// The shield of `enemy` that the limb being dragged is inside, or none.
Collider* HeldLimbShield(const LevelData& level, const GameObject& limb, const PlayerIkCollider& ikCollider,
                         const Enemy* enemy) {
    // Only the dragged limb counts: the pointer must be down and the collider's type must equal
    // the held handle's. PlayerHit lists shields whether or not OnHit acts on the contact, so one
    // touched before the press is found too.
    const PlayerIkUi* held = level.pointerDownIkUi.get();
    if (!enemy || !level.pointerDown || !held || held->ikType() != ikCollider.ikType)
        return nullptr;
    const PlayerHit* hit = limb.GetComponent<PlayerHit>();
    return hit ? hit->ShieldOf(*enemy) : nullptr;
}

// What the hint arrow points at: the target enemy's weak point, or its hips; without a living
// target, the first living enemy's.
Transform* ArrowAim(const LevelData& level) {
    const Enemy* enemy =
        level.targetEnemy && !level.targetEnemy->killed() ? level.targetEnemy.get() : nullptr;
    for (size_t i = 0; !enemy && i < level.enemies.size(); ++i)
        if (level.enemies[i] && !level.enemies[i]->killed())
            enemy = level.enemies[i].get();
    Animator* animator = enemy ? enemy->animator() : nullptr;
    if (!animator)
        return nullptr;
    if (Transform* weakPoint = Enemy::WeakPointBone(animator, enemy->weakPointType()))
        return weakPoint;
    return animator->GetBoneTransform(HumanBodyBones::Hips);
}

bool IsLimbHandle(PlayerIkType type) {
    return type != PlayerIkType::Head && type != PlayerIkType::Body;
}

}  // namespace

void Player::DescribeType(TypeBuilder<Player>& t) {
    t.Field("_humanoid", &Player::_humanoid);
}

void Player::StartLevel(Data& data) {
    GameObject& self = *gameObject();
    _ik = self.GetComponentInChildren<engine::FullBodyBipedIk>();
    _ikTransforms = RefsOf(self.GetComponentsInChildren<PlayerIkTransform>(true));
    _ikUiButton = self.GetComponentInChildren<DfButton>();
    _iKUis = RefsOf(self.GetComponentsInChildren<PlayerIkUi>(true));
    _ikUiArrow = self.GetComponentInChildren<PlayerIkUiArrow>(true);
    // Comes before the first change to bones, colliders or solver, so a refused template leaves
    // them as they were.
    CheckTemplate();

    for (auto& ikTransform : _ikTransforms)
        ikTransform->StartLevel(_humanoid.get(), _ik.get());
    for (auto& ikUi : _iKUis)
        ikUi->StartLevel(_ikTransforms);

    if (engine::FullBodyBipedIk* ik = _ik.get()) {
        auto target = [this](PlayerIkType type) {
            PlayerIkTransform* ikTransform = FirstIkTransform(type);
            return Ref<Transform>(ikTransform ? ikTransform->transform() : nullptr);
        };
        // Hand and shoulder share one target, as do foot and thigh, so a dragged hand leads both
        // effectors of its arm. CheckTemplate has already made sure that the five types used here
        // have a target.
        ik->bodyEffector().target = target(PlayerIkType::Body);
        ik->leftHandEffector().target = target(PlayerIkType::LeftHand);
        ik->leftShoulderEffector().target = target(PlayerIkType::LeftHand);
        ik->rightHandEffector().target = target(PlayerIkType::RightHand);
        ik->rightShoulderEffector().target = target(PlayerIkType::RightHand);
        ik->leftFootEffector().target = target(PlayerIkType::LeftLeg);
        ik->leftThighEffector().target = target(PlayerIkType::LeftLeg);
        ik->rightFootEffector().target = target(PlayerIkType::RightLeg);
        ik->rightThighEffector().target = target(PlayerIkType::RightLeg);
    }

    // These six bones get a PlayerIkCollider, and OnHit lets only an object with one strike an
    // enemy; the rest of the body can still take damage or meet a shield. A bone that is missing
    // or has no rigid body makes the set-up throw.
    SetIk(PlayerIkType::Head, HumanBodyBones::Head);
    SetIk(PlayerIkType::Body, HumanBodyBones::Hips);
    SetIk(PlayerIkType::LeftHand, HumanBodyBones::LeftHand);
    SetIk(PlayerIkType::RightHand, HumanBodyBones::RightHand);
    SetIk(PlayerIkType::LeftLeg, HumanBodyBones::LeftFoot);
    SetIk(PlayerIkType::RightLeg, HumanBodyBones::RightFoot);

    GameObject* humanoid = _humanoid ? _humanoid->gameObject() : nullptr;
    if (humanoid) {
        engine::SetLayerRecursively(*humanoid, data.level->constants.layerPlayer);
        Data* shared = &data;
        for (Collider* collider : ActiveInChildren<Collider>(*humanoid)) {
            collider->isTrigger = true;
            auto* hit = collider->gameObject()->AddComponent<PlayerHit>();
            collider->gameObject()->SetTag("Player");
            Ref<Collider> own = collider;
            // The callback holds plain pointers to this player and to Data, so both have to
            // outlive the PlayerHit components. The collider is held as a Ref and tested at each
            // contact.
            hit->onTriggerEnter = [this, shared, own](Collider* other) {
                if (own && other)
                    OnHit(*shared, own.get(), other);
            };
        }
    }

    // The level starts with the targets riding on their bones at weight 0; JustPointerDown
    // reverses both.
    SetFollowBone(true);
    SetIkWeight(0.0f);
    SetIkUiArrow(data, PlayerIkType::None, false);
    if (data.user->testReplay && humanoid)
        SetTransformRecorder(humanoid);
}

// The parts the set-up cannot do without; a level template that lacks one is refused by name.
void Player::CheckTemplate() const {
    auto refuse = [this](const std::string& what) {
        throw std::runtime_error("[Player.StartLevel] " + gameObject()->GetName() + ": " + what);
    };
    if (!_humanoid)
        refuse("no humanoid set in _humanoid");
    if (!_ik)
        refuse("no full-body IK solver below the player");
    if (!_ikUiButton)
        refuse("no active DfButton below the player");
    // Head is left out because no effector takes its target from it. SetIk still demands the head
    // bone.
    for (PlayerIkType type : {PlayerIkType::Body, PlayerIkType::LeftHand, PlayerIkType::RightHand,
                              PlayerIkType::LeftLeg, PlayerIkType::RightLeg})
        if (!FirstIkTransform(type))
            refuse("no PlayerIkTransform of type " + std::to_string(static_cast<int>(type)));
}

void Player::SetIk(PlayerIkType ikType, HumanBodyBones bone) {
    Transform* boneTransform = _humanoid ? _humanoid->GetBoneTransform(bone) : nullptr;
    if (!boneTransform)
        throw std::runtime_error("[Player.SetIk] the humanoid has no bone " +
                                 std::string(engine::HumanBoneName(bone)));
    GameObject& object = *boneTransform->gameObject();
    auto* body = object.GetComponent<Rigidbody>();
    if (!body)
        throw std::runtime_error("[Player.SetIk] the bone " + object.GetName() + " has no rigid body");
    body->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousDynamic;
    auto* ikCollider = object.AddComponent<PlayerIkCollider>();
    ikCollider->ikType = ikType;
    // Sizes are scaled in place: a box side of 0.2 becomes 0.22, and a second run on the same bone
    // would make it 0.242 and add another PlayerIkCollider, so StartLevel must run once per
    // player. Shapes other than box and sphere keep their size.
    if (auto* box = object.GetComponent<engine::BoxCollider>())
        box->size = box->size * kColliderGrowth;
    if (auto* sphere = object.GetComponent<engine::SphereCollider>())
        sphere->radius *= kColliderGrowth;
    _ikColliders.push_back(ikCollider);
}

// Gives this object and everything below it a recorder of its own. StartLevel comes here only when
// testReplay is on, so switching the flag on later leaves ManualLateUpdate and StartReplay with an
// empty list.
void Player::SetTransformRecorder(GameObject* object) {
    auto* recorder = object->AddComponent<TransformRecorder>();
    recorder->Clear();
    recorder->Record();
    _recorders.push_back(recorder);
    Transform* transform = object->transform();
    for (int i = 0; i < transform->childCount(); ++i)
        SetTransformRecorder(transform->GetChild(i)->gameObject());
}

// With several targets of one type the first in the list wins and is the one the solver gets; the
// switching loops still reach all of them.
PlayerIkTransform* Player::FirstIkTransform(PlayerIkType ikType) const {
    for (const auto& ikTransform : _ikTransforms)
        if (ikTransform && ikTransform->ikType() == ikType)
            return ikTransform.get();
    return nullptr;
}

// ---- Handles and weights ----------------------------------------------------------------------

void Player::JustPointerDown(Data& data) {
    PlayerIkUi* pressed = data.level->pointerDownIkUi.get();
    PlayerIkType held = pressed ? pressed->ikType() : PlayerIkType::None;
    SetFollowBone(false);
    SetIkWeight(1.0f);
    SetIkUiArrow(data, PlayerIkType::None, false);
    // Walks the enum by number, so a handle's type has to lie between None and All to be hidden
    // here. Going type by type also hides the head and body handles, which SetIkUi with All would
    // pass over. With no handle held, `held` is None and nothing is spared.
    for (int value = static_cast<int>(PlayerIkType::None); value <= static_cast<int>(PlayerIkType::All);
         ++value) {
        auto type = static_cast<PlayerIkType>(value);
        if (type != PlayerIkType::None && type != PlayerIkType::All && type != held)
            SetIkUi(type, false);
    }
}

void Player::JustPointerUp(Data& data) {
    // During damage the handles stay hidden. Otherwise All brings back the limb handles only, so
    // head and body handles hidden by the press stay hidden.
    if (!data.level->process.damage)
        SetIkUi(PlayerIkType::All, true);
}

void Player::SetIkUi(PlayerIkType ikType, bool active) {
    for (auto& ikUi : _iKUis) {
        if (!ikUi)
            continue;
        bool addressed =
            ikType == PlayerIkType::All ? IsLimbHandle(ikUi->ikType()) : ikUi->ikType() == ikType;
        if (addressed)
            ikUi->gameObject()->SetActive(active);
    }
}

void Player::SetIkUi(bool active) {
    for (auto& ikUi : _iKUis)
        if (ikUi)
            ikUi->gameObject()->SetActive(active);
}

void Player::SetFollowBone(bool followBone) {
    for (auto& ikTransform : _ikTransforms)
        if (ikTransform)
            ikTransform->SetFollowBone(followBone);
}

void Player::SetIkWeight(float weight) {
    for (auto& ikTransform : _ikTransforms)
        if (ikTransform)
            ikTransform->SetIkWeight(weight);
}

void Player::SetIkUiArrow(Data& data, PlayerIkType ikType, bool active) {
    PlayerIkUiArrow* arrow = _ikUiArrow.get();
    if (!arrow)
        return;
    if (!active) {
        arrow->SetActive(false);
        return;
    }
    PlayerIkUi* handle = nullptr;
    for (auto& ikUi : _iKUis)
        if (ikUi && ikUi->ikType() == ikType) {
            handle = ikUi.get();
            break;
        }
    Transform* aim = ArrowAim(*data.level);
    // Without a handle to start at or an enemy to point to there is nothing to show.
    if (!handle || !aim) {
        arrow->SetActive(false);
        return;
    }
    arrow->Set(handle->transform(), aim);
    arrow->SetActive(true);
}

// Lays the shown handles' rings out apart on the screen (HandleRingLayout): each picture takes its
// ring's size, and a ring pushed off its bone is drawn where the layout put it.
void Player::FitHandleRings() {
    std::vector<HandleRing> rings;
    std::vector<PlayerIkUi*> handles;
    float canvasScale = 1.0f;
    for (auto& ikUi : _iKUis) {
        engine::Image* image = ikUi ? ikUi->image() : nullptr;
        // Handles that are hidden or have no picture take no part in the layout. `rings` and
        // `handles` grow together, so the last loop can pair them by index.
        if (!image || !ikUi->gameObject()->activeInHierarchy() || !image->sprite)
            continue;
        Transform* picture = image->transform();
        Vector3 at = engine::RectTransform::Of(ikUi->gameObject())->position();
        // Screen pixels per canvas unit: the canvas scaler's factor is part of the element's frame,
        // not of its transform.
        auto* pictureRect = engine::RectTransform::Of(image->gameObject());
        // The picture's scale from the last pass is part of the frame's scale and is divided out,
        // or it would be counted again on each call. A frame scale of 1.5 at a local scale of 0.75
        // gives 2 pixels per unit, and a picture 128 units wide then gets a ring radius of 88.5
        // pixels. The floor of 1e-6 avoids a division by zero.
        canvasScale = pictureRect->screenFrame().scale.x / std::max(picture->localScale().x, 1e-6f);
        float width = pictureRect->sizeDelta.x;
        rings.push_back(
            {{at.x, at.y}, kRingShare * width * canvasScale * kHandleRingScale, ikUi->pointerDown()});
        handles.push_back(ikUi.get());
    }
    LayOutHandleRings(rings, kRingGap * canvasScale, kSmallestRing);
    for (size_t i = 0; i < rings.size(); ++i) {
        // A ring the layout shrinks to 0.8 is drawn at 0.75 * 0.8 = 0.6. The scale goes on the
        // picture, the position on the handle's own object.
        float scale = kHandleRingScale * rings[i].scale;
        handles[i]->image()->transform()->SetLocalScale({scale, scale, scale});
        engine::RectTransform::Of(handles[i]->gameObject())
            ->SetPosition({rings[i].centre.x, rings[i].centre.y, 0.0f});
    }
}

void Player::ShowMove(Data& data) {
    Transform* aim = ArrowAim(*data.level);
    if (!aim)
        return;
    PlayerIkType nearest = PlayerIkType::None;
    float best = std::numeric_limits<float>::max();
    for (auto& ikUi : _iKUis) {
        if (!ikUi || !IsLimbHandle(ikUi->ikType()) || !ikUi->ikTransform() ||
            !ikUi->ikTransform()->boneTransform())
            continue;
        // Measured in the world from the limb's bone, not from its handle on the screen. The
        // strict comparison keeps the first of two equally near limbs; with no usable limb
        // `nearest` stays None and the arrow is left as it is.
        float distance = Vector3::Distance(ikUi->ikTransform()->boneTransform()->position(), aim->position());
        if (distance < best) {
            best = distance;
            nearest = ikUi->ikType();
        }
    }
    if (nearest != PlayerIkType::None)
        SetIkUiArrow(data, nearest, true);
}

void Player::KeepIkTargetsWithinReach() {
    for (auto& ikTransform : _ikTransforms)
        if (ikTransform)
            ikTransform->KeepWithinReachOfLastSolve();
}

void Player::ManualLateUpdate(Data& data) {
    for (auto& ikTransform : _ikTransforms)
        if (ikTransform)
            ikTransform->ManualLateUpdate();
    for (auto& ikUi : _iKUis)
        if (ikUi)
            ikUi->ManualLateUpdate();
    // Reads the handles' positions and may move them, so it runs after the handles' own update and
    // before the arrow's, which starts at a handle's transform.
    FitHandleRings();
    if (_ikUiArrow)
        _ikUiArrow->ManualLateUpdate();
    if (data.user->testReplay) {
        engine::FrameProfiler::Scope profiled(engine::FramePhase::Recorders);
        for (auto& recorder : _recorders)
            if (recorder)
                recorder->ManualLateUpdate();
    }
}

// ---- Contacts, blows and trails ---------------------------------------------------------------

void Player::OnHit(Data& data, Collider* collider, Collider* other) {
    LevelData& level = *data.level;
    // Contacts outside this window are dropped, not kept for later.
    if (!level.process.setIk || !level.process.eventEnabled())
        return;
    GameObject& own = *collider->gameObject();
    GameObject& touched = *other->gameObject();
    // This is the point of the other collider's bounds nearest to the player's own position, not
    // the spot where the limb touched.
    Vector3 hitPosition = other->ClosestPointOnBounds(transform()->position());
    Ref<Enemy> enemy = EnemyOf(touched);
    if (own.CompareTag("Player") && touched.CompareTag("EnemyAttack")) {
        auto damage = std::make_shared<DamageData>();
        damage->enemy = enemy;
        damage->hitPosition = hitPosition;
        level.damages.push_back(damage);
    } else if (own.CompareTag("Player") && touched.CompareTag("EnemyShield")) {
        auto shield = std::make_shared<ShieldData>();
        shield->enemy = enemy;
        shield->hitPosition = hitPosition;
        level.shields.push_back(shield);
    } else if (touched.CompareTag("Enemy")) {
        auto* ikCollider = own.GetComponent<PlayerIkCollider>();
        if (!ikCollider)
            return;
        // The held limb reaching the body through the shield it is pressed into is stopped by the
        // shield: the shield's contact began before this one and was not told again.
        if (Collider* shield = HeldLimbShield(level, own, *ikCollider, enemy.get())) {
            auto blocked = std::make_shared<ShieldData>();
            blocked->enemy = enemy;
            blocked->hitPosition = shield->ClosestPointOnBounds(transform()->position());
            level.shields.push_back(blocked);
            return;
        }
        // hitDirection is not filled in here, yet Attack multiplies by it, so it has to be set
        // before the event is handed to Attack.
        auto attack = std::make_shared<AttackData>();
        attack->ikCollider = ikCollider;
        attack->hitPosition = hitPosition;
        attack->enemy = enemy;
        attack->enemyIndex = IndexOf(level.enemies, enemy);
        level.attacks.push_back(attack);
    }
}

void Player::Attack(Data& data, const AttackData& attack) {
    if (Pelto::SoundManager* sound = Pelto::SoundManager::Instance)
        sound->PlaySe("se_kick", 0.0f, false, true, 1.0f, 0.0f);
    if (_ikUiButton)
        _ikUiButton->gameObject()->SetActive(false);
    SetIkUiArrow(data, PlayerIkType::None, false);
    SetFollowBone(false);
    SetIkUi(false);
    Vector3 force = attack.hitDirection * data.level->constants.ikPower;
    // Every target is told of the blow along with the held limb's type, or None when no handle is
    // held. SetFollowBone(false) has to come before this, so that the targets are free of their
    // bones when the force arrives.
    PlayerIkUi* held = data.level->pointerDownIkUi.get();
    PlayerIkType type = held ? held->ikType() : PlayerIkType::None;
    for (auto& ikTransform : _ikTransforms)
        if (ikTransform)
            ikTransform->Attack(type, force);
}

void Player::OnEndAttack(Data& data) {
    // The type is read afresh, so pointerDownIkUi has to stay as it was in Attack for the targets
    // to be given the same type. Following resumes after the targets have ended the blow; the
    // button and handles that Attack hid are not shown again here.
    PlayerIkUi* held = data.level->pointerDownIkUi.get();
    PlayerIkType type = held ? held->ikType() : PlayerIkType::None;
    for (auto& ikTransform : _ikTransforms)
        if (ikTransform)
            ikTransform->OnEndAttack(type);
    SetFollowBone(true);
}

// Here All reaches every target, head and body included, unlike in SetIkUi.
void Player::SetTrail(Data& data, PlayerIkType ikType, bool active) {
    for (auto& ikTransform : _ikTransforms)
        if (ikTransform && (ikType == PlayerIkType::All || ikTransform->ikType() == ikType))
            ikTransform->SetTrail(data, active);
}

void Player::StartReplay(Data&) {
    for (auto& recorder : _recorders)
        if (recorder)
            recorder->Play();
}

// ---- Death ------------------------------------------------------------------------------------

Routine Player::CoDamage(Data& data, Vector3 hitPosition, Vector3 direction) {
    // These live in the coroutine's frame across the waits, as do hitPosition and direction, which
    // are taken by value. The player itself has to exist until the routine ends.
    std::vector<Vector3> positions;
    std::vector<Quaternion> rotations;
    size_t restoreIndex = 0;
    GameObject& self = *gameObject();

    // What drives the body is stopped first: animators, path followers and leftover velocity.
    // `bodies` is gathered once here and its entries are tested again after the waits.
    for (Animator* animator : ActiveInChildren<Animator>(self))
        animator->SetEnabled(false);
    engine::PathFollower::DisableAll(&self);
    std::vector<Ref<Rigidbody>> bodies = RefsOf(ActiveInChildren<Rigidbody>(self));
    for (auto& body : bodies)
        body->SetVelocity(Vector3::zero());
    KilledLook::Apply(self);
    for (engine::CharacterJoint* joint : ActiveInChildren<engine::CharacterJoint>(self)) {
        joint->projectionAngle = 180.0f;
        joint->enableProjection = true;
    }
    GameObject* sparks = ResourcesUtil::Instantiate("Effects/SparksHit", LevelRootTransform(*data.level));
    sparks->transform()->SetPosition(hitPosition);
    sparks->transform()->SetLocalScale({kSparksScale, kSparksScale, kSparksScale});
    SetIkUi(false);
    co_yield engine::WaitForEndOfFrame{};

    // The pose is taken at the end of the hit frame. Putting it back a frame later undoes whatever
    // moved the bones in between, so the ragdoll starts from the pose in which the fighter was
    // struck.
    AppendPoses(transform(), positions, rotations);
    co_yield nullptr;

    RestorePoses(transform(), positions, rotations, restoreIndex);
    // The bones' bodies are kinematic while the animation drives them; the dead body falls freely.
    for (auto& body : bodies)
        if (body) {
            // The body is made dynamic before it gets its velocity, so the push acts on a body
            // that physics moves. direction is not normalised here: at length 1 the speed is 4, at
            // length 0.5 it is 2.
            body->isKinematic = false;
            body->SetVelocity(direction * kDeathPushSpeed);
        }
    // Triggers pass through what they touch; as solid colliders they let the falling body come to
    // rest on the ground.
    for (Collider* collider : ActiveInChildren<Collider>(self))
        collider->isTrigger = false;
    if (_ik)
        _ik->SetEnabled(false);
}
