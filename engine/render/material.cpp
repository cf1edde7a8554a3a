/*
 * Keeps named shader values in two places: maps inside each material, and one process-wide table
 * shared through static methods. The global table maps a name to an index once and then uses that
 * index in parallel arrays of floats, vectors and textures. The string overloads go through
 * PropertyToID first, while callers that hold an id skip the lookup. There is no locking around
 * the table.
 */
#include "engine/render/material.hpp"

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace velora {
namespace {
// Every global lives at its name's number, so setting one by number is an index.
struct NameHash {
  using is_transparent = void;  // found by a string_view without making a string
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
struct Globals {
  std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> ids;
  std::vector<std::optional<float>> floats;
  std::vector<std::optional<Vec4>> vectors;
  std::vector<TexturePtr> textures;
};
// Built on first use, so globals can be set even while other static objects are being initialised.
Globals& TheGlobals() {
  static Globals globals;
  return globals;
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

// A new name takes the current count as its index and adds one empty slot to each array. The
// arrays must grow together with the map, since setters index them without a bounds check.
ShaderPropertyId Material::PropertyToID(std::string_view property) {
  Globals& g = TheGlobals();
  if (const auto it = g.ids.find(property); it != g.ids.end()) return ShaderPropertyId{it->second};
  const auto index = static_cast<uint32_t>(g.ids.size());
  g.ids.emplace(std::string(property), index);
  g.floats.emplace_back();
  g.vectors.emplace_back();
  g.textures.emplace_back();
  return ShaderPropertyId{index};
}

void Material::SetGlobalFloat(ShaderPropertyId property, float value) { TheGlobals().floats[property.index] = value; }
void Material::SetGlobalVector(ShaderPropertyId property, const Vec4& value) {
  TheGlobals().vectors[property.index] = value;
}

void Material::SetGlobalFloat(const std::string& property, float value) { SetGlobalFloat(PropertyToID(property), value); }
// Reading an unknown name registers it too; its slot is empty, so the fallback comes back.
float Material::GetGlobalFloat(const std::string& property, float fallback) {
  return TheGlobals().floats[PropertyToID(property).index].value_or(fallback);
}
void Material::SetGlobalVector(const std::string& property, const Vec4& value) {
  SetGlobalVector(PropertyToID(property), value);
}
Vec4 Material::GetGlobalVector(const std::string& property, const Vec4& fallback) {
  return TheGlobals().vectors[PropertyToID(property).index].value_or(fallback);
}
bool Material::HasGlobalFloat(const std::string& property) {
  return TheGlobals().floats[PropertyToID(property).index].has_value();
}
bool Material::HasGlobalVector(const std::string& property) {
  return TheGlobals().vectors[PropertyToID(property).index].has_value();
}
void Material::SetGlobalTexture(const std::string& property, TexturePtr texture) {
  TheGlobals().textures[PropertyToID(property).index] = std::move(texture);
}
TexturePtr Material::GetGlobalTexture(const std::string& property) {
  return TheGlobals().textures[PropertyToID(property).index];
}
// Empties the slots but leaves the map and the array sizes alone, so ids handed out earlier still
// index valid slots.
void Material::ClearGlobals() {
  Globals& g = TheGlobals();
  for (auto& v : g.floats) v.reset();
  for (auto& v : g.vectors) v.reset();
  for (auto& v : g.textures) v.reset();
}

}  // namespace velora
