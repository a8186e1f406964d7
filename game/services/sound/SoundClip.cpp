/*
 * Holds a clip's load request and its loaded sound, and gives both up on Dispose.
 */
#include "services/sound/SoundClip.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"

namespace Pelto {

SoundClip::SoundClip(std::string name, std::string resourcePath,
                     std::shared_ptr<engine::ResourceRequest> request)
    : loadRequest(std::move(request)), Name(std::move(name)), _resourcePath(std::move(resourcePath)) {}

float SoundClip::Length() const {
    return sound ? sound->length() : 0.0f;
}

void SoundClip::Dispose() {
    // The resource is unloaded just when the request finished with an asset; once both pointers
    // are reset, a second call changes nothing.
    if (loadRequest && loadRequest->isDone() && loadRequest->asset()) {
        engine::Resources::Unload(_resourcePath);
    }
    sound.reset();
    loadRequest.reset();
}

}  // namespace Pelto
