#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "AnimatorRegistry.h"
#include "engine/animation/Animator.h"
#include "engine/assets/ContentFile.h"
#include "engine/assets/Resources.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Time.h"

namespace engine {
namespace {

std::shared_ptr<Asset> LoadClip(const std::filesystem::path& file, const std::string& path) {
    auto clip = AnimationClip::FromJson(ReadContentJson(file), ContentName(file));
    clip->SetPath(path);
    return clip;
}

}  // namespace

namespace detail {

LiveComponents<Animator>& LiveAnimators() {
    static LiveComponents<Animator> live;
    return live;
}

}  // namespace detail

void RegisterAnimation(FrameLoop& loop) {
    Scene* scene = &loop.scene();
    loop.AddSystem(FrameLoop::Phase::Animation, "animation", [scene] {
        // A listener may switch another animator off mid-pass; the references notice.
        for (const Ref<Animator>& animator : detail::LiveAnimators().In(*scene))
            if (animator && animator->isActiveAndEnabled())
                animator->StepAnimation(Time::deltaTime);
    });
}

void RegisterAnimationTypes() {
    auto& registry = TypeRegistry::instance();
    if (!registry.Find("Animator"))
        registry.Register<Animator, Component>("Animator");
    Resources::RegisterLoader(".anim.json", LoadClip);
}

}  // namespace engine
