#include "engine/render/gl/gl_shaders.hpp"

namespace velora::gl_shaders {

// The sky gradient, with the sky panorama over it by its alpha, is shared by the sky and by fog
// that fades into the sky. The panorama wraps once around the horizon by heading; its rows run
// from overhead (top) through the horizon (middle) to straight down (bottom).
#define VELORA_SKY_COLOR                                                         \
  "uniform vec4 uSkyTop;\n"                                                      \
  "uniform vec4 uSkyHorizon;\n"                                                  \
  "uniform vec4 uSkyBottom;\n"                                                   \
  "uniform int uSkyTextured;\n"                                                  \
  "uniform sampler2D uSkyTexture;\n"                                             \
  "vec3 SkyColor(vec3 direction) {\n"                                            \
  "  float e = clamp(direction.y, -1.0, 1.0);\n"                                 \
  "  vec3 c = e >= 0.0 ? mix(uSkyHorizon.rgb, uSkyTop.rgb, sqrt(max(e, 0.0)))\n"           \
  "                    : mix(uSkyHorizon.rgb, uSkyBottom.rgb, clamp(-e * 4.0, 0.0, 1.0));\n" \
  "  if (uSkyTextured == 1) {\n"                                                 \
  "    vec2 uv = vec2(atan(direction.x, direction.z) * 0.15915494 + 0.5, 0.5 - asin(e) * 0.31830989);\n" \
  "    vec4 t = texture(uSkyTexture, uv);\n"                                     \
  "    c = mix(c, t.rgb, t.a);\n"                                                \
  "  }\n"                                                                        \
  "  return c;\n"                                                                \
  "}\n"

// The scenery program comes in two builds: FOG 1 for the draws the fog reaches, FOG 0 (no fog
// work per fragment at all) for those wholly nearer than its start, most of the screen.
// Light is worked out per vertex: the meshes are flat shaded, so a triangle's normal is the
// same at its corners and per-fragment lighting would give the same colours.
const char* const SCENERY_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uCameraUp;
uniform vec3 uCameraRight;
uniform vec2 uCurvature;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec4 uLightColor;
uniform vec4 uAmbient;
out vec4 vFront;  // the lit colour on the side the normal faces
out vec4 vBack;   // and on the other, for triangles seen from behind
#if FOG
out vec3 vFromCamera;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  // The world bends away with the square of the distance along the view.
  float d = dot(world.xyz - uCameraPosition, uCameraForward);
  world.xyz += (uCameraRight * uCurvature.y - uCameraUp * uCurvature.x) * (d * d);
  vec4 color = aColor * uColor;
  vFront = color;
  vBack = color;
  if (uLit == 1) {
    float toLight = dot(normalize(uNormalMatrix * aNormal), -uLightDirection);
    vFront.rgb *= uAmbient.rgb + uLightColor.rgb * max(toLight, 0.0);
    vBack.rgb *= uAmbient.rgb + uLightColor.rgb * max(-toLight, 0.0);
  }
#if FOG
  vFromCamera = world.xyz - uCameraPosition;
#endif
  gl_Position = uViewProjection * world;
}
)";

const char* const SCENERY_FRAGMENT = "precision highp float;\n#if FOG\n" VELORA_SKY_COLOR R"(
in vec3 vFromCamera;
uniform int uFogMode;  // 1 towards the fog colour, 2 towards black (additive)
uniform vec2 uFogRange;
uniform int uSkyFading;
uniform vec4 uFogColor;
#endif
in vec4 vFront;
in vec4 vBack;
out vec4 fragColor;
void main() {
  vec4 color = gl_FrontFacing ? vFront : vBack;
#if FOG
  float distance = length(vFromCamera);
  float f = clamp((distance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  // Into the very sky behind the fragment, so far scenery melts into the panorama.
  vec3 fog = uFogMode == 2 ? vec3(0.0)
           : uSkyFading == 1 ? SkyColor(vFromCamera / max(distance, 0.0001)) : uFogColor.rgb;
  color.rgb = mix(color.rgb, fog, f);
#endif
  fragColor = color;
}
)";

const char* const SKY_VERTEX = R"(
out vec2 vClip;
void main() {
  // One triangle over the whole screen.
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vClip = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const SKY_FRAGMENT = "precision highp float;\n" VELORA_SKY_COLOR R"(
in vec2 vClip;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vClip, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w - uCameraPosition);
  fragColor = vec4(SkyColor(direction), 1.0);
}
)";

// The 3D view drawn below the screen's size, stretched over the screen with smoothing.
const char* const UPSCALE_VERTEX = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const UPSCALE_FRAGMENT = R"(precision mediump float;
in vec2 vUv;
uniform sampler2D uFrame;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uFrame, vUv).rgb, 1.0); }
)";

#undef VELORA_SKY_COLOR

}  // namespace velora::gl_shaders
