#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <fmt/format.h>

#include <cstdlib>
#include <future>
#include <mutex>

#include "engine/audio/AudioError.h"

namespace engine {

namespace {

std::mutex deviceMutex;
std::shared_ptr<AudioDevice> processDevice;
// An open under way on its own thread (OpenInBackground); taken over by the next Shared().
std::future<std::shared_ptr<AudioDevice>> pendingDevice;

// Must run before the first alcOpenDevice of the process; OpenAL Soft reads these only once.
void ChooseOutputDrivers() {
    // A variable that is set but empty also counts as the user's choice, since getenv then returns
    // a non-null pointer.
    if (std::getenv("ALSOFT_DRIVERS") != nullptr || std::getenv("ALSOFT_CONF") != nullptr) {
        return;
    }
    setenv("ALSOFT_DRIVERS", AudioDevice::kDefaultDrivers, 0);
}

std::string DriverDescription() {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    const char* conf = std::getenv("ALSOFT_CONF");
    return fmt::format("ALSOFT_DRIVERS={} ALSOFT_CONF={}", drivers ? drivers : "(unset)",
                       conf ? conf : "(unset)");
}

std::string NameOf(ALCdevice* device) {
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

}  // namespace

std::shared_ptr<AudioDevice> AudioDevice::Shared() {
    std::lock_guard lock(deviceMutex);
    if (!processDevice && pendingDevice.valid()) {
        // Emptied before get(), which rethrows a failed open's error: the failure is reported once,
        // and a later call tries again as if no background open had been asked for.
        auto pending = std::move(pendingDevice);
        processDevice = pending.get();
    }
    if (!processDevice) {
        processDevice = Open();
    }
    return processDevice;
}

void AudioDevice::OpenInBackground() {
#ifndef __EMSCRIPTEN__  // (the browser build has no threads to spare)
    std::lock_guard lock(deviceMutex);
    if (processDevice || pendingDevice.valid()) {
        return;
    }
    // Here rather than on the opening thread: setenv must not run while another thread reads the
    // environment, and the caller goes on to start the windowing library, which does.
    ChooseOutputDrivers();
    pendingDevice = std::async(std::launch::async, [] { return Open(); });
#endif
}

void AudioDevice::Release() {
    // Declared outside the locked block, so if this was the last hold, the device closes after the
    // mutex is free.
    std::shared_ptr<AudioDevice> released;
    {
        std::lock_guard lock(deviceMutex);
        released.swap(processDevice);
    }
}

std::shared_ptr<AudioDevice> AudioDevice::Open() {
    ChooseOutputDrivers();  // (again when opened in the background: it sets nothing a second time)
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        throw AudioError(fmt::format("can't open an audio output device ({})", DriverDescription()));
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        throw AudioError(fmt::format("can't create an audio context ({})", DriverDescription()));
    }
    // Sounds are not placed in the world: no distance attenuation at all.
    alDistanceModel(AL_NONE);
    return std::shared_ptr<AudioDevice>(new AudioDevice(device, context, NameOf(device)));
}

AudioDevice::AudioDevice(ALCdevice* device, ALCcontext* context, std::string deviceName)
    : _device(device), _context(context), _deviceName(std::move(deviceName)) {}

AudioDevice::~AudioDevice() {
    // The order matters: a context should not be current when it is destroyed, and a device can't
    // be closed while it still has contexts.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

int AudioDevice::outputFrequency() const {
    // Stays 0 if the query fails to write a value.
    ALCint frequency = 0;
    alcGetIntegerv(_device, ALC_FREQUENCY, 1, &frequency);
    return frequency;
}

}  // namespace engine
