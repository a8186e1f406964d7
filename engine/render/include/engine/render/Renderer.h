#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace engine {

// Base of everything drawn: holds the materials (one per sub-mesh) and the shadow switches, and keeps a list
// of the renderers that are enabled on active objects of running scenes, which is what a frame draws.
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

    // One material per sub-mesh, as assigned; element 0 is sharedMaterial(). Empty when none is
    // set. Sub-meshes beyond the list are drawn with the default material.
    std::vector<std::shared_ptr<Material>> sharedMaterials() const;
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copies of all its materials, made on first access like material().
    std::vector<std::shared_ptr<Material>> materials();
    // Uses the given materials as this renderer's own (no copies are made).
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
    int materialCount() const;

    // World-space bounding box of what is drawn.
    virtual Bounds bounds() const = 0;
    // Appends this renderer's draws for the frame.
    virtual void CollectDraws(DrawList& list, const ViewInfo& view) = 0;

    bool castShadows = true;
    bool receiveShadows = true;

    static void DescribeType(TypeBuilder<Renderer>& t) {
        t.Field("material", &Renderer::material_)
            .Field("extraMaterials", &Renderer::extraMaterials_)
            .Field("castShadows", &Renderer::castShadows)
            .Field("receiveShadows", &Renderer::receiveShadows);
    }

    // Enabled renderers on active objects of running scenes, in the order they were enabled.
    static const std::vector<Renderer*>& enabledRenderers();

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The material to draw sub-mesh `slot` with: the own or shared one, or a plain white default.
    const Material& drawMaterial(ShaderKind fallbackShader, int slot = 0) const;

private:
    void AssignMaterials(std::vector<std::shared_ptr<Material>> materials);

    std::shared_ptr<Material> material_;
    // The materials of sub-meshes 1 and up; kept apart from the first so that content naming a
    // single "material" reads as before.
    std::vector<std::shared_ptr<Material>> extraMaterials_;
    bool ownsMaterial_ = false;
    bool ownsExtraMaterials_ = false;
};

}  // namespace engine
