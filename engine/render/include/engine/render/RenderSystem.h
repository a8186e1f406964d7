#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/GraphicsContext.h"

namespace engine {

// GL names and sizes of what the last frame rendered into (tests query GL with them).
struct RenderTargetInfo {
    PixelSize size;  // the rendering size: screen resolution times the render scale
    int samples = 1;
    int shadowMapSize = 0;
    // Where the scene is drawn: multisampled renderbuffers when samples > 1, else the final frame.
    unsigned sceneFramebuffer = 0;
    unsigned sceneColorRenderbuffer = 0;
    unsigned sceneDepthRenderbuffer = 0;
    // The resolved frame that overlays draw on, screenshots read and Present scales up.
    unsigned finalFramebuffer = 0;
    unsigned finalColorTexture = 0;
    unsigned shadowFramebuffer = 0;
    unsigned shadowTexture = 0;
};

// Handed to overlays (the UI canvases): the final frame is bound as the draw framebuffer with
// the viewport over all of it, after the scene and its resolve.
struct OverlayPass {
    PixelSize size;
    unsigned framebuffer = 0;
};

struct FrameStats {
    int drawCount = 0;
    int shadowCasterDraws = 0;
    int streamedVertices = 0;
    bool hadCamera = false;
};

// The frame renderer: gathers the enabled renderers of a scene into a draw list, renders the
// main light's shadow map and then the main camera's view into its own framebuffers at the
// rendering size, runs the overlays, and finally copies the frame to the window (Present) or
// reads it back (SaveScreenshot). Needs its context current on the calling thread.
class RenderSystem {
public:
    explicit RenderSystem(std::shared_ptr<GraphicsContext> context);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The most recently created renderer still alive (for SaveScreenshot and the app).
    static RenderSystem* current();

    // Ages particles and records trail points for this frame (from Time). Needs no GL, so a run
    // without rendering calls it too and stays frame for frame the same.
    static void UpdateEffects(Scene& scene);
    // Builds the draw list only, without GL (benchmarks, diagnostics).
    void BuildDrawList(Scene& scene);
    void RenderFrame(Scene& scene);
    // Draws the final frame onto the window's framebuffer, scaled to fit, and swaps; without a display, waits
    // for the frame's rasterising, as a window's swap does.
    void Present();
    // Readies what the coming frames draw before they draw it: the frame's buffers at the active
    // quality, a GPU copy of every mesh and texture loaded since the last call, and the driver's
    // compiled state for each way the passes draw (a software driver compiles it at the first draw
    // of each, some milliseconds apiece). Call before the first frame, once the game has read what
    // its first level needs; later calls upload only what was loaded since.
    void Prepare();

    // The final frame as RGBA bytes, rows from the bottom up. False before the first frame.
    bool ReadPixels(std::vector<Color32>& pixels, PixelSize& size);
    // Writes the final frame to a PNG file (top row first, as images are stored).
    bool SaveScreenshot(const std::string& path);

    using OverlayHook = std::function<void(const OverlayPass&)>;
    // Overlays run after the scene in ascending order (then in the order added); returns an id.
    int AddOverlay(OverlayHook hook, int order = 0);
    void RemoveOverlay(int id);

    const RenderTargetInfo& targets() const;
    const DrawList& drawList() const { return drawList_; }
    const FrameStats& stats() const { return stats_; }
    GraphicsContext& context() { return *context_; }

private:
    struct Backend;
    struct Overlay {
        int id;
        int order;
        OverlayHook hook;
    };
    void RunOverlays(const OverlayPass& pass);
    void FinishOffscreenFrame();
    // Draws the final frame over the window's back buffer, scaled to fit.
    void DrawToDisplay();

    std::shared_ptr<GraphicsContext> context_;
    std::unique_ptr<Backend> backend_;
    DrawList drawList_;
    FrameStats stats_;
    std::vector<Overlay> overlays_;
    int nextOverlayId_ = 1;
    bool hasFrame_ = false;
    bool warmedUp_ = false;
};

// Adds the effects step and the frame render to the loop's render phase.
void RegisterRender(FrameLoop& loop, RenderSystem& renderer);
// The effects only (particles and trails), for a run that draws nothing.
void RegisterRenderEffects(FrameLoop& loop);
// Reads the current renderer's last frame back to a PNG file; false without a renderer or frame.
bool SaveScreenshot(const std::string& path);

}  // namespace engine
