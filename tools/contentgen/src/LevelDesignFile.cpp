// The design file of one level, content-src/levels/<LevelName>.json: every field a design may
// hold is read here and nowhere else, so a new field is one more line below (and in the README's
// "Making a level"). Fields nobody reads are refused, so a misspelt name fails instead of being
// quietly ignored.
#include <cctype>
#include <set>

#include "contentgen/DesignFields.h"
#include "contentgen/LevelLayout.h"

namespace contentgen {
namespace {

using engine::Vector3;

// How a move plays: its clip and length, how long after arrival the set-IK mark falls by default
// (a strike is caught as it starts, a shield once it is up), and the mark's signal.
struct MoveTiming {
    std::string clip;
    float length;
    float setIkDelay;
    std::string signal;
};

const std::vector<std::pair<std::string, MoveTiming>> kMoves = {
    {"Punch", {"Animations/EnemyPunch", 0.8f, 0.05f, "Signal_RightHand"}},
    {"Kick", {"Animations/EnemyKick", 1.0f, 0.05f, "Signal_LeftLeg"}},
    {"Shield", {"Animations/EnemyShieldRaise", 0.6f, 0.6f, "Signal_RightLeg"}},
    {"Guard", {"Animations/EnemyGuard", 0.6f, 0.2f, "Signal_Body"}},
};

// The enemy templates the generator builds, under Enemies/.
const std::vector<std::pair<std::string, std::string>> kTemplates = {
    {"Grunt", "Enemies/Grunt"},
    {"Striker", "Enemies/Striker"},
    {"ShieldBearer", "Enemies/ShieldBearer"},
};

// Weak points as the Enemy behaviour numbers them.
const std::vector<std::pair<std::string, int>> kWeakPoints = {
    {"Head", 1}, {"Body", 2}, {"LeftHand", 3}, {"RightHand", 4}, {"LeftLeg", 5}, {"RightLeg", 6},
};

enum class SkyStyle { Clear, Pale };
const std::vector<std::pair<std::string, SkyStyle>> kSkyStyles = {{"clear", SkyStyle::Clear},
                                                                  {"pale", SkyStyle::Pale}};

constexpr float kFar = 100.0f;     // metres: every position lies within this of the fighter
constexpr float kLongest = 60.0f;  // seconds: the latest time a design may name

// A name that becomes part of a path (Paths/<name>, a timeline track) and an object's name.
bool IsPlainName(const std::string& name) {
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            return false;
    return !name.empty();
}

LevelView ReadView(DesignFields fields, float defaultFieldOfView) {
    LevelView view;
    view.eye = fields.Vector("eye");
    view.target = fields.Vector("target");
    view.fieldOfView = fields.Number("fieldOfView", 10, 120, defaultFieldOfView);
    fields.RefuseUnknown();
    return view;
}

LevelShot ReadCamera(DesignFields fields) {
    LevelShot shot;
    shot.eye = fields.Vector("eye");
    shot.target = fields.Vector("target");
    shot.fieldOfView = fields.Number("fieldOfView", 10, 120);
    if (auto dolly = fields.OptionalObject("dolly")) {
        shot.dollyIn = dolly->Number("fraction", 0.01f, 0.9f);
        shot.dollyTime = dolly->Number("time", 0.1f, kLongest);
        dolly->RefuseUnknown();
    }
    fields.RefuseUnknown();
    return shot;
}

LevelEnemy ReadEnemy(DesignFields fields) {
    LevelEnemy enemy;
    enemy.name = fields.Text("name");
    if (!IsPlainName(enemy.name))
        fields.Refuse("name", "\"" + enemy.name + "\" may hold only letters, digits, '_' and '-'");
    enemy.prefab = fields.Choice("template", kTemplates);
    MoveTiming move = fields.Choice("move", kMoves);
    enemy.from = fields.Vector("start");
    enemy.to = fields.Vector("end");
    if ((enemy.to - enemy.from).magnitude() < 0.01f)
        fields.Refuse("end", "the enemy must walk: its end is its start");
    if (enemy.from.magnitude() > kFar || enemy.to.magnitude() > kFar)
        fields.Refuse("start", "more than 100 m from the fighter");
    enemy.arrival = fields.Number("arrival", 0.1f, kLongest);
    enemy.action = move.clip;
    enemy.actionLength = move.length;
    enemy.setIkTime = enemy.arrival + fields.Number("setIkDelay", 0, 5, move.setIkDelay);
    enemy.setIkSignal = move.signal;
    enemy.slow = fields.Number("slow", 0.001f, 1);
    enemy.slowFrame = fields.Number("slowFrame", 0, 600);
    if (fields.Has("weakPoint"))
        enemy.weakPoint = fields.Choice("weakPoint", kWeakPoints);
    if (auto camera = fields.OptionalObject("replayCamera"))
        enemy.replayCamera = ReadView(*camera, 45);
    else
        enemy.replayCamera = ReplayCameraFor(enemy);
    fields.RefuseUnknown();
    return enemy;
}

// The enemies in the order the fighter meets them: each arrives after the one before, and each has
// its own name (its path and timeline track are named after it).
std::vector<LevelEnemy> ReadEnemies(DesignFields& level) {
    std::vector<LevelEnemy> enemies;
    std::set<std::string> names;
    for (DesignFields& fields : level.Objects("enemies")) {
        LevelEnemy enemy = ReadEnemy(fields);
        if (!names.insert(enemy.name).second)
            fields.Refuse("name", "\"" + enemy.name + "\" names two enemies");
        if (!enemies.empty() && enemy.arrival <= enemies.back().arrival)
            fields.Refuse("arrival", "must come after the previous enemy's arrival");
        enemies.push_back(std::move(enemy));
    }
    if (enemies.empty())
        level.Refuse("enemies", "a level needs at least one enemy");
    return enemies;
}

LevelSun ReadSun(DesignFields fields) {
    LevelSun sun;
    sun.euler = fields.Vector("euler");
    sun.color = fields.Colour("color");
    sun.intensity = fields.Number("intensity", 0, 8);
    fields.RefuseUnknown();
    return sun;
}

}  // namespace

LevelDesign ReadLevelDesignFile(const std::filesystem::path& file) {
    Json json = ReadDesignJson(file);
    DesignFields level(json, file.string(), "");
    LevelDesign design;
    design.name = file.stem().string();
    if (!IsPlainName(design.name))
        throw DesignError(file.string() +
                          ": the file's name (the level's name) may hold only letters, "
                          "digits, '_' and '-'");
    design.order = level.Integer("order", -1000000, 1000000);
    design.enemies = ReadEnemies(level);
    design.shot = ReadCamera(level.Object("camera"));

    DesignFields light = level.Object("light");
    design.sun = ReadSun(light.Object("sun"));
    light.RefuseUnknown();

    DesignFields ground = level.Object("ground");
    design.groundColor = ground.Colour("color");
    design.groundMaterial = ground.Text("material", "Ground_" + design.name);
    if (!IsPlainName(design.groundMaterial))
        ground.Refuse("material", "may hold only letters, digits, '_' and '-'");
    ground.RefuseUnknown();

    DesignFields sky = level.Object("sky");
    SkyStyle style = sky.Choice("style", kSkyStyles);
    design.sky = style == SkyStyle::Pale ? PaleSkyFor(design.sun, design.groundColor)
                                         : SkyFor(design.sun, design.groundColor);
    sky.RefuseUnknown();

    design.replayOverview = ReplayOverviewFor(design.shot);
    if (auto replay = level.OptionalObject("replay")) {
        if (auto overview = replay->OptionalObject("overview"))
            design.replayOverview = ReadView(*overview, 50);
        replay->RefuseUnknown();
    }
    level.RefuseUnknown();
    return design;
}

}  // namespace contentgen
