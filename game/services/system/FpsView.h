#pragma once

#include <string>

#include "Engine.h"
#include "engine/ui/Text.h"

namespace Pelto {

namespace HyperCasual {
class SystemService;
}

// The frame-rate overlay: the smoothed frame rate, a spike measure that long frames pull down
// much further, and the rendered size. Visible while its label is enabled; it keeps measuring
// while hidden, so it reads true the moment it is shown.
class FpsView : public Behaviour {
public:
    static void DescribeType(TypeBuilder<FpsView>& t);

    Ref<engine::Text> text;
    // Exponent of the spike measure: the higher, the more one long frame weighs.
    float spikePower = 8.0f;
    // Share of each new frame in the smoothed values.
    float interpolation = 0.05f;
    Ref<HyperCasual::SystemService> systemService;
    // Smoothed frame time (seconds) and smoothed frame time to the spike power.
    float frameTime = 0.0f;
    float frameTimePowered = 0.0f;

    void Show(HyperCasual::SystemService* service);
    void Hide();
    bool visible() const { return text && text->enabled(); }

    // One frame of dt real seconds: smooths, then relabels when visible.
    void Step(float dt);
    // Frames per second from the smoothed frame time, and the spike measure as frames per second.
    float AverageFps() const;
    float SpikeFps() const;
    std::string Label() const;

protected:
    void Update() override;
};

}  // namespace Pelto
