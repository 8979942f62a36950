#include "render/GlesRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "render/GlyphCache.h"
#include "render/MeshBuilder.h"
#include "render/ShaderProgram.h"
#include "render/Shaders.h"
#include "render/SpriteAtlas.h"
#include "render/UiBatcher.h"
#include "render/WornArt.h"

namespace tf {

namespace {
double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// 16384 quads of 4 vertices are 65536 vertices, the last one having index 65535.
constexpr int kMaxQuadsPerDraw = 16384;  // what 16-bit indices reach
// A mesh's buffers hold as many copies as fit this many vertices, at most kMaxCopies: one draw
// call then covers that many instances (a big mesh, seldom repeated, has fewer copies).
constexpr uint32_t kBatchVertices = 16384, kMaxCopies = 256;

// Rises quickly and flattens toward the end: halfway between start and end the fog is 0.5 * 1.5 =
// 0.75. The 0.001 keeps an empty fog range from dividing by zero.
float FogAmount(const EnvironmentDesc& env, float dist) {
    const float f = std::clamp((dist - env.fogStart) / std::max(env.fogEnd - env.fogStart, 0.001f), 0.0f, 1.0f);
    return f * (2 - f);
}

// The six planes of the view volume, pointing inwards, from a view-projection matrix.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    // glm stores columns, so m[c][r] with a fixed r collects one row of the matrix.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A point is in view when x, y and z each lie between -w and w. Each plane is one of those six
    // comparisons: left, right, bottom, top, near, far.
    std::array<glm::vec4, 6> p{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // With unit normals the plane equation gives a distance in world units, which the culling
    // compares directly with a radius.
    for (glm::vec4& q : p) q /= glm::length(glm::vec3(q));
    return p;
}

// A mesh vertex as the batch buffers hold it: which copy of the mesh it belongs to, too.
struct BatchVertex {
    glm::vec3 position;
    glm::vec3 normal;
    float copy;
};

// The lowest screen row, in NDC y, where the sky shows more than the fog colour: its haze band
// ends 0.02 below the horizon (see the sky shader). The view direction through (x, y) is
// forward + x tx right + y ty up, of length at most sqrt(1 + tx^2 + ty^2). A camera that does not
// look up the screen's way (on its side, upside down) gets the whole screen.
float SkyLowestRow(glm::vec3 right, glm::vec3 up, glm::vec3 forward, float tx, float ty) {
    const float slope = ty * up.y;
    // A slope near zero or negative would make the division below meaningless; -1 is the bottom
    // row, so the whole sky is drawn.
    if (slope < 1e-4f) return -1;
    const float longest = std::sqrt(1 + tx * tx + ty * ty);
    // Solves for the row where the view direction dips 0.02 under the horizon, taking the worse
    // side of a rolled camera. A level camera with tx 0.25 and ty 0.5 gives -0.0229 / 0.5 =
    // -0.046, just below the middle.
    return std::max(-1.0f, (-0.02f * longest - forward.y - std::abs(tx * right.y)) / slope);
}

}  // namespace

GlesRenderer::GlesRenderer() = default;

// The GL context must still be current here, since the names are deleted directly.
GlesRenderer::~GlesRenderer() {
    // glyphs_ is dereferenced below, which needs a completed Init.
    if (!ready_) return;
    for (MeshGpu& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    const GLuint vaos[] = {emptyVao_, shadowVao_, particleVao_, trailVao_, uiVao_};
    glDeleteVertexArrays(GLsizei(std::size(vaos)), vaos);
    const GLuint buffers[] = {shadowVbo_, particleVbo_, trailVbo_, trailIbo_, uiVbo_, quadIbo_};
    glDeleteBuffers(GLsizei(std::size(buffers)), buffers);
    const GLuint textures[] = {spriteTexture_, instanceTexture_, glyphs_->Texture()};
    glDeleteTextures(GLsizei(std::size(textures)), textures);
}

// ---- setup ----------------------------------------------------------------------------------------

bool GlesRenderer::Init(const RendererDesc& desc, std::string* error) {
    if (ready_) return true;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        if (error) *error = "render: no current OpenGL ES context (create the window first)";
        return false;
    }
    sprites_ = std::make_unique<SpriteAtlas>();
    glyphs_ = std::make_unique<GlyphCache>();
    if (!glyphs_->Open(desc.fontPath, error)) return false;
    ui_ = std::make_unique<UiBatcher>(*glyphs_, *sprites_);
    if (!BuildShaders(error)) return false;
    BuildMeshes();

    {
        const double start = NowMs();
        std::string why;
        const bool loaded = sprites_->Prepare(desc.atlasPath, &why);
        Log::Info("render: sprite atlas " +
                  std::string(loaded ? "loaded from " + desc.atlasPath : "drawn (" + why + ")") + " in " +
                  std::to_string(int(NowMs() - start)) + " ms");
    }
    glGenTextures(1, &spriteTexture_);
    glBindTexture(GL_TEXTURE_2D, spriteTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprites_->Width(), sprites_->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sprites_->Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 4);  // beyond that neighbouring pictures bleed in
    glGenerateMipmap(GL_TEXTURE_2D);
    glyphs_->CreateTexture();

    // This frame's instances, read by the lit vertex shader; on unit 2 for good.
    glGenTextures(1, &instanceTexture_);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, instanceTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);  // float texels: fetched, never filtered
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glActiveTexture(GL_TEXTURE0);

    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &shadowVbo_);
    glGenBuffers(1, &particleVbo_);
    glGenBuffers(1, &trailVbo_);
    glGenBuffers(1, &trailIbo_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &quadIbo_);

    // Quads of four vertices, two triangles each, for shadows, particles and the UI.
    std::vector<uint16_t> quadIndices(size_t(kMaxQuadsPerDraw) * 6);
    for (int q = 0; q < kMaxQuadsPerDraw; ++q) {
        const auto v = uint16_t(q * 4);
        const uint16_t idx[6] = {v, uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3)};
        std::copy(idx, idx + 6, quadIndices.begin() + q * 6);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(quadIndices.size() * sizeof(uint16_t)), quadIndices.data(),
                 GL_STATIC_DRAW);
    shadowLayout_ = {sizeof(ShadowVertex),
                     {{0, 2, GL_FLOAT, false, offsetof(ShadowVertex, corner)},
                      {1, 4, GL_FLOAT, false, offsetof(ShadowVertex, centre)},
                      {2, 1, GL_FLOAT, false, offsetof(ShadowVertex, opacity)}}};
    particleLayout_ = {sizeof(ParticleVertex),
                       {{0, 2, GL_FLOAT, false, offsetof(ParticleVertex, corner)},
                        {1, 4, GL_FLOAT, false, offsetof(ParticleVertex, posSize)},
                        {2, 4, GL_FLOAT, false, offsetof(ParticleVertex, colour)},
                        {3, 4, GL_FLOAT, false, offsetof(ParticleVertex, params)}}};
    uiLayout_ = {sizeof(UiVertex),
                 {{0, 3, GL_FLOAT, false, offsetof(UiVertex, position)},
                  {1, 2, GL_FLOAT, false, offsetof(UiVertex, uv)},
                  {2, 4, GL_FLOAT, false, offsetof(UiVertex, shape)},
                  {3, 4, GL_UNSIGNED_BYTE, true, offsetof(UiVertex, colour)},
                  {4, 4, GL_UNSIGNED_BYTE, true, offsetof(UiVertex, outline)},
                  {5, 2, GL_FLOAT, false, offsetof(UiVertex, mode)}}};
    const std::pair<GLuint*, const VertexLayout*> quadVaos[] = {
        {&shadowVao_, &shadowLayout_}, {&particleVao_, &particleLayout_}, {&uiVao_, &uiLayout_}};
    for (const auto& [vao, layout] : quadVaos) {
        glGenVertexArrays(1, vao);
        glBindVertexArray(*vao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
        for (const VertexAttribute& a : layout->attributes) glEnableVertexAttribArray(a.location);
    }

    const VertexLayout trailLayout{sizeof(TrailVertex),
                                   {{0, 3, GL_FLOAT, false, offsetof(TrailVertex, position)},
                                    {1, 4, GL_FLOAT, false, offsetof(TrailVertex, colour)}}};
    glGenVertexArrays(1, &trailVao_);
    glBindVertexArray(trailVao_);
    glBindBuffer(GL_ARRAY_BUFFER, trailVbo_);
    for (const VertexAttribute& a : trailLayout.attributes) glEnableVertexAttribArray(a.location);
    PointAttributes(trailLayout, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, trailIbo_);
    glBindVertexArray(0);

    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        if (error) *error = "render: OpenGL error " + std::to_string(e) + " while setting up";
        return false;
    }
    ready_ = true;
    PaintWornIcons();
    Log::Info(std::string("render: ready on ") + version + " (" +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ")");
    return true;
}

