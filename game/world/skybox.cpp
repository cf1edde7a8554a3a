#include "game/world/skybox.hpp"

#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/shader_globals.hpp"
#include "game/core/the.hpp"
#include "game/world/game_camera.hpp"

namespace velora {

void ApplySkybox(const Skybox& sky) {
  Material::SetGlobalFloat(ShaderGlobals::USE_SKY_FADING, sky.useSkyFading ? 1.0f : 0.0f);
  Material::SetGlobalVector(ShaderGlobals::SKY_TOP_COLOR, sky.topColor);
  Material::SetGlobalVector(ShaderGlobals::SKY_BOTTOM_COLOR, sky.bottomColor);
  // The sky has two colours: the horizon and the flat fog take the bottom one, so distant
  // scenery fades into the sky behind it instead of into another level's colour.
  Material::SetGlobalVector(ShaderGlobals::SKY_HORIZON_COLOR, sky.bottomColor);
  Material::SetGlobalVector(ShaderGlobals::FOG_COLOR, sky.bottomColor);
  Material::SetGlobalFloat(ShaderGlobals::FOG_START, sky.fogStart);
  Material::SetGlobalFloat(ShaderGlobals::FOG_END, sky.fogEnd);
  // None clears it, so a sky without a picture does not show the last level's.
  Material::SetGlobalTexture(ShaderGlobals::SKY_TEXTURE, sky.texture);
  if (The::camera && The::camera->camera) The::camera->camera->farClipPlane = sky.fogEnd;
}

}  // namespace velora
