/*
 * GLSL ES 3.00 sources for the lit, sky, shadow, particle, trail and UI programs, as strings ready
 * to compile. Each vertex source pairs with the fragment source after it, and their in and out
 * names must match. Colours leave the fragment stages premultiplied by alpha, which suits blending
 * with ONE, ONE_MINUS_SRC_ALPHA. The lit, shadow, particle and trail fragments splice in
 * TF_FOG_GLSL, where uFog holds the start and end distances: halfway between them the eased amount
 * is already 0.5 * 1.5 = 0.75.
 */
#include "render/Shaders.h"

namespace tf::shaders {

// Fog shared by the 3D programs: eased so the near scene stays crisp and the far one melts away.
#define TF_FOG_GLSL                                                                 \
    "uniform vec3 uFogColour;\n"                                                    \
    "uniform vec2 uFog;\n"                                                          \
    "float FogAmount(float dist) {\n"                                               \
    "  float f = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);\n" \
    "  return f * (2.0 - f);\n"                                                     \
    "}\n"

// The shader spells the row length out as & 255 and >> 8, so both must change together with the
// constant. Instance 300, for example, starts at texel 44 * 6 = 264 of row 1.
static_assert(kInstancesPerRow == 256, "kLitVertex reads rows of 256 instances");
// One draw shows many instances: aCopy counts the mesh copies in the buffer, and uInstanceBase
// shifts that count to the batch's first instance. Adding 0.5 before int() keeps a float index
// from truncating to the one below. The normal leaves unnormalised, as the fragment stage
// normalises it after interpolation.
const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aCopy;  // which copy of the mesh in the batch buffer
// Six texels an instance, 256 instances a row: the model matrix' columns, colour, params.
uniform highp sampler2D uInstances;
uniform int uInstanceBase;  // the instance of copy 0
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColour;  // an instance's own: nothing to interpolate
flat out vec4 vParams;
void main() {
  int instance = uInstanceBase + int(aCopy + 0.5);
  ivec2 at = ivec2((instance & 255) * 6, instance >> 8);
  mat4 model = mat4(texelFetch(uInstances, at, 0), texelFetch(uInstances, at + ivec2(1, 0), 0),
                    texelFetch(uInstances, at + ivec2(2, 0), 0), texelFetch(uInstances, at + ivec2(3, 0), 0));
  vec4 world = model * vec4(aPosition, 1.0);
  // Cofactor matrix: the normal transform without an inverse, right for any scale; its sign
  // follows the determinant, so mirrored instances are flipped back.
  mat3 m = mat3(model);
  mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float det = dot(m[0], cof[0]);
  vNormal = cof * aNormal * sign(det);
  vWorld = world.xyz;
  vColour = texelFetch(uInstances, at + ivec2(4, 0), 0);
  vParams = texelFetch(uInstances, at + ivec2(5, 0), 0);
  gl_Position = uViewProj * world;
}
)";

