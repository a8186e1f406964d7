#pragma once

#include <string>
#include <vector>

namespace engine {

class FrameLoop;
class GameObject;

// Steps the world of the loop's scene in the FixedStep phase, once per fixed step, by
// Time::fixedDeltaTime (the frame loop caps the steps per frame).
void RegisterPhysics(FrameLoop& loop);
// Registers every physics component with its serialized fields (prefabs, Instantiate).
void RegisterPhysicsTypes();

// Physics settings under root that cannot be simulated, one line each naming the object path,
// the component and the field. Empty when all is well. Level checks and loaders call this.
std::vector<std::string> CheckPhysicsContent(const GameObject& root);

}  // namespace engine
