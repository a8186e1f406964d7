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

std::vector<Ref<PlayableDirector>>& Live() {
    static std::vector<Ref<PlayableDirector>> live;
    return live;
}

std::shared_ptr<Asset> LoadTimeline(const std::filesystem::path& file, const std::string& path) {
    auto timeline =
        TimelineAsset::FromJson(ReadContentJson(file), ContentName(file),
                                [](const std::string& clip) { return Resources::Load<AnimationClip>(clip); });
    timeline->SetPath(path);
    return timeline;
}

}  // namespace

namespace detail {

void AddLiveDirector(PlayableDirector* director) {
    RemoveLiveDirector(director);
    Live().emplace_back(director);
}

void RemoveLiveDirector(PlayableDirector* director) {
    std::erase_if(Live(),
                  [director](const Ref<PlayableDirector>& ref) { return !ref || ref.get() == director; });
}

std::vector<Ref<PlayableDirector>> LiveDirectors(const Scene& scene) {
    std::vector<Ref<PlayableDirector>> found;
    for (const Ref<PlayableDirector>& ref : Live())
        if (ref && ref->scene() == &scene)
            found.push_back(ref);
    return found;
}

}  // namespace detail

void RegisterTimeline(FrameLoop& loop) {
    Scene* scene = &loop.scene();
    loop.AddSystem(FrameLoop::Phase::Update, "timeline", [scene] {
        for (const Ref<PlayableDirector>& director : detail::LiveDirectors(*scene))
            if (director && director->isActiveAndEnabled())
                director->Tick(Time::deltaTime, Time::unscaledDeltaTime);
    });
}

void RegisterTimelineTypes() {
    auto& registry = TypeRegistry::instance();
    if (!registry.Find("PlayableDirector"))
        registry.Register<PlayableDirector, Component>("PlayableDirector");
    Resources::RegisterLoader(".timeline.json", LoadTimeline);
}

}  // namespace engine
