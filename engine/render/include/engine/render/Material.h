#pragma once

#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/math/Math.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class ShaderKind {
    Lit,    // lit by the main light and ambient, shadowed
    Unlit,  // colour times texture times vertex colour
};

// How a surface looks. Materials are shared between renderers: changing a shared material
// changes every renderer that draws with it, which is why a renderer hands out its own copy
// through Renderer::material().
class Material : public Asset {
public:
    Material() = default;
    explicit Material(std::string name) { SetName(std::move(name)); }

    Color color = Color::white();
    std::shared_ptr<Texture2D> mainTexture;
    Vector2 mainTextureOffset{0.0f, 0.0f};
    Vector2 mainTextureScale{1.0f, 1.0f};
    ShaderKind shader = ShaderKind::Lit;
    // Blended over the opaque scene, drawn after it, without depth writes.
    bool transparent = false;

    // A copy of this material named "<name> (Instance)".
    std::shared_ptr<Material> CreateInstance() const;
    // Copies every property from another material (keeps this one's name).
    void CopyPropertiesFrom(const Material& other);
};

}  // namespace engine
