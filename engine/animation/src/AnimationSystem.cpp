#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "AnimatorRegistry.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipBinary.h"
#include "engine/assets/BinaryContent.h"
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

// A built clip from its binary form, else from its text beside it.
std::shared_ptr<Asset> LoadClipBinary(const std::filesystem::path& file, const std::string& path) {
    auto clip = binary_content::LoadBinaryElseText(
        file, path, ".anim.json",
        [](std::string_view bytes, const std::string& name) { return ReadClipBinary(bytes, name); },
        [&path](const std::filesystem::path& text) { return LoadClip(text, path); });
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
    // Before the text form, so a clip with both is read from its binary.
    Resources::RegisterLoader(".animbin", LoadClipBinary);
    Resources::RegisterLoader(".anim.json", LoadClip);
}

}  // namespace engine
