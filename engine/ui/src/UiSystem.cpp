/*
 * Connects the UI to the frame loop and the renderer. In the Input phase it lays out the groups
 * and then processes pointer events; with a renderer it also adds an overlay that lays out again,
 * collects the canvases' graphics into one mesh and draws it. Both callbacks capture this, so the
 * destructor removes them, and the loop and renderer must outlive the system.
 */
#include "engine/ui/UiSystem.h"

#include "UiGpu.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/runtime/FrameProfiler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

constexpr const char* kEventSystemName = "ui.events";

// The owning pointer can delete only a complete type, so the destructor has to stay where this
// definition is visible.
struct UiSystem::Gpu : UiGpu {};

void RegisterUiTypes() {
    auto& registry = TypeRegistry::instance();
    // Canvas stands for the whole set: once it is registered, further calls do nothing.
    if (registry.Find("Canvas"))
        return;
    RegisterRenderTypes();
    registry.Register<RectTransform, Component>("RectTransform");
    registry.Register<Canvas, Component>("Canvas");
    registry.Register<CanvasScaler, Component>("CanvasScaler");
    registry.Register<GraphicRaycaster, Behaviour>("GraphicRaycaster");
    registry.Register<Graphic, Component>("Graphic");
    registry.Register<Image, Graphic>("Image");
    registry.Register<Text, Graphic>("Text");
    registry.Register<Button, Behaviour>("Button");
    registry.Register<Toggle, Behaviour>("Toggle");
    registry.Register<VerticalLayoutGroup, Component>("VerticalLayoutGroup");
}

UiSystem::UiSystem(FrameLoop& loop, RenderSystem* renderer) : loop_(loop), renderer_(renderer) {
    loop_.AddSystem(FrameLoop::Phase::Input, kEventSystemName, [this] {
        FrameProfiler::Scope profiled(FramePhase::Ui);
        // Pointer events hit the elements where this frame's layout puts them.
        VerticalLayoutGroup::LayOutAll(loop_.scene());
        events_.Process(loop_.scene());
    });
    if (renderer_)
        overlayId_ = renderer_->AddOverlay([this](const OverlayPass& pass) { Draw(loop_.scene(), pass); });
}

UiSystem::~UiSystem() {
    loop_.RemoveSystem(kEventSystemName);
    if (renderer_)
        renderer_->RemoveOverlay(overlayId_);
    if (gpu_ && renderer_) {
        // UiGpu's destructor makes GL calls, so the context has to be current before the reset.
        renderer_->context().MakeCurrent();
        gpu_.reset();
    }
}

void UiSystem::BuildMesh(const Scene& scene, UiMesh& mesh) const {
    mesh.Clear();
    // Mesh order is painting order, as depth testing is off: later canvases and graphics cover
    // earlier ones.
    for (Canvas* canvas : Canvas::SortedCanvases(scene))
        for (Graphic* graphic : canvas->GraphicsInDrawOrder())
            graphic->Populate(mesh);
}

void UiSystem::Draw(const Scene& scene, const OverlayPass&) {
    FrameProfiler::Scope profiled(FramePhase::Ui);
    // Picks up changes made since the Input phase, before the mesh is built from the positions.
    VerticalLayoutGroup::LayOutAll(scene);
    BuildMesh(scene, mesh_);
    // Created on the first draw because UiGpu's constructor already makes GL calls and needs a
    // current context.
    if (!gpu_)
        gpu_ = std::make_unique<Gpu>();
    // Canvases lay out on the screen; the viewport maps that onto the rendering size.
    gpu_->Draw(mesh_, PixelSize{Screen::width(), Screen::height()});
}

std::unique_ptr<UiSystem> RegisterUi(FrameLoop& loop, RenderSystem& renderer) {
    RegisterUiTypes();
    return std::make_unique<UiSystem>(loop, &renderer);
}

std::unique_ptr<UiSystem> RegisterUiEvents(FrameLoop& loop) {
    RegisterUiTypes();
    // Without a renderer no overlay is added, so Draw is not hooked up and no GL objects are
    // created.
    return std::make_unique<UiSystem>(loop, nullptr);
}

}  // namespace engine
