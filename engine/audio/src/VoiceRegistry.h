#pragma once

namespace engine {

class AudioVoice;

// The live voices of the process, so that a recording starting late can ask what already sounds.
void RegisterVoice(AudioVoice* voice);
void UnregisterVoice(AudioVoice* voice);

}  // namespace engine
