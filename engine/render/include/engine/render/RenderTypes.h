#pragma once

#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Registers every render component and the quality asset with the type registry, so they load
// from prefabs and survive Instantiate. Safe to call more than once.
void RegisterRenderTypes();

// Registers the resource loaders: materials (".mat.json"), meshes (".meshbin", see MeshBinary.h,
// before ".mesh.json") and textures (".png"); also calls RegisterRenderTypes.
void RegisterRenderLoaders();

// The file formats, for loaders and tests. Errors are ContentErrors naming the file and key.
//   material: { "color": [r,g,b,a], "mainTexture": "Textures/Name", "mainTextureOffset": [x,y],
//               "mainTextureScale": [x,y], "shader": "Lit" | "Unlit", "transparent": false }
//   mesh:     { "primitive": "Cube" | "Plane" | "Quad" | "Sphere" } or
//             { "vertices": [[x,y,z],...], "triangles": [i,...], "normals": [[x,y,z],...], "uv": [[u,v],...]
//             } (normals recomputed from the triangles when absent); a skinned mesh adds
//             "bindposes": [[16 numbers, column by column],...] and "boneWeights": [[[bone, weight],...],...]
//             (per vertex 1 to 4 pairs summing to 1, bones indexing the bind poses)
std::shared_ptr<Material> ParseMaterial(const std::string& text, const std::string& file);
std::shared_ptr<Mesh> ParseMesh(const std::string& text, const std::string& file);

}  // namespace engine