// Stops at the first program that fails to build, leaving its message in error. Init then fails
// too, so a partly built set is never drawn with.
bool GlesRenderer::BuildShaders(std::string* error) {
    lit_ = std::make_unique<ShaderProgram>();
    litLights_ = std::make_unique<ShaderProgram>();
    sky_ = std::make_unique<ShaderProgram>();
    shadow_ = std::make_unique<ShaderProgram>();
    particle_ = std::make_unique<ShaderProgram>();
    trail_ = std::make_unique<ShaderProgram>();
    uiShader_ = std::make_unique<ShaderProgram>();
    using namespace shaders;
    // Without point lights, the common case, the program skips their loop: a software renderer
    // pays for every pixel's pass over it even when there are none.
    if (!lit_->Build("lit", kLitVertex, kLitFragment, error)) return false;
    // Both programs come from the same fragment source, so a change to the lighting reaches both.
    const std::string withLights = WithDefine(kLitFragment, "TF_POINT_LIGHTS");
    if (!litLights_->Build("lit with point lights", kLitVertex, withLights.c_str(), error)) return false;
    // UploadInstances lays the texture out by one constant and the shaders read it by the other;
    // they have to agree.
    static_assert(kInstancesPerRow == shaders::kInstancesPerRow);
    for (ShaderProgram* p : {lit_.get(), litLights_.get()}) {
        p->Use();
        // A sampler's unit is stored in the program, so setting it once is enough, but the program
        // must be in use at that moment.
        glUniform1i(p->Uniform("uInstances"), 2);
    }
    if (!sky_->Build("sky", kSkyVertex, kSkyFragment, error)) return false;
    if (!shadow_->Build("shadow", kShadowVertex, kShadowFragment, error)) return false;
    if (!particle_->Build("particle", kParticleVertex, kParticleFragment, error)) return false;
    if (!trail_->Build("trail", kTrailVertex, kTrailFragment, error)) return false;
    if (!uiShader_->Build("ui", kUiVertex, kUiFragment, error)) return false;
    uiShader_->Use();
    glUniform1i(uiShader_->Uniform("uSprites"), 0);
    glUniform1i(uiShader_->Uniform("uGlyphs"), 1);
    return true;
}

