#pragma once

#include <exception>
#include <list>
#include <memory>
#include <string>

namespace engine {
class AudioClip;
class ResourceRequest;
}  // namespace engine

namespace Pelto {

// A clip the sound manager asked for by name: loading, loaded (it has a sound) or failed (it has an
// exception). Channels holding it count as references.
class SoundClip {
public:
    SoundClip(std::string name, std::string resourcePath, std::shared_ptr<engine::ResourceRequest> request);

    int referenceCount = 0;
    std::shared_ptr<engine::ResourceRequest> loadRequest;
    std::string Name;
    std::exception_ptr Exception;
    std::list<SoundClip*>::iterator ListNode;
    std::shared_ptr<engine::AudioClip> sound;

    // Seconds; 0 while not loaded.
    float Length() const;
    bool Loading() const { return !sound && !Exception; }
    bool Referenced() const { return referenceCount > 0; }
    void Refer() { ++referenceCount; }
    void Release() { --referenceCount; }

    // Lets go of the loaded sound, and of the resource cache's copy of it.
    void Dispose();

private:
    std::string _resourcePath;
};

}  // namespace Pelto
