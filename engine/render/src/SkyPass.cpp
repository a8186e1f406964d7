/*
 * Computes the sky per pixel in a fragment shader instead of drawing sky geometry. The constructor
 * links the program and looks up its uniforms once; Draw then uploads the colours and the view and
 * issues a single draw call. The GL objects belong to the SkyPass, so a context must be current
 * when it is built, used and destroyed.
 */
#include "SkyPass.h"

#include <cmath>

#include "engine/render/GlUtil.h"
#include "engine/render/Sky.h"

namespace engine {
namespace {

// A triangle twice the screen's size from the vertex number alone; no buffers.
constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = corner * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// Unprojects the pixel at the far plane (z = 1) and subtracts the camera position to get the view
// direction; its y alone picks the sky or ground colour. At up = 0 the haze weight is 0.5, so a
// horizon channel of 0.6 becomes 0.65, halfway to 0.7. Below the horizon the ground colour is half
// mixed in at up = -0.125 and complete at -0.25. uToSun must have unit length, since its dot
// product is compared with a cosine.
constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uToSun;
uniform bool uHasSun;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunColor;
uniform float uSunGlow;
uniform float uSunCos;  // cosine of the disc's radius
out vec4 fragColor;

void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - uCameraPosition);
    float up = direction.y;
    // The colour changes fastest just above the horizon, as a real sky's does.
    vec3 sky = mix(uHorizon, uZenith, pow(clamp(up, 0.0, 1.0), 0.55));
    // A thin brighter band of haze right on the horizon.
    sky = mix(sky, mix(uHorizon, vec3(1.0), 0.25), exp(-abs(up) * 28.0) * 0.5);
    vec3 below = mix(uHorizon, uGround, smoothstep(0.0, 0.25, -up));
    vec3 colour = up >= 0.0 ? sky : below;
    if (uHasSun) {
        float facing = max(dot(direction, uToSun), 0.0);
        float glow = uSunGlow * (0.55 * pow(facing, 8.0) + 0.45 * pow(facing, 64.0));
        float disc = smoothstep(uSunCos - 0.0004, uSunCos + 0.0004, facing);
        // The glow sinks with the sun behind the horizon.
        float aboveHorizon = smoothstep(-0.05, 0.02, up);
        colour += uSunColor * glow * aboveHorizon;
        colour = mix(colour, uSunColor + vec3(0.25), disc * aboveHorizon);
    }
    fragColor = vec4(min(colour, vec3(1.0)), 1.0);
}
)";

constexpr float kDegToRad = 3.14159265f / 180.0f;

}  // namespace

SkyPass::SkyPass() : program_(LinkProgram(kSkyVertex, kSkyFragment, "sky")) {
    // A name the linked program does not use gives -1, which glUniform calls silently ignore.
    auto at = [&](const char* name) { return glGetUniformLocation(program_, name); };
    inverseViewProjection_ = at("uInverseViewProjection");
    cameraPosition_ = at("uCameraPosition");
    toSun_ = at("uToSun");
    hasSun_ = at("uHasSun");
    zenith_ = at("uZenith");
    horizon_ = at("uHorizon");
    ground_ = at("uGround");
    sunColor_ = at("uSunColor");
    sunGlow_ = at("uSunGlow");
    sunCos_ = at("uSunCos");
    // A core context draws nothing without a vertex array, even one with no attributes.
    glGenVertexArrays(1, &emptyVertices_);
}

SkyPass::~SkyPass() {
    glDeleteVertexArrays(1, &emptyVertices_);
    glDeleteProgram(program_);
}

void SkyPass::Draw(const Sky& sky, const SkyView& view) {
    glUseProgram(program_);
    // GL_FALSE means no transposing: the matrix is handed over in column-major order.
    glUniformMatrix4fv(inverseViewProjection_, 1, GL_FALSE, view.inverseViewProjection.m.data());
    glUniform3f(cameraPosition_, view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z);
    glUniform3f(toSun_, view.toSun.x, view.toSun.y, view.toSun.z);
    glUniform1i(hasSun_, view.hasSun ? 1 : 0);
    auto colour = [](GLint at, const Color& c) { glUniform3f(at, c.r, c.g, c.b); };
    colour(zenith_, sky.zenithColor);
    colour(horizon_, sky.horizonColor);
    colour(ground_, sky.groundColor);
    colour(sunColor_, sky.sunColor);
    glUniform1f(sunGlow_, sky.sunGlow);
    // sunSize is the disc's full width in degrees, so half of it is the radius: 10 gives cos(5°),
    // about 0.9962.
    glUniform1f(sunCos_, std::cos(sky.sunSize * 0.5f * kDegToRad));
    // Depth test, culling and blending are still off when Draw returns, so a later draw that needs
    // them has to enable them.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyVertices_);
    // Vertices 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3) in clip space, a triangle that
    // contains the whole screen square.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Turned back on because glClear also obeys the depth mask: left off, the next depth clear
    // would do nothing.
    glDepthMask(GL_TRUE);
}

}  // namespace engine
