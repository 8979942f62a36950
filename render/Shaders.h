#pragma once
// Shaders: GLSL ES 3.00 sources of the renderer's programs.
namespace tf::shaders {

extern const char* const kLitVertex;  // instanced meshes: sun, ambient, point lights, rim, fog
extern const char* const kLitFragment;
extern const char* const kSkyVertex;  // full-screen gradient sky behind everything
extern const char* const kSkyFragment;
extern const char* const kShadowVertex;  // instanced soft blob shadows on the ground
extern const char* const kShadowFragment;
extern const char* const kParticleVertex;  // instanced camera-facing particles
extern const char* const kParticleFragment;
extern const char* const kTrailVertex;  // ribbons built on the CPU
extern const char* const kTrailFragment;
extern const char* const kUiVertex;  // rounded rects, circles, sprites and text from distance fields
extern const char* const kUiFragment;

}  // namespace tf::shaders