void GlesRenderer::BuildMeshes() {
    const VertexLayout batchLayout{sizeof(BatchVertex),
                                   {{0, 3, GL_FLOAT, false, offsetof(BatchVertex, position)},
                                    {1, 3, GL_FLOAT, false, offsetof(BatchVertex, normal)},
                                    {2, 1, GL_FLOAT, false, offsetof(BatchVertex, copy)}}};
    std::vector<BatchVertex> vertices;
    std::vector<uint16_t> indices;
    // Slot k holds kind k / details at level k % details, the numbering MeshSlot must follow.
    for (int k = 0; k < int(meshes_.size()); ++k) {
        constexpr int details = int(MeshDetail::Count);
        const MeshData data = MeshBuilder::Build(MeshKind(k / details), MeshDetail(k % details));
        MeshGpu& m = meshes_[size_t(k)];
        const auto count = uint32_t(data.vertices.size());
        m.indexCount = GLsizei(data.indices.size());
        // A mesh of 1000 vertices gets 16 copies; one of 24 would get 682 and is capped at 256.
        // One larger than the batch still gets a single copy, and an empty one does not divide by
        // zero.
        m.copies = std::clamp(kBatchVertices / std::max(count, 1u), 1u, kMaxCopies);
        m.boundRadius = 0;
        // Measured from the mesh's origin, because culling places the sphere at the model matrix's
        // translation.
        for (const MeshVertex& v : data.vertices) m.boundRadius = std::max(m.boundRadius, glm::length(v.position));
        vertices.clear();
        indices.clear();
        for (uint32_t c = 0; c < m.copies; ++c) {
            for (const MeshVertex& v : data.vertices) vertices.push_back({v.position, v.normal, float(c)});
            // Several copies together stay within 16384 vertices, so the shifted index fits 16
            // bits; a single larger mesh has c = 0 and keeps its own indices.
            for (const uint16_t i : data.indices) indices.push_back(uint16_t(c * count + i));
        }
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(BatchVertex)), vertices.data(),
                     GL_STATIC_DRAW);
        // The enabled attributes, their pointers and the index buffer below are all recorded in
        // the bound vertex array, so DrawGroups binds just that.
        for (const VertexAttribute& a : batchLayout.attributes) glEnableVertexAttribArray(a.location);
        PointAttributes(batchLayout, 0);
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                     GL_STATIC_DRAW);
    }
    // Keeps later index buffer bindings from changing the last mesh.
    glBindVertexArray(0);
}

// ---- queries --------------------------------------------------------------------------------------

glm::vec2 GlesRenderer::MeasureText(std::string_view text, float fontSize) {
    // Before Init there is no batcher to ask, so the size is zero.
    return ready_ ? ui_->MeasureText(text, fontSize) : glm::vec2(0);
}

bool GlesRenderer::HasSprite(std::string_view name) const { return sprites_ && sprites_->Find(name) >= 0; }

// ---- prepare --------------------------------------------------------------------------------------

void GlesRenderer::Render(const RenderFrame& frame) {
    Prepare(frame);
    Submit();
}

void GlesRenderer::Prepare(const RenderFrame& frame) {
    // Until Init succeeds, the shaders, glyphs and batcher used below may not exist.
    if (!ready_) return;
    stats_ = RenderStats{};
    camera_ = frame.camera;
    environment_ = frame.environment;
    lightCount_ = 0;
    for (const PointLight& l : frame.lights) {
        // The first four lights in the frame's order are used and the rest ignored.
        if (lightCount_ == 4) break;
        // The range shares the vector's w with the position and is kept above zero.
        lightPos_[size_t(lightCount_)] = glm::vec4(l.position, std::max(l.range, 0.001f));
        lightColour_[size_t(lightCount_)] = l.colour * l.intensity;
        ++lightCount_;
    }
    glyphs_->BeginFrame();
    // Has to precede the mesh and shadow steps, which test against these planes.
    planes_ = FrustumPlanes(camera_.ViewProjection());
    PrepareMeshes(frame);
    PrepareShadows(frame);
    PrepareParticles(frame);
    PrepareTrails(frame);
    PrepareUi(frame);
    // Read last, once the UI step has laid out this frame's text.
    stats_.glyphUploads = glyphs_->TakeNewGlyphCount();
}

