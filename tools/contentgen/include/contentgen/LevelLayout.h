#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace contentgen {

// A fixed camera: where it stands, what it looks at and how wide it sees (degrees, vertically).
struct LevelView {
    engine::Vector3 eye;
    engine::Vector3 target;
    float fieldOfView = 45.0f;
};

// One enemy of a level: which template, where it walks from and to (a straight cart path,
// arriving at `arrival` timeline seconds), the move it makes on arrival, and its set-IK mark.
struct LevelEnemy {
    std::string name;
    std::string prefab;
    engine::Vector3 from;
    engine::Vector3 to;
    float arrival = 0.0f;
    std::string action;  // clip played on arrival
    float actionLength = 0.0f;
    float setIkTime = 0.0f;
    std::string setIkSignal;
    // The set-IK phase starts at this time scale and eases into the freeze over slowFrame 60ths
    // of a second of game time.
    float slow = 0.0f;
    float slowFrame = 0.0f;
    // The weak point as the Enemy behaviour numbers it; unset keeps the template's.
    std::optional<int> weakPoint;
    // The replay's camera on this enemy's blow.
    LevelView replayCamera;
};

// The play camera: where it stands and looks; with `dollyIn` it rides that fraction of the way in
// toward its target over `dollyTime` seconds from the level start.
struct LevelShot {
    engine::Vector3 eye;
    engine::Vector3 target;
    float fieldOfView = 50.0f;
    float dollyIn = 0.0f;
    float dollyTime = 1.5f;
    engine::Vector3 dollyEnd() const { return eye + (target - eye) * dollyIn; }
};

// The sun: its angles and colour.
struct LevelSun {
    engine::Vector3 euler{50, -30, 0};
    engine::Vector3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;
};

// The sky over a level: gradient colours, the sun's glow, and how far off surfaces fade into the
// horizon. Chosen to fit the level's sun and ground (LevelSkies.cpp).
struct LevelSky {
    engine::Vector3 zenith;
    engine::Vector3 horizon;
    engine::Vector3 below;  // under the horizon, beyond the ground's end
    engine::Vector3 sun;
    float sunGlow = 0.6f;
    float hazeStart = 25.0f;
    float hazeEnd = 160.0f;
};

// A sky for a sun and a ground colour: a clear blue under a high white sun, warmer and duskier the
// lower and yellower the sun; a pale, almost white one for the white levels.
LevelSky SkyFor(const LevelSun& sun, engine::Vector3 groundColor);
LevelSky PaleSkyFor(const LevelSun& sun, engine::Vector3 groundColor);

// Where the replay cameras stand when a design leaves them out: the overview on the play camera's
// side, and one square to each enemy's line from the fighter, on its outer side.
LevelView ReplayOverviewFor(const LevelShot& shot);
LevelView ReplayCameraFor(const LevelEnemy& enemy);

// A whole level: its name (its folder under Levels/), its place in the level list, the enemies in
// the order the fighter meets them, the camera, the sun and the ground's colour.
struct LevelDesign {
    std::string name;
    int order = 0;
    std::vector<LevelEnemy> enemies;
    LevelShot shot;
    LevelSun sun;
    // The ground material under Materials/.
    std::string groundMaterial = "Ground";
    engine::Vector3 groundColor{0.55f, 0.58f, 0.62f};
    LevelSky sky = SkyFor(sun, groundColor);
    // The replay's first camera, over the whole fight.
    LevelView replayOverview;

    // The clear mark, once every enemy has fallen, and the end of the timeline, which plays on
    // under the clear screen.
    float clearTime() const;
    float timelineEnd() const { return clearTime() + 3.0f; }
    std::string timelinePath() const { return "Levels/" + name + "/Timeline"; }
};

// One level's design file; throws DesignError naming the file and the field it refuses.
LevelDesign ReadLevelDesignFile(const std::filesystem::path& file);

// Every level designed in `folder` (one <LevelName>.json file each, LevelDesignFile.cpp), in the
// order of the level list. Throws std::runtime_error naming each bad file and field.
std::vector<LevelDesign> LoadLevelDesigns(const std::filesystem::path& folder);
// The same, with each problem added to `problems` instead (the levels of the good files are returned).
std::vector<LevelDesign> ReadLevelDesigns(const std::filesystem::path& folder,
                                          std::vector<std::string>& problems);

// The physics layer of the ground, which the handle drag casts its rays against.
constexpr int kGroundLayer = 10;

}  // namespace contentgen
