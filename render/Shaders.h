#pragma once
// Shaders: GLSL ES 3.00 sources of the renderer's programs.
#include <string>

namespace tf::shaders {

// The lit vertex shader reads the instances from a texture this many instances wide.
constexpr int kInstancesPerRow = 256;

extern const char* const kLitVertex;    // batched meshes: sun, ambient, point lights, rim, fog
extern const char* const kLitFragment;  // point lights only with TF_POINT_LIGHTS defined (see WithDefine)

// source with "#define name" after its #version line.
std::string WithDefine(const char* source, const char* name);
extern const char* const kSkyVertex;  // full-screen gradient sky behind everything
extern const char* const kSkyFragment;
extern const char* const kShadowVertex;  // soft blob shadows on the ground
extern const char* const kShadowFragment;
extern const char* const kParticleVertex;  // camera-facing particles
extern const char* const kParticleFragment;
extern const char* const kTrailVertex;  // ribbons built on the CPU
extern const char* const kTrailFragment;
extern const char* const kUiVertex;  // rounded rects, circles, sprites and text from distance fields
extern const char* const kUiFragment;

}  // namespace tf::shaders