// Groups opaque meshes with a counting sort over kind, detail and mirroring, in two passes without
// comparing them, and orders see-through ones by distance. Afterwards instances_ holds all opaque
// instances first, group by group, then the see-through ones.
void GlesRenderer::PrepareMeshes(const RenderFrame& frame) {
    constexpr int kKeys = int(MeshKind::Count) * int(MeshDetail::Count) * 2;  // kind, detail, mirrored
    const glm::vec3 eye = camera_.position;
    // Pixels on the screen per unit of size at unit distance.
    const float focal =
        float(std::max(camera_.viewport.y, 1)) / (2 * std::tan(glm::radians(std::max(camera_.fovY, 1.0f)) * 0.5f));
    visible_.clear();
    visibleKeys_.clear();
    blendOrder_.clear();
    std::array<uint32_t, kKeys> counts{};
    auto keyOf = [](const MeshInstance& m, MeshDetail detail) {
        const glm::mat3 r(m.model);
        // A negative determinant means the matrix mirrors the mesh, which turns its triangles'
        // winding around. Such instances need the other front face and so cannot share a draw call
        // with the rest.
        const bool mirrored = glm::dot(r[0], glm::cross(r[1], r[2])) < 0;
        return MeshSlot(m.mesh, detail) * 2 + (mirrored ? 1 : 0);
    };
    for (uint32_t i = 0; i < frame.meshes.size(); ++i) {
        const MeshInstance& m = frame.meshes[i];
        // Comes before any lookup by kind, so a kind out of range does not index past the meshes.
        if (m.mesh >= MeshKind::Count || m.colour.a <= 0) continue;
        const glm::vec3 centre(m.model[3]);
        // The longest axis, so the sphere still encloses a mesh that is stretched in one
        // direction.
        const float scale = std::max({glm::length(glm::vec3(m.model[0])), glm::length(glm::vec3(m.model[1])),
                                      glm::length(glm::vec3(m.model[2]))});
        const float radius = meshes_[size_t(MeshSlot(m.mesh, MeshDetail::Full))].boundRadius * scale;
        bool inside = true;
        for (const glm::vec4& p : planes_) {
            // Entirely on the outer side of one plane. A sphere near a corner may pass all six
            // tests and still be invisible, which costs a draw but loses nothing.
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) {
                inside = false;
                break;
            }
        }
        if (!inside) continue;
        if (m.colour.a < 1) {
            const glm::vec3 d = centre - eye;
            // The squared distance sorts like the distance itself without a root; equal ones fall
            // back to the frame's order through the index.
            blendOrder_.emplace_back(-glm::dot(d, d), i);  // farthest first
        } else {
            // The radius on screen in pixels: 0.5 units at distance 10 with a focal of 1000 give
            // 50. The floor covers an eye sitting at the mesh's centre.
            const float pixels = radius * focal / std::max(glm::length(centre - eye), 1e-3f);
            if (pixels < kSkipBelowPixels) continue;
            const MeshDetail detail = pixels < kFarBelowPixels      ? MeshDetail::Far
                                      : pixels < kCoarseBelowPixels ? MeshDetail::Coarse
                                                                    : MeshDetail::Full;
            const int key = keyOf(m, detail);
            visible_.push_back(i);
            visibleKeys_.push_back(key);
            ++counts[size_t(key)];
        }
    }
    instances_.resize(visible_.size() + blendOrder_.size());
    std::array<uint32_t, kKeys> offsets{};
    uint32_t running = 0;
    opaqueGroups_.clear();
    for (int k = 0; k < kKeys; ++k) {
        // A running sum turns counts into start positions: counts 3, 0, 2 give 0, 3, 3, and only
        // the first and third key get a group.
        offsets[size_t(k)] = running;
        if (counts[size_t(k)]) opaqueGroups_.push_back({k / 2, (k & 1) != 0, running, counts[size_t(k)]});
        running += counts[size_t(k)];
    }
    // Instances are read as float texels, so the two flags are stored as 0 or 1.
    auto write = [](const MeshInstance& m, InstanceData& d) {
        d.model = m.model;
        d.colour = m.colour;
        d.params = glm::vec4(m.emissive, (m.flags & MeshUnlit) ? 1.0f : 0.0f, (m.flags & MeshNoFog) ? 1.0f : 0.0f, 0);
    };
    // Each write moves its group's offset on by one, so instances keep the frame's order within a
    // group.
    for (size_t v = 0; v < visible_.size(); ++v)
        write(frame.meshes[visible_[v]], instances_[offsets[size_t(visibleKeys_[v])]++]);
    // Blended meshes keep their far-to-near order; neighbours of one kind share a draw call.
    std::sort(blendOrder_.begin(), blendOrder_.end());
    // Groups of see-through meshes count from here; DrawGroups adds this base when it draws them.
    blendBase_ = visible_.size();
    blendGroups_.clear();
    for (size_t j = 0; j < blendOrder_.size(); ++j) {
        const MeshInstance& m = frame.meshes[blendOrder_[j].second];
        write(m, instances_[blendBase_ + j]);
        const int key = keyOf(m, MeshDetail::Full);  // see-through meshes are few: full detail
        // Only the last group may grow. Kinds A, A, B, A give three groups, because joining the
        // last A to the first two would draw it before B.
        if (!blendGroups_.empty() && blendGroups_.back().mesh * 2 + (blendGroups_.back().mirrored ? 1 : 0) == key) {
            ++blendGroups_.back().count;
        } else {
            blendGroups_.push_back({key / 2, (key & 1) != 0, uint32_t(j), 1});
        }
    }
    stats_.meshInstances = int(instances_.size());
}

namespace {

constexpr glm::vec2 kQuadCorners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};  // as the quad indices wind them

}  // namespace

