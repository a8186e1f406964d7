/*
 * Draws a scene into offscreen buffers, then shows the result, reads it back or saves it.
 * RenderFrame gathers the draws of the scene's enabled renderers into one list, uploads the
 * streamed geometry, and runs the shadow pass, the scene pass, the resolve and the overlays in
 * that order. Present and ReadPixels work from the final buffer this leaves and do nothing before
 * a first frame. Backend holds the GL objects, so it is created and destroyed with the context
 * current. Prepare uploads loaded assets and draws a tiny warm-up frame, so that this cost doesn't
 * fall on a later one.
 */
#include "engine/render/RenderSystem.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "FrameTargets.h"
#include "GlProgram.h"
#include "GlResources.h"
#include "LoadedRenderAssets.h"
#include "PresentPass.h"
#include "RenderWarmUp.h"
#include "ShadowSetup.h"
#include "SkyPass.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sky.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace engine {
namespace {

// A static inside a function is set up at first use, whatever order the program's globals start
// in. Returning a reference lets the constructor and destructor assign through it.
RenderSystem*& CurrentRenderer() {
    static RenderSystem* renderer = nullptr;
    return renderer;
}

// What the passes need besides the draw list.
struct FrameSetup {
    Matrix4x4 viewProjection;
    Color clearColor;
    // Directions point from the surface towards the light, the reverse of the light's forward.
    // With the black default colour an absent light adds nothing.
    Vector3 toLight{0, 1, 0};
    Color lightColor = Color::black();
    Vector3 toFill{0, 1, 0};
    Color fillColor = Color::black();
    bool shadows = false;
    bool softShadows = true;
    float shadowStrength = 0.0f;
    // In the shadow map's depth units, not world units; RenderFrame converts it.
    float shadowBias = 0.0f;
    // Fitted only when `shadows` is true; otherwise it keeps its initial value.
    ShadowSetup shadow;
    bool hasLight = false;
    // Borrowed from the scene for one frame; null means no sky and no haze.
    const Sky* sky = nullptr;
    Vector3 cameraPosition;
};

// The first match in the list wins. allCameras is filtered for enabled ones here, whereas the
// light and sky lists are already limited to those. Null makes RenderFrame produce a black frame.
Camera* MainCameraOf(Scene& scene) {
    for (Camera* camera : Camera::allCameras())
        if (camera->scene() == &scene && camera->isActiveAndEnabled() && camera->CompareTag("MainCamera"))
            return camera;
    return nullptr;
}

// The first enabled directional light of this scene is the main one, and the only one that casts
// shadows.
Light* MainLightOf(Scene& scene) {
    for (Light* light : Light::enabledLights())
        if (light->scene() == &scene && light->type == LightType::Directional)
            return light;
    return nullptr;
}

// The second directional light, which only fills in (no shadows): the side the sun leaves dark.
Light* FillLightOf(Scene& scene, const Light* main) {
    for (Light* light : Light::enabledLights())
        if (light != main && light->scene() == &scene && light->type == LightType::Directional)
            return light;
    return nullptr;
}

Sky* SkyOf(Scene& scene) {
    for (Sky* sky : Sky::enabledSkies())
        if (sky->scene() == &scene)
            return sky;
    return nullptr;
}

// transpose(inverse(upper 3x3)), column-major for glUniformMatrix3fv.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
    Matrix4x4 inverse = model.inverse();
    // The swapped indices do the transposing: out[1] is column 0, row 1 of the result and comes
    // from inverse(0, 1). For a model stretched by 2 along x, a normal's x is halved, which keeps
    // it at right angles to the stretched surface.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            out[column * 3 + row] = inverse(column, row);
}

// Rounds up and never goes below one pixel, so a window of size zero still gives valid targets. A
// width of 1365 at scale 0.5 is 682.5 and becomes 683.
PixelSize RenderingSize(const RenderQuality& quality) {
    float scale = quality.effectiveRenderScale();
    return {std::max(1, static_cast<int>(std::ceil(Screen::width() * scale))),
            std::max(1, static_cast<int>(std::ceil(Screen::height() * scale)))};
}

}  // namespace

