#include "autoplay/ExpertPoser.h"

#include <limits>

#include "autoplay/Finger.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyWeakPointUi.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "player/Player.h"
#include "player/PlayerIkTransform.h"
#include "player/PlayerIkUi.h"
#include "state/Data.h"

namespace {

// A drag takes about a third of a second of frames, as a quick thumb does.
constexpr int kDragFrames = 20;
// How long a pose is held before letting go if nothing has happened.
constexpr int kHoldFrames = 240;

}  // namespace

void ExpertPoser::StartAttempt(int retries) {
    retries_ = retries;
    blocks_ = 0;
    blocked_ = false;
    stoppedLimbs_ = 0;
    step_ = Step::Watch;
    framesInStep_ = 0;
}

void ExpertPoser::Pose(Data& data, Finger& finger) {
    LevelData& level = *data.level;
    Player* player = level.player.get();
    Enemy* enemy = level.targetEnemy.get();
    bool posing = PhaseTakesInput(level);
    if (level.process.shield && !blocked_) {
        ++blocks_;
        stoppedLimbs_ |= 1u << held_;
    }
    blocked_ = level.process.shield;
    ++framesInStep_;
    switch (step_) {
        case Step::Watch: {
            if (!posing || !player || !enemy)
                return;
            PlayerIkUi* handle = BestHandle(data, *enemy);
            if (!handle)
                return;
            start_ = ScreenOf(engine::RectTransform::Of(handle->gameObject()));
            goal_ = GoalOnScreen(*enemy, start_);
            finger.Down(start_);
            held_ = static_cast<int>(handle->ikType());
            step_ = Step::Drag;
            framesInStep_ = 0;
            return;
        }
        case Step::Drag: {
            if (!posing || !enemy) {
                Release(finger);
                return;
            }
            // The weak point moves with the enemy: aim at where it is now.
            goal_ = GoalOnScreen(*enemy, finger.at());
            float left = static_cast<float>(kDragFrames - framesInStep_);
            finger.Move(left <= 1.0f ? goal_ : finger.at() + (goal_ - finger.at()) / left);
            if (framesInStep_ >= kDragFrames) {
                push_ = (goal_ - start_) / static_cast<float>(kDragFrames);
                step_ = Step::Hold;
                framesInStep_ = 0;
            }
            return;
        }
        case Step::Hold: {
            if (!posing || framesInStep_ >= kHoldFrames) {
                Release(finger);
                return;
            }
            // A blow that has not landed yet needs the limb pushed on through the target, as a
            // player keeps pushing: go on past it, up to half the drag again.
            finger.Move(framesInStep_ <= kDragFrames / 2 ? finger.at() + push_ : finger.at());
            return;
        }
    }
}

void ExpertPoser::Release(Finger& finger) {
    finger.Up();
    step_ = Step::Watch;
    framesInStep_ = 0;
}

// The visible handle of a hand or foot whose bone lies nearest the weak point (farthest, for a
// mistake).
PlayerIkUi* ExpertPoser::BestHandle(Data& data, Enemy& enemy) const {
    Transform* weakPoint = AimBone(enemy);
    Vector3 target = weakPoint ? weakPoint->position() : enemy.transform()->position();
    PlayerIkUi* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    bool anyFree = false;
    for (const Ref<PlayerIkUi>& handle : data.level->player->iKUis())
        if (handle && IsVisibleLimbHandle(*handle) &&
            !(stoppedLimbs_ & (1u << static_cast<int>(handle->ikType()))))
            anyFree = true;
    for (const Ref<PlayerIkUi>& handle : data.level->player->iKUis()) {
        PlayerIkUi* ui = handle.get();
        if (!ui || !IsVisibleLimbHandle(*ui))
            continue;
        if (anyFree && (stoppedLimbs_ & (1u << static_cast<int>(ui->ikType()))))
            continue;
        Transform* bone = ui->ikTransform()->boneTransform();
        if (!bone)
            continue;
        // A mistake takes the limb farthest from the enemy, so no touch of it can count as a blow.
        float distance = Vector3::Distance(bone->position(), target) * (mistake_ ? -1.0f : 1.0f);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = ui;
        }
    }
    return best;
}

Transform* ExpertPoser::AimBone(Enemy& enemy) const {
    engine::Animator* animator = enemy.animator();
    int turn = (retries_ + blocks_) % 3;
    if (turn == 1 && animator)
        if (Transform* chest = animator->GetBoneTransform(engine::HumanBodyBones::Chest))
            return chest;
    if (turn == 2 && animator)
        if (Transform* hips = animator->GetBoneTransform(engine::HumanBodyBones::Hips))
            return hips;
    return Enemy::WeakPointBone(animator, enemy.weakPointType());
}

// Where the finger goes: onto the aim, or for a mistake as far from the enemy as the screen allows
// in the other direction.
Vector2 ExpertPoser::GoalOnScreen(Enemy& enemy, Vector2 from) const {
    engine::Camera* camera = engine::Camera::main();
    Transform* weakPoint = AimBone(enemy);
    Vector3 world = weakPoint ? weakPoint->position() : enemy.transform()->position();
    Vector3 screen = camera ? camera->WorldToScreenPoint(world) : Vector3(from.x, from.y, 0.0f);
    Vector2 target{screen.x, screen.y};
    if (!mistake_)
        return target;
    Vector2 away = from - target;
    if (away.magnitude() < 1.0f)
        away = {-1.0f, 0.0f};
    Vector2 goal = from + away.normalized() * 0.3f * static_cast<float>(engine::Screen::width());
    goal.x = Mathf::Clamp(goal.x, 0.0f, static_cast<float>(engine::Screen::width()));
    goal.y = Mathf::Clamp(goal.y, 0.0f, static_cast<float>(engine::Screen::height()));
    return goal;
}