void GlesRenderer::PrepareShadows(const RenderFrame& frame) {
    shadowVertices_.clear();
    // The fourth component of centre is the blob's radius, which the plane test uses as well.
    auto add = [&](const glm::vec4& centre, float opacity) {
        for (const glm::vec4& p : planes_)
            if (glm::dot(glm::vec3(p), glm::vec3(centre)) + p.w < -centre.w) return;  // out of view
        for (const glm::vec2& c : kQuadCorners) shadowVertices_.push_back({c, centre, opacity});
    };
    const float ground = environment_.groundHeight + 0.015f;  // just above the ground, against z-fighting
    for (const MeshInstance& m : frame.meshes) {
        if (!(m.flags & MeshCastShadow) || m.mesh >= MeshKind::Count) continue;
        const glm::vec3 p(m.model[3]);
        const float height = p.y - environment_.groundHeight;
        if (height < -0.5f) continue;  // below the ground (falling off the track)
        // Half the larger ground extent of the model matrix; the mesh's height does not matter.
        const float footprint = 0.5f * std::max(glm::length(glm::vec3(m.model[0])), glm::length(glm::vec3(m.model[2])));
        // Higher things cast larger, fainter blobs.
        const float lift = std::clamp(height / 6.0f, 0.0f, 1.0f);
        // On the ground the blob is 1.25 times the footprint at opacity 0.42; from 6 units up it
        // stays at 1.75 times and 0.126.
        add(glm::vec4(p.x, ground, p.z, footprint * (1.25f + 0.5f * lift)), 0.42f * (1 - 0.7f * lift));
    }
    // These blobs bring their own height, radius and opacity; the characters' shadows arrive this
    // way.
    for (const BlobShadow& s : frame.shadows) add(glm::vec4(s.position + glm::vec3(0, 0.015f, 0), s.radius), s.opacity);
    stats_.shadows = int(shadowVertices_.size() / 4);
}

// Neither culled nor sorted: the quads keep the frame's order. A particle's four vertices differ
// only in their corner.
void GlesRenderer::PrepareParticles(const RenderFrame& frame) {
    particleVertices_.resize(frame.particles.size() * 4);
    for (size_t i = 0; i < frame.particles.size(); ++i) {
        const ParticleQuad& p = frame.particles[i];
        const glm::vec4 posSize(p.position, p.size), params(p.rotation, p.tilt, float(p.shape), 0);
        for (int c = 0; c < 4; ++c) particleVertices_[i * 4 + size_t(c)] = {kQuadCorners[c], posSize, p.colour, params};
    }
    stats_.particles = int(frame.particles.size());
}

