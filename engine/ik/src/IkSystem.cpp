#include "engine/ik/IkSystem.h"

#include <algorithm>

#include "LiveSolvers.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"

namespace engine {
namespace detail {

LiveComponents<FullBodyBipedIk>& LiveSolvers() {
    static LiveComponents<FullBodyBipedIk> live;
    return live;
}

}  // namespace detail

void RegisterIk(FrameLoop& loop) {
    Scene* scene = &loop.scene();
    loop.AddSystem(FrameLoop::Phase::Ik, "ik", [scene] {
        // Copied first: a solve may not switch solvers on or off, but the references notice if one goes.
        for (const Ref<FullBodyBipedIk>& solver : detail::LiveSolvers().In(*scene))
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
