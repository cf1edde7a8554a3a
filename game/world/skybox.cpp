#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/shader_globals.hpp"
#include "game/core/the.hpp"
#include "game/world/environment.hpp"
#include "game/world/game_camera.hpp"

namespace velora {

void Skybox::Setup() const {
  Material::SetGlobalFloat(ShaderGlobals::USE_SKY_FADING, useSkyFading ? 1.0f : 0.0f);
  Material::SetGlobalVector(ShaderGlobals::SKY_TOP_COLOR, topColor);
  Material::SetGlobalVector(ShaderGlobals::SKY_BOTTOM_COLOR, bottomColor);
  // The sky has two colours: the horizon and the flat fog take the bottom one, so distant
  // scenery fades into the sky behind it instead of into another level's colour.
  Material::SetGlobalVector(ShaderGlobals::SKY_HORIZON_COLOR, bottomColor);
  Material::SetGlobalVector(ShaderGlobals::FOG_COLOR, bottomColor);
  Material::SetGlobalFloat(ShaderGlobals::FOG_START, fogStart);
  Material::SetGlobalFloat(ShaderGlobals::FOG_END, fogEnd);
  // None clears it, so a sky without a picture does not show the last level's.
  Material::SetGlobalTexture(ShaderGlobals::SKY_TEXTURE, texture);
  if (The::camera && The::camera->camera) The::camera->camera->farClipPlane = fogEnd;
}

}  // namespace velora
