/*
 * Finds a haptic device that can rumble on the first query or vibration, keeps it in a
 * function-local static and plays rumbles on it. The search runs once, so its result, found or
 * not, holds until the program ends.
 */
#include "engine/platform/DeviceVibration.h"

#include <SDL.h>

#include <string>

namespace engine {
namespace {

// The opened motor, kept for the whole run and closed when the program ends.
class Motor {
public:
    Motor() {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0)
            return;
        started_ = true;
        for (int index = 0; index < SDL_NumHaptics() && !haptic_; ++index) {
            SDL_Haptic* haptic = SDL_HapticOpen(index);
            if (!haptic)
                continue;
            // Supporting rumble is not enough: SDL must also prepare the effect before it can be
            // played. A device that fails either test is closed and the search goes on.
            if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0)
                haptic_ = haptic;
            else
                SDL_HapticClose(haptic);
        }
    }
    ~Motor() {
        // The device is closed before the subsystem it belongs to is shut down.
        if (haptic_)
            SDL_HapticClose(haptic_);
        if (started_)
            SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    Motor(const Motor&) = delete;
    Motor& operator=(const Motor&) = delete;

    SDL_Haptic* haptic() const { return haptic_; }

private:
    bool started_ = false;
    SDL_Haptic* haptic_ = nullptr;
};

Motor& TheMotor() {
    static Motor motor;
    return motor;
}

}  // namespace

bool DeviceVibration::HasVibrator() {
    return TheMotor().haptic() != nullptr;
}

void DeviceVibration::Vibrate(int milliseconds) {
    SDL_Haptic* haptic = TheMotor().haptic();
    // Without this check a negative time would wrap in the unsigned cast: -1 would become
    // 4294967295.
    if (!haptic || milliseconds <= 0)
        return;
    if (SDL_HapticRumblePlay(haptic, 1.0f, static_cast<Uint32>(milliseconds)) != 0)
        throw VibrationError("the vibrator refused a " + std::to_string(milliseconds) +
                             " ms vibration: " + SDL_GetError());
}

}  // namespace engine
