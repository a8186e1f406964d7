/*
 * Connects timelines to the engine: one function registers the component type and the timeline
 * file loader, the other adds an update step that ticks the active directors of the loop's scene.
 */
#include "engine/timeline/TimelineSystem.h"

#include <algorithm>

#include "DirectorRegistry.h"
#include "engine/animation/AnimationClip.h"
#include "engine/assets/ContentFile.h"
#include "engine/assets/Resources.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Time.h"
#include "engine/timeline/PlayableDirector.h"

namespace engine {
namespace {

std::shared_ptr<Asset> LoadTimeline(const std::filesystem::path& file, const std::string& path) {
    auto timeline =
        TimelineAsset::FromJson(ReadContentJson(file), ContentName(file),
                                [](const std::string& clip) { return Resources::Load<AnimationClip>(clip); });
    timeline->SetPath(path);
    return timeline;
}

}  // namespace

namespace detail {

// A function-local static is built on first use, so callers do not depend on initialisation order
// between source files.
LiveComponents<PlayableDirector>& LiveDirectors() {
    static LiveComponents<PlayableDirector> live;
    return live;
}

}  // namespace detail

void RegisterTimeline(FrameLoop& loop) {
    // The lambda keeps this raw pointer, so the scene must outlive the registered system.
    Scene* scene = &loop.scene();
    loop.AddSystem(FrameLoop::Phase::Update, "timeline", [scene] {
        for (const Ref<PlayableDirector>& director : detail::LiveDirectors().In(*scene))
            if (director && director->isActiveAndEnabled())
                director->Tick(Time::deltaTime, Time::unscaledDeltaTime);
    });
}

void RegisterTimelineTypes() {
    auto& registry = TypeRegistry::instance();
    // The check keeps a repeated call from registering the type twice; the loader is registered on
    // every call.
    if (!registry.Find("PlayableDirector"))
        registry.Register<PlayableDirector, Component>("PlayableDirector");
    Resources::RegisterLoader(".timeline.json", LoadTimeline);
}

}  // namespace engine
