/*
 * Keeps two running averages of the real frame time, one of the time itself and one of its power,
 * and turns them into label text. Update feeds Step once a frame, and Step advances both averages
 * before Label reads them through AverageFps and SpikeFps.
 */
#include "services/system/FpsView.h"

#include <algorithm>
#include <cmath>

#include "curves/NumberText.h"
#include "engine/render/Screen.h"
#include "services/system/SystemService.h"

namespace Pelto {
namespace {

float Lerp(float from, float to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return from + (to - from) * t;
}

}  // namespace

void FpsView::DescribeType(TypeBuilder<FpsView>& t) {
    t.Field("text", &FpsView::text)
        .Field("spikePower", &FpsView::spikePower)
        .Field("interpolation", &FpsView::interpolation)
        .Field("systemService", &FpsView::systemService)
        .Field("frameTime", &FpsView::frameTime)
        .Field("frameTimePowered", &FpsView::frameTimePowered);
}

void FpsView::Show(HyperCasual::SystemService* service) {
    systemService = service;
    if (engine::Text* label = text.get())
        label->SetEnabled(true);
}

void FpsView::Hide() {
    if (engine::Text* label = text.get())
        label->SetEnabled(false);
}

void FpsView::Update() {
    Step(Time::unscaledDeltaTime);
}

void FpsView::Step(float dt) {
    // Both averages start at 0, so the first readings are high: one 1/60 s frame at a share of
    // 0.05 gives 0.00083 s, or 1200 fps.
    frameTime = Lerp(frameTime, dt, interpolation);
    // Raising to a power before averaging lets a long frame dominate: after a steady 60 fps, one
    // 0.1 s frame at power 8 and share 0.05 leaves the average near 48 fps but the spike value
    // near 14.5.
    frameTimePowered = Lerp(frameTimePowered, std::pow(dt, spikePower), interpolation);
    if (visible())
        text->text = Label();
}

float FpsView::AverageFps() const {
    return frameTime > 0.0f ? 1.0f / frameTime : 0.0f;
}

float FpsView::SpikeFps() const {
    // The root brings the averaged power back to seconds; a zero exponent has no such root, so the
    // plain average stands in.
    float mean = spikePower != 0.0f ? std::pow(frameTimePowered, 1.0f / spikePower) : frameTime;
    return mean > 0.0f ? 1.0f / mean : 0.0f;
}

std::string FpsView::Label() const {
    // The rendered size; before the services are known, the screen's.
    const HyperCasual::SystemService* service = systemService.get();
    int width = service ? service->ScreenWidth() : engine::Screen::width();
    int height = service ? service->ScreenHeight() : engine::Screen::height();
    float dpi = service ? service->ScreenDpi() : engine::Screen::dpi();
    return "AVG: " + NumberText::Fixed(AverageFps(), 1) + "\nSPK: " + NumberText::Fixed(SpikeFps(), 1) +
           "\n" + std::to_string(width) + "x" + std::to_string(height) + " dpi=" + NumberText::General(dpi);
}

}  // namespace Pelto
