/*
 * Draws the scene and its canvases with OpenGL, from GPU copies of meshes and pictures that are
 * uploaded when new or changed and freed after a spell without use. For each camera it gathers the
 * visible renderers, uploads their matrices together, then draws opaque meshes, sky, transparent
 * meshes, effects and world canvases in that order. Below full render scale the cameras draw into
 * a smaller target, stretched over the screen before the sharp labels and screen canvases. The
 * steps share one State and the current GL bindings, so their order matters, and a GL context must
 * be current throughout.
 */
#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/UiDrawData.h"

namespace {

/// How a fragment is coloured; the GLSL sees the same numbers under the same names.
enum class ShadeMode : int {
    // The first three values index State::meshVariants, so they must stay 0 to 2 while that array
    // has three rows.
    Lit = 0,             // albedo under the sun in flat bands, plus emission
    Unlit = 1,           // albedo as it is
    Gradient = 2,        // bottom to top colour over the screen's height
    EffectTextured = 3,  // particle or trail colour times its material's picture
    EffectDisc = 4,      // particle colour fading out to the edge of a round disc
    EffectPlain = 5,     // trail colour as it is
};

/// Put before every shader's source: the version, the ShadeMode names and the variant's own defines and
/// functions.
std::string ShaderPrelude(const std::string& header) {
    // GLSL wants #version first, and its #if can compare only macros, hence the modes as defines.
    // The header goes in as an argument, so the braces in its GLSL are not read as format fields.
    return fmt::format(
        "#version 330 core\n"
        "#define SHADE_LIT {}\n#define SHADE_UNLIT {}\n#define SHADE_GRADIENT {}\n"
        "#define SHADE_EFFECT_TEXTURED {}\n#define SHADE_EFFECT_DISC {}\n"
        "#define SHADE_EFFECT_PLAIN {}\n{}",
        int(ShadeMode::Lit), int(ShadeMode::Unlit), int(ShadeMode::Gradient), int(ShadeMode::EffectTextured),
        int(ShadeMode::EffectDisc), int(ShadeMode::EffectPlain), header);
}

// A shader without a case of its own is drawn lit. The result is one of the three modes that
// MeshProgram can index.
ShadeMode ShadeModeOf(MaterialShader shader) {
    switch (shader) {
        case MaterialShader::Unlit:
            return ShadeMode::Unlit;
        case MaterialShader::Gradient:
            return ShadeMode::Gradient;
        default:
            return ShadeMode::Lit;
    }
}

/// Blending of everything drawn over the opaque scene by its material's mode.
void UseBlend(BlendMode mode) {
    // With colour 0.8 and alpha 0.5 over a pixel of 0.4, additive gives 0.4 + 0.4 = 0.8 and alpha
    // blending 0.4 + 0.2 = 0.6. Every mode but Additive takes the second way, including Opaque on
    // an effect.
    if (mode == BlendMode::Additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// A sampler bound to a unit overrides the wrap and filter settings of the texture there, so one
// picture can repeat on a mesh and clamp on a canvas. The highest mipmap level is not sampler
// state and is set on the textures instead.
GLuint MakeSampler(GLint wrap, GLint minFilter, GLint magFilter) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magFilter);
    return sampler;
}

/// One float attribute of the vertex array being built, read from the buffer bound to GL_ARRAY_BUFFER.
void VertexAttribute(GLuint location, GLint components, size_t stride, size_t offset) {
    // Both calls record into the bound vertex array, and the pointer also captures the array
    // buffer bound at this moment, so both must be bound beforehand.
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, GLsizei(stride), (void*)offset);
}

/// The sun's light in flat bands plus the ambient term, for a normal of any length.
constexpr const char* c_MeshLight = R"(uniform vec3 u_LightDirection;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
uniform float u_Steps;
vec3 Light(vec3 normal) {
    float light = max(dot(normalize(normal), u_LightDirection), 0.0);
    if (u_Steps > 0.0) light = min(floor(light * u_Steps + 0.5) / u_Steps, 1.0);
    return u_Ambient + u_LightColor * light;
}
)";

// Meshes whose triangles are each lit evenly (MESH_FLAT) take their light once per corner, which saves the
// software rasteriser interpolating a normal and lighting every pixel.
constexpr const char* c_MeshVertex = R"(layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in mat4 a_Model;
uniform mat4 u_ViewProjection;
#if MESH_FLAT
flat out vec3 v_Light;
#else
out vec3 v_Normal;
#endif
out vec2 v_Uv;
void main() {
    // The inverse transpose up to a scale, which the fragment's normalize takes out; the determinant's sign
    // keeps normals of mirrored objects pointing out.
    mat3 model = mat3(a_Model);
    mat3 cofactor = mat3(cross(model[1], model[2]), cross(model[2], model[0]), cross(model[0], model[1]));
    vec3 normal = sign(dot(model[0], cofactor[0])) * (cofactor * a_Normal);
#if MESH_FLAT
    v_Light = Light(normal);
#else
    v_Normal = normal;
#endif
    // Mesh texture coordinates start at the bottom, pictures at their top row.
    v_Uv = vec2(a_Uv.x, 1.0 - a_Uv.y);
    gl_Position = u_ViewProjection * (a_Model * vec4(a_Position, 1.0));
}
)";

// Built once per MESH_SHADE, MESH_TEXTURED and MESH_FLAT: the software rasteriser pays for every branch and
// every texture fetch on every pixel, so each variant holds only what its materials use.
constexpr const char* c_MeshFragment = R"(#if MESH_FLAT
flat in vec3 v_Light;
#else
in vec3 v_Normal;
#endif
in vec2 v_Uv;
uniform vec4 u_Color;
uniform vec4 u_Emission;
uniform vec4 u_TopColor;
uniform vec4 u_BottomColor;
uniform float u_ScreenHeight;
uniform sampler2D u_MainTex;
out vec4 o_Color;
void main() {
#if MESH_SHADE == SHADE_GRADIENT
    o_Color = mix(u_BottomColor, u_TopColor, clamp(gl_FragCoord.y / u_ScreenHeight, 0.0, 1.0));
#else
#if MESH_TEXTURED
    vec4 albedo = u_Color * texture(u_MainTex, v_Uv);
#else
    vec4 albedo = u_Color;
#endif
#if MESH_SHADE == SHADE_UNLIT
    o_Color = albedo;
#else
#if MESH_FLAT
    vec3 light = v_Light;
#else
    vec3 light = Light(v_Normal);
#endif
    o_Color = vec4(albedo.rgb * light + u_Emission.rgb, albedo.a);
#endif
#endif
}
)";

// Quads arrive in world space, already turned to the camera, so no model matrix is applied.
constexpr const char* c_EffectVertex = R"(layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
uniform mat4 u_ViewProjection;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
    v_Uv = a_Uv;
    v_Color = a_Color;
    gl_Position = u_ViewProjection * vec4(a_Position, 1.0);
}
)";