void GlesRenderer::PrepareTrails(const RenderFrame& frame) {
    trailVertices_.clear();
    trailIndices_.clear();
    const glm::vec3 eye = camera_.position;
    for (const TrailRibbon& t : frame.trails) {
        // One point has no direction and would divide by zero below. The sum is made in size_t so
        // that large values cannot wrap past the range check.
        if (t.pointCount < 2 || size_t(t.firstPoint) + t.pointCount > frame.trailPoints.size()) continue;
        // A band range that does not fit falls back to a single strip in the ribbon's gradient
        // colours.
        const bool banded = t.bandCount > 0 && size_t(t.firstBand) + t.bandCount <= frame.trailBands.size();
        const uint32_t strips = banded ? t.bandCount : 1;
        const glm::vec3* pts = frame.trailPoints.data() + t.firstPoint;
        // Each strip is a row of vertex pairs along the ribbon, side by side across its width.
        for (uint32_t s = 0; s < strips; ++s) {
            const auto base = uint32_t(trailVertices_.size());
            // The width goes from 1 to -1: three strips cover 1 to 1/3, 1/3 to -1/3 and -1/3 to
            // -1.
            const float left = 1 - 2 * float(s) / float(strips), right = 1 - 2 * float(s + 1) / float(strips);
            for (uint32_t i = 0; i < t.pointCount; ++i) {
                // At the ends the missing neighbour is the point itself, so the direction comes
                // from one segment only.
                const glm::vec3 prev = pts[i == 0 ? 0 : i - 1], next = pts[std::min(i + 1, t.pointCount - 1)];
                // Perpendicular to both the ribbon and the line to the eye, which turns the flat
                // ribbon toward the camera at each point.
                glm::vec3 side = glm::cross(next - prev, eye - pts[i]);
                const float len = glm::length(side);
                // The product vanishes when points coincide or the ribbon runs straight at the
                // eye; a fixed axis then avoids dividing by zero.
                side = len > 1e-6f ? side / len : glm::vec3(1, 0, 0);
                const float f = float(i) / float(t.pointCount - 1);
                const float w = 0.5f * t.width * (1 - f * 0.85f);  // narrows toward the tail
                glm::vec4 c = glm::mix(t.headColour, t.tailColour, f);
                // The band replaces the colour, but the fade toward the tail stays.
                if (banded) c = glm::vec4(glm::vec3(frame.trailBands[t.firstBand + s]), c.a);
                // Strips do not share their edge vertices, because each band has its own colour on
                // that edge.
                trailVertices_.push_back({pts[i] + side * (w * left), c});
                trailVertices_.push_back({pts[i] + side * (w * right), c});
            }
            for (uint32_t i = 0; i + 1 < t.pointCount; ++i) {
                // Two vertices per point: a and a + 1 lie at this point, a + 2 and a + 3 at the
                // next.
                const uint32_t a = base + i * 2;
                trailIndices_.insert(trailIndices_.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
            }
        }
    }
}

void GlesRenderer::PrepareUi(const RenderFrame& frame) {
    ui_->Begin();
    // World items: placed where their anchor projects, scaled with distance, far ones first.
    const glm::mat4 vp = camera_.ViewProjection();
    const float tanHalf = std::tan(glm::radians(camera_.fovY) * 0.5f);
    // Screen pixels covered by one world unit at depth 1: a viewport 1000 high with a 90 degree
    // view gives 500.
    const float pxPerWorldAtOne = float(camera_.viewport.y) / (2 * tanHalf);
    worldOrder_.clear();
    for (uint32_t i = 0; i < frame.worldItems.size(); ++i) {
        const glm::vec4 clip = vp * glm::vec4(frame.worldItems[i].position, 1);
        // Drops anchors behind or too close to the eye before anything divides by w. The negated
        // depth makes the sort put the farthest first.
        if (clip.w > camera_.nearPlane) worldOrder_.emplace_back(-clip.w, i);
    }
    std::sort(worldOrder_.begin(), worldOrder_.end());
    const glm::vec3 fogColour(environment_.fogColour);
    // Items that meshes can hide go first, the others after them. The second kind therefore covers
    // the first, even when it is farther away.
    for (int pass = 0; pass < 2; ++pass) {
        const bool occludable = pass == 0;
        ui_->BeginPass(occludable);
        for (const auto& [negDepth, index] : worldOrder_) {
            const WorldUiItem& item = frame.worldItems[index];
            if (item.occludable != occludable) continue;
            const glm::vec4 clip = vp * glm::vec4(item.position, 1);
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            // Only the anchor is tested; the margin keeps items whose anchor has left the screen
            // while their edge may still show.
            if (std::abs(ndc.x) > 1.5f || std::abs(ndc.y) > 1.5f) continue;
            const float dist = glm::length(item.position - camera_.position);
            // Depth from a point a little toward the eye, so a plate is not buried in its owner.
            const glm::vec3 toEye = dist > 1e-4f ? (camera_.position - item.position) / dist : glm::vec3(0);
            // At most half the way, so the point never passes the eye: at distance 0.8 it moves
            // 0.4.
            const glm::vec4 depthClip = vp * glm::vec4(item.position + toEye * std::min(0.6f, dist * 0.5f), 1);
            UiPlacement place;
            place.origin = (ndc * 0.5f + 0.5f) * glm::vec2(camera_.viewport);
            // Shrinks with depth: 0.01 world units per pixel with 500 pixels per unit at depth 5
            // gives a scale of 1.
            place.scale = item.worldPerPixel * pxPerWorldAtOne / clip.w;
            place.depth = std::clamp(depthClip.z / depthClip.w, -1.0f, 1.0f);
            place.fog = FogAmount(environment_, dist);
            place.fogColour = fogColour;
            ui_->Add(frame.worldUi, item.firstCommand, item.commandCount, place);
        }
    }
    // Added last and without depth test, so the screen's interface covers the world items.
    ui_->BeginPass(false);
    ui_->Add(frame.ui, 0, uint32_t(frame.ui.commands.size()), UiPlacement{});
    stats_.uiQuads = ui_->QuadCount();
    stats_.missingSprites = ui_->MissingSprites();
}

// ---- submit ---------------------------------------------------------------------------------------

void GlesRenderer::Upload(GLuint buffer, GLenum target, const void* data, size_t bytes, size_t* capacity) {
    // The buffer stays bound afterwards. For an index buffer this changes the current vertex
    // array, so callers bind theirs first.
    glBindBuffer(target, buffer);
    // Grows to the need or by half, whichever is larger: 1000 bytes asked for 1100 become 1500.
    // This keeps a slowly growing scene from reallocating every frame.
    if (bytes > *capacity) {
        *capacity = std::max(bytes, *capacity + *capacity / 2);
        glBufferData(target, GLsizeiptr(*capacity), nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(target, GLsizeiptr(*capacity), nullptr, GL_STREAM_DRAW);  // orphan: no wait on the GPU
    }
    if (bytes) glBufferSubData(target, 0, GLsizeiptr(bytes), data);
}

// Picks the program by whether there are lights and loads the frame's values into it. DrawGroups
// sets its uniforms through activeLit_, so this has to run first.
void GlesRenderer::UseLit() {
    // sunDirection must not be zero, as it cannot be normalised.
    const glm::vec3 toSun = -glm::normalize(environment_.sunDirection);
    activeLit_ = lightCount_ ? litLights_.get() : lit_.get();
    const ShaderProgram& lit = *activeLit_;
    lit.Use();
    SetFrameUniforms(lit);
    glUniform3fv(lit.Uniform("uToSun"), 1, &toSun[0]);
    glUniform3fv(lit.Uniform("uSunColour"), 1, &environment_.sunColour[0]);
    glUniform3fv(lit.Uniform("uAmbientSky"), 1, &environment_.ambientSky[0]);
    glUniform3fv(lit.Uniform("uAmbientGround"), 1, &environment_.ambientGround[0]);
    glUniform1f(lit.Uniform("uRim"), environment_.rimStrength);
    if (lightCount_) {
        glUniform1i(lit.Uniform("uLightCount"), lightCount_);
        glUniform4fv(lit.Uniform("uLightPos"), lightCount_, &lightPos_[0][0]);
        glUniform3fv(lit.Uniform("uLightColour"), lightCount_, &lightColour_[0][0]);
    }
}

void GlesRenderer::SetFrameUniforms(const ShaderProgram& p) const {
    glm::mat4 vp = camera_.ViewProjection();
    // Multiplied from the left, so the mirroring acts on the finished clip position and leaves the
    // camera itself alone.
    if (flipY_) vp = glm::scale(glm::mat4(1), glm::vec3(1, -1, 1)) * vp;
    glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, &vp[0][0]);
    glUniform3fv(p.Uniform("uCameraPos"), 1, &camera_.position[0]);
    glUniform3fv(p.Uniform("uFogColour"), 1, &environment_.fogColour[0]);
    glUniform2f(p.Uniform("uFog"), environment_.fogStart, environment_.fogEnd);
}

void GlesRenderer::UploadInstances() {
    constexpr int width = kInstancesPerRow * kInstanceTexels;
    // Rounded up: with 100 instances per row, 250 instances need 3 rows.
    const int count = int(instances_.size()), rows = (count + kInstancesPerRow - 1) / kInstancesPerRow;
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, instanceTexture_);
    if (rows > instanceRows_) {
        // At least doubled and never shrunk, so storage is seldom replaced. The old contents are
        // dropped, which is fine because the whole frame is written next.
        instanceRows_ = std::max({rows, instanceRows_ * 2, 4});
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, instanceRows_, 0, GL_RGBA, GL_FLOAT, nullptr);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Full rows go up in one call and the partial last row in another, so nothing is read beyond
    // the end of instances_.
    const int full = count / kInstancesPerRow, rest = count % kInstancesPerRow;
    if (full) glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, full, GL_RGBA, GL_FLOAT, instances_.data());
    if (rest)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, full, rest * kInstanceTexels, 1, GL_RGBA, GL_FLOAT,
                        instances_.data() + size_t(full) * kInstancesPerRow);
    glActiveTexture(GL_TEXTURE0);
}