// Gathers the renderer's GL objects behind one pointer, so that resetting it frees them at a
// moment when the context is known to be current.
struct RenderSystem::Backend {
    SceneProgram scene;
    DepthProgram depth;
    GpuCache cache;
    FrameTargets targets;
    GpuGeometry stream;
    SkyPass sky;
    std::unique_ptr<PresentPass> present;  // only with a window to present to

    Backend() : scene(BuildSceneProgram()), depth(BuildDepthProgram()) { stream.Create(); }
    // Only the stream and the two programs are released by hand; members such as `present` free
    // their own objects after this body, so the context must stay current until then.
    ~Backend() {
        stream.Destroy();
        glDeleteProgram(scene.id);
        glDeleteProgram(depth.id);
    }

    // Draws with whatever program and uniforms the caller has set, which lets the shadow and scene
    // passes share it. The item's vertex array stays bound afterwards.
    void Draw(const DrawItem& item) {
        // A stored mesh's sub-meshes are ranges of its one index buffer, like streamed pieces.
        glBindVertexArray(item.mesh ? cache.Geometry(*item.mesh).vao : stream.vao);
        // With an index buffer bound, the last argument is a byte offset in the form of a pointer:
        // firstIndex 6 becomes byte 24, at four bytes an index.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(item.firstIndex) * sizeof(std::uint32_t)));
    }

    // Renders the casters' depth from the light and returns how many were drawn. The map is
    // cleared even when shadows are off, so that no depths from an earlier frame remain in it.
    int ShadowPass(const DrawList& list, const FrameSetup& setup) {
        const RenderTargetInfo& info = targets.info();
        glBindFramebuffer(GL_FRAMEBUFFER, info.shadowFramebuffer);
        glViewport(0, 0, info.shadowMapSize, info.shadowMapSize);
        // Without the depth test GL writes no depth at all; state is never assumed from an
        // earlier frame (a fresh context starts with it off).
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // glClear obeys the depth mask, so writing has to be on before the clear.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        if (!setup.shadows)
            return 0;
        glUseProgram(depth.id);
        glUniformMatrix4fv(depth.viewProjection, 1, GL_FALSE, setup.shadow.viewProjection.m.data());
        // Both sides of a surface cast, so a flat sheet throws a shadow whichever way it faces the
        // light.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the light, by an amount that grows with the surface's
        // slope plus a constant part, so that a lit surface doesn't shadow itself.
        glPolygonOffset(1.5f, 2.0f);
        int draws = 0;
        for (const DrawItem& item : list.items) {
            if (!item.castShadows || item.transparent)
                continue;
            glUniformMatrix4fv(depth.model, 1, GL_FALSE, item.model.m.data());
            Draw(item);
            ++draws;
        }
        // Left on, the offset would also shift the depths of the scene pass.
        glDisable(GL_POLYGON_OFFSET_FILL);
        return draws;
    }

