#include "LevelDrag.h"

#include <cstdlib>

#include "enemy/Enemy.h"
#include "enemy/EnemyWeakPointUi.h"
#include "frame/Data.h"

std::optional<int> DragOntoTarget(LevelSession& session, PlayerIkType limb, const std::string& line,
                                  int maxFrames) {
    Vector2 start = session.HandleScreen(limb);
    Vector2 target = session.Screen(session.Chest(session.TargetEnemy()));
    int before = session.Count(line);
    session.PointerDown(start);
    constexpr int kSteps = 12;
    for (int frame = 1; frame <= maxFrames; ++frame) {
        // Beyond the chest the line goes on, so a blow that has not landed yet still pushes in.
        float t = static_cast<float>(frame) / kSteps;
        session.PointerMove(start + (target - start) * t);
        session.Frame();
        if (session.Count(line) > before)
            return frame;
    }
    return std::nullopt;
}

std::optional<int> WaitForSetIk(LevelSession& session, int maxFrames) {
    return session.RunUntilLogged("[Level.CoSetIk]", maxFrames);
}

bool LandBlow(LevelSession& session) {
    if (!WaitForSetIk(session))
        return false;
    Enemy& enemy = session.TargetEnemy();
    if (!DragOntoTarget(session, PlayerIkType::RightHand, "[Level.Attack] " + enemy.GetName()))
        return false;
    session.PointerUp(session.pointer());
    return session.RunUntil([&] { return !session.data().level->process.attack; }, 600).has_value();
}

std::string ShotsFolder() {
    const char* folder = std::getenv("SLOWSTRIKE_SHOTS_DIR");
    return folder ? folder : "";
}
