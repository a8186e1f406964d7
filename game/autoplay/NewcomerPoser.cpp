/*
 * Plays posing phases as a small state machine stepped once per frame: wait for input to open,
 * react, drag a limb handle to the enemy's weak point, then hold. Each try fixes its random
 * timings and aim error at the start, but the handle is chosen only at the press and the target is
 * looked up again on each drag frame. One clock times the current step, so every step change
 * resets it. Closed input or an expired hold lifts the finger and leads back to a fresh try.
 */
#include "autoplay/NewcomerPoser.h"

#include <limits>

#include "autoplay/Finger.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyWeakPointUi.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "player/Player.h"
#include "player/PlayerIkUi.h"
#include "random/GameRandom.h"
#include "state/Data.h"

namespace {

// Returns null when no limb handle is visible; at equal distances the earlier handle stays, as
// only a strictly smaller distance replaces it.
PlayerIkUi* HandleNearest(Data& data, Vector2 point) {
    PlayerIkUi* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const Ref<PlayerIkUi>& handle : data.level->player->iKUis()) {
        PlayerIkUi* ui = handle.get();
        if (!ui || !IsVisibleLimbHandle(*ui))
            continue;
        float distance = (ScreenOf(engine::RectTransform::Of(ui->gameObject())) - point).magnitude();
        if (distance < best) {
            best = distance;
            nearest = ui;
        }
    }
    return nearest;
}

}  // namespace

Vector2 WeakPointOnScreen(Data& data) {
    Enemy* enemy = data.level->targetEnemy.get();
    if (!enemy)
        return {};
    EnemyWeakPointUi* marker = enemy->weakPointUi();
    // A marker that exists but is hidden is passed over, so the aim falls to the chest bone, or to
    // the enemy's own position without one.
    if (marker && marker->gameObject()->activeInHierarchy())
        return ScreenOf(engine::RectTransform::Of(marker->gameObject()));
    engine::Animator* animator = enemy->animator();
    Transform* chest = animator ? animator->GetBoneTransform(engine::HumanBodyBones::Chest) : nullptr;
    Vector3 world = chest ? chest->position() : enemy->transform()->position();
    engine::Camera* camera = engine::Camera::main();
    Vector3 screen = camera ? camera->WorldToScreenPoint(world) : Vector3();
    return {screen.x, screen.y};
}

NewcomerTry NewcomerPoser::DrawTry(float screenWidth) {
    NewcomerTry drawn;
    // One statement per draw: the order of draws must not depend on how a compiler orders arguments.
    drawn.reaction = GameRandom::Range(kReactionMin, kReactionMax);
    drawn.drag = GameRandom::Range(kDragMin, kDragMax);
    // A screen 1000 pixels wide gives 40, so about two thirds of the errors on each axis stay
    // within 40 pixels.
    float sigma = kAimErrorShare * screenWidth;
    drawn.aimError.x = GameRandom::Normal(0.0f, sigma);
    drawn.aimError.y = GameRandom::Normal(0.0f, sigma);
    return drawn;
}

void NewcomerPoser::StartAttempt(int) {
    step_ = Step::Watch;
    clock_ = 0.0f;
}

void NewcomerPoser::Pose(Data& data, Finger& finger) {
    LevelData& level = *data.level;
    bool posing = PhaseTakesInput(level) && level.player && level.targetEnemy;
    clock_ += Time::unscaledDeltaTime;
    if (!posing) {
        // The phase has ended, or a sequence has taken over: the finger comes off.
        Lift(finger);
        return;
    }
    switch (step_) {
        case Step::Watch:
            try_ = DrawTry(static_cast<float>(engine::Screen::width()));
            step_ = Step::React;
            clock_ = 0.0f;
            return;
        case Step::React:
            if (clock_ >= try_.reaction)
                Press(data, finger);
            return;
        case Step::Drag: {
            // With a drag of 0.3 s and 0.15 s elapsed this is 0.5, halfway; a zero drag arrives at
            // once instead of dividing by zero.
            float done = try_.drag > 0.0f ? Mathf::Clamp01(clock_ / try_.drag) : 1.0f;
            // The marker moves with the enemy: the thumb follows where it is now.
            Vector2 goal = Aim(data);
            finger.Move(start_ + (goal - start_) * done);
            if (done >= 1.0f) {
                step_ = Step::Hold;
                clock_ = 0.0f;
            }
            return;
        }
        case Step::Hold:
            if (clock_ >= kPatience)
                Lift(finger);
            return;
    }
}

void NewcomerPoser::Press(Data& data, Finger& finger) {
    PlayerIkUi* handle = HandleNearest(data, WeakPointOnScreen(data));
    // The step stays React and the clock runs on, so the press is tried again each frame until a
    // handle shows.
    if (!handle)
        return;
    start_ = ScreenOf(engine::RectTransform::Of(handle->gameObject()));
    finger.Down(start_);
    step_ = Step::Drag;
    clock_ = 0.0f;
}

Vector2 NewcomerPoser::Aim(Data& data) const {
    return WeakPointOnScreen(data) + try_.aimError;
}

void NewcomerPoser::Lift(Finger& finger) {
    finger.Up();
    step_ = Step::Watch;
    clock_ = 0.0f;
}
