#pragma once

namespace engine {

// Lets Resources load ".wav" and ".ogg" files as AudioClip and registers the AudioSource component type.
// Safe to call more than once.
void RegisterAudioTypes();

}  // namespace engine
