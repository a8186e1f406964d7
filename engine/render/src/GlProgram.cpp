/*
 * Holds the GLSL sources for drawing the scene and the shadow map, and builds them into programs.
 * Each build function passes its two sources to LinkProgram, which compiles them with the
 * platform's header in front, links them and throws RenderError with the driver's log on failure.
 * Uniform locations are then looked up by name, so the names there and in the sources must match.
 * A current GL context is required, and the caller owns the returned program, as the structs free
 * nothing.
 */
#include "GlProgram.h"

#include <string>

#include "engine/render/GlUtil.h"
#include "engine/render/GraphicsContext.h"

namespace engine {
namespace {

// Vertex attribute slots shared by every program and by the vertex arrays.
constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform mat4 uShadowMatrix;
uniform vec4 uMainTexST;
out vec3 vNormal;
out vec2 vUv;
out vec2 vQuadUv;
out vec4 vColor;
out vec4 vShadowCoord;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    vQuadUv = aUv;
    vColor = aColor;
    vShadowCoord = uShadowMatrix * world;
    gl_Position = uViewProjection * world;
}
)";

// Visibility expects uShadowMatrix to map the shadowed region into 0 to 1. The bias grows as a
// surface turns from the light: uShadowBias itself at facing 1, twice that at 0.5, nearly three
// times close to 0. Soft shadows average nine taps, so six lit ones give about 0.67. Round sprites
// keep full alpha up to radius 0.6, half at 0.8 and none from 1, which hides the quad's corners at
// 1.41. Haze from 30 to 150 is at half strength at distance 90. uLightDirection must have unit
// length for facing to be a cosine.
constexpr const char* kSceneFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec2 vQuadUv;
in vec4 vColor;
in vec4 vShadowCoord;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform bool uLit;
uniform bool uRoundSprite;
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uLightColor;      // colour times intensity
uniform vec3 uAmbient;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform bool uReceiveShadows;
uniform bool uSoftShadows;
uniform float uShadowTexel;
uniform float uShadowBias;
uniform vec3 uCameraPosition;
uniform vec3 uHazeColor;
uniform float uHazeStart;
uniform float uHazeEnd;  // not beyond the start: no haze
out vec4 fragColor;

// Far surfaces fade into the sky's horizon colour.
vec3 Hazed(vec3 colour) {
    if (uHazeEnd <= uHazeStart) return colour;
    float amount = smoothstep(uHazeStart, uHazeEnd, distance(vWorld, uCameraPosition));
    return mix(colour, uHazeColor, amount);
}

float Visibility(float facing) {
    vec3 c = vShadowCoord.xyz / vShadowCoord.w;
    if (c.x < 0.0 || c.x > 1.0 || c.y < 0.0 || c.y > 1.0 || c.z > 1.0) return 1.0;
    // Surfaces turned away from the light need more bias against self-shadowing.
    float reference = c.z - uShadowBias * (1.0 + 2.0 * (1.0 - facing));
    if (!uSoftShadows) return texture(uShadowMap, vec3(c.xy, reference));
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, vec3(c.xy + vec2(x, y) * uShadowTexel, reference));
    return sum / 9.0;
}

void main() {
    vec4 albedo = texture(uMainTex, vUv) * uColor * vColor;
    if (uRoundSprite) {
        float r = length(vQuadUv * 2.0 - 1.0);
        albedo.a *= 1.0 - smoothstep(0.6, 1.0, r);
    }
    if (!uLit) {
        fragColor = vec4(Hazed(albedo.rgb), albedo.a);
        return;
    }
    vec3 n = normalize(vNormal);
    float facing = dot(n, uLightDirection);
    float shadow = 1.0;
    if (uReceiveShadows && uShadowStrength > 0.0 && facing > 0.0)
        shadow = mix(1.0, Visibility(facing), uShadowStrength);
    vec3 light = uAmbient + uLightColor * max(facing, 0.0) * shadow;
    fragColor = vec4(Hazed(albedo.rgb * light), albedo.a);
}
)";

// Position stays in slot 0 as in the scene's vertex shader, so a vertex array set up for one
// program also serves the other.
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0); }
)";

// The shader has nothing to write: the rasteriser stores the depth itself, and the shadow
// framebuffer has no colour attachment.
constexpr const char* kDepthFragment = R"(
void main() {}
)";

}  // namespace

namespace {

// Every shader is written once, in the language GLSL 3.30 core and GLSL ES 3.00 share; only the
// first lines differ. ES has no default precision for floats in fragment shaders nor for shadow
// samplers, and the desktop's full precision is what the shaders were tuned with.
#ifdef __EMSCRIPTEN__
constexpr const char* kShaderHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2DShadow;\n";
#else
constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

GLuint Compile(GLenum stage, const char* source, const char* name) {
    GLuint shader = glCreateShader(stage);
    // The version directive must precede all other code in a shader, so the header is the first
    // part. The null lengths below mean that both parts are null-terminated.
    const char* parts[] = {kShaderHeader, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        // The log has to be read before the shader is deleted; text beyond the 2047 characters
        // that fit is cut off.
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw RenderError(std::string("shader ") + name + " does not compile: " + log);
    }
    return shader;
}

}  // namespace

GLuint LinkProgram(const char* vertex, const char* fragment, const char* name) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go away with the program, so their
    // names need not be kept.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw RenderError(std::string("shader ") + name + " does not link: " + log);
    }
    return program;
}

// A uniform the linker found unused, or a name not in the source, yields -1, and OpenGL silently
// ignores values set there. A misspelled name therefore shows up as a missing effect, not as an
// error. Locations belong to this one linked program and must be looked up again if it is rebuilt.
SceneProgram BuildSceneProgram() {
    SceneProgram p;
    p.id = LinkProgram(kSceneVertex, kSceneFragment, "scene");
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.model = at("uModel");
    p.viewProjection = at("uViewProjection");
    p.normalMatrix = at("uNormalMatrix");
    p.shadowMatrix = at("uShadowMatrix");
    p.mainTexST = at("uMainTexST");
    p.color = at("uColor");
    p.mainTex = at("uMainTex");
    p.lit = at("uLit");
    p.roundSprite = at("uRoundSprite");
    p.lightDirection = at("uLightDirection");
    p.lightColor = at("uLightColor");
    p.ambient = at("uAmbient");
    p.shadowMap = at("uShadowMap");
    p.shadowStrength = at("uShadowStrength");
    p.receiveShadows = at("uReceiveShadows");
    p.shadowTexel = at("uShadowTexel");
    p.softShadows = at("uSoftShadows");
    p.shadowBias = at("uShadowBias");
    p.cameraPosition = at("uCameraPosition");
    p.hazeColor = at("uHazeColor");
    p.hazeStart = at("uHazeStart");
    p.hazeEnd = at("uHazeEnd");
    return p;
}

DepthProgram BuildDepthProgram() {
    DepthProgram p;
    p.id = LinkProgram(kDepthVertex, kDepthFragment, "shadow depth");
    p.model = glGetUniformLocation(p.id, "uModel");
    p.viewProjection = glGetUniformLocation(p.id, "uViewProjection");
    return p;
}

}  // namespace engine