// EyeDepth turns a stored depth back into metres: with near 0.3 and far 1000, 0 gives 600 / 2000 =
// 0.3 and 1 gives 600 / 0.6 = 1000. A soft effect fades by its gap to the scene behind it: the
// scene at 5.0, a particle at 4.8 and a distance of 0.4 keep half the alpha. The disc holds full
// alpha to half its radius and reaches zero where it touches the quad's sides, so the corners stay
// empty.
constexpr const char* c_EffectFragment = R"(in vec2 v_Uv;
in vec4 v_Color;
uniform int u_Mode;
uniform vec4 u_Color;
uniform sampler2D u_MainTex;
uniform int u_Soft;
uniform float u_SoftDistance;
uniform vec2 u_NearFar;
uniform vec2 u_ScreenSize;
uniform sampler2D u_Depth;
out vec4 o_Color;
float EyeDepth(float depth) {
    float z = depth * 2.0 - 1.0;
    return 2.0 * u_NearFar.x * u_NearFar.y / (u_NearFar.y + u_NearFar.x - z * (u_NearFar.y - u_NearFar.x));
}
void main() {
    vec4 color = u_Color * v_Color;
    if (u_Mode == SHADE_EFFECT_TEXTURED) color *= texture(u_MainTex, v_Uv);
    else if (u_Mode == SHADE_EFFECT_DISC) color.a *= 1.0 - smoothstep(0.5, 1.0, length(v_Uv * 2.0 - 1.0));
    if (u_Soft == 1) {
        float scene = EyeDepth(texture(u_Depth, gl_FragCoord.xy / u_ScreenSize).r);
        color.a *= clamp((scene - EyeDepth(gl_FragCoord.z)) / u_SoftDistance, 0.0, 1.0);
    }
    o_Color = color;
}
)";

// The one matrix takes canvas units to clip space, whether they are window pixels or go through a
// canvas's place in the world.
constexpr const char* c_UiVertex = R"(layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
uniform mat4 u_Transform;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
    v_Uv = a_Uv;
    v_Color = a_Color;
    gl_Position = u_Transform * vec4(a_Position, 0.0, 1.0);
}
)";

// A command without a picture gets the white texture, which leaves the vertex colour unchanged.
constexpr const char* c_UiFragment = R"(in vec2 v_Uv;
in vec4 v_Color;
uniform sampler2D u_Texture;
out vec4 o_Color;
void main() { o_Color = v_Color * texture(u_Texture, v_Uv); }
)";

// The scene's picture stretched over the screen, two triangles from the vertex number alone.
constexpr const char* c_StretchVertex = R"(out vec2 v_Uv;
void main() {
    const vec2 corners[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));
    v_Uv = corners[gl_VertexID];
    gl_Position = vec4(v_Uv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Filtering is left to the sampler that Stretch binds.
constexpr const char* c_StretchFragment = R"(in vec2 v_Uv;
uniform sampler2D u_Scene;
out vec4 o_Color;
void main() { o_Color = texture(u_Scene, v_Uv); }
)";

// Joins the prelude and the body as two source strings, so one body can compile into several
// variants. A failure is logged and the shader's name still returned; linking then fails too, and
// Build logs that as well.
GLuint Compile(GLenum stage, const char* body, const std::string& header, const char* name) {
    GLuint shader = glCreateShader(stage);
    const std::string prelude = ShaderPrelude(header);
    const char* parts[] = {prelude.c_str(), body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Debug::LogError(fmt::format("The {} shader does not compile: {}", name, log));
    }
    return shader;
}

/// A linked program and the places of its uniforms, looked up once.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;

    // The same header goes to both stages, which is how Light comes to be defined in whichever of
    // them calls it.
    void Build(const char* vertex, const char* fragment, const char* name, const std::string& header = {}) {
        id = glCreateProgram();
        GLuint vs = Compile(GL_VERTEX_SHADER, vertex, header, name);
        GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, header, name);
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        // Deleting only marks the shaders while they are attached; they go when the program itself
        // is deleted.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        // The id stays set after a failed link, so MeshProgram does not build the variant again
        // each time it is asked for.
        if (!ok) {
            char log[2048];
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            Debug::LogError(fmt::format("The {} shader does not link: {}", name, log));
        }
    }
    // Caches the location by name, also the −1 of a uniform the program lacks. OpenGL ignores
    // writes to −1, so BindMaterial can set the same list on each variant.
    GLint operator[](const char* name) {
        auto it = uniforms.find(name);
        if (it == uniforms.end()) it = uniforms.emplace(name, glGetUniformLocation(id, name)).first;
        return it->second;
    }
    // The Set overloads write to the program in use, so glUseProgram must come first. The
    // argument's type picks the GL call: samplers and int uniforms need an int, and float uniforms
    // such as u_Steps a float.
    void Set(const char* name, const Matrix4x4& m) {
        glUniformMatrix4fv((*this)[name], 1, GL_FALSE, glm::value_ptr(m));
    }
    void Set(const char* name, const Color& c) { glUniform4f((*this)[name], c.r, c.g, c.b, c.a); }
    void Set(const char* name, const Vector3& v) { glUniform3f((*this)[name], v.x, v.y, v.z); }
    void Set(const char* name, const Vector2& v) { glUniform2f((*this)[name], v.x, v.y); }
    void Set(const char* name, float f) { glUniform1f((*this)[name], f); }
    void Set(const char* name, int i) { glUniform1i((*this)[name], i); }
};

// A vao of 0 means not yet uploaded. version is the source's at the last upload, and lastUsed the
// frame that Sweep counts from.
struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    std::uint64_t version = 0;
    std::int64_t lastUsed = 0;
};

// version starts at 0 and Texture uploads on a difference, so a picture must carry a version other
// than 0 to be uploaded. mipmaps tells whether the smaller levels match the present pixels.
struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    bool mipmaps = false;
    std::int64_t lastUsed = 0;
};

/// The scene's pixels a software rasteriser draws at the automatic render scale, up to twice this as the
/// screen grows between whole-number ratios: at 1920x1080 on two cores a frame then takes nearly half the time.
constexpr float c_SoftwareScenePixels = 540.f * 960.f;

/// Location of the mesh shader's a_Model.
constexpr GLuint c_ModelAttribute = 3;
/// Objects unused for this many frames give their GPU memory back.
constexpr std::int64_t c_UnusedFrames = 120;
/// Frames issued but not yet drawn that a new frame may find.
constexpr size_t c_FramesAhead = 2;
/// Longest wait for an earlier frame to be drawn; a driver that never signals must not hang the game.
constexpr GLuint64 c_FrameWaitNanoseconds = 1'000'000'000;

}  // namespace