// Expects the program in activeLit_ to be in use and the instances to be uploaded. instanceBase is
// where the groups' numbering begins in the texture.
void GlesRenderer::DrawGroups(const std::vector<DrawGroup>& groups, size_t instanceBase) {
    for (const DrawGroup& g : groups) {
        const MeshGpu& mesh = meshes_[size_t(g.mesh)];
        glBindVertexArray(mesh.vao);
        // The view mirrors the +Z-forward world, so unmirrored meshes show their faces clockwise.
        glFrontFace(g.mirrored != flipY_ ? GL_CCW : GL_CW);
        // A group larger than the mesh's copies takes several calls: 600 instances with 256 copies
        // are drawn as 256, 256 and 88.
        for (uint32_t done = 0; done < g.count; done += mesh.copies) {
            const uint32_t n = std::min(mesh.copies, g.count - done);
            // Each copy's number in the vertices counts on from this index to find its instance.
            glUniform1i(activeLit_->Uniform("uInstanceBase"), GLint(instanceBase + g.first + done));
            // The copies lie one after another in the index buffer, so a shorter count draws
            // exactly the first n.
            glDrawElements(GL_TRIANGLES, mesh.indexCount * GLsizei(n), GL_UNSIGNED_SHORT, nullptr);
            ++stats_.drawCalls;
        }
        stats_.triangles += mesh.indexCount / 3 * int(g.count);
    }
}

// Applies to the vertex array and array buffer bound now; base is in bytes.
void GlesRenderer::PointAttributes(const VertexLayout& layout, size_t base) {
    for (const VertexAttribute& a : layout.attributes)
        glVertexAttribPointer(a.location, a.size, a.type, a.normalized ? GL_TRUE : GL_FALSE, layout.stride,
                              reinterpret_cast<const void*>(base + a.offset));
}

// The caller binds the vertex array with the shared quad indices first.
void GlesRenderer::DrawQuads(GLuint buffer, const VertexLayout& layout, uint32_t first, uint32_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (uint32_t done = 0; done < count; done += kMaxQuadsPerDraw) {
        const uint32_t n = std::min<uint32_t>(kMaxQuadsPerDraw, count - done);
        // The shared indices always begin at vertex 0, so later quads are reached by moving the
        // attribute pointers: four vertices per quad, in bytes.
        PointAttributes(layout, size_t(first + done) * 4 * size_t(layout.stride));
        glDrawElements(GL_TRIANGLES, GLsizei(n * 6), GL_UNSIGNED_SHORT, nullptr);
        ++stats_.drawCalls;
        stats_.triangles += int(n * 2);
    }
}

