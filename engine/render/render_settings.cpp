/*
 * Reads render settings from JSON text and publishes them as global material values. LoadFile
 * fetches the text and passes it to LoadJson, which fills a copy of the caller's settings, checks
 * the merged result and hands it back only when all of it holds. Apply is a separate step: loading
 * changes no global value until the caller runs it. The renderer reads those globals again for
 * each frame, so a later Apply shows from the next frame on.
 */
#include "engine/render/render_settings.hpp"

#include "engine/render/material.hpp"
#include "engine/render/shader_globals.hpp"
#include "engine/storage/content_node.hpp"
#include "engine/storage/storage.hpp"

namespace velora {

void RenderSettings::Apply() const {
  Material::SetGlobalFloat(ShaderGlobals::WORLD_CURVATURE, worldCurvature);
  Material::SetGlobalFloat(ShaderGlobals::WORLD_CURVATURE_SIDEWAYS, worldCurvatureSideways);
  Material::SetGlobalFloat(ShaderGlobals::FOG_START, fogStart);
  Material::SetGlobalFloat(ShaderGlobals::FOG_END, fogEnd);
  Material::SetGlobalVector(ShaderGlobals::FOG_COLOR, fogColor);
  // The switch travels as a float because SetUpFrame in the renderer compares it with exactly 1.
  Material::SetGlobalFloat(ShaderGlobals::USE_SKY_FADING, useSkyFading ? 1.0f : 0.0f);
  Material::SetGlobalVector(ShaderGlobals::SKY_TOP_COLOR, skyTopColor);
  Material::SetGlobalVector(ShaderGlobals::SKY_HORIZON_COLOR, skyHorizonColor);
  Material::SetGlobalVector(ShaderGlobals::SKY_BOTTOM_COLOR, skyBottomColor);
  Material::SetGlobalVector(ShaderGlobals::AMBIENT_COLOR, ambientColor);
}

// Only a ContentError becomes a false result with a message; another kind of exception would pass
// through to the caller.
bool RenderSettings::LoadJson(std::string_view text, const std::string& sourceName, RenderSettings& out,
                              std::string& error) {
  try {
    const nlohmann::json json = ContentNode::ParseObject(text, sourceName);
    const ContentNode node(sourceName, json);
    node.RefuseUnknownKeys({"worldCurvature", "worldCurvatureSideways", "fogStart", "fogEnd", "fogColor", "useSkyFading",
                            "skyTopColor", "skyHorizonColor", "skyBottomColor", "ambientColor", "renderScale",
                            "minRenderHeight"},
                           "is not a render setting");
    // Starting from `out` lets a missing key keep the value the caller already had, which is the
    // struct's default only if `out` was fresh.
    RenderSettings read = out;
    read.worldCurvature = node.Float("worldCurvature", read.worldCurvature);
    read.worldCurvatureSideways = node.Float("worldCurvatureSideways", read.worldCurvatureSideways);
    read.fogStart = node.Float("fogStart", read.fogStart);
    read.fogEnd = node.Float("fogEnd", read.fogEnd);
    read.fogColor = node.Color("fogColor", read.fogColor);
    read.useSkyFading = node.Bool("useSkyFading", read.useSkyFading);
    read.skyTopColor = node.Color("skyTopColor", read.skyTopColor);
    read.skyHorizonColor = node.Color("skyHorizonColor", read.skyHorizonColor);
    read.skyBottomColor = node.Color("skyBottomColor", read.skyBottomColor);
    read.ambientColor = node.Color("ambientColor", read.ambientColor);
    read.renderScale = node.Float("renderScale", read.renderScale);
    read.minRenderHeight = node.Int("minRenderHeight", read.minRenderHeight);
    if (read.fogStart < 0.0f) node.Fail("fogStart", "should not be negative");
    // The merged values are compared, so a file giving just a fogStart of 350 is refused while
    // fogEnd is still 300. Equal values are refused too, as the renderer turns fog off for them.
    if (read.fogEnd <= read.fogStart) node.Fail("fogEnd", "should be greater than fogStart");
    // Written as a negated range so that a NaN, which fails both comparisons, is refused as well.
    if (!(read.renderScale >= MIN_RENDER_SCALE && read.renderScale <= 1.0f))
      node.Fail("renderScale", "should be from 0.25 to 1");
    if (read.minRenderHeight < 0 || read.minRenderHeight > 100000)
      node.Fail("minRenderHeight", "should be a whole number of pixels from 0 to 100000");
    out = read;
    return true;
  } catch (const ContentError& e) {
    error = e.what();
    return false;
  }
}

bool RenderSettings::LoadFile(const std::string& path, RenderSettings& out, std::string& error) {
  const auto text = Storage::ReadText(path);
  if (!text) {
    error = path + ": cannot be read";
    return false;
  }
  return LoadJson(*text, path, out, error);
}

std::string RenderSettings::FilePath(const std::string& contentFolder) {
  return contentFolder + "/render/render_settings.json";
}

}  // namespace velora
