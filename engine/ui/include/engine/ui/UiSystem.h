#pragma once

#include <memory>

#include "engine/core/FrameLoop.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Registers the UI components with the type registry (safe to call more than once).
void RegisterUiTypes();

// The UI of one frame loop: its event system, run in the input phase, and one overlay on the
// renderer that draws every canvas of the scene in sort order. Must not outlive the loop or the
// renderer it was made with.
class UiSystem {
public:
    // Without a renderer the UI still lays out and takes pointer events; it only draws nothing.
    UiSystem(FrameLoop& loop, RenderSystem* renderer);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    EventSystem& events() { return events_; }
    // The triangles of the scene's canvases in screen pixels (no GL; benchmarks, tests).
    void BuildMesh(const Scene& scene, UiMesh& mesh) const;
    // Draws the scene's canvases into the bound framebuffer (the renderer's overlay pass).
    void Draw(const Scene& scene, const OverlayPass& pass);

private:
    struct Gpu;
    FrameLoop& loop_;
    RenderSystem* renderer_;  // none in a run that draws nothing
    EventSystem events_;
    std::unique_ptr<Gpu> gpu_;
    UiMesh mesh_;
    int overlayId_ = 0;
};

// Makes the loop's UI: pointer events in the input phase, canvases over every rendered frame.
std::unique_ptr<UiSystem> RegisterUi(FrameLoop& loop, RenderSystem& renderer);
// The event system alone, for a run that draws nothing.
std::unique_ptr<UiSystem> RegisterUiEvents(FrameLoop& loop);

}  // namespace engine
