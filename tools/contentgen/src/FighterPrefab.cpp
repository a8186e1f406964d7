// The player's character: the humanoid with the full-body IK solver under it, every effector at
// weight 0, so it plays its idle untouched until the handles are dragged.
#include "contentgen/CharacterPrefab.h"
#include "contentgen/Content.h"

namespace contentgen {
namespace {

const char* const kEffectors[] = {"body",     "leftHand",  "rightHand", "leftShoulder", "rightShoulder",
                                  "leftFoot", "rightFoot", "leftThigh", "rightThigh"};

Json IkObject() {
    Json solver;
    solver["iterations"] = 4;
    for (const char* effector : kEffectors) {
        Json weights = {{"positionWeight", 0}, {"rotationWeight", 0}};
        if (std::string(effector).ends_with("Hand"))
            weights["maintainRelativePositionWeight"] = 0;
        solver[effector] = weights;
    }
    Json ik;
    ik["name"] = "IK";
    ik["components"] =
        Json::array({Component("FullBodyBipedIk", {{"humanoid", Ref("", "Animator")}, {"solver", solver}})});
    return ik;
}

}  // namespace

Json FighterPrefabJson() {
    Json prefab = CharacterPrefab({"Fighter", "Materials/Fighter", 1.0f, {}});
    prefab["children"].push_back(IkObject());
    return prefab;
}

}  // namespace contentgen
