#include "autoplay/AutoPlayer.h"

#include <limits>

#include "enemy/Enemy.h"
#include "enemy/EnemyWeakPointUi.h"
#include "engine/animation/Animator.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "level/Level.h"
#include "player/Player.h"
#include "player/PlayerIkTransform.h"
#include "player/PlayerIkUi.h"
#include "state/Data.h"
#include "ui/UiManager.h"
#include "ui/UiReplay.h"

namespace {

// The mouse's pointer: the level reads the pointer position the mouse (or first finger) gives.
constexpr int kFinger = -1;
// A drag takes about a third of a second of frames, as a quick thumb does.
constexpr int kDragFrames = 20;
// How long a pose is held before letting go if nothing has happened.
constexpr int kHoldFrames = 240;
// The replay is watched this many frames before tapping next.
constexpr int kReplayFrames = 150;

Vector2 ScreenOf(engine::RectTransform* rect) {
    Vector3 p = rect->position();
    return {p.x, p.y};
}

}  // namespace

AutoPlayer::AutoPlayer(int attempts, bool mistake, Report report)
    : wanted_(attempts), mistake_(mistake), report_(std::move(report)) {}

void AutoPlayer::Feed(Data* data) {
    if (!data || !data->level || !data->game)
        return;
    NoteAttempts(*data);
    if (finished())
        return;
    LevelData& level = *data->level;
    if (level.replay) {
        replaySeen_ = true;
        TapReplayNext(*data);
        return;
    }
    replayFrames_ = 0;
    Pose(*data);
}

// A fresh LevelData means the attempt before it has ended: report how.
void AutoPlayer::NoteAttempts(Data& data) {
    // The record made before the first level holds no attempt: wait for one with its level built.
    if (data.level == watched_ || !data.level->root)
        return;
    if (watched_) {
        ++ended_;
        Attempt attempt;
        attempt.level = watched_->name;
        attempt.cleared = watched_->cleared;
        attempt.failed = !watched_->cleared;
        attempt.replayShown = replaySeen_;
        attempt.attempts = ended_;
        attempt.gameTime = Time::time - attemptStart_;
        attempt.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
        (attempt.cleared ? cleared_ : failed_)++;
        bool sameLevelAgain = !attempt.cleared;
        retries_ = sameLevelAgain ? retries_ + 1 : 0;
        if (report_)
            report_(attempt);
    }
    watched_ = data.level;
    replaySeen_ = false;
    attemptStart_ = Time::time;
    wallStart_ = std::chrono::steady_clock::now();
    Release();
}

void AutoPlayer::Pose(Data& data) {
    LevelData& level = *data.level;
    Player* player = level.player.get();
    Enemy* enemy = level.targetEnemy.get();
    bool posing = level.process.setIk && level.process.ikEnabled && !level.process.attack &&
                  !level.process.damage && !level.process.shield;
    ++framesInStep_;
    switch (step_) {
        case Step::Watch: {
            if (!posing || !player || !enemy)
                return;
            PlayerIkUi* handle = BestHandle(data, *enemy);
            if (!handle)
                return;
            pointer_ = ScreenOf(engine::RectTransform::Of(handle->gameObject()));
            start_ = pointer_;
            goal_ = GoalOnScreen(data, *enemy, pointer_);
            engine::Input::PointerDown(kFinger, pointer_);
            pointerHeld_ = true;
            step_ = Step::Drag;
            framesInStep_ = 0;
            return;
        }
        case Step::Drag: {
            if (!posing) {
                Release();
                return;
            }
            // The weak point moves with the enemy: aim at where it is now.
            goal_ = GoalOnScreen(data, *enemy, pointer_);
            float left = static_cast<float>(kDragFrames - framesInStep_);
            Vector2 next = left <= 1.0f ? goal_ : pointer_ + (goal_ - pointer_) / left;
            pointer_ = next;
            engine::Input::PointerMove(kFinger, pointer_);
            if (framesInStep_ >= kDragFrames) {
                push_ = (goal_ - start_) / static_cast<float>(kDragFrames);
                step_ = Step::Hold;
                framesInStep_ = 0;
            }
            return;
        }
        case Step::Hold: {
            if (!posing || framesInStep_ >= kHoldFrames) {
                Release();
                return;
            }
            // A blow that has not landed yet needs the limb pushed on through the target, as a
            // player keeps pushing: go on past it, up to half the drag again.
            if (framesInStep_ <= kDragFrames / 2)
                pointer_ = pointer_ + push_;
            engine::Input::PointerMove(kFinger, pointer_);
            return;
        }
    }
}

void AutoPlayer::Release() {
    if (pointerHeld_)
        engine::Input::PointerUp(kFinger, pointer_);
    pointerHeld_ = false;
    step_ = Step::Watch;
    framesInStep_ = 0;
}

void AutoPlayer::TapReplayNext(Data& data) {
    Release();
    UiManager* ui = data.game->ui.get();
    UiReplay* replay = ui ? ui->replay() : nullptr;
    DfButton* next = replay ? replay->nextButton() : nullptr;
    if (!next || !next->gameObject()->activeInHierarchy())
        return;
    ++replayFrames_;
    Vector2 at = ScreenOf(engine::RectTransform::Of(next->gameObject()));
    if (replayFrames_ == kReplayFrames)
        engine::Input::PointerDown(kFinger, at);
    else if (replayFrames_ == kReplayFrames + 2)
        engine::Input::PointerUp(kFinger, at);
}

// The visible handle of a hand or foot whose bone lies nearest the weak point (farthest, for a
// mistake).
PlayerIkUi* AutoPlayer::BestHandle(Data& data, Enemy& enemy) const {
    Transform* weakPoint = AimBone(enemy);
    Vector3 target = weakPoint ? weakPoint->position() : enemy.transform()->position();
    PlayerIkUi* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Ref<PlayerIkUi>& handle : data.level->player->iKUis()) {
        PlayerIkUi* ui = handle.get();
        if (!ui || !ui->gameObject()->activeInHierarchy() || !ui->ikTransform())
            continue;
        PlayerIkType type = ui->ikType();
        bool limb = type == PlayerIkType::LeftHand || type == PlayerIkType::RightHand ||
                    type == PlayerIkType::LeftLeg || type == PlayerIkType::RightLeg;
        Transform* bone = ui->ikTransform()->boneTransform();
        if (!limb || !bone)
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

// Where the aim goes: the weak point first; after a failed try of the same level the chest, then
// the hips, as a player tries another opening.
Transform* AutoPlayer::AimBone(Enemy& enemy) const {
    engine::Animator* animator = enemy.animator();
    int turn = retries_ % 3;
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
Vector2 AutoPlayer::GoalOnScreen(Data&, Enemy& enemy, Vector2 from) const {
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