    // Sets what is the same for every item, once a frame. The program has to be in use first,
    // because glUniform calls write to the current program.
    void SetFrameUniforms(const FrameSetup& setup) {
        glUseProgram(scene.id);
        glUniformMatrix4fv(scene.viewProjection, 1, GL_FALSE, setup.viewProjection.m.data());
        glUniformMatrix4fv(scene.shadowMatrix, 1, GL_FALSE, setup.shadow.textureMatrix.m.data());
        glUniform3f(scene.lightDirection, setup.toLight.x, setup.toLight.y, setup.toLight.z);
        glUniform3f(scene.lightColor, setup.lightColor.r, setup.lightColor.g, setup.lightColor.b);
        glUniform3f(scene.fillDirection, setup.toFill.x, setup.toFill.y, setup.toFill.z);
        glUniform3f(scene.fillColor, setup.fillColor.r, setup.fillColor.g, setup.fillColor.b);
        const Color& ambient = RenderSettings::ambientLight;
        glUniform3f(scene.ambient, ambient.r, ambient.g, ambient.b);
        // Strength 0 stands for no shadows, as the shadow matrix was not fitted in that case.
        glUniform1f(scene.shadowStrength, setup.shadows ? setup.shadowStrength : 0.0f);
        glUniform1i(scene.softShadows, setup.softShadows ? 1 : 0);
        // The size of one texel in texture coordinates, for example 1/2048 for a map 2048 wide.
        glUniform1f(scene.shadowTexel, 1.0f / static_cast<float>(targets.info().shadowMapSize));
        glUniform1f(scene.shadowBias, setup.shadowBias);
        glUniform3f(scene.cameraPosition, setup.cameraPosition.x, setup.cameraPosition.y,
                    setup.cameraPosition.z);
        if (setup.sky) {
            const Color& haze = setup.sky->horizonColor;
            glUniform3f(scene.hazeColor, haze.r, haze.g, haze.b);
            glUniform1f(scene.hazeStart, setup.sky->hazeStart);
            glUniform1f(scene.hazeEnd, setup.sky->hazeEnd);
        } else {
            // Written even without a sky, because a program keeps its uniforms from frame to frame
            // and an earlier sky's haze would stay.
            glUniform1f(scene.hazeStart, 0.0f);
            glUniform1f(scene.hazeEnd, 0.0f);
        }
        // Samplers take a texture unit's number, not a texture's name: unit 0 is for the item's
        // texture, unit 1 for the shadow map.
        glUniform1i(scene.mainTex, 0);
        glUniform1i(scene.shadowMap, 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, targets.info().shadowTexture);
        // SetItemUniforms binds its texture without choosing a unit, so unit 0 must be the active
        // one from here on; otherwise it would replace the shadow map.
        glActiveTexture(GL_TEXTURE0);
    }

    // Sets what differs between items. It expects SetFrameUniforms to have run, and an item with a
    // material.
    void SetItemUniforms(const DrawItem& item) {
        const Material& material = *item.material;
        float normal[9];
        NormalMatrix(item.model, normal);
        glUniformMatrix4fv(scene.model, 1, GL_FALSE, item.model.m.data());
        glUniformMatrix3fv(scene.normalMatrix, 1, GL_FALSE, normal);
        glUniform4f(scene.color, material.color.r, material.color.g, material.color.b, material.color.a);
        // Two vectors packed into one: scale in x and y, offset in z and w.
        glUniform4f(scene.mainTexST, material.mainTextureScale.x, material.mainTextureScale.y,
                    material.mainTextureOffset.x, material.mainTextureOffset.y);
        glUniform1i(scene.lit, item.lit ? 1 : 0);
        glUniform1i(scene.roundSprite, item.roundSprite ? 1 : 0);
        glUniform1i(scene.receiveShadows, item.receiveShadows ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, cache.Texture(material.mainTexture.get()));
    }