// Holds the GL object names, the caches and the working lists. The per-camera part is overwritten
// by each DrawCamera, so it describes only the camera drawn last, apart from mainViewProjection,
// which is kept for the labels.
struct GlRenderer::State {
    // The mesh shader's variants by ShadeMode, whether a picture is sampled and whether the mesh's faces are
    // flat, each built when first used.
    Program meshVariants[3][2][2];
    // Built in the constructor, unlike the mesh variants.
    Program effect, ui, stretch;
    // Every instance matrix of a camera goes up in one upload into this buffer, which only grows; each
    // draw reads its own range of it.
    GLuint instanceBuffer = 0;
    // In bytes, not matrices.
    size_t instanceCapacity = 0;
    // The CPU side of the instance buffer, refilled for each camera: sky first, then the opaque
    // batches, then the transparent meshes. A matrix has the same index here and in the buffer.
    std::vector<Matrix4x4> instances;
    // Set when a frame's commands are all issued, newest last: a new frame first waits until the oldest is
    // drawn, so the rasteriser is never more than c_FramesAhead frames behind and the memory of queued frames
    // stays bounded, while it may still draw one frame as the game makes the next.
    std::deque<GLsync> framesIssued;
    // Shared by the particle systems and trails, and refilled before each one's draw.
    GLuint effectVao = 0, effectVertices = 0, effectIndices = 0;
    // Shared by screen and world canvases, and refilled for each.
    GLuint uiVao = 0, uiVertices = 0, uiIndices = 0;
    // For draws whose vertices come from their number alone.
    GLuint emptyVao = 0;
    // white stands in for a missing picture, and its name doubles as the sign of an untextured
    // material in BindMaterial.
    GLuint white = 0, repeatSampler = 0, clampSampler = 0, nearestSampler = 0;
    // The depth pass's target, made on first use and given new storage when the size drawn at
    // changes.
    GLuint depthFramebuffer = 0, depthTexture = 0;
    Vector2Int depthSize{0, 0};
    // The asked render scale (0: chosen by RenderScaleFor), and whether every pixel costs CPU time.
    float renderScale = 0.f;
    bool softwareRasteriser = false;
    // The scene is drawn here when it is drawn at fewer pixels than the screen's, then stretched onto it.
    GLuint sceneFramebuffer = 0, sceneColor = 0, sceneDepth = 0;
    Vector2Int sceneSize{0, 0};
    // Where the cameras draw: the default framebuffer or the scene's.
    GLuint cameraFramebuffer = 0;
    // Keyed by address. References to entries survive later insertions, but not a Sweep that
    // erases them.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture2D*, GpuTexture> textures;
    // Advanced by Draw and not by DrawPicture, so drawing pictures does not age the caches.
    std::int64_t frame = 0;
    // Counted anew by each Draw, the depth pass included; DrawPicture adds to the count it finds.
    int drawCalls = 0;
    std::int64_t triangles = 0;

    // Per camera.
    Matrix4x4 viewProjection{1.f}, mainViewProjection{1.f};
    Vector3 cameraPosition{0, 0, 0}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};
    // Pixels on the screen per metre at a metre in front of the camera.
    float focalPixels = 1.f;
    // True once DepthPass has filled depthTexture for the camera being drawn; until then effects
    // have hard edges.
    bool depthTextureReady = false;
    Vector2 nearFar{0.3f, 1000.f};
    // Points from the scene towards the sun.
    Vector3 toLight{0, 1, 0};
    Vector3 lightColor{0, 0, 0};

    // The distance only serves sorting; the model matrix is what goes to the GPU.
    struct Instance {
        float distance;
        Matrix4x4 model;
    };
    // Meshes drawn by one instanced call. firstInstance is not valid until UploadInstances has
    // run, so drawing earlier would read other objects' matrices.
    struct Batch {
        const Mesh* mesh;
        std::uint32_t subMesh;
        Material* material;
        std::vector<Instance> instances;
        size_t firstInstance = 0;
    };
    std::vector<Batch> opaque;
    using BatchKey = std::tuple<const Mesh*, std::uint32_t, const Material*>;
    // Positions in opaque, kept as indices because pointers would dangle when the vector grows.
    // They hold only while Collect fills the list, since its sorting moves the batches.
    std::map<BatchKey, size_t> batchIndex;
    // Transparent meshes are drawn one at a time, as grouping them by mesh and material would
    // break their far-to-near order.
    struct Single {
        const MeshRenderer* renderer;
        std::uint32_t subMesh;
        Material* material;
        float distance;
        size_t instance = 0;
    };
    size_t skyInstance = 0;
    std::vector<Single> transparent;
    // Particle systems and trails in the order the world lists them, not sorted by distance.
    std::vector<const Renderer*> effects;
    // Refilled for each effect, so its vectors keep their memory from one to the next.
    EffectQuads quads;

    GpuMesh& Upload(const Mesh& source);
    /// The picture's texture, uploaded when new or changed; `mipmapped` for samplers that read its smaller levels,
    /// which are made only then: canvases and effects never shrink their pictures much, and the software
    /// rasteriser pays for every level in memory and in time at each upload (the font atlas changes often).
    GLuint Texture(const Texture2D* texture, bool mipmapped);
    void DrawCamera(RenderWorld& world, Camera& camera, const UiDrawData* ui, bool mainCamera, bool labelsOverScene);
    void Collect(RenderWorld& world, Camera& camera);
    void Clear(Camera& camera);
    void Sky(Camera& camera);
    Program& MeshProgram(ShadeMode mode, bool textured, bool flat);
    void BindMaterial(Material* material, const Mesh& shape, const Matrix4x4& projection);
    float NearestDistance(const Bounds& bounds) const;
    float PixelsAcross(const Bounds& bounds) const;
    void UploadInstances(Camera& camera);
    void DrawInstances(const Mesh& mesh, std::uint32_t subMesh, size_t first, size_t count);
    void WaitForEarlierFrames();
    void DepthPass();
    void BindSceneTarget(Vector2Int size);
    void Stretch();
    void DrawWorldCanvases(const UiDrawData& ui, bool overScene);
    void DrawEffects();
    void DrawCanvas(const UiCanvasDrawData& canvas, const Matrix4x4& transform);
    void Sweep();
};