// vParams.y above 0.5 skips lighting, yet fog still applies unless vParams.z is set too. The
// wrapped diffuse reaches zero at ndl -0.3 and still gives 0.3 / 1.3 = 0.23 at right angles to the
// sun. Point lights fall off by the square of k, so half the range leaves a quarter of the light;
// the range in uLightPos.w must be above zero. The highlight is the 40th power (32 + 8), cut where
// ndl is negative. The light loop exists only when TF_POINT_LIGHTS is defined.
const char* const kLitFragment = "#version 300 es\nprecision highp float;\n" TF_FOG_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColour;
flat in vec4 vParams;   // emissive, unlit, no fog
uniform vec3 uCameraPos;
uniform vec3 uToSun;
uniform vec3 uSunColour;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uRim;
#ifdef TF_POINT_LIGHTS
uniform int uLightCount;
uniform vec4 uLightPos[4];     // xyz, range
uniform vec3 uLightColour[4];  // colour times intensity
#endif
out vec4 fragColour;
void main() {
  vec3 base = vColour.rgb;
  vec3 toEye = uCameraPos - vWorld;
  float dist = length(toEye);
  vec3 V = toEye / max(dist, 0.0001);
  vec3 N = normalize(vNormal);
  if (!gl_FrontFacing) N = -N;
  vec3 colour;
  if (vParams.y > 0.5) {
    colour = base;
  } else {
    // Wrapped diffuse keeps the shadow side soft and colourful, as toys look under a bright sky.
    float ndl = dot(N, uToSun);
    float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, N.y * 0.5 + 0.5);
    vec3 light = ambient + uSunColour * diffuse;
#ifdef TF_POINT_LIGHTS
    for (int i = 0; i < 4; ++i) {
      if (i >= uLightCount) break;
      vec3 d = uLightPos[i].xyz - vWorld;
      float r = length(d);
      float k = clamp(1.0 - r / uLightPos[i].w, 0.0, 1.0);
      light += uLightColour[i] * k * k * clamp(dot(N, d / max(r, 0.0001)) * 0.7 + 0.3, 0.0, 1.0);
    }
#endif
    colour = base * light;
    // Powers by multiplication: a software renderer's pow is many times dearer.
    vec3 H = normalize(uToSun + V);
    float s2 = max(dot(N, H), 0.0);
    s2 *= s2;
    float s8 = s2 * s2;
    s8 *= s8;
    float s32 = s8 * s8;
    s32 *= s32;
    colour += uSunColour * (s32 * s8) * 0.18 * step(0.0, ndl);
    float edge = 1.0 - clamp(dot(N, V), 0.0, 1.0);
    float rim = edge * edge * edge;
    colour += mix(base, vec3(1.0), 0.6) * rim * uRim;
    colour += base * vParams.x;
  }
  if (vParams.z < 0.5) colour = mix(colour, uFogColour, FogAmount(dist));
  float a = vColour.a;
  fragColour = vec4(colour * a, a);
}
)";

// Needs no vertex buffer: vertex ids 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3), one triangle
// that covers the whole screen. Its depth is exactly 1.0, so against a buffer cleared to 1.0 the
// depth test must let equal values pass.
const char* const kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // at the far plane: drawn only where the scene left nothing
}
)";

// Rebuilds the view ray of each pixel from the camera axes, which must be unit length and
// perpendicular. The gradient is full uTop from height 0.45 upwards, and below -0.02 only the fog
// colour is left, so fogged ground meets the sky without a seam. Of the two sun terms the 600th
// power is the tight disc and the 24th the wide glow: five degrees off the sun they are down to
// about 0.10 and 0.91.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTanHalf;   // tan of half the field of view, horizontally and vertically
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uFogColour;
uniform vec3 uToSun;
uniform vec3 uSunColour;
uniform float uSunDisc;
out vec4 fragColour;
void main() {
  vec3 dir = normalize(uForward + vNdc.x * uTanHalf.x * uRight + vNdc.y * uTanHalf.y * uUp);
  float h = dir.y;
  vec3 colour = mix(uHorizon, uTop, pow(smoothstep(0.0, 0.45, h), 0.6));
  colour = mix(uFogColour, colour, smoothstep(-0.02, 0.12, h));  // a hazy band on the horizon
  if (uSunDisc > 0.5) {
    float s = max(dot(dir, uToSun), 0.0);
    float s8 = s * s;
    s8 *= s8;
    s8 *= s8;
    float s16 = s8 * s8, s64 = s16 * s16;
    s64 *= s64;
    float s512 = s64 * s64;
    s512 *= s512;
    s512 *= s512;
    colour += uSunColour * (s512 * s64 * s16 * s8 * 0.9 + s16 * s8 * 0.22);  // s^600 and s^24
  }
  fragColour = vec4(colour, 1.0);
}
)";

