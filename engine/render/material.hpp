#pragma once
// A material: a shader by name plus named values ("_Color", "_WorldCurvature", "_Visibility",
// ...). Global shader values apply to every material that does not set its own.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"

namespace velora {

// A shader value's name resolved to a number once, so a value set every physics step (the
// camera's) is stored without looking its name up.
struct ShaderPropertyId {
  uint32_t index = 0;
};

class Material {
 public:
  explicit Material(std::string name = "Default", std::string shader = "Scenery");

  std::string name;
  std::string shader;  // "Scenery" (lit, fog, curvature), "Unlit", "Sky", "Particle", "UI"
  Vec4 color{1.0f};
  int renderQueue = 2000;  // opaque < 2500 <= transparent
  bool transparent() const { return renderQueue >= 2500; }

  void SetFloat(const std::string& property, float value) { floats_[property] = value; }
  float GetFloat(const std::string& property, float fallback = 0.0f) const;
  bool HasFloat(const std::string& property) const { return floats_.count(property) != 0; }
  void SetVector(const std::string& property, const Vec4& value) { vectors_[property] = value; }
  Vec4 GetVector(const std::string& property, const Vec4& fallback = Vec4(0.0f)) const;
  void SetColor(const std::string& property, const Vec4& value) { SetVector(property, value); }
  Vec4 GetColor(const std::string& property) const { return GetVector(property, color); }
  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, Vec4>& vectors() const { return vectors_; }

  // The same number for the same name for the whole run; ClearGlobals keeps them.
  static ShaderPropertyId PropertyToID(std::string_view property);

  // Global values ("_WorldCurvature", fog colour, ...), read by every shader.
  static void SetGlobalFloat(ShaderPropertyId property, float value);
  static void SetGlobalVector(ShaderPropertyId property, const Vec4& value);
  static void SetGlobalFloat(const std::string& property, float value);
  static float GetGlobalFloat(const std::string& property, float fallback = 0.0f);
  static void SetGlobalVector(const std::string& property, const Vec4& value);
  static Vec4 GetGlobalVector(const std::string& property, const Vec4& fallback = Vec4(0.0f));
  static bool HasGlobalFloat(const std::string& property);
  static bool HasGlobalVector(const std::string& property);
  // None clears the value.
  static void SetGlobalTexture(const std::string& property, TexturePtr texture);
  static TexturePtr GetGlobalTexture(const std::string& property);  // none when unset
  static void ClearGlobals();

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, Vec4> vectors_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace velora
