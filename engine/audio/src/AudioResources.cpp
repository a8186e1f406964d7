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
        // Decoding a clip reads its file and fills an OpenAL buffer, nothing else: the music's decode
        // takes tens of milliseconds, which the resource loader thread spares the frames.
        for (const char* extension : {".wav", ".ogg"}) {
            Resources::RegisterLoader(extension, LoadClip, LoaderThread::Any);
        }
        TypeRegistry::instance().Register<AudioSource, Component>("AudioSource");
        return true;
    }();
    (void)registered;
}

}  // namespace engine
