/*
 * Holds what every renderer shares: the list of enabled renderers and the material slots. Slot 0
 * is material_ and slot n is extraMaterials_[n - 1]. The two owns flags record whether those slots
 * already hold this renderer's own materials. The shared setters clear them, and material() and
 * materials() make private instances on first access. Drawing goes through drawMaterial(), which
 * never creates an instance.
 */
#include "engine/render/Renderer.h"

#include "Enlisted.h"

namespace engine {
namespace {

// A function-local static is built on first use, so the list exists whenever the first renderer
// enlists.
std::vector<Renderer*>& EnabledRenderers() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

}  // namespace

Renderer::~Renderer() {
    // Destruction delists too, so no dangling pointer stays behind if OnDisable did not run first.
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

// The first call replaces the shared material with an instance, or with a new default if there is
// none. Later calls return that same object, so edits through it leave the shared original alone.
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
    // A null material is not owned, so the next material() call builds a default instead of
    // returning null.
    ownsMaterial_ = material_ != nullptr;
}

std::vector<std::shared_ptr<Material>> Renderer::sharedMaterials() const {
    if (!material_ && extraMaterials_.empty())
        return {};
    // Slot 0 stays in the list even when null, so that list positions keep matching slot numbers.
    std::vector<std::shared_ptr<Material>> all{material_};
    all.insert(all.end(), extraMaterials_.begin(), extraMaterials_.end());
    return all;
}

int Renderer::materialCount() const {
    return material_ || !extraMaterials_.empty() ? 1 + static_cast<int>(extraMaterials_.size()) : 0;
}

void Renderer::AssignMaterials(std::vector<std::shared_ptr<Material>> materials) {
    material_ = materials.empty() ? nullptr : std::move(materials.front());
    // The front element was moved from above, so copying starts at the second one. Three materials
    // give slot 0 and two extras.
    extraMaterials_.assign(materials.begin() + (materials.empty() ? 0 : 1), materials.end());
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    AssignMaterials(std::move(materials));
    ownsMaterial_ = false;
    ownsExtraMaterials_ = false;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    AssignMaterials(std::move(materials));
    ownsMaterial_ = material_ != nullptr;
    ownsExtraMaterials_ = true;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    // Leaves before material() can create a default in a renderer that has no slots.
    if (materialCount() == 0)
        return {};
    material();
    if (!ownsExtraMaterials_) {
        for (auto& extra : extraMaterials_)
            extra = extra ? extra->CreateInstance() : std::make_shared<Material>("Default (Instance)");
        ownsExtraMaterials_ = true;
    }
    return sharedMaterials();
}

const Material& Renderer::drawMaterial(ShaderKind fallbackShader, int slot) const {
    static const Material litDefault("Default");
    static const Material& unlitDefault = *[] {
        auto* m = new Material("Default-Unlit");  // lives as long as the program
        m->shader = ShaderKind::Unlit;
        return m;
    }();
    // A slot past the end gives null and so a default: with two extras, slot 3 fails 3 <= 2.
    const Material* chosen = slot == 0 ? material_.get()
                             : slot <= static_cast<int>(extraMaterials_.size())
                                 ? extraMaterials_[static_cast<size_t>(slot - 1)].get()
                                 : nullptr;
    if (chosen)
        return *chosen;
    return fallbackShader == ShaderKind::Lit ? litDefault : unlitDefault;
}

}  // namespace engine
