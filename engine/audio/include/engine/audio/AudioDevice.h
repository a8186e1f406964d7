#pragma once

#include <AL/alc.h>

#include <memory>
#include <string>

namespace engine {

// The process's one OpenAL device and context.
//
// OpenAL Soft chooses its output driver once, when the first device is opened, and neither falls back
// from a failed ALSA open nor opens another device later in the same process. So the choice is made here,
// before that first open: an ALSOFT_DRIVERS or ALSOFT_CONF given by the user is honoured, otherwise
// PulseAudio is tried with the null output behind it, and a machine without a sound card runs silent
// (sources still play, their state and position advance).
class AudioDevice {
public:
    // The driver list used when the environment names none.
    static constexpr const char* kDefaultDrivers = "pulse,null";

    // Opens the device on first use; clips and voices hold it, so it outlives them.
    // Throws AudioError when no output can be opened at all.
    static std::shared_ptr<AudioDevice> Shared();
    // Starts opening the device on a thread of its own and returns at once: the sound system takes
    // some milliseconds to start, which a game can spend making its window meanwhile. The first
    // Shared() waits for that open and throws its AudioError if it failed. Does nothing when the
    // device is open or already opening.
    static void OpenInBackground();
    // Drops the process's own hold. The device closes once the last clip and voice are gone, which
    // also finishes a file written by OpenAL Soft's wave output. A later Shared() opens it again.
    static void Release();

    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    const std::string& deviceName() const { return _deviceName; }
    int outputFrequency() const;

private:
    AudioDevice(ALCdevice* device, ALCcontext* context, std::string deviceName);
    static std::shared_ptr<AudioDevice> Open();

    ALCdevice* _device;
    ALCcontext* _context;
    std::string _deviceName;
};

}  // namespace engine
