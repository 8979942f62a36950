#pragma once
// GlesRenderer: draws a RenderFrame with OpenGL ES 3.0 on the context current at Init.
//
//   GlesRenderer renderer;
//   std::string error;
//   if (!renderer.Init({}, &error)) Log::Error(error);
//   renderer.Render(frame);           // then swap buffers
//   renderer.Stats().drawCalls;       // what that frame cost
//
// A frame is drawn in passes: opaque meshes grouped by kind, the sky where nothing was drawn, blob
// shadows, blended meshes, trails, particles, world UI, screen UI. Render is Prepare (CPU: culling,
// grouping, UI quads) followed by Submit (the GL calls); both can be called separately to measure
// them.
//
// Repeated meshes are batched without instanced draws: a software renderer (a browser without a
// GPU, say) spends as much on each instance of an instanced draw as on a draw call of its own. Each
// mesh kind's buffer holds many copies of the mesh, each vertex tagged with its copy; one plain
// draw covers as many instances as there are copies, and the vertex shader reads each copy's
// placement from a float texture of this frame's instances. Shadows and particles are quads
// written out on the CPU, drawn like the UI's.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "render/MeshBuilder.h"
#include "render/RenderFrame.h"

namespace tf {

class GlyphCache;
class ShaderProgram;
class SpriteAtlas;
class UiBatcher;

// How to set the renderer up.
struct RendererDesc {
    std::string fontPath = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf";  // fonts-league-spartan
    // The sprite atlas drawn by the build (SpriteAtlas::Save); "", a missing file or one from other
    // drawing code: drawn at start instead.
    std::string atlasPath;
};

class GlesRenderer {
public:
    GlesRenderer();
    ~GlesRenderer();  // frees GL objects: the context must still be current
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // ---- setup ----
    // Builds meshes, shaders, the sprite atlas and the font; false with a reason on failure.
    bool Init(const RendererDesc& desc, std::string* error);
    bool Ready() const { return ready_; }

    // ---- drawing ----
    void Render(const RenderFrame& frame);   // Prepare + Submit
    void Prepare(const RenderFrame& frame);  // CPU side of a frame; keeps no reference to it
    void Submit();                           // GL side of the last prepared frame
    const RenderStats& Stats() const { return stats_; }

    // ---- queries ----
    glm::vec2 MeasureText(std::string_view text, float fontSize);  // pixels (lines split at '\n')
    bool HasSprite(std::string_view name) const;
    const SpriteAtlas& Sprites() const { return *sprites_; }

private:
    struct MeshGpu {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;  // of one copy
        uint32_t copies = 1;     // copies in the buffers: the instances one draw call covers
        float boundRadius = 1;   // of the mesh in its own space, for culling
    };
    // One instance as the vertex shader reads it: kInstanceTexels texels of the instance texture.
    struct InstanceData {
        glm::mat4 model;
        glm::vec4 colour;
        glm::vec4 params;  // emissive, unlit, no fog, unused
    };
    static constexpr int kInstanceTexels = int(sizeof(InstanceData) / sizeof(glm::vec4));
    static constexpr int kInstancesPerRow = 256;  // the texture is this many instances wide
    struct DrawGroup {
        int mesh;  // index in meshes_: MeshSlot
        bool mirrored;
        uint32_t first, count;
    };
    // Shadows and particles: four vertices a quad, each with its corner and the quad's data.
    struct ShadowVertex {
        glm::vec2 corner;  // -1..1
        glm::vec4 centre;  // xyz, radius
        float opacity;
    };
    struct ParticleVertex {
        glm::vec2 corner;  // -1..1
        glm::vec4 posSize, colour, params;
    };
    // Where a vertex buffer's attributes lie, to point them at any run of its quads.
    struct VertexAttribute {
        GLuint location;
        GLint size;
        GLenum type;
        bool normalized;
        size_t offset;
    };
    struct VertexLayout {
        GLsizei stride;
        std::vector<VertexAttribute> attributes;
    };
    struct TrailVertex {
        glm::vec3 position;
        glm::vec4 colour;
    };

