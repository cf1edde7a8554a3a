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

const char* const SCENERY_VERTEX = R"(#version 300 es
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
out vec3 vNormal;
out vec4 vColor;
out vec3 vFromCamera;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  // The world bends away with the square of the distance along the view.
  float d = dot(world.xyz - uCameraPosition, uCameraForward);
  world.xyz += (uCameraRight * uCurvature.y - uCameraUp * uCurvature.x) * (d * d);
  vFromCamera = world.xyz - uCameraPosition;
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

const char* const SCENERY_FRAGMENT = "#version 300 es\nprecision highp float;\n" VELORA_SKY_COLOR R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vFromCamera;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec4 uLightColor;
uniform vec4 uAmbient;
uniform int uFogMode;  // 0 none, 1 towards the fog colour, 2 towards black (additive)
uniform vec2 uFogRange;
uniform int uSkyFading;
uniform vec4 uFogColor;
out vec4 fragColor;
void main() {
  vec4 color = vColor * uColor;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    color.rgb *= uAmbient.rgb + uLightColor.rgb * diffuse;
  }
  if (uFogMode != 0) {
    float distance = length(vFromCamera);
    float f = clamp((distance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    vec3 fog = uSkyFading == 1 ? SkyColor(normalize(vFromCamera)) : uFogColor.rgb;
    color.rgb = uFogMode == 1 ? mix(color.rgb, fog, f) : color.rgb * (1.0 - f);
  }
  fragColor = color;
}
)";

const char* const SKY_VERTEX = R"(#version 300 es
out vec2 vClip;
void main() {
  // One triangle over the whole screen.
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vClip = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const SKY_FRAGMENT = "#version 300 es\nprecision highp float;\n" VELORA_SKY_COLOR R"(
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

#undef VELORA_SKY_COLOR

}  // namespace velora::gl_shaders
