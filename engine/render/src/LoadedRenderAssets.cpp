/*
 * Queues weak references to meshes and materials through Add until Take hands over the survivors,
 * so waiting in the queue never keeps an asset alive. Null pointers are ignored.
 */
#include "LoadedRenderAssets.h"

namespace engine {
namespace {

struct Pending {
    std::vector<std::weak_ptr<Mesh>> meshes;
    std::vector<std::weak_ptr<Material>> materials;
};

Pending& ThePending() {
    static Pending pending;
    return pending;
}

// Locking turns each surviving entry into a shared owner, so the returned assets cannot vanish
// while the caller holds them. Duplicates are kept.
template <typename T>
std::vector<std::shared_ptr<T>> Alive(std::vector<std::weak_ptr<T>>& list) {
    std::vector<std::shared_ptr<T>> alive;
    for (const std::weak_ptr<T>& entry : list)
        if (auto asset = entry.lock())
            alive.push_back(std::move(asset));
    list.clear();
    return alive;
}

}  // namespace

void LoadedRenderAssets::Add(const std::shared_ptr<Mesh>& mesh) {
    if (mesh)
        ThePending().meshes.push_back(mesh);
}

void LoadedRenderAssets::Add(const std::shared_ptr<Material>& material) {
    if (material)
        ThePending().materials.push_back(material);
}

LoadedRenderAssets::Taken LoadedRenderAssets::Take() {
    return {Alive(ThePending().meshes), Alive(ThePending().materials)};
}

}  // namespace engine