    bool BuildShaders(std::string* error);
    void BuildMeshes();
    void PrepareMeshes(const RenderFrame& frame);
    void PrepareShadows(const RenderFrame& frame);
    void PrepareParticles(const RenderFrame& frame);
    void PrepareTrails(const RenderFrame& frame);
    void PrepareUi(const RenderFrame& frame);
    void DrawGroups(const std::vector<DrawGroup>& groups, size_t instanceBase);
    void UploadInstances();
    // Draws quads [first, first + count) of buffer (four vertices each, laid out as layout says)
    // with the bound vertex array's quad index buffer, in as many draw calls as 16-bit indices need.
    // Points the bound vertex array's attributes at the bound buffer's vertices from byte base on.
    static void PointAttributes(const VertexLayout& layout, size_t base);
    void DrawQuads(GLuint buffer, const VertexLayout& layout, uint32_t first, uint32_t count);
    void SetFrameUniforms(const ShaderProgram& p) const;
    void UseLit();          // the lit program for this frame's lights, with their uniforms
    void PaintWornIcons();  // the atlas' "worn:" cells, drawn from the looks' meshes
    static void Upload(GLuint buffer, GLenum target, const void* data, size_t bytes, size_t* capacity);

    bool ready_ = false;
    RenderStats stats_;
    std::unique_ptr<SpriteAtlas> sprites_;
    std::unique_ptr<GlyphCache> glyphs_;
    std::unique_ptr<UiBatcher> ui_;
    std::unique_ptr<ShaderProgram> lit_, litLights_, sky_, shadow_, particle_, trail_, uiShader_;
    const ShaderProgram* activeLit_ = nullptr;  // this frame's lit program (UseLit)
    // Each kind at each MeshDetail, chosen by the instance's bounding radius on the screen (a
    // software renderer spends most of a frame on the many triangles of far characters); what
    // is smaller than a pixel is not drawn.
    static constexpr float kCoarseBelowPixels = 24, kFarBelowPixels = 7, kSkipBelowPixels = 0.3f;
    static int MeshSlot(MeshKind kind, MeshDetail detail) { return int(kind) * int(MeshDetail::Count) + int(detail); }
    std::array<MeshGpu, size_t(MeshKind::Count) * size_t(MeshDetail::Count)> meshes_{};
    std::vector<int> visibleKeys_;  // per visible opaque instance: its group's key
    GLuint emptyVao_ = 0, shadowVao_ = 0, particleVao_ = 0, trailVao_ = 0, uiVao_ = 0;
    GLuint shadowVbo_ = 0, particleVbo_ = 0, trailVbo_ = 0, trailIbo_ = 0, uiVbo_ = 0, quadIbo_ = 0;
    size_t shadowCap_ = 0, particleCap_ = 0, trailCap_ = 0, trailIndexCap_ = 0, uiCap_ = 0;
    GLuint spriteTexture_ = 0;
    GLuint instanceTexture_ = 0;  // RGBA32F, kInstancesPerRow instances a row
    int instanceRows_ = 0;        // rows the texture has room for
    VertexLayout shadowLayout_, particleLayout_, uiLayout_;

    // The prepared frame (reused from frame to frame).
    CameraDesc camera_;
    std::array<glm::vec4, 6> planes_{};  // the view volume's, pointing inwards (culling)
    EnvironmentDesc environment_;
    std::array<glm::vec4, 4> lightPos_{};
    std::array<glm::vec3, 4> lightColour_{};
    int lightCount_ = 0;
    std::vector<InstanceData> instances_;  // opaque groups first, then blended ones
    std::vector<DrawGroup> opaqueGroups_, blendGroups_;
    size_t blendBase_ = 0;
    std::vector<std::pair<float, uint32_t>> blendOrder_;
    std::vector<uint32_t> visible_;
    std::vector<ShadowVertex> shadowVertices_;
    std::vector<ParticleVertex> particleVertices_;
    std::vector<TrailVertex> trailVertices_;
    std::vector<uint32_t> trailIndices_;
    std::vector<std::pair<float, uint32_t>> worldOrder_;
    bool flipY_ = false;  // drawing into the atlas, whose rows run top first
};

}  // namespace tf