    // Draws the sky, then the opaque items, then the transparent ones, each group in the list's
    // order. Transparent items need the opaque ones finished, both to blend over their colours and
    // to be hidden by their depth.
    void ScenePass(const DrawList& list, const FrameSetup& setup) {
        const RenderTargetInfo& info = targets.info();
        glBindFramebuffer(GL_FRAMEBUFFER, info.sceneFramebuffer);
        glViewport(0, 0, info.size.width, info.size.height);
        glClearColor(setup.clearColor.r, setup.clearColor.g, setup.clearColor.b, setup.clearColor.a);
        // The clear would leave the old depths in place if depth writing were off.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (setup.sky)
            sky.Draw(*setup.sky,
                     {setup.viewProjection.inverse(), setup.cameraPosition, setup.toLight, setup.hasLight});
        // Set after the sky, as is the program, so that the items don't depend on the state its
        // pass leaves behind.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // The world is left-handed and front faces wind clockwise; the view's Z flip keeps
        // them clockwise on screen.
        glFrontFace(GL_CW);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        SetFrameUniforms(setup);
        for (const DrawItem& item : list.items)
            if (!item.transparent) {
                SetItemUniforms(item);
                Draw(item);
            }
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque frame stays opaque: 0.5 drawn over 1 gives
        // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent items are still tested against depth but don't write it, so one can't hide
        // another drawn after it.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        for (const DrawItem& item : list.items)
            if (item.transparent) {
                SetItemUniforms(item);
                Draw(item);
            }
        // Put back because a later depth clear would do nothing with the mask off.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }

    // Copies the scene's colour to the final buffer, merging samples if there are several per
    // pixel. Nothing needs copying when both are the same framebuffer. Source and destination
    // rectangles are equal, as GL demands when it resolves samples.
    void Resolve() {
        const RenderTargetInfo& info = targets.info();
        if (info.sceneFramebuffer == info.finalFramebuffer)
            return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, info.sceneFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, info.finalFramebuffer);
        glBlitFramebuffer(0, 0, info.size.width, info.size.height, 0, 0, info.size.width, info.size.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
};

RenderSystem::RenderSystem(std::shared_ptr<GraphicsContext> context) : context_(std::move(context)) {
    if (!context_)
        throw RenderError("RenderSystem needs a graphics context");
    // Backend builds its programs in its constructor, so the context must be current before it is
    // made.
    context_->MakeCurrent();
    backend_ = std::make_unique<Backend>();
    if (context_->hasDisplay())
        backend_->present = std::make_unique<PresentPass>();
    // Done last, so that a constructor that throws leaves no pointer to a half-built renderer.
    CurrentRenderer() = this;
}

RenderSystem::~RenderSystem() {
    // Another context may be current by now, and the GL deletions act on the current one.
    context_->MakeCurrent();
    backend_.reset();
    // A renderer created later may have taken the place; it must not be cleared by the older one
    // going away.
    if (CurrentRenderer() == this)
        CurrentRenderer() = nullptr;
}

RenderSystem* RenderSystem::current() {
    return CurrentRenderer();
}
const RenderTargetInfo& RenderSystem::targets() const {
    return backend_->targets.info();
}

// Advances particles and trails, and needs no renderer or GL context, so it can run where nothing
// is drawn.
void RenderSystem::UpdateEffects(Scene& scene) {
    // A copy: a finished effect may deactivate its object, which changes the list.
    std::vector<Renderer*> renderers = Renderer::enabledRenderers();
    for (Renderer* renderer : renderers) {
        if (renderer->scene() != &scene)
            continue;
        // Particles advance by a time step, on the clock each system chooses, while a trail
        // records where it is at an absolute time.
        if (auto* particles = dynamic_cast<ParticleSystem*>(renderer))
            particles->Simulate(particles->useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
        else if (auto* trail = dynamic_cast<TrailRenderer*>(renderer))
            trail->Sample(Time::time);
    }
}

// Refills the list from the scene's enabled renderers. Without a camera they are still asked, with
// a default view, because the shadow pass and the streamed geometry use the list too.
void RenderSystem::BuildDrawList(Scene& scene) {
    drawList_.Clear();
    Camera* camera = MainCameraOf(scene);
    ViewInfo view;
    if (camera) {
        view.cameraPosition = camera->transform()->position();
        view.cameraForward = camera->transform()->forward();
    }
    for (Renderer* renderer : Renderer::enabledRenderers())
        if (renderer->scene() == &scene)
            renderer->CollectDraws(drawList_, view);
}

void RenderSystem::RenderFrame(Scene& scene) {
    context_->MakeCurrent();
    PixelSize window = context_->drawableSize();
    // Comes before RenderingSize, which works out the target size from Screen.
    Screen::SetPhysicalSize(window.width, window.height);
    const RenderQuality& quality = *RenderQuality::active();
    backend_->targets.Ensure(RenderingSize(quality), quality.effectiveSampleCount(),
                             quality.effectiveShadowmapResolution());
    BuildDrawList(scene);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Uploaded before any pass, since items without a mesh of their own draw from this buffer.
    backend_->stream.Upload(drawList_.vertices, drawList_.indices, GL_STREAM_DRAW);

    FrameSetup setup;
    Camera* camera = MainCameraOf(scene);
    stats_ = FrameStats();
    stats_.hadCamera = camera != nullptr;
    setup.clearColor = camera ? camera->backgroundColor : Color::black();
    if (camera) {
        // Applied from right to left: world to camera, then camera to clip space.
        setup.viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
        setup.cameraPosition = camera->transform()->position();
    }
    setup.sky = SkyOf(scene);
    Light* main = MainLightOf(scene);
    // Looked for only when there is a main light; with null to exclude, the search would return
    // the first directional light itself.
    if (Light* fill = main ? FillLightOf(scene, main) : nullptr) {
        setup.toFill = -fill->transform()->forward();
        setup.fillColor = fill->color * fill->intensity;
    }
    if (Light* light = main) {
        setup.hasLight = true;
        setup.toLight = -light->transform()->forward();
        setup.lightColor = light->color * light->intensity;
        // Without casters there are no bounds to fit a shadow to, so shadows are off for the
        // frame.
        setup.shadows =
            light->shadows != LightShadows::None && light->shadowStrength > 0.0f && drawList_.hasCasters;
        setup.softShadows = light->shadows == LightShadows::Soft;
        setup.shadowStrength = Mathf::Clamp01(light->shadowStrength);
        if (setup.shadows) {
            setup.shadow = FitShadow(light->transform()->rotation(), drawList_.casterBounds);
            // Turns a world distance into a share of the map's depth: a bias of 0.05 over a range
            // of 50 becomes 0.001. The lower limit prevents a division by zero when the range is
            // empty.
            setup.shadowBias = light->shadowBias / std::max(setup.shadow.depthRange, 1e-3f);
        }
    }
    stats_.shadowCasterDraws = backend_->ShadowPass(drawList_, setup);
    if (camera) {
        backend_->ScenePass(drawList_, setup);
    } else {
        // Without a camera the frame is black, as on a device.
        glBindFramebuffer(GL_FRAMEBUFFER, backend_->targets.info().sceneFramebuffer);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    backend_->Resolve();
    const RenderTargetInfo& info = backend_->targets.info();
    // Resolve can leave different framebuffers bound for reading and drawing; this binds both to
    // the final one before the overlays draw.
    glBindFramebuffer(GL_FRAMEBUFFER, info.finalFramebuffer);
    glViewport(0, 0, info.size.width, info.size.height);
    RunOverlays({info.size, info.finalFramebuffer});
    backend_->cache.Collect();
    // Counts the items of the scene pass, not the shadow draws, which have a figure of their own.
    stats_.drawCount = camera ? static_cast<int>(drawList_.items.size()) : 0;
    stats_.streamedVertices = static_cast<int>(drawList_.vertices.size());
    hasFrame_ = true;
}

// Does uploads and shader compiling ahead of time, so that they don't hold up a frame being shown.
// It can be called again after more assets are loaded.
void RenderSystem::Prepare() {
    context_->MakeCurrent();
    LoadedRenderAssets::Taken loaded = LoadedRenderAssets::Take();
    // Called for its upload; the geometry it returns isn't needed yet.
    for (const std::shared_ptr<Mesh>& mesh : loaded.meshes)
        backend_->cache.Geometry(*mesh);
    for (const std::shared_ptr<Material>& material : loaded.materials)
        backend_->cache.Texture(material->mainTexture.get());
    // After the first time, the warm-up runs again only when new materials have been loaded.
    if (!warmedUp_ || !loaded.materials.empty()) {
        // Into the real buffers, whose formats and samples the compiled states depend on, but a few
        // pixels of them only: the compiling is the point, not the rasterising.
        RenderWarmUp warmUp(loaded.materials);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 8, 8);
        RenderFrame(warmUp.scene());
        // Left on, the scissor would limit later frames to the same 8 by 8 corner.
        glDisable(GL_SCISSOR_TEST);
        warmedUp_ = true;
    }
    // Waits for the queued work, so that its cost is paid here rather than in the next frame.
    glFinish();
}

// Runs the hooks in ascending order over the finished scene. An exception from one is logged, and
// the remaining hooks still run. A hook must not add or remove overlays, as that would change the
// list being walked.
void RenderSystem::RunOverlays(const OverlayPass& pass) {
    for (const Overlay& overlay : overlays_) {
        try {
            overlay.hook(pass);
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
        // A hook may have bound its own framebuffer or viewport, so both are put back for the next
        // one.
        glBindFramebuffer(GL_FRAMEBUFFER, pass.framebuffer);
        glViewport(0, 0, pass.size.width, pass.size.height);
    }
}

int RenderSystem::AddOverlay(OverlayHook hook, int order) {
    int id = nextOverlayId_++;
    // Finds the place after all entries of the same or a lower order, so equals keep the order in
    // which they were added: a new 0 among 0 and 10 goes between them.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const Overlay& overlay) { return o < overlay.order; });
    overlays_.insert(at, Overlay{id, order, std::move(hook)});
    return id;
}

// An id that isn't in the list removes nothing, so a second call does no harm.
void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const Overlay& overlay) { return overlay.id == id; });
}

// Needs a context with a display, since `present` exists only then; Present checks this first. The
// frame is scaled if its size differs from the window's.
void RenderSystem::DrawToDisplay() {
    backend_->present->Draw(backend_->targets.info().finalColorTexture, context_->displayFramebuffer(),
                            context_->drawableSize());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderSystem::Present() {
    if (!hasFrame_)
        return;
    if (!context_->hasDisplay()) {
        FinishOffscreenFrame();
        return;
    }
    context_->MakeCurrent();
    DrawToDisplay();
    context_->SwapBuffers();
}

// A window's swap waits for the frame's rasterising; without one, a software renderer queues frame
// after frame and then rasterises the whole queue inside whichever frame happens to fill it (one in
// sixteen on llvmpipe, for some 300 ms). Waiting here gives every frame its own rasterising.
void RenderSystem::FinishOffscreenFrame() {
    glFinish();
}

// Gives the final buffer at the rendering size, which can differ from the window's, with the
// bottom row first as GL stores it. Before the first frame it returns false and leaves both
// outputs alone.
bool RenderSystem::ReadPixels(std::vector<Color32>& pixels, PixelSize& size) {
    if (!hasFrame_)
        return false;
    context_->MakeCurrent();
    const RenderTargetInfo& info = backend_->targets.info();
    size = info.size;
    pixels.resize(static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, info.finalFramebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // `pixels` has exactly width times height entries, so rows must follow each other without
    // padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return glGetError() == GL_NO_ERROR;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    std::vector<Color32> pixels;
    PixelSize size;
    if (!ReadPixels(pixels, size))
        return false;
    std::vector<Color32> topDown(pixels.size());
    // GL's first row is the bottom one and PNG's is the top one, so the rows are reversed: with a
    // height of 3, row 0 goes to row 2.
    for (int y = 0; y < size.height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * size.width, size.width,
                    topDown.begin() + static_cast<std::ptrdiff_t>(size.height - 1 - y) * size.width);
    bool written =
        stbi_write_png(path.c_str(), size.width, size.height, 4, topDown.data(), size.width * 4) != 0;
    if (!written)
        Log::Error("SaveScreenshot: cannot write " + path);
    return written;
}

// Separate from RegisterRender, so that a loop without a renderer can still advance its effects.
// The scene is asked for on each run, so a change of scene is followed.
void RegisterRenderEffects(FrameLoop& loop) {
    loop.AddSystem(FrameLoop::Phase::Render, "render.effects",
                   [&loop] { RenderSystem::UpdateEffects(loop.scene()); });
}

// Effects are registered ahead of the frame that draws them. The lambda keeps references, so both
// loop and renderer must outlive its use.
void RegisterRender(FrameLoop& loop, RenderSystem& renderer) {
    RegisterRenderEffects(loop);
    loop.AddSystem(FrameLoop::Phase::Render, "render.frame", [&loop, &renderer] {
        renderer.RenderFrame(loop.scene());
        renderer.Present();
    });
}

// Uses the current renderer and returns false when there is none.
bool SaveScreenshot(const std::string& path) {
    RenderSystem* renderer = RenderSystem::current();
    return renderer && renderer->SaveScreenshot(path);
}

}  // namespace engine