void GlesRenderer::Submit() {
    if (!ready_) return;
    // At least one pixel each way, so the aspect ratio below cannot divide by zero.
    const glm::ivec2 vpSize = glm::max(camera_.viewport, glm::ivec2(1));
    glViewport(0, 0, vpSize.x, vpSize.y);
    glDisable(GL_SCISSOR_TEST);
    // Clears obey the write masks, so both are opened before glClear.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The fog colour doubles as the lower part of the sky, which is not drawn separately.
    glClearColor(environment_.fogColour.r, environment_.fogColour.g, environment_.fogColour.b, 1);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Equal depths pass, so something drawn at the far plane still shows where only the clear
    // value 1 stands.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    // Opaque and see-through instances share one texture, so this single upload serves both
    // DrawGroups calls.
    UploadInstances();
    const glm::vec3 toSun = -glm::normalize(environment_.sunDirection);

    // Opaque meshes.
    UseLit();
    DrawGroups(opaqueGroups_, 0);

    // Sky, only where no mesh wrote depth.
    glDepthMask(GL_FALSE);
    // Depth writes stay off from here until the end of the frame. The flat quads and ribbons that
    // follow must show whichever way they are wound.
    glDisable(GL_CULL_FACE);
    sky_->Use();
    const float tanHalf = std::tan(glm::radians(camera_.fovY) * 0.5f);
    const float aspect = float(vpSize.x) / float(vpSize.y);
    const glm::vec3 right = camera_.Right(), up = camera_.Up(), forward = camera_.Forward();
    glUniform3fv(sky_->Uniform("uRight"), 1, &right[0]);
    glUniform3fv(sky_->Uniform("uUp"), 1, &up[0]);
    glUniform3fv(sky_->Uniform("uForward"), 1, &forward[0]);
    glUniform2f(sky_->Uniform("uTanHalf"), tanHalf * aspect, tanHalf);
    glUniform3fv(sky_->Uniform("uTop"), 1, &environment_.skyTop[0]);
    glUniform3fv(sky_->Uniform("uHorizon"), 1, &environment_.skyHorizon[0]);
    glUniform3fv(sky_->Uniform("uFogColour"), 1, &environment_.fogColour[0]);
    glUniform3fv(sky_->Uniform("uToSun"), 1, &toSun[0]);
    glUniform3fv(sky_->Uniform("uSunColour"), 1, &environment_.sunColour[0]);
    glUniform1f(sky_->Uniform("uSunDisc"), environment_.sunDisc ? 1.0f : 0.0f);
    // Below the haze band the sky is the clear colour: only the rows above its lowest point are
    // drawn (each pixel of the sky costs a software renderer, even under the scene).
    const float lowest = SkyLowestRow(right, up, forward, tanHalf * aspect, tanHalf);
    // From screen units to pixel rows: -0.046 on a viewport 1000 high starts at row 477. A camera
    // looking far down gives the full height, and the sky is skipped.
    const int firstRow = std::clamp(int(std::floor((lowest * 0.5f + 0.5f) * float(vpSize.y))), 0, vpSize.y);
    glBindVertexArray(emptyVao_);
    if (firstRow < vpSize.y) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, firstRow, vpSize.x, vpSize.y - firstRow);
        // One triangle, with no vertex data bound; the scissor limits it to the rows chosen.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDisable(GL_SCISSOR_TEST);
        ++stats_.drawCalls;
    }

    // Everything after this blends, premultiplied.
    glEnable(GL_BLEND);
    // The source is added as it is, so the shaders must output colours already multiplied by their
    // alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    if (!shadowVertices_.empty()) {
        Upload(shadowVbo_, GL_ARRAY_BUFFER, shadowVertices_.data(), shadowVertices_.size() * sizeof(ShadowVertex),
               &shadowCap_);
        shadow_->Use();
        SetFrameUniforms(*shadow_);
        glBindVertexArray(shadowVao_);
        DrawQuads(shadowVbo_, shadowLayout_, 0, uint32_t(shadowVertices_.size() / 4));
    }

    if (!blendGroups_.empty()) {
        // Without culling, a see-through mesh would show its own back faces through its front.
        glEnable(GL_CULL_FACE);
        // The sky and shadows switched programs. The uniforms set by UseLit are still stored in
        // this one, so using it again is enough.
        activeLit_->Use();
        DrawGroups(blendGroups_, blendBase_);
        glDisable(GL_CULL_FACE);
    }

    if (!trailIndices_.empty()) {
        Upload(trailVbo_, GL_ARRAY_BUFFER, trailVertices_.data(), trailVertices_.size() * sizeof(TrailVertex),
               &trailCap_);
        // Bound before the index upload, whose binding is recorded in the current vertex array.
        glBindVertexArray(trailVao_);
        Upload(trailIbo_, GL_ELEMENT_ARRAY_BUFFER, trailIndices_.data(), trailIndices_.size() * sizeof(uint32_t),
               &trailIndexCap_);
        trail_->Use();
        SetFrameUniforms(*trail_);
        // Trail indices are 32 bits wide, so all ribbons go in one call however many vertices they
        // have.
        glDrawElements(GL_TRIANGLES, GLsizei(trailIndices_.size()), GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        stats_.triangles += int(trailIndices_.size() / 3);
    }

    if (!particleVertices_.empty()) {
        Upload(particleVbo_, GL_ARRAY_BUFFER, particleVertices_.data(),
               particleVertices_.size() * sizeof(ParticleVertex), &particleCap_);
        particle_->Use();
        SetFrameUniforms(*particle_);
        // The camera's axes let the quads be spread facing the viewer.
        glUniform3fv(particle_->Uniform("uCamRight"), 1, &right[0]);
        glUniform3fv(particle_->Uniform("uCamUp"), 1, &up[0]);
        glBindVertexArray(particleVao_);
        DrawQuads(particleVbo_, particleLayout_, 0, uint32_t(particleVertices_.size() / 4));
    }

    // UI: world items (depth tested where asked), then the screen.
    glyphs_->Upload();
    const auto& vertices = ui_->Vertices();
    if (!vertices.empty()) {
        Upload(uiVbo_, GL_ARRAY_BUFFER, vertices.data(), vertices.size() * sizeof(UiVertex), &uiCap_);
        uiShader_->Use();
        glUniform2f(uiShader_->Uniform("uViewport"), float(vpSize.x), float(vpSize.y));
        // Units 0 and 1 are the ones BuildShaders gave to uSprites and uGlyphs.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, spriteTexture_);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, glyphs_->Texture());
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(uiVao_);
        // Drawn in the batcher's order, since with blending the later batch covers the earlier
        // one.
        for (const UiBatch& b : ui_->Batches()) {
            if (b.quadCount == 0) continue;
            if (b.clipped) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(b.clip.x, b.clip.y, b.clip.z, b.clip.w);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            // Only batches of occludable world items test depth; the rest are drawn over the
            // scene.
            if (b.depthTest) glEnable(GL_DEPTH_TEST);
            else glDisable(GL_DEPTH_TEST);
            DrawQuads(uiVbo_, uiLayout_, b.firstQuad, b.quadCount);
        }
        // A clip rectangle from the last batch would otherwise limit whatever is drawn next.
        glDisable(GL_SCISSOR_TEST);
    }
    glBindVertexArray(0);
    // Leaves depth writes and testing on and blending off for code that draws after this.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

}  // namespace tf