// The quad lies flat in the world's XZ plane, aCentre.w being its radius. Its height is taken as
// given, so any lift above the ground must already be in aCentre.y.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;   // -1..1
layout(location = 1) in vec4 aCentre;   // xyz, radius
layout(location = 2) in float aOpacity;
uniform mat4 uViewProj;
out vec2 vLocal;
out float vOpacity;
out vec3 vWorld;
void main() {
  vec3 world = aCentre.xyz + vec3(aCorner.x, 0.0, aCorner.y) * aCentre.w;
  vLocal = aCorner;
  vOpacity = aOpacity;
  vWorld = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Opacity reaches zero at the circle inscribed in the quad, so the corners never show; at half the
// radius it is 0.75^1.6, about 0.63 of the centre. Fog thins the shadow instead of tinting it, as
// the ground beneath is already fogged.
const char* const kShadowFragment = "#version 300 es\nprecision highp float;\n" TF_FOG_GLSL R"(
in vec2 vLocal;
in float vOpacity;
in vec3 vWorld;
uniform vec3 uCameraPos;
out vec4 fragColour;
void main() {
  float r2 = dot(vLocal, vLocal);
  float a = vOpacity * pow(clamp(1.0 - r2, 0.0, 1.0), 1.6);
  a *= 1.0 - FogAmount(length(uCameraPos - vWorld));
  fragColour = vec4(0.04, 0.06, 0.16, 1.0) * a;  // a cool tint reads as sky-lit shade
}
)";

// Tilt and the confetti strip shrink the corner before the rotation, so the narrowing follows the
// particle's own axes. The 0.5 makes aPosSize.w a full width: size 2 reaches 1 unit either side of
// the centre. vLocal keeps the unshrunk corner, which squashes the outline drawn by the fragment
// stage along with the quad.
const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;   // -1..1
layout(location = 1) in vec4 aPosSize;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aParams;   // rotation, tilt, shape
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vLocal;
out vec4 vColour;
out float vShape;
out vec3 vWorld;
void main() {
  int shape = int(aParams.z + 0.5);
  vec2 c = aCorner;
  if (shape == 3) c *= vec2(1.0, 0.45);   // confetti is a strip
  c.x *= max(abs(aParams.y), 0.08);        // tilt: turning edge-on
  float cs = cos(aParams.x), sn = sin(aParams.x);
  vec2 r = vec2(cs * c.x - sn * c.y, sn * c.x + cs * c.y) * 0.5 * aPosSize.w;
  vec3 world = aPosSize.xyz + uCamRight * r.x + uCamUp * r.y;
  vLocal = aCorner;
  vColour = aColour;
  if (shape == 3) vColour.rgb *= 0.7 + 0.3 * abs(aParams.y);  // the back of the paper is in shade
  vShape = float(shape);
  vWorld = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Each shape sets d, a signed distance in quad units that is negative inside; fwidth turns it into
// an edge about one pixel wide at any size. Shapes 0 and 3 share the last branch, a rounded square
// reaching 0.8 + 0.15 = 0.95. The spark's d is only a filler, since it returns before cover is
// used; its alpha of 0 leaves the background whole under premultiplied blending, so the spark
// purely adds.
const char* const kParticleFragment = "#version 300 es\nprecision highp float;\n" TF_FOG_GLSL R"(
in vec2 vLocal;
in vec4 vColour;
in float vShape;
in vec3 vWorld;
uniform vec3 uCameraPos;
out vec4 fragColour;
float Star5(vec2 p, float r, float rf) {
  const vec2 k1 = vec2(0.809016994375, -0.587785252292);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
void main() {
  int shape = int(vShape + 0.5);
  float d;
  if (shape == 1) d = length(vLocal) - 0.9;
  else if (shape == 2) d = Star5(vLocal, 0.95, 0.45);
  else if (shape == 4) d = 0.0;
  else if (shape == 5) d = length(vLocal) - 0.92;
  else { vec2 q = abs(vLocal) - vec2(0.8); d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - 0.15; }
  float w = max(fwidth(d), 0.0001);
  float cover = clamp(0.5 - d / w, 0.0, 1.0);
  float fog = FogAmount(length(uCameraPos - vWorld));
  vec3 rgb = mix(vColour.rgb, uFogColour, fog);
  if (shape == 4) {
    // Sparks add light: premultiplied colour with no coverage.
    float g = pow(clamp(1.0 - length(vLocal), 0.0, 1.0), 2.0);
    fragColour = vec4(rgb * g * vColour.a * (1.0 - fog), 0.0);
    return;
  }
  if (shape == 5) {
    // A coin: darker rim, lighter face, a shine toward the top left.
    float r = length(vLocal);
    rgb *= mix(1.12, 0.78, smoothstep(0.62, 0.7, r));
    rgb += vec3(0.35) * smoothstep(0.3, 0.0, length(vLocal - vec2(-0.3, 0.3)));
  }
  float a = vColour.a * cover;
  fragColour = vec4(rgb * a, a);
}
)";

// Positions arrive in world space and no width is added here, so the ribbon's shape must already
// be in the vertices.
const char* const kTrailVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProj;
out vec4 vColour;
out vec3 vWorld;
void main() {
  vColour = aColour;
  vWorld = aPosition;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Full fog turns the colour into the fog's but only halves the alpha, so 0.8 becomes 0.4 and a
// distant trail stays faintly visible.
const char* const kTrailFragment = "#version 300 es\nprecision highp float;\n" TF_FOG_GLSL R"(
in vec4 vColour;
in vec3 vWorld;
uniform vec3 uCameraPos;
out vec4 fragColour;
void main() {
  float fog = FogAmount(length(uCameraPos - vWorld));
  vec3 rgb = mix(vColour.rgb, uFogColour, fog);
  float a = vColour.a * (1.0 - fog * 0.5);
  fragColour = vec4(rgb * a, a);
}
)";

// aPosition.xy is in pixels with y going up: in a viewport 800 wide, x = 200 lands at -0.5. z goes
// out unchanged with w = 1, so it must already be a depth between -1 and 1 or the item is clipped.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aShape;
layout(location = 3) in vec4 aColour;
layout(location = 4) in vec4 aOutline;
layout(location = 5) in vec2 aMode;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vShape;
out vec4 vColour;
out vec4 vOutline;
out vec2 vMode;
void main() {
  vUv = aUv;
  vShape = aShape;
  vColour = aColour;
  vOutline = aOutline;
  vMode = aMode;
  gl_Position = vec4(aPosition.xy / uViewport * 2.0 - 1.0, aPosition.z, 1.0);
}
)";