GlRenderer::GlRenderer() : m_State(std::make_unique<State>()) {
    State& s = *m_State;
    // The driver's own name tells whether pixels are drawn on the CPU, in which case the automatic
    // render scale may shrink the scene.
    if (const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
        const std::string renderer = name;
        for (const char* software : {"llvmpipe", "softpipe", "swrast"})
            if (renderer.find(software) != std::string::npos) s.softwareRasteriser = true;
    }
    s.effect.Build(c_EffectVertex, c_EffectFragment, "effect");
    s.ui.Build(c_UiVertex, c_UiFragment, "canvas");
    s.stretch.Build(c_StretchVertex, c_StretchFragment, "stretch");
    glGenBuffers(1, &s.instanceBuffer);

    glGenVertexArrays(1, &s.effectVao);
    glGenBuffers(1, &s.effectVertices);
    glGenBuffers(1, &s.effectIndices);
    // A vertex array remembers the index buffer bound while it is bound, so it must come first.
    // DrawEffects and DrawCanvas rely on this: they bind only their array buffer again.
    glBindVertexArray(s.effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.effectVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.effectIndices);
    VertexAttribute(0, 3, sizeof(EffectVertex), offsetof(EffectVertex, position));
    VertexAttribute(1, 2, sizeof(EffectVertex), offsetof(EffectVertex, uv));
    VertexAttribute(2, 4, sizeof(EffectVertex), offsetof(EffectVertex, color));

    glGenVertexArrays(1, &s.emptyVao);
    glGenVertexArrays(1, &s.uiVao);
    glGenBuffers(1, &s.uiVertices);
    glGenBuffers(1, &s.uiIndices);
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiIndices);
    VertexAttribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
    VertexAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
    VertexAttribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, color));
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.white);
    glBindTexture(GL_TEXTURE_2D, s.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // With level 0 declared the only one, the texture is complete for the mipmapped repeat sampler
    // too; otherwise it would read as black there.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

    // Meshes repeat and read the smaller levels; canvases, effects and uneven stretches clamp;
    // whole-number stretches take the nearest pixel.
    s.repeatSampler = MakeSampler(GL_REPEAT, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
    s.clampSampler = MakeSampler(GL_CLAMP_TO_EDGE, GL_LINEAR, GL_LINEAR);
    s.nearestSampler = MakeSampler(GL_CLAMP_TO_EDGE, GL_NEAREST, GL_NEAREST);
}

GlRenderer::~GlRenderer() {
    // The context the objects were made in must be current. The two framebuffers and the mesh
    // variants are made on first use, so they are deleted only if they exist.
    State& s = *m_State;
    for (auto& [mesh, gpu] : s.meshes) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vertices);
        glDeleteBuffers(1, &gpu.indices);
    }
    for (auto& [texture, gpu] : s.textures) glDeleteTextures(1, &gpu.id);
    GLuint buffers[] = {s.instanceBuffer, s.effectVertices, s.effectIndices, s.uiVertices, s.uiIndices};
    glDeleteBuffers(5, buffers);
    GLuint arrays[] = {s.effectVao, s.uiVao, s.emptyVao};
    glDeleteVertexArrays(3, arrays);
    GLuint samplers[] = {s.repeatSampler, s.clampSampler, s.nearestSampler};
    glDeleteSamplers(3, samplers);
    glDeleteTextures(1, &s.white);
    for (GLsync issued : s.framesIssued) glDeleteSync(issued);
    if (s.depthFramebuffer) {
        glDeleteFramebuffers(1, &s.depthFramebuffer);
        glDeleteTextures(1, &s.depthTexture);
    }
    if (s.sceneFramebuffer) {
        glDeleteFramebuffers(1, &s.sceneFramebuffer);
        glDeleteTextures(1, &s.sceneColor);
        glDeleteRenderbuffers(1, &s.sceneDepth);
    }
    for (auto& byPicture : s.meshVariants)
        for (auto& byFaces : byPicture)
            for (Program& variant : byFaces)
                if (variant.id) glDeleteProgram(variant.id);
    for (GLuint program : {s.effect.id, s.ui.id, s.stretch.id}) glDeleteProgram(program);
}

void GlRenderer::SetRenderScale(float scale) {
    // Zero, negative values and NaN all choose the automatic scale, as none of them is greater
    // than 0.
    m_State->renderScale = scale > 0.f ? std::clamp(scale, c_MinRenderScale, 1.f) : 0.f;
}

float GlRenderer::RenderScaleFor(Vector2Int screen) const {
    const State& s = *m_State;
    if (s.renderScale > 0.f) return s.renderScale;
    if (!s.softwareRasteriser) return 1.f;
    // A whole number of screen pixels to each scene pixel along each side keeps its edges even.
    const float pixels = float(screen.x) * float(screen.y);
    // At 1920x1080, 2,073,600 / 518,400 = 4, whose root of 2 gives a scale of 0.5 and a 960x540
    // scene. 1600x900 gives 1.67, floored to 1, and stays at full size. On screens smaller than
    // the budget the floor is 0, which the max below lifts to 1 before the division.
    const float share = std::floor(std::sqrt(pixels / c_SoftwareScenePixels));
    return std::clamp(1.f / std::max(share, 1.f), c_MinRenderScale, 1.f);
}

bool GlRenderer::softwareRasteriser() const { return m_State->softwareRasteriser; }

int GlRenderer::drawCalls() const { return m_State->drawCalls; }
std::int64_t GlRenderer::triangles() const { return m_State->triangles; }

void GlRenderer::Finish() const { glFinish(); }

Texture2D GlRenderer::ReadPixels() const {
    // Reads the back buffer, so the default framebuffer must be bound, as Draw and DrawPicture
    // leave it, and the buffers not yet swapped.
    Vector2Int size = Screen::size();
    Texture2D picture;
    picture.width = size.x;
    picture.height = size.y;
    picture.pixels.resize(size_t(size.x) * size_t(size.y) * 4);
    std::vector<std::uint8_t> rows(picture.pixels.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    size_t stride = size_t(size.x) * 4;
    // OpenGL returns the bottom row first and the picture holds its top row first: with 3 rows,
    // row 0 is copied from row 2.
    for (int y = 0; y < size.y; ++y)
        std::copy_n(rows.data() + size_t(size.y - 1 - y) * stride, stride, picture.pixels.data() + size_t(y) * stride);
    // Version 0 would pass for already uploaded if this picture were drawn.
    picture.version = 1;
    return picture;
}

GpuMesh& GlRenderer::State::Upload(const Mesh& source) {
    GpuMesh& gpu = meshes[&source];
    // Marked as used even when nothing needs uploading, or Sweep would free a mesh that is still
    // drawn.
    gpu.lastUsed = frame;
    if (gpu.vao && gpu.version == source.version()) return gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertices);
        glGenBuffers(1, &gpu.indices);
    }
    gpu.version = source.version();
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(source.vertices().size() * sizeof(MeshVertex)), source.vertices().data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(source.indices().size() * sizeof(std::uint32_t)),
                 source.indices().data(), GL_STATIC_DRAW);
    // Locations 0 to 2 match c_MeshVertex. Its a_Model takes 3 to 6, since a mat4 attribute fills
    // four locations, and the divisor of 1 below moves it on once per instance instead of once per
    // vertex.
    VertexAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    VertexAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    VertexAttribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
    // The model matrix, one per instance, four columns from the instance buffer; DrawInstances points them.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(c_ModelAttribute + column);
        glVertexAttribDivisor(c_ModelAttribute + column, 1);
    }
    // Unbound so that a later index buffer bind cannot change this mesh's vertex array.
    glBindVertexArray(0);
    return gpu;
}

