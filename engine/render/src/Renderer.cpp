#include "engine/render/Renderer.h"

#include "Enlisted.h"

namespace engine {
namespace {

std::vector<Renderer*>& EnabledRenderers() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

}  // namespace

Renderer::~Renderer() {
    Delist(EnabledRenderers(), this);
}

const std::vector<Renderer*>& Renderer::enabledRenderers() {
    return EnabledRenderers();
}
void Renderer::OnEnable() {
    Enlist(EnabledRenderers(), this);
}
void Renderer::OnDisable() {
    Delist(EnabledRenderers(), this);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
}

const std::shared_ptr<Material>& Renderer::material() {
    if (!ownsMaterial_) {
        material_ =
            material_ ? material_->CreateInstance() : std::make_shared<Material>("Default (Instance)");
        ownsMaterial_ = true;
    }
    return material_;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = material_ != nullptr;
}

const Material& Renderer::drawMaterial(ShaderKind fallbackShader) const {
    static const Material litDefault("Default");
    static const Material& unlitDefault = *[] {
        auto* m = new Material("Default-Unlit");  // lives as long as the program
        m->shader = ShaderKind::Unlit;
        return m;
    }();
    if (material_)
        return *material_;
    return fallbackShader == ShaderKind::Lit ? litDefault : unlitDefault;
}

}  // namespace engine
