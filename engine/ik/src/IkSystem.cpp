#include "engine/ik/IkSystem.h"

#include <algorithm>

#include "LiveSolvers.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

std::vector<Ref<FullBodyBipedIk>>& Live() {
    static std::vector<Ref<FullBodyBipedIk>> live;
    return live;
}

}  // namespace

namespace detail {

void AddLiveSolver(FullBodyBipedIk* solver) {
    RemoveLiveSolver(solver);
    Live().emplace_back(solver);
}

void RemoveLiveSolver(FullBodyBipedIk* solver) {
    std::erase_if(Live(), [solver](const Ref<FullBodyBipedIk>& ref) { return !ref || ref.get() == solver; });
}

std::vector<Ref<FullBodyBipedIk>> LiveSolvers(const Scene& scene) {
    std::vector<Ref<FullBodyBipedIk>> found;
    for (const Ref<FullBodyBipedIk>& ref : Live())
        if (ref && ref->scene() == &scene)
            found.push_back(ref);
    return found;
}

}  // namespace detail

void RegisterIk(FrameLoop& loop) {
    Scene* scene = &loop.scene();
    loop.AddSystem(FrameLoop::Phase::Ik, "ik", [scene] {
        // Copied first: a solve may not switch solvers on or off, but the references notice if one goes.
        for (const Ref<FullBodyBipedIk>& solver : detail::LiveSolvers(*scene))
            if (solver && solver->isActiveAndEnabled())
                solver->Solve();
    });
}

void RegisterIkTypes() {
    auto& registry = TypeRegistry::instance();
    if (!registry.Find("FullBodyBipedIk"))
        registry.Register<FullBodyBipedIk, Component>("FullBodyBipedIk");
}

}  // namespace engine
