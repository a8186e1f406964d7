#pragma once

#include <climits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Camera;
class Scene;

// A component that answers the event system's question "what is under this pointer?". Every
// enabled ray-caster of the scene is asked, for every pointer event; the hits of all of them
// are sorted together. Game components derive from it to take part.
class BaseRaycaster : public Behaviour {
public:
    ~BaseRaycaster() override;

    // Appends this ray-caster's hits under eventData.position.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;
    virtual Camera* eventCamera() const { return nullptr; }
    // Between hits of different ray-casters, the higher priorities win first.
    virtual int sortOrderPriority() const { return INT_MIN; }
    virtual int renderOrderPriority() const { return INT_MIN; }

    // Enabled ray-casters of the scene, in the order they were enabled.
    static std::vector<BaseRaycaster*> ActiveRaycasters(const Scene& scene);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
