#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Engine.h"

namespace Pelto::HyperCasual {

// The facade between the game and everything that is not gameplay. Only the operations the
// application frame calls exist so far; analytics, ads, vibration and the rest build on them.
class SystemService : public Behaviour {
public:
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

    const std::vector<AbTestEntry>& abTests() const { return _abTests; }
    int levelStarts() const { return _levelStarts; }

private:
    std::vector<AbTestEntry> _abTests;
    int _levelStarts = 0;
};

}  // namespace Pelto::HyperCasual
