#include "engine/audio/AudioResources.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

std::shared_ptr<Asset> LoadClip(const std::filesystem::path& file, const std::string& path) {
    auto clip = AudioClip::LoadFromFile(file);
    clip->SetPath(path);
    return clip;
}

}  // namespace

void RegisterAudioTypes() {
    static const bool registered = [] {
        for (const char* extension : {".wav", ".ogg"}) {
            Resources::RegisterLoader(extension, LoadClip);
        }
        TypeRegistry::instance().Register<AudioSource, Component>("AudioSource");
        return true;
    }();
    (void)registered;
}

}  // namespace engine
