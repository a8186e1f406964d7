/*
 * Weak and strong vibration differ only in duration and share one path, which calls the
 * replaceable device function and turns its failure into a log entry and a callback.
 */
#include "services/system/Vibrator.h"

#include "Engine.h"
#include "engine/platform/DeviceVibration.h"

namespace Pelto::HyperCasual {

Vibrator& Vibrator::Instance() {
    static Vibrator instance;
    return instance;
}

Vibrator::Vibrator()
    : Enabled(engine::DeviceVibration::HasVibrator()),
      device([](int milliseconds) { engine::DeviceVibration::Vibrate(milliseconds); }) {}

void Vibrator::VibrateWeak() {
    Vibrate(AndroidWeakDuration);
}

void Vibrator::VibrateStrong() {
    Vibrate(AndroidStrongDuration);
}

void Vibrator::Vibrate(int milliseconds) {
    try {
        // Calling an empty std::function would throw, so a cleared device simply does nothing.
        if (device)
            device(milliseconds);
    } catch (const std::exception& error) {
        OnError(error);
    }
}

void Vibrator::OnError(const std::exception& error) {
    Log::Exception(error);
    // Runs outside the try block, so an exception thrown by the callback itself reaches the
    // caller.
    if (onError)
        onError(error);
}

}  // namespace Pelto::HyperCasual
