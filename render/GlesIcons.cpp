// The atlas' "worn:" cells: each worn look's own picture for the reward screens, drawn once at
// start-up from the look's meshes with the renderer's own 3D pass (GlesRenderer::Init calls it).
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "render/GlesRenderer.h"
#include "render/SpriteAtlas.h"
#include "render/WornArt.h"

namespace tf {

void GlesRenderer::PaintWornIcons() {
    const int first = sprites_->FirstWornIcon();
    if (first >= sprites_->Count()) return;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // Each picture is drawn at four times the cell's size and halved twice with linear filtering
    // (each halving averages 2 x 2 pixels), so its edges are smooth: 16 samples per atlas pixel.
    constexpr int kSteps = 2;
    GLuint atlasFbo = 0, depth = 0;
    GLuint fbos[kSteps] = {}, textures[kSteps] = {};
    glGenFramebuffers(1, &atlasFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, atlasFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, spriteTexture_, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glGenFramebuffers(kSteps, fbos);
    glGenTextures(kSteps, textures);
    for (int k = 0; k < kSteps; ++k) {
        const int size = SpriteAtlas::kCell << (kSteps - k);
        glBindTexture(GL_TEXTURE_2D, textures[k]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, fbos[k]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[k], 0);
        if (k == 0) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, size, size);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    if (complete) {
        const int big = SpriteAtlas::kCell << kSteps;
        RenderFrame frame;
        frame.environment.fogStart = 1e4f;
        frame.environment.fogEnd = 2e4f;
        frame.environment.sunDirection = {-0.45f, -0.8f, 0.35f};
        frame.environment.sunColour = {0.7f, 0.67f, 0.62f};
        frame.environment.rimStrength = 0.45f;
        flipY_ = true;
        glDisable(GL_SCISSOR_TEST);
        for (int i = first; i < sprites_->Count(); ++i) {
            const std::string_view look = sprites_->Name(i).substr(WornArt::kIconPrefix.size());
            frame.Clear();
            WornArt::EmitIcon(frame, look, WornArt::IconColour(look));
            if (frame.meshes.empty()) continue;
            // Frame the piece's bounds, seen from the front, a little from the right and above.
            glm::vec3 lo(1e9f), hi(-1e9f);
            for (const MeshInstance& m : frame.meshes) {
                const glm::vec3 c(m.model[3]);
                const float r = 0.5f * std::max({glm::length(glm::vec3(m.model[0])), glm::length(glm::vec3(m.model[1])),
                                                 glm::length(glm::vec3(m.model[2]))});
                lo = glm::min(lo, c - r);
                hi = glm::max(hi, c + r);
            }
            glm::vec3 centre = (lo + hi) * 0.5f;
            const float radius = glm::length(hi - lo) * 0.5f;
            frame.camera.fovY = 28;
            frame.camera.viewport = {big, big};
            float distance = radius / std::sin(glm::radians(frame.camera.fovY * 0.5f)) * 0.6f;
            const float side = WornArt::SlotOf(look) == WornSlot::Back ? -1.f : 1.f;  // a cape shows its back
            const glm::vec3 view = glm::normalize(glm::vec3(0.5f, 0.38f, side));
            // Fit what the camera sees, not the bounds' sphere: centre the picture on the pieces'
            // corners as projected and come as close as leaves a margin (long trails fit too).
            const float tanHalf = std::tan(glm::radians(frame.camera.fovY * 0.5f));
            for (int pass = 0; pass < 3; ++pass) {
                frame.camera.nearPlane = std::max(0.01f, distance - radius * 2);
                frame.camera.farPlane = distance + radius * 2;
                frame.camera.LookAt(centre + view * distance, centre);
                const glm::mat4 vp = frame.camera.ViewProjection();
                glm::vec2 nlo(1e9f), nhi(-1e9f);
                for (const MeshInstance& m : frame.meshes)
                    for (int k = 0; k < 8; ++k) {
                        const float ey = (m.mesh == MeshKind::Capsule || m.mesh == MeshKind::Cylinder) ? 1.0f : 0.5f;
                        const glm::vec4 corner(k & 1 ? 0.5f : -0.5f, k & 2 ? ey : -ey, k & 4 ? 0.5f : -0.5f, 1);
                        const glm::vec4 clip = vp * (m.model * corner);
                        if (clip.w <= 1e-4f) continue;
                        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
                        nlo = glm::min(nlo, ndc);
                        nhi = glm::max(nhi, ndc);
                    }
                if (nlo.x > nhi.x) break;
                const glm::vec2 mid = (nlo + nhi) * 0.5f;
                const float extent = std::max(nhi.x - nlo.x, nhi.y - nlo.y) * 0.5f;
                centre += (frame.camera.Right() * mid.x + frame.camera.Up() * mid.y) * (distance * tanHalf);
                distance *= std::max(extent, 0.05f) / 0.92f;
            }
            frame.camera.nearPlane = std::max(0.01f, distance - radius * 2);
            frame.camera.farPlane = distance + radius * 2;
            frame.camera.LookAt(centre + view * distance, centre);
            Prepare(frame);
            glBindFramebuffer(GL_FRAMEBUFFER, fbos[0]);
            glViewport(0, 0, big, big);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_TRUE);
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glDisable(GL_BLEND);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            UploadInstances();
            UseLit();
            DrawGroups(opaqueGroups_, 0);
            for (int k = 0; k < kSteps; ++k) {
                const int from = big >> k, to = from / 2;
                glBindFramebuffer(GL_READ_FRAMEBUFFER, fbos[k]);
                if (k + 1 < kSteps) {
                    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbos[k + 1]);
                    glBlitFramebuffer(0, 0, from, from, 0, 0, to, to, GL_COLOR_BUFFER_BIT, GL_LINEAR);
                } else {
                    const glm::ivec4 cell = sprites_->Cell(i);
                    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, atlasFbo);
                    glBlitFramebuffer(0, 0, from, from, cell.x, cell.y, cell.x + cell.z, cell.y + cell.w,
                                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
                }
            }
        }
        flipY_ = false;
    } else {
        Log::Warning("render: the worn looks' pictures cannot be drawn here (no framebuffer for the atlas)");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glDeleteRenderbuffers(1, &depth);
    glDeleteTextures(kSteps, textures);
    glDeleteFramebuffers(kSteps, fbos);
    glDeleteFramebuffers(1, &atlasFbo);
    glBindTexture(GL_TEXTURE_2D, spriteTexture_);
    glGenerateMipmap(GL_TEXTURE_2D);
    stats_ = RenderStats{};
}

}  // namespace tf
