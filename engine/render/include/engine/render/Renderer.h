#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace engine {

// Base of everything drawn: holds the material and the shadow switches, and keeps a list of
// the renderers that are enabled on active objects of running scenes, which is what a frame
// draws.
class Renderer : public Component {
public:
    ~Renderer() override;

    // The material as assigned, possibly shared with other renderers.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: on first access a copy of the shared one is made and used
    // from then on, so changes to it touch this renderer only.
    const std::shared_ptr<Material>& material();
    // Uses the given material as this renderer's own (no copy is made).
    void SetMaterial(std::shared_ptr<Material> material);

    // World-space bounding box of what is drawn.
    virtual Bounds bounds() const = 0;
    // Appends this renderer's draws for the frame.
    virtual void CollectDraws(DrawList& list, const ViewInfo& view) = 0;

    bool castShadows = true;
    bool receiveShadows = true;

    static void DescribeType(TypeBuilder<Renderer>& t) {
        t.Field("material", &Renderer::material_)
            .Field("castShadows", &Renderer::castShadows)
            .Field("receiveShadows", &Renderer::receiveShadows);
    }

    // Enabled renderers on active objects of running scenes, in the order they were enabled.
    static const std::vector<Renderer*>& enabledRenderers();

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The material to draw with: the own or shared one, or a plain white default.
    const Material& drawMaterial(ShaderKind fallbackShader) const;

private:
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
};

}  // namespace engine
