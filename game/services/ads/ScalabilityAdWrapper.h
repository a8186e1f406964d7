#pragma once

#include <memory>

#include "Engine.h"
#include "services/ads/AdKeys.h"

namespace Pelto {

class HiddenCommand;

// Starts the ad SDK with the game's key when the scene starts, starts the install-attribution
// SDK, and puts the banner up once, as soon as the SDK is ready. The ad service waits for this
// initialisation and then works with the SDK itself.
class ScalabilityAdWrapper : public Behaviour {
public:
    static void DescribeType(TypeBuilder<ScalabilityAdWrapper>& t);

    // Its match opens the mediation debugger (scene setting; may be shared with the system
    // service, in which case whichever sets its callback last wins).
    Ref<HiddenCommand> hiddenCommand;
    bool bannerEnabled = true;

    bool bannerInitComplete() const { return _bannerInitComplete; }
    bool maxSdkInitComplete() const { return _maxSdkInitComplete; }
    // What the hidden command does here: the mediation debugger, once the SDK is ready.
    void OnHiddenCommand();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool _bannerInitComplete = false;
    bool _maxSdkInitComplete = false;
    std::shared_ptr<AdKeys> _adKeys;
    int _initializedHandler = 0;
};

}  // namespace Pelto
