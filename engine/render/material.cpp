#include "engine/render/material.hpp"

namespace velora {
namespace {
std::map<std::string, float>& GlobalFloats() {
  static std::map<std::string, float> values;
  return values;
}
std::map<std::string, Vec4>& GlobalVectors() {
  static std::map<std::string, Vec4> values;
  return values;
}
std::map<std::string, TexturePtr>& GlobalTextures() {
  static std::map<std::string, TexturePtr> values;
  return values;
}
}  // namespace

Material::Material(std::string materialName, std::string shaderName)
    : name(std::move(materialName)), shader(std::move(shaderName)) {}

float Material::GetFloat(const std::string& property, float fallback) const {
  auto it = floats_.find(property);
  return it != floats_.end() ? it->second : fallback;
}

Vec4 Material::GetVector(const std::string& property, const Vec4& fallback) const {
  auto it = vectors_.find(property);
  return it != vectors_.end() ? it->second : fallback;
}

void Material::SetGlobalFloat(const std::string& property, float value) { GlobalFloats()[property] = value; }
float Material::GetGlobalFloat(const std::string& property, float fallback) {
  auto it = GlobalFloats().find(property);
  return it != GlobalFloats().end() ? it->second : fallback;
}
void Material::SetGlobalVector(const std::string& property, const Vec4& value) { GlobalVectors()[property] = value; }
Vec4 Material::GetGlobalVector(const std::string& property, const Vec4& fallback) {
  auto it = GlobalVectors().find(property);
  return it != GlobalVectors().end() ? it->second : fallback;
}
bool Material::HasGlobalFloat(const std::string& property) { return GlobalFloats().count(property) != 0; }
bool Material::HasGlobalVector(const std::string& property) { return GlobalVectors().count(property) != 0; }
void Material::SetGlobalTexture(const std::string& property, TexturePtr texture) {
  if (texture)
    GlobalTextures()[property] = std::move(texture);
  else
    GlobalTextures().erase(property);
}
TexturePtr Material::GetGlobalTexture(const std::string& property) {
  auto it = GlobalTextures().find(property);
  return it != GlobalTextures().end() ? it->second : nullptr;
}
void Material::ClearGlobals() {
  GlobalFloats().clear();
  GlobalVectors().clear();
  GlobalTextures().clear();
}

}  // namespace velora
