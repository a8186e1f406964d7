/*
 * Fills the warm-up scene once, in the constructor, and draws nothing itself: the work happens
 * when a frame of scene() is rendered. The camera and sun go in first, then cubes in pairs, an
 * opaque one at x -0.6 and a transparent one at x 0.6. The first pair has no texture; further
 * pairs follow for the distinct wrap and filter settings found in the given materials.
 */
#include "RenderWarmUp.h"

#include <set>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/Sky.h"

namespace engine {
namespace {

// The mesh is shared between cubes, but the material is new for each call, so setting its texture
// and transparency leaves earlier cubes as they were.
void AddCube(Scene& scene, const std::shared_ptr<Mesh>& cube, Vector3 position,
             const std::shared_ptr<Texture2D>& texture, bool transparent) {
    auto* object = GameObject::Create("WarmUpCube", &scene);
    object->transform()->SetPosition(position);
    object->transform()->SetLocalScale(Vector3::one() * 0.5f);
    object->AddComponent<MeshFilter>()->SetSharedMesh(cube);
    auto material = std::make_shared<Material>(transparent ? "WarmUpTransparent" : "WarmUpOpaque");
    material->mainTexture = texture;
    material->transparent = transparent;
    if (transparent)
        material->color.a = 0.5f;
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
}

}  // namespace

RenderWarmUp::RenderWarmUp(const std::vector<std::shared_ptr<Material>>& materials) {
    auto* cameraObject = GameObject::Create("WarmUpCamera", &scene_);
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    cameraObject->AddComponent<Sky>();
    auto* sun = GameObject::Create("WarmUpSun", &scene_);
    sun->transform()->SetEulerAngles({50.0f, 30.0f, 0.0f});
    sun->AddComponent<Light>()->shadowStrength = 1.0f;

    std::shared_ptr<Mesh> cube = CreateCubeMesh();
    // The untextured look (the renderer's own white texture), then each texture, all in one spot in
    // view: what counts is that each is drawn, not what the frame shows.
    AddCube(scene_, cube, {-0.6f, 0.0f, 5.0f}, nullptr, false);
    AddCube(scene_, cube, {0.6f, 0.0f, 5.0f}, nullptr, true);
    std::set<std::pair<TextureWrapMode, FilterMode>> samplers;
    for (const std::shared_ptr<Material>& material : materials) {
        const std::shared_ptr<Texture2D>& texture = material->mainTexture;
        // The null test comes first because the insert reads the texture. insert().second is false
        // for settings already in the set, so textures with settings A, B, A add two pairs of
        // cubes, not three.
        if (!texture || !samplers.insert({texture->wrapMode, texture->filterMode}).second)
            continue;
        AddCube(scene_, cube, {-0.6f, 0.0f, 5.0f}, texture, false);
        AddCube(scene_, cube, {0.6f, 0.0f, 5.0f}, texture, true);
    }
}

}  // namespace engine
