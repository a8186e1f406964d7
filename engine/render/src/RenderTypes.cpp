/*
 * Fills the shared TypeRegistry with the rendering components and their base types, so each can be
 * found by name. The core types go in first, then the render types. A repeated call finds
 * MeshRenderer already registered and returns without registering anything twice.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sky.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

void RegisterRenderTypes() {
    TypeRegistry& registry = TypeRegistry::instance();
    if (registry.Find("MeshRenderer"))
        return;
    RegisterCoreTypes();
    registry.Register<Camera, Component>("Camera");
    registry.Register<Light, Component>("Light");
    registry.Register<MeshFilter, Component>("MeshFilter");
    // Goes in ahead of the five types below that name Renderer as their base.
    registry.Register<Renderer, Component>("Renderer");
    registry.Register<SkinnedMeshRenderer, Renderer>("SkinnedMeshRenderer");
    registry.Register<TrailRenderer, Renderer>("TrailRenderer");
    registry.Register<LineRenderer, Renderer>("LineRenderer");
    registry.Register<ParticleSystem, Renderer>("ParticleSystem");
    // The one type here that is registered without a base.
    registry.Register<RenderQuality>("RenderQuality");
    registry.Register<MeshRenderer, Renderer>("MeshRenderer");
    registry.Register<Sky, Component>("Sky");
}

}  // namespace engine
