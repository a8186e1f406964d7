/*
 * Copies materials. CreateInstance relies on CopyPropertiesFrom, so a property added to Material
 * must be added there too, or instances lose it. The name is not copied there.
 */
#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::CreateInstance() const {
    auto copy = std::make_shared<Material>(GetName() + " (Instance)");
    copy->CopyPropertiesFrom(*this);
    return copy;
}

void Material::CopyPropertiesFrom(const Material& other) {
    color = other.color;
    mainTexture = other.mainTexture;
    mainTextureOffset = other.mainTextureOffset;
    mainTextureScale = other.mainTextureScale;
    shader = other.shader;
    transparent = other.transparent;
}

}  // namespace engine