GLuint GlRenderer::State::Texture(const Texture2D* texture, bool mipmapped) {
    // A missing, empty or short picture becomes white, so that glTexImage2D does not read past the
    // end of the pixels.
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->pixels.size() < size_t(texture->width) * size_t(texture->height) * 4)
        return white;
    GpuTexture& gpu = textures[texture];
    gpu.lastUsed = frame;
    // A texture with its levels made serves both kinds of caller, one without them only those that
    // did not ask for them.
    if (gpu.id && gpu.version == texture->version && (gpu.mipmaps || !mipmapped)) return gpu.id;
    if (!gpu.id) glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    // Skipped when only the levels are missing: a picture first used on a canvas and then on a
    // mesh keeps its pixels and just gains levels.
    if (gpu.version != texture->version) {
        gpu.version = texture->version;
        gpu.mipmaps = false;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->pixels.data());
        // Until its levels are made the texture is complete only for samplers that read level 0.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    if (mipmapped && !gpu.mipmaps) {
        gpu.mipmaps = true;
        // The limit goes up first, because glGenerateMipmap makes no level beyond it; 1000 is more
        // than any texture has.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1000);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    return gpu.id;
}

void GlRenderer::State::Sweep() {
    std::erase_if(meshes, [&](auto& entry) {
        // A mesh last used in frame 100 is kept at frame 219 and freed at frame 220. Using it
        // again later uploads it anew.
        if (frame - entry.second.lastUsed < c_UnusedFrames) return false;
        glDeleteVertexArrays(1, &entry.second.vao);
        glDeleteBuffers(1, &entry.second.vertices);
        glDeleteBuffers(1, &entry.second.indices);
        return true;
    });
    std::erase_if(textures, [&](auto& entry) {
        if (frame - entry.second.lastUsed < c_UnusedFrames) return false;
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
}

void GlRenderer::State::WaitForEarlierFrames() {
    // With two fences queued the older one is waited for and dropped, leaving one, and Draw adds
    // its own at the end. The flush bit sends pending commands on their way, without which the
    // fence might not be reached. After a timeout the fence is dropped all the same and the game
    // goes on.
    while (framesIssued.size() >= c_FramesAhead) {
        glClientWaitSync(framesIssued.front(), GL_SYNC_FLUSH_COMMANDS_BIT, c_FrameWaitNanoseconds);
        glDeleteSync(framesIssued.front());
        framesIssued.pop_front();
    }
}

void GlRenderer::Draw(RenderWorld& world) {
    State& s = *m_State;
    s.WaitForEarlierFrames();
    ++s.frame;
    s.drawCalls = 0;
    s.triangles = 0;
    const Vector2Int size = Screen::size();
    const Vector2Int scene = glm::max(Vector2Int(glm::round(Vector2(size) * RenderScaleFor(size))), Vector2Int(1, 1));
    const bool scaled = scene != size;
    // glClear obeys the scissor box, so one left on would leave part of the target uncleared.
    glDisable(GL_SCISSOR_TEST);

    // Built before the screen size is swapped below, so the canvases see the window's pixels and
    // not the scene's.
    const UiDrawData* ui = world.uiDrawSource() ? &world.uiDrawSource()->BuildDrawData() : nullptr;
    std::vector<Camera*> cameras = world.camerasInDrawOrder();
    if (scaled) {
        s.BindSceneTarget(scene);
        // The cameras' aspect and the renderer's pixel sizes follow the scene's pixels while it is drawn.
        Screen::SetSize(scene);
    }
    glViewport(0, 0, scene.x, scene.y);
    // Clearing is otherwise left to each camera, so without one the last picture's remains could
    // show.
    if (cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    Camera* main = Camera::main();
    // When the scene is scaled, labels over it are held back until after the stretch.
    for (Camera* camera : cameras) s.DrawCamera(world, *camera, ui, camera == main, !scaled);
    if (scaled) {
        // The window's size must be back before Stretch, which compares it with the scene's, and
        // before canvases use it to place their clip boxes.
        Screen::SetSize(size);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        s.cameraFramebuffer = 0;
        glViewport(0, 0, size.x, size.y);
        s.Stretch();
        // Labels over the scene stay sharp: drawn at the screen's pixels, through the main camera's last view.
        if (ui && main) s.DrawWorldCanvases(*ui, true);
    }

    if (ui) {
        // Window pixels, origin at the top left, y down.
        Matrix4x4 screen = glm::ortho(0.f, float(size.x), float(size.y), 0.f, -1.f, 1.f);
        // DrawWorldCanvases leaves the depth test on, and canvases on the screen must not be
        // hidden by the scene.
        glDisable(GL_DEPTH_TEST);
        for (const UiCanvasDrawData& canvas : ui->canvases)
            if (!canvas.worldSpace) s.DrawCanvas(canvas, screen);
    }
    // Puts back what the next frame starts from: with depth writes still off, the clear for a
    // world without cameras would leave old depth in place.
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    s.Sweep();
    // Issued after the frame's last command, so its signal means that the whole frame is drawn.
    s.framesIssued.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
}

Texture2D GlRenderer::DrawPicture(RenderWorld& world, Camera& camera, int side) {
    State& s = *m_State;
    const Vector2Int screen = Screen::size();
    // The picture is drawn in the lower left corner of the back buffer, over what is there, so it
    // cannot be larger than the screen: 1024 asked for on 1280x720 gives 720.
    side = std::min({side, screen.x, screen.y});
    // The camera's aspect and the renderer's pixel sizes follow the screen's: for the picture, a square.
    Screen::SetSize({side, side});
    glViewport(0, 0, side, side);
    glDisable(GL_SCISSOR_TEST);
    s.DrawCamera(world, camera, nullptr, false, false);
    // Read while the screen size is still the square, as ReadPixels takes its size from there.
    Texture2D picture = ReadPixels();
    Screen::SetSize(screen);
    glViewport(0, 0, screen.x, screen.y);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return picture;
}

void GlRenderer::State::DrawCamera(RenderWorld& world, Camera& camera, const UiDrawData* ui, bool mainCamera,
                                   bool labelsOverScene) {
    // The camera's values are set before Collect, which uses the position, the forward axis and
    // the focal length to sort and to choose detail.
    viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    cameraPosition = camera.transform()->position();
    cameraRight = camera.transform()->right();
    cameraUp = camera.transform()->up();
    cameraForward = camera.transform()->forward();
    // The matrix entry is 1 / tan of half the field of view: 60 degrees on 1080 rows gives 1.732 ×
    // 540 = 935 pixels.
    focalPixels = camera.projectionMatrix()[1][1] * float(Screen::height()) * 0.5f;
    nearFar = {camera.nearClipPlane(), camera.farClipPlane()};
    // Without a light only the ambient term shows.
    Light* sun = world.sun();
    // The light's forward axis is the way its rays travel, and shading needs the way back. Without
    // a sun any direction will do, as the colour is black.
    toLight = sun ? -sun->transform()->forward() : Vector3(0, 1, 0);
    Color light = sun ? sun->m_Color * sun->m_Intensity : Color::black;
    lightColor = {light.r, light.g, light.b};

    // The order is fixed: Collect fills and sorts the lists, UploadInstances gives each entry its
    // place in the buffer, and only then can a draw find its matrices.
    Collect(world, camera);
    UploadInstances(camera);
    Clear(camera);

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets the sky, drawn at depth 1, pass where the buffer still holds its cleared
    // value of 1.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Triangles whose corners run clockwise on the screen are the front ones. The sense depends on
    // the Z mirror in Camera::worldToCameraMatrix, so the two must change together.
    glFrontFace(GL_CW);
    depthTextureReady = false;
    if (camera.depthTextureMode() & c_DepthTextureDepth) DepthPass();

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const Batch& batch : opaque) {
        BindMaterial(batch.material, *batch.mesh, viewProjection);
        DrawInstances(*batch.mesh, batch.subMesh, batch.firstInstance, batch.instances.size());
    }
    Sky(camera);

    glEnable(GL_BLEND);
    // Transparent meshes and effects are tested against the scene's depth but do not write their
    // own, so one of them cannot cut away another drawn after it.
    glDepthMask(GL_FALSE);
    for (const Single& single : transparent) {
        UseBlend(single.material->m_Blend);
        BindMaterial(single.material, single.renderer->mesh(), viewProjection);
        DrawInstances(single.renderer->mesh(), single.subMesh, single.instance, 1);
    }
    DrawEffects();

    if (ui && mainCamera) {
        // Kept for labels drawn after the stretch, when later cameras may have replaced
        // viewProjection.
        mainViewProjection = viewProjection;
        DrawWorldCanvases(*ui, false);
        if (labelsOverScene) DrawWorldCanvases(*ui, true);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::State::DrawWorldCanvases(const UiDrawData& ui, bool overScene) {
    // Canvases within the scene can be hidden by nearer objects, while labels over it ignore
    // depth. Culling is off so that a canvas shows from both sides, and it stays off until the
    // next DrawCamera turns it on.
    glDisable(GL_CULL_FACE);
    if (overScene) glDisable(GL_DEPTH_TEST);
    for (const UiCanvasDrawData& canvas : ui.canvases)
        if (canvas.worldSpace && canvas.overScene == overScene)
            DrawCanvas(canvas, mainViewProjection * canvas.canvasToWorld);
    glEnable(GL_DEPTH_TEST);
}

void GlRenderer::State::Stretch() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(stretch.id);
    stretch.Set("u_Scene", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    // Each scene pixel covers a whole square of screen pixels at a whole-number ratio: copied as it is, which
    // the software rasteriser does at half the cost of blending four.
    const Vector2Int screen = Screen::size();
    // A 960x540 scene on 1920x1080 leaves no remainder and is copied pixel by pixel. At a scale of
    // 0.75 the scene is 1440x810, 1920 leaves 480 over, and the linear sampler smooths the uneven
    // steps.
    const bool whole = screen.x % sceneSize.x == 0 && screen.y % sceneSize.y == 0;
    glBindSampler(0, whole ? nearestSampler : clampSampler);
    // The core profile refuses to draw without a vertex array, even when no attribute is read.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++drawCalls;
    triangles += 2;
}

void GlRenderer::State::BindSceneTarget(Vector2Int size) {
    // Storage is made again only when the size changes; the object names are made once and kept.
    if (!sceneFramebuffer || sceneSize != size) {
        if (!sceneFramebuffer) {
            glGenFramebuffers(1, &sceneFramebuffer);
            glGenTextures(1, &sceneColor);
            glGenRenderbuffers(1, &sceneDepth);
        }
        sceneSize = size;
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        // The texture has no smaller levels, and says so to be complete for whichever sampler
        // reads it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
    // DepthPass switches to a framebuffer of its own and uses this to find its way back.
    cameraFramebuffer = sceneFramebuffer;
}

void GlRenderer::State::Clear(Camera& camera) {
    Color back = camera.m_BackgroundColor;
    // Depth writes are turned on before each clear, because glClear leaves depth alone while the
    // mask is off.
    switch (camera.m_ClearFlags) {
        case CameraClearFlags::Skybox:
            // The sky covers every pixel the scene leaves; the colour is cleared only for a camera without one.
            if (RenderSettings::skybox()) {
                glDepthMask(GL_TRUE);
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            }
            // Without a sky material the background colour takes its place.
            [[fallthrough]];
        case CameraClearFlags::SolidColor:
            glClearColor(back.r, back.g, back.b, 1.f);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours that earlier cameras drew and starts depth afresh, so this camera's
        // objects land on top of them.
        case CameraClearFlags::Depth:
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
}

void GlRenderer::State::Sky(Camera& camera) {
    Material* sky = RenderSettings::skybox();
    if (camera.m_ClearFlags != CameraClearFlags::Skybox || !sky) return;
    // Drawn after the opaque scene on the far plane, so only the pixels nothing covers are shaded.
    glDepthMask(GL_FALSE);
    // No camera matrix turns the quad here, so its winding is not relied on.
    glDisable(GL_CULL_FACE);
    const Mesh& quad = *Mesh::Primitive(PrimitiveType::Quad);
    // With an identity projection the instance matrix alone places the quad: a scale of 2 takes a
    // side of 1 to clip space's −1…1, and z = 1 is the far plane.
    BindMaterial(sky, quad, Matrix4x4(1.f));
    // UploadInstances adds this matrix under the same clear-flag test as above, so the index is
    // valid whenever this line is reached.
    DrawInstances(quad, 0, skyInstance, 1);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void GlRenderer::State::Collect(RenderWorld& world, Camera& camera) {
    opaque.clear();
    batchIndex.clear();
    transparent.clear();
    effects.clear();
    Frustum frustum = camera.frustum();
    for (Renderer* renderer : world.renderers()) {
        // Layer 5 is tested with 1 << 5 = 32; a mask of −1 has every bit set and lets all layers
        // through.
        if (!(camera.m_CullingMask & (1 << renderer->gameObject()->layer()))) continue;
        if (!frustum.Intersects(renderer->bounds())) continue;
        if (renderer->kind() != RendererKind::Mesh) {
            effects.push_back(renderer);
            continue;
        }
        auto* meshRenderer = static_cast<MeshRenderer*>(renderer);
        const Bounds bounds = meshRenderer->bounds();
        // Detail is chosen by size on the screen. The chosen mesh is part of the batch key, so
        // near and far copies of one object may fall into different batches.
        const Mesh& shape = meshRenderer->mesh().DetailFor(PixelsAcross(bounds));
        const auto& slots = meshRenderer->m_Materials;
        // Sub-meshes beyond the last material slot are not drawn, nor are those whose slot is
        // empty.
        for (std::uint32_t sub = 0; sub < shape.subMeshes().size() && sub < slots.size(); ++sub) {
            Material* material = slots[sub].get();
            if (!material) continue;
            if (material->m_Blend != BlendMode::Opaque) {
                // Measured to the centre of the box, whereas opaque instances use its nearest
                // point.
                float distance = glm::length(bounds.center - cameraPosition);
                transparent.push_back({meshRenderer, sub, material, distance});
                continue;
            }
            // One batch per mesh, sub-mesh and material.
            auto [it, fresh] = batchIndex.try_emplace(BatchKey{&shape, sub, material}, opaque.size());
            // A fresh key was given the index that this push fills. An instance follows at once,
            // so no batch is empty when instances[0] is read below.
            if (fresh) opaque.push_back({&shape, sub, material, {}});
            opaque[it->second].instances.push_back({NearestDistance(bounds), meshRenderer->localToWorld()});
        }
    }
    // Opaque work front to back, batches by their nearest instance: what is drawn first hides what is behind
    // it from the depth test before its pixels are shaded.
    auto nearer = [](const Instance& a, const Instance& b) { return a.distance < b.distance; };
    // Instances are sorted before the batches, whose comparison takes instances[0] to be the
    // nearest.
    for (Batch& batch : opaque) std::stable_sort(batch.instances.begin(), batch.instances.end(), nearer);
    std::stable_sort(opaque.begin(), opaque.end(),
                     [&](const Batch& a, const Batch& b) { return nearer(a.instances[0], b.instances[0]); });
    // Far to near, because blending needs what lies behind to be in the picture already.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Single& a, const Single& b) { return a.distance > b.distance; });
}

float GlRenderer::State::NearestDistance(const Bounds& bounds) const {
    // Only the part of each axis beyond the box counts: from the origin, a box centred at z = 10
    // with half sizes of 2 leaves (0, 0, 8), a distance of 8. Inside the box the result is 0.
    Vector3 outside = glm::max(glm::abs(cameraPosition - bounds.center) - bounds.extents, Vector3(0.f));
    return glm::length(outside);
}

float GlRenderer::State::PixelsAcross(const Bounds& bounds) const {
    // Measured along the view axis, so it is negative behind the camera, which the test below
    // turns into full detail as well.
    float depth = glm::dot(bounds.center - cameraPosition, cameraForward);
    float across = 2.f * std::max({bounds.extents.x, bounds.extents.y, bounds.extents.z});
    // Boxes about the camera's plane are as big as the screen.
    if (depth <= across) return std::numeric_limits<float>::infinity();
    // A box 1 metre across at 10 metres, with 935 focal pixels, covers about 94.
    return across * focalPixels / depth;
}

Program& GlRenderer::State::MeshProgram(ShadeMode mode, bool textured, bool flat) {
    // Gradient reads neither picture nor light, and Unlit reads no light. Clearing their flags
    // lets such materials share one program instead of building equal ones.
    if (mode == ShadeMode::Gradient) textured = flat = false;
    if (mode == ShadeMode::Unlit) flat = false;
    Program& variant = meshVariants[int(mode)][textured][flat];
    if (!variant.id)
        variant.Build(c_MeshVertex, c_MeshFragment, "mesh",
                      fmt::format("#define MESH_SHADE {}\n#define MESH_TEXTURED {}\n#define MESH_FLAT {}\n{}",
                                  int(mode), int(textured), int(flat), c_MeshLight));
    return variant;
}

void GlRenderer::State::BindMaterial(Material* material, const Mesh& shape, const Matrix4x4& projection) {
    GLuint picture = Texture(material->GetTexture("_MainTex"), true);
    // White comes back for a picture that cannot be used, so those materials too get the variant
    // that fetches no texture.
    Program& mesh = MeshProgram(ShadeModeOf(material->shader()), picture != white, shape.flatFaces());
    glUseProgram(mesh.id);
    mesh.Set("u_ViewProjection", projection);
    mesh.Set("u_Color", material->GetColor("_Color"));
    mesh.Set("u_Emission", material->GetColor("_EmissionColor"));
    mesh.Set("u_TopColor", material->GetColor("_TopColor"));
    mesh.Set("u_BottomColor", material->GetColor("_BottomColor"));
    // With 3 steps a light of 0.4 becomes floor(1.7) / 3 = 0.33; with 0 steps the shading stays
    // smooth.
    mesh.Set("u_Steps", material->GetFloat("_Steps", 3.f));
    mesh.Set("u_LightDirection", toLight);
    mesh.Set("u_LightColor", lightColor);
    Color ambient = RenderSettings::ambientLight();
    mesh.Set("u_Ambient", Vector3(ambient.r, ambient.g, ambient.b));
    // The gradient divides gl_FragCoord by this, so it has to be the height being drawn at, which
    // Draw and DrawPicture keep in Screen.
    mesh.Set("u_ScreenHeight", float(Screen::height()));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture);
    glBindSampler(0, repeatSampler);
    mesh.Set("u_MainTex", 0);
}

void GlRenderer::State::UploadInstances(Camera& camera) {
    instances.clear();
    // The sky's quad stretched over the whole of clip space.
    skyInstance = instances.size();
    if (camera.m_ClearFlags == CameraClearFlags::Skybox)
        instances.push_back(glm::scale(glm::translate(Matrix4x4(1.f), Vector3(0.f, 0.f, 1.f)), Vector3(2.f, 2.f, 1.f)));
    for (Batch& batch : opaque) {
        // The batches are already sorted here; reordering instances after this point would not
        // reach the GPU.
        batch.firstInstance = instances.size();
        for (const Instance& instance : batch.instances) instances.push_back(instance.model);
    }
    for (Single& single : transparent) {
        single.instance = instances.size();
        instances.push_back(single.renderer->localToWorld());
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t bytes = instances.size() * sizeof(Matrix4x4);
    // At least doubling keeps reallocations rare: 100 matrices take 6400 bytes, and when 110 need
    // 7040 the buffer grows to 12800.
    if (bytes > instanceCapacity) {
        instanceCapacity = std::max(bytes, instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    // Each camera overwrites the matrices of the one before. OpenGL keeps commands in order, so
    // draws already issued still read their own.
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances.data());
}

void GlRenderer::State::DrawInstances(const Mesh& source, std::uint32_t subMesh, size_t first, size_t count) {
    // A mesh may have fewer sub-meshes than the index asked for; it is then skipped, as is an
    // empty range.
    if (count == 0 || subMesh >= source.subMeshes().size()) return;
    // Must precede the binds below, since an upload leaves the mesh's own vertex buffer bound and
    // no vertex array.
    GpuMesh& gpu = Upload(source);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // An OpenGL 3.3 draw cannot start at a later instance, so the pointers are moved instead: for
    // first = 10, column 2 begins at byte 640 + 32 = 672.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(c_ModelAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                              (void*)(sizeof(Matrix4x4) * first + sizeof(Vector4) * column));
    const SubMesh& range = source.subMeshes()[subMesh];
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(range.indexCount), GL_UNSIGNED_INT,
                            (void*)(size_t(range.firstIndex) * sizeof(std::uint32_t)), GLsizei(count));
    ++drawCalls;
    // 36 indices drawn for 5 instances count as 60 triangles.
    triangles += std::int64_t(range.indexCount / 3) * std::int64_t(count);
}

void GlRenderer::State::DepthPass() {
    // The opaque batches are drawn a second time into a texture, which soft effects can read while
    // the camera's own depth buffer is in use for testing. The size is that of the target being
    // drawn, so the two match pixel for pixel.
    Vector2Int size = Screen::size();
    if (!depthFramebuffer || depthSize != size) {
        if (!depthFramebuffer) {
            glGenFramebuffers(1, &depthFramebuffer);
            glGenTextures(1, &depthTexture);
        }
        depthSize = size;
        glBindTexture(GL_TEXTURE_2D, depthTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size.x, size.y, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, depthFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
        // The framebuffer has no colour attachment, so colour output and reading are switched off
        // for it to count as complete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, depthFramebuffer);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    for (const Batch& batch : opaque) {
        BindMaterial(batch.material, *batch.mesh, viewProjection);
        DrawInstances(*batch.mesh, batch.subMesh, batch.firstInstance, batch.instances.size());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, cameraFramebuffer);
    depthTextureReady = true;
}

void GlRenderer::State::DrawEffects() {
    if (effects.empty()) return;
    glUseProgram(effect.id);
    effect.Set("u_ViewProjection", viewProjection);
    effect.Set("u_NearFar", nearFar);
    effect.Set("u_ScreenSize", Vector2(Screen::size()));
    glActiveTexture(GL_TEXTURE1);
    // Without a depth pass white merely fills the unit; u_Soft is then 0 and the shader does not
    // read it.
    glBindTexture(GL_TEXTURE_2D, depthTextureReady ? depthTexture : white);
    glBindSampler(1, clampSampler);
    effect.Set("u_Depth", 1);
    // Unit 0 stays active through the loop, because Texture binds to the active unit when it
    // uploads and would otherwise displace the depth texture.
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, clampSampler);
    effect.Set("u_MainTex", 0);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(effectVao);

    float now = Time::time();
    for (const Renderer* renderer : effects) {
        quads.Clear();
        ShadeMode mode = ShadeMode::EffectPlain;
        // Particle quads are built from the camera's axes, trail quads from its position and the
        // current time.
        if (renderer->kind() == RendererKind::Particles) {
            static_cast<const ParticleSystem&>(*renderer).BuildQuads(cameraRight, cameraUp, quads);
            mode = ShadeMode::EffectDisc;
        } else {
            static_cast<const TrailRenderer&>(*renderer).BuildQuads(cameraPosition, now, quads);
        }
        if (quads.indices.empty()) continue;
        Material* material = renderer->sharedMaterial();
        // An effect without a material is drawn additively, in its own colours.
        UseBlend(material ? material->m_Blend : BlendMode::Additive);
        const Texture2D* picture = material ? material->GetTexture("_MainTex") : nullptr;
        // A picture replaces the disc of a particle and the plain colour of a trail alike.
        if (picture) mode = ShadeMode::EffectTextured;
        glBindTexture(GL_TEXTURE_2D, Texture(picture, false));
        effect.Set("u_Mode", int(mode));
        effect.Set("u_Color", material ? material->GetColor("_Color") : Color::white);
        float soft = material ? material->GetFloat("_SoftDistance", 0.f) : 0.f;
        effect.Set("u_Soft", depthTextureReady && soft > 0.f ? 1 : 0);
        // Keeps the shader's division away from zero when the material's distance is tiny.
        effect.Set("u_SoftDistance", std::max(soft, 1e-3f));
        // The array buffer binding is not part of the vertex array's state.
        glBindBuffer(GL_ARRAY_BUFFER, effectVertices);
        // New storage for each effect, so draws already issued keep the vertices they were given.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.vertices.size() * sizeof(EffectVertex)), quads.vertices.data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(quads.indices.size() * sizeof(std::uint32_t)),
                     quads.indices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(quads.indices.size()), GL_UNSIGNED_INT, nullptr);
        ++drawCalls;
        triangles += std::int64_t(quads.indices.size() / 3);
    }
    glEnable(GL_CULL_FACE);
}

void GlRenderer::State::DrawCanvas(const UiCanvasDrawData& canvas, const Matrix4x4& transform) {
    if (canvas.indices.empty() || canvas.vertices.empty()) return;
    glUseProgram(ui.id);
    ui.Set("u_Transform", transform);
    ui.Set("u_Texture", 0);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(canvas.vertices.size() * sizeof(UiVertex)), canvas.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(canvas.indices.size() * sizeof(std::uint32_t)),
                 canvas.indices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, clampSampler);
    int screenHeight = Screen::height();
    for (const UiDrawCommand& command : canvas.commands) {
        // A command that reaches past the canvas's indices is left out instead of reading beyond
        // the buffer.
        if (command.indexCount == 0 || command.firstIndex + command.indexCount > canvas.indices.size()) continue;
        // A negative width means no clipping. Clip boxes count from the top and glScissor from the
        // bottom: on a height of 600, a box at y = 100 that is 50 tall starts at 600 − 100 − 50 =
        // 450.
        if (command.clip.z >= 0.f) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(GLint(command.clip.x), GLint(float(screenHeight) - command.clip.y - command.clip.w),
                      GLsizei(command.clip.z), GLsizei(command.clip.w));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, Texture(command.texture, false));
        glDrawElements(GL_TRIANGLES, GLsizei(command.indexCount), GL_UNSIGNED_INT,
                       (void*)(size_t(command.firstIndex) * sizeof(std::uint32_t)));
        ++drawCalls;
        triangles += std::int64_t(command.indexCount / 3);
    }
    // The last command's box must not carry over to the next canvas.
    glDisable(GL_SCISSOR_TEST);
}