// vMode.x picks rectangle (0), sprite (1) or glyph (2), and the meaning of vUv and vShape changes
// with it. For a rectangle vUv is the offset from its centre and vShape holds half size, corner
// radius and outline width: with half size 50 by 20 and radius 8, the point (50, 0) gives d = 8 -
// 8 = 0, the edge. Sprite texels must be premultiplied, as fill already is. A glyph's outline
// grows outwards: field 0.4 at scale 20 is d = 2, outside the letter but within an outline of 3.
const char* const kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vShape;
in vec4 vColour;
in vec4 vOutline;
in vec2 vMode;
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
out vec4 fragColour;
void main() {
  vec4 fill = vec4(vColour.rgb * vColour.a, vColour.a);
  vec4 line = vec4(vOutline.rgb * vOutline.a, vOutline.a);
  if (vMode.x < 0.5) {
    // Rounded rectangle (a circle is one with full radius); the outline lies inside the edge.
    vec2 q = abs(vUv) - vShape.xy + vShape.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float soft = max(vMode.y, 1.0);
    float cover = clamp(0.5 - d / soft, 0.0, 1.0);
    vec4 c = fill;
    if (vShape.w > 0.0) c = mix(line, fill, clamp(0.5 - (d + vShape.w) / soft, 0.0, 1.0));
    fragColour = c * cover;
  } else if (vMode.x < 1.5) {
    fragColour = texture(uSprites, vUv) * fill;
  } else {
    // Glyph distance field: 0.5 at the edge; vShape.x turns field units into screen pixels.
    float d = (0.5 - texture(uGlyphs, vUv).r) * vShape.x;
    float soft = max(vShape.z, 1.0);
    float inner = clamp(0.5 - d / soft, 0.0, 1.0);
    float outer = vShape.y > 0.0 ? clamp(0.5 - (d - vShape.y) / soft, 0.0, 1.0) : 0.0;
    fragColour = fill * inner + line * outer * (1.0 - inner);
  }
}
)";

// Switches on an #ifdef section of a source: kLitFragment with TF_POINT_LIGHTS gains the point
// light loop. The result is a new string, so keep it alive while its c_str() is being compiled.
std::string WithDefine(const char* source, const char* name) {
    std::string s(source);
    const size_t line = s.find('\n');
    // The define goes after the first line because GLSL requires #version to come before
    // everything else.
    s.insert(line == std::string::npos ? s.size() : line + 1, std::string("#define ") + name + "\n");
    return s;
}

}  // namespace tf::shaders
