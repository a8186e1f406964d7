#pragma once

#include <exception>
#include <functional>

namespace Pelto::HyperCasual {

// The device's vibration, one instance for the whole process, made on first use. A failing
// device never stops the game: the error is logged and handed to onError.
class Vibrator {
public:
    static Vibrator& Instance();

    // Whether the device has a vibrator, asked once when the instance is made.
    bool Enabled = false;
    int AndroidWeakDuration = 5;
    int AndroidStrongDuration = 100;
    std::function<void(const std::exception&)> onError;
    // What drives the motor for a number of milliseconds; the device's own unless replaced.
    std::function<void(int milliseconds)> device;

    void VibrateWeak();
    void VibrateStrong();

private:
    Vibrator();
    void Vibrate(int milliseconds);
    void OnError(const std::exception& error);
};

}  // namespace Pelto::HyperCasual
