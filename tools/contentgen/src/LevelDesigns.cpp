// The levels as a player meets them. Each enemy walks up to arm's length in front of the fighter
// (who stands at the origin facing +Z) one after another, about two seconds apart. Difficulty
// rises with the number of enemies, with kicks and shields, and with a higher starting time scale
// and a shorter ease into the freeze, which leave less time to pose before a strike lands.
#include <algorithm>
#include <string>

#include "contentgen/LevelLayout.h"

namespace contentgen {
namespace {

using engine::Vector3;

enum class Move { Punch, Kick, Shield, Guard };

// Weak points as the Enemy behaviour numbers them.
constexpr int kHead = 1;
constexpr int kBody = 2;
constexpr int kLeftHand = 3;
constexpr int kRightHand = 4;
constexpr int kLeftLeg = 5;
constexpr int kRightLeg = 6;

// How a move plays: its clip and length, how long after arrival the set-IK mark falls (a strike
// is caught as it starts, a shield once it is up), and the mark's signal.
struct MoveTiming {
    const char* clip;
    float length;
    float markDelay;
    const char* signal;
};

MoveTiming Timing(Move move) {
    switch (move) {
        case Move::Punch:
            return {"Animations/EnemyPunch", 0.8f, 0.05f, "Signal_RightHand"};
        case Move::Kick:
            return {"Animations/EnemyKick", 1.0f, 0.05f, "Signal_LeftLeg"};
        case Move::Shield:
            return {"Animations/EnemyShieldRaise", 0.6f, 0.6f, "Signal_RightLeg"};
        case Move::Guard:
            break;
    }
    return {"Animations/EnemyGuard", 0.6f, 0.2f, "Signal_Body"};
}

const char* Template(Move move) {
    switch (move) {
        case Move::Punch:
        case Move::Kick:
            return "Enemies/Striker";
        case Move::Shield:
            return "Enemies/ShieldBearer";
        case Move::Guard:
            break;
    }
    return "Enemies/Grunt";
}

struct EnemyPlan {
    std::string name;
    Move move;
    Vector3 from;
    Vector3 to;
    float arrival;
    float slow;
    float slowFrame;
    std::optional<int> weakPoint = std::nullopt;
};

LevelEnemy Enemy(const EnemyPlan& plan) {
    MoveTiming timing = Timing(plan.move);
    LevelEnemy enemy;
    enemy.name = plan.name;
    enemy.prefab = Template(plan.move);
    enemy.from = plan.from;
    enemy.to = plan.to;
    enemy.arrival = plan.arrival;
    enemy.action = timing.clip;
    enemy.actionLength = timing.length;
    enemy.setIkTime = plan.arrival + timing.markDelay;
    enemy.setIkSignal = timing.signal;
    enemy.slow = plan.slow;
    enemy.slowFrame = plan.slowFrame;
    enemy.weakPoint = plan.weakPoint;
    return enemy;
}

LevelDesign Design(std::string name, std::vector<EnemyPlan> plans, LevelShot shot, LevelSun sun,
                   Vector3 groundColor) {
    LevelDesign design;
    design.name = std::move(name);
    for (const EnemyPlan& plan : plans)
        design.enemies.push_back(Enemy(plan));
    design.shot = shot;
    design.sun = sun;
    design.groundMaterial = "Ground_" + design.name;
    design.groundColor = groundColor;
    design.sky = SkyFor(sun, groundColor);
    return design;
}

// The first level: a striker whose punch lands unless the fighter strikes first, then a shield
// bearer who covers its chest.
LevelDesign FirstLevel() {
    LevelDesign first =
        Design("Level01",
               {{"Striker", Move::Punch, {0.15f, 0, 3.0f}, {0.15f, 0, 0.8f}, 1.4f, 0.05f, 30},
                {"ShieldBearer", Move::Shield, {-1.5f, 0, 3.9f}, {-0.35f, 0, 0.9f}, 3.6f, 0.1f, 12}},
               {{3.7f, 1.8f, -0.8f}, {-0.1f, 0.9f, 0.65f}, 50}, {}, {0.55f, 0.58f, 0.62f});
    first.groundMaterial = "Ground";
    return first;
}

std::vector<LevelDesign> Designs() {
    std::vector<LevelDesign> levels;
    levels.push_back(FirstLevel());
    levels.push_back(
        Design("Level02",
               {{"Grunt", Move::Guard, {-2.2f, 0, 2.6f}, {-0.2f, 0, 0.85f}, 1.4f, 0.05f, 36, kHead},
                {"Kicker", Move::Kick, {1.8f, 0, 3.4f}, {0.25f, 0, 0.9f}, 3.6f, 0.06f, 30, kRightLeg}},
               {{-3.6f, 1.7f, -0.9f}, {0.1f, 0.9f, 0.65f}, 50, 0.2f, 1.6f},
               {{40, 35, 0}, {1.0f, 0.9f, 0.78f}, 1.05f}, {0.62f, 0.55f, 0.42f}));
    levels.push_back(
        Design("Level03",
               {{"Boxer", Move::Punch, {2.4f, 0, 2.4f}, {0.3f, 0, 0.8f}, 1.5f, 0.07f, 28, kLeftHand},
                {"Guard", Move::Shield, {-0.4f, 0, 3.6f}, {-0.2f, 0, 0.9f}, 3.7f, 0.08f, 14, kHead}},
               {{2.6f, 3.0f, -1.9f}, {0, 0.8f, 0.7f}, 48}, {{62, -60, 0}, {0.92f, 0.96f, 1.0f}, 0.95f},
               {0.42f, 0.52f, 0.4f}));
    levels.push_back(
        Design("Level04",
               {{"Grunt", Move::Guard, {0.0f, 0, 3.2f}, {0.0f, 0, 0.85f}, 1.3f, 0.06f, 30, kLeftLeg},
                {"Puncher", Move::Punch, {-2.6f, 0, 2.0f}, {-0.3f, 0, 0.8f}, 3.5f, 0.08f, 26},
                {"Kicker", Move::Kick, {2.6f, 0, 2.2f}, {0.3f, 0, 0.85f}, 5.7f, 0.08f, 26, kBody}},
               {{3.4f, 2.1f, -1.6f}, {0, 0.9f, 0.7f}, 52, 0.22f, 1.4f},
               {{35, 150, 0}, {1.0f, 0.82f, 0.7f}, 0.95f}, {0.5f, 0.46f, 0.5f}));
    levels.push_back(
        Design("Level05",
               {{"Shield", Move::Shield, {-1.6f, 0, 3.6f}, {-0.3f, 0, 0.9f}, 1.5f, 0.09f, 20, kLeftHand},
                {"Kicker", Move::Kick, {1.2f, 0, 3.8f}, {0.25f, 0, 0.85f}, 3.7f, 0.09f, 22, kLeftLeg}},
               {{-3.2f, 1.3f, -1.2f}, {0, 1.0f, 0.7f}, 55}, {{25, -120, 0}, {1.0f, 0.78f, 0.62f}, 0.9f},
               {0.58f, 0.5f, 0.38f}));
    levels.push_back(
        Design("Level06",
               {{"Puncher", Move::Punch, {-0.3f, 0, 3.4f}, {-0.1f, 0, 0.8f}, 1.4f, 0.1f, 22, kHead},
                {"Shield", Move::Shield, {-2.4f, 0, 2.6f}, {-0.35f, 0, 0.9f}, 3.6f, 0.1f, 16},
                {"Boxer", Move::Punch, {2.6f, 0, 2.4f}, {0.3f, 0, 0.8f}, 5.8f, 0.1f, 20, kRightHand}},
               {{3.9f, 1.5f, 0.2f}, {-0.2f, 0.9f, 0.7f}, 50}, {{55, 10, 0}, {0.85f, 0.9f, 1.0f}, 1.0f},
               {0.38f, 0.44f, 0.5f}));
    levels.push_back(
        Design("Level07",
               {{"Shield", Move::Shield, {-2.0f, 0, 3.0f}, {-0.3f, 0, 0.9f}, 1.5f, 0.11f, 16, kRightLeg},
                {"Wall", Move::Shield, {-0.6f, 0, 3.4f}, {-0.3f, 0, 0.9f}, 3.7f, 0.11f, 14, kHead},
                {"Kicker", Move::Kick, {2.0f, 0, 3.0f}, {0.25f, 0, 0.85f}, 5.9f, 0.11f, 18}},
               {{-3.0f, 2.6f, -2.2f}, {0, 0.9f, 0.7f}, 50, 0.25f, 1.8f},
               {{45, -170, 0}, {1.0f, 0.92f, 0.85f}, 1.05f}, {0.46f, 0.4f, 0.36f}));
    levels.push_back(
        Design("Level08",
               {{"Kicker", Move::Kick, {2.2f, 0, 2.8f}, {0.3f, 0, 0.85f}, 1.4f, 0.13f, 14, kLeftLeg},
                {"Puncher", Move::Punch, {-2.2f, 0, 2.8f}, {-0.3f, 0, 0.8f}, 3.6f, 0.13f, 12, kRightHand},
                {"Striker", Move::Kick, {0.2f, 0, 3.6f}, {0.05f, 0, 0.85f}, 5.8f, 0.14f, 12, kHead}},
               {{2.2f, 1.4f, -2.9f}, {0, 0.9f, 0.7f}, 46}, {{30, 60, 0}, {1.0f, 0.7f, 0.55f}, 0.9f},
               {0.36f, 0.34f, 0.4f}));
    // The "white" group's own two, under a pale sky.
    levels.push_back(Design(
        "Level_white01", {{"Grunt", Move::Guard, {0.0f, 0, 3.0f}, {0.0f, 0, 0.85f}, 1.4f, 0.05f, 30}},
        {{3.5f, 1.8f, -1.0f}, {0, 0.9f, 0.7f}, 50}, {{50, -30, 0}, {1, 1, 1}, 1.1f}, {0.85f, 0.86f, 0.88f}));
    levels.push_back(Design(
        "Level_white02",
        {{"Puncher", Move::Punch, {1.8f, 0, 3.0f}, {0.2f, 0, 0.8f}, 1.4f, 0.05f, 30},
         {"Grunt", Move::Guard, {-1.8f, 0, 3.0f}, {-0.25f, 0, 0.85f}, 3.6f, 0.06f, 30, kHead}},
        {{-3.5f, 1.8f, -1.0f}, {0, 0.9f, 0.7f}, 50}, {{50, 30, 0}, {1, 1, 1}, 1.1f}, {0.9f, 0.9f, 0.9f}));
    for (LevelDesign& level : levels)
        if (level.name.find("white") != std::string::npos)
            level.sky = PaleSkyFor(level.sun, level.groundColor);
    return levels;
}

// Levels for measuring, not for playing: written beside the others but never in the level list.
// BenchEightStrikers: eight strikers struck in turn, a little over two seconds apart, coming as
// Level08's three do (a kick from the right, a punch from the left, a kick from ahead) round and
// round, so the ragdolls of the first ones still tumble and settle while the later ones fall.
std::vector<LevelDesign> BenchDesigns() {
    const EnemyPlan kinds[] = {
        {"", Move::Kick, {2.2f, 0, 2.8f}, {0.3f, 0, 0.85f}, 0, 0.13f, 14, kLeftLeg},
        {"", Move::Punch, {-2.2f, 0, 2.8f}, {-0.3f, 0, 0.8f}, 0, 0.13f, 12, kRightHand},
        {"", Move::Kick, {0.2f, 0, 3.6f}, {0.05f, 0, 0.85f}, 0, 0.14f, 12, kHead},
    };
    std::vector<EnemyPlan> strikers;
    for (int i = 0; i < 8; ++i) {
        EnemyPlan plan = kinds[i % 3];
        plan.name = "Striker" + std::to_string(i + 1);
        plan.arrival = 1.4f + 2.2f * static_cast<float>(i);
        strikers.push_back(plan);
    }
    return {Design("BenchEightStrikers", strikers, {{2.2f, 1.4f, -2.9f}, {0, 0.9f, 0.7f}, 46},
                   {{30, 60, 0}, {1.0f, 0.7f, 0.55f}, 0.9f}, {0.36f, 0.34f, 0.4f})};
}

}  // namespace

const std::vector<LevelDesign>& BenchLevelDesigns() {
    static const std::vector<LevelDesign> designs = BenchDesigns();
    return designs;
}

float LevelDesign::clearTime() const {
    float last = 0.0f;
    for (const LevelEnemy& enemy : enemies)
        last = std::max(last, enemy.setIkTime);
    return last + 0.8f;
}

const std::vector<LevelDesign>& LevelDesigns() {
    static const std::vector<LevelDesign> designs = Designs();
    return designs;
}

}  // namespace contentgen
