#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine.h"
#include "engine/runtime/AsyncFileWriter.h"
#include "services/analytics/FirebaseWrapper.h"

namespace Pelto {
class SoundManager;
}

namespace Pelto::HyperCasual {

// Weak and strong vibration behind the user's switch.
class IVibrator {
public:
    virtual ~IVibrator() = default;
    virtual bool HasVibrator() const = 0;
    virtual bool VibrationEnabled() const = 0;
    virtual void SetEnableVibration(bool enabled) = 0;
    virtual void VibrateWeak() = 0;
    virtual void VibrateStrong() = 0;
};

// The facade between the game and everything that is not gameplay. Only the operations the
// application frame calls exist so far; analytics, ads, vibration and the rest build on them.
class SystemService : public Behaviour, public IVibrator {
public:
    static void DescribeType(TypeBuilder<SystemService>& t);

    struct AbTestEntry {
        int index = 0;
        std::string prefix;
        std::vector<std::string> values;
    };

    // Starts the services once; the game does not wait for them.
    void ManualStart(std::vector<AbTestEntry> abTests, std::function<void()> onAbTestAssigned);
    void OnLevelStart();
    void OnLevelEnd();
    void OnLevelFail();
    // Shows an interstitial and ends when it is over.
    Routine CoShowInterstitial();

    // The scene's sound manager: the one set in the scene, else the first one below the service.
    Pelto::SoundManager* SoundManager() const;
    IVibrator& Vibrator() { return *this; }

    // No vibration device is driven yet: the calls are counted so that the game's use of them shows.
    bool HasVibrator() const override { return false; }
    bool VibrationEnabled() const override { return _vibrationEnabled; }
    void SetEnableVibration(bool enabled) override { _vibrationEnabled = enabled; }
    void VibrateWeak() override;
    void VibrateStrong() override;
    int weakVibrations() const { return _weakVibrations; }
    int strongVibrations() const { return _strongVibrations; }

    const std::vector<AbTestEntry>& abTests() const { return _abTests; }
    // Analytics and remote configuration, from ManualStart on.
    Pelto::FirebaseWrapper* Firebase() const { return _firebase.get(); }
    int levelStarts() const { return _levelStarts; }

private:
    void InitializeFirebase(bool isInChina);

    Ref<Pelto::SoundManager> soundManager;
    std::shared_ptr<engine::AsyncFileWriter> _fileWriter;
    std::unique_ptr<Pelto::FirebaseWrapper> _firebase;
    std::vector<AbTestEntry> _abTests;
    int _levelStarts = 0;
    bool _vibrationEnabled = true;
    int _weakVibrations = 0;
    int _strongVibrations = 0;
};

}  // namespace Pelto::HyperCasual
