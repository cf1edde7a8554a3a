#include "engine/render/render_settings.hpp"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/render/material.hpp"
#include "engine/render/shader_globals.hpp"
#include "engine/storage/storage.hpp"

namespace velora {
namespace {
using Json = nlohmann::json;

struct FieldFault : std::runtime_error {
  explicit FieldFault(const std::string& what) : std::runtime_error(what) {}
};

[[noreturn]] void Fault(const std::string& key, const std::string& problem) {
  throw FieldFault("field '" + key + "' " + problem);
}

float ReadNumber(const Json& value, const std::string& key) {
  if (!value.is_number()) Fault(key, "should be a number");
  const float f = value.get<float>();
  if (!std::isfinite(f)) Fault(key, "should be a finite number");
  return f;
}

Vec4 ReadColor(const Json& value, const std::string& key) {
  Vec4 c(1.0f);
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                         text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shapeOk) Fault(key, "should be \"#rrggbb\" or \"#rrggbbaa\", not \"" + text + "\"");
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i)
      c[static_cast<int>(i)] = static_cast<float>(std::strtol(text.substr(1 + 2 * i, 2).c_str(), nullptr, 16)) / 255.0f;
    return c;
  }
  if (!value.is_array() || (value.size() != 3 && value.size() != 4))
    Fault(key, "should be a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"");
  for (size_t i = 0; i < value.size(); ++i) {
    const float f = ReadNumber(value[i], key + "[" + std::to_string(i) + "]");
    if (f < 0.0f || f > 1.0f) Fault(key + "[" + std::to_string(i) + "]", "should be between 0 and 1");
    c[static_cast<int>(i)] = f;
  }
  return c;
}
}  // namespace

void RenderSettings::Apply() const {
  Material::SetGlobalFloat(ShaderGlobals::WORLD_CURVATURE, worldCurvature);
  Material::SetGlobalFloat(ShaderGlobals::WORLD_CURVATURE_SIDEWAYS, worldCurvatureSideways);
  Material::SetGlobalFloat(ShaderGlobals::FOG_START, fogStart);
  Material::SetGlobalFloat(ShaderGlobals::FOG_END, fogEnd);
  Material::SetGlobalVector(ShaderGlobals::FOG_COLOR, fogColor);
  Material::SetGlobalFloat(ShaderGlobals::USE_SKY_FADING, useSkyFading ? 1.0f : 0.0f);
  Material::SetGlobalVector(ShaderGlobals::SKY_TOP_COLOR, skyTopColor);
  Material::SetGlobalVector(ShaderGlobals::SKY_HORIZON_COLOR, skyHorizonColor);
  Material::SetGlobalVector(ShaderGlobals::SKY_BOTTOM_COLOR, skyBottomColor);
  Material::SetGlobalVector(ShaderGlobals::AMBIENT_COLOR, ambientColor);
}

bool RenderSettings::LoadJson(std::string_view text, const std::string& sourceName, RenderSettings& out,
                              std::string& error) {
  try {
    const Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) throw FieldFault("is not valid JSON");
    if (!json.is_object()) throw FieldFault("should hold one JSON object");
    RenderSettings read = out;
    for (auto it = json.begin(); it != json.end(); ++it) {
      const std::string& key = it.key();
      const Json& value = it.value();
      if (key == "worldCurvature") read.worldCurvature = ReadNumber(value, key);
      else if (key == "worldCurvatureSideways") read.worldCurvatureSideways = ReadNumber(value, key);
      else if (key == "fogStart") read.fogStart = ReadNumber(value, key);
      else if (key == "fogEnd") read.fogEnd = ReadNumber(value, key);
      else if (key == "fogColor") read.fogColor = ReadColor(value, key);
      else if (key == "useSkyFading") {
        if (!value.is_boolean()) Fault(key, "should be true or false");
        read.useSkyFading = value.get<bool>();
      }
      else if (key == "skyTopColor") read.skyTopColor = ReadColor(value, key);
      else if (key == "skyHorizonColor") read.skyHorizonColor = ReadColor(value, key);
      else if (key == "skyBottomColor") read.skyBottomColor = ReadColor(value, key);
      else if (key == "ambientColor") read.ambientColor = ReadColor(value, key);
      else Fault(key, "is not a render setting");
    }
    if (read.fogStart < 0.0f) Fault("fogStart", "should not be negative");
    if (read.fogEnd <= read.fogStart) Fault("fogEnd", "should be greater than fogStart");
    out = read;
    return true;
  } catch (const FieldFault& e) {
    error = sourceName + ": " + e.what();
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
