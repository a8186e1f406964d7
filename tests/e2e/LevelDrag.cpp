/*
 * Plays blows with a scripted pointer, one frame per move, and reads the outcome from the
 * session's log and the level's attack flag. A wait that runs out of frames ends the blow early,
 * as nullopt or false.
 */
#include "LevelDrag.h"

#include <cstdlib>

#include "enemy/Enemy.h"
#include "enemy/EnemyWeakPointUi.h"
#include "engine/animation/Animator.h"
#include "state/Data.h"

std::optional<int> DragOnto(LevelSession& session, PlayerIkType limb, Vector3 target, const std::string& line,
                            int maxFrames) {
    // Both screen points are taken once, before the press, so the drag does not follow a target
    // that moves.
    Vector2 start = session.HandleScreen(limb);
    Vector2 end = session.Screen(target);
    // An earlier blow may have logged the same line, so only a rise in the count ends the drag.
    int before = session.Count(line);
    session.PointerDown(start);
    // Frame 12 reaches the target (t = 1); frame 90, the default limit, is at t = 7.5.
    constexpr int kSteps = 12;
    for (int frame = 1; frame <= maxFrames; ++frame) {
        // Beyond the target the line goes on, so a blow that has not landed yet still pushes in.
        float t = static_cast<float>(frame) / kSteps;
        session.PointerMove(start + (end - start) * t);
        session.Frame();
        if (session.Count(line) > before)
            return frame;
    }
    return std::nullopt;
}

std::optional<int> DragOntoTarget(LevelSession& session, PlayerIkType limb, const std::string& line,
                                  int maxFrames) {
    return DragOnto(session, limb, session.Chest(session.TargetEnemy()), line, maxFrames);
}

std::optional<int> WaitForSetIk(LevelSession& session, int maxFrames) {
    return session.RunUntilLogged("[Level.CoSetIk]", maxFrames);
}

Vector3 HipsOf(LevelSession&, Enemy& enemy) {
    return enemy.animator()->GetBoneTransform(engine::HumanBodyBones::Hips)->position();
}

bool LandBlow(LevelSession& session, PlayerIkType limb, const Aim& aim) {
    if (!WaitForSetIk(session))
        return false;
    Enemy& enemy = session.TargetEnemy();
    Vector3 target = aim ? aim(session, enemy) : session.Chest(enemy);
    if (!DragOnto(session, limb, target, "[Level.Attack] " + enemy.GetName()))
        return false;
    // DragOnto leaves the pointer down, so it is lifted here.
    session.PointerUp(session.pointer());
    return session.RunUntil([&] { return !session.data().level->process.attack; }, 600).has_value();
}

std::string ShotsFolder() {
    const char* folder = std::getenv("SLOWSTRIKE_SHOTS_DIR");
    // A std::string must not be built from the null that getenv returns for an unset variable.
    return folder ? folder : "";
}

bool ShotsWanted() {
    return !ShotsFolder().empty();
}
