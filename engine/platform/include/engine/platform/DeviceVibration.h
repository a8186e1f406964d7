#pragma once

#include <stdexcept>

namespace engine {

// The device refused to vibrate; the message says why.
class VibrationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The device's vibration motor: the first haptic device SDL finds that can rumble (a phone's
// motor, a game pad), opened on first use. A machine without one has no vibrator, and asking it
// to vibrate does nothing.
class DeviceVibration {
public:
    static bool HasVibrator();
    // Vibrates at full strength for the given time. Throws VibrationError when the device fails.
    static void Vibrate(int milliseconds);
};

}  // namespace engine
