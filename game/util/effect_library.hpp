#pragma once
// The run's effect templates, built once from content/effects/effects.json: each a
// GameEffect with its lifetime over one or more particle systems (a burst or a stream, with
// speed, spread, size, colour and its fade, gravity, additive or alpha blending). The
// resource registry's effect entries are filled from them; the pool copies them per use.
#include <deque>
#include <string>
#include <string_view>

#include "engine/scene/template.hpp"

namespace velora {

class EffectLibrary {
 public:
  static constexpr const char* FILE_NAME = "effects.json";

  static EffectLibrary& Get();

  // Reads `effectsFolder`/effects.json. False with `error` naming the file and the field.
  bool Load(const std::string& effectsFolder, std::string& error);
  void EnsureLoaded(const std::string& effectsFolder);
  bool loaded() const { return loaded_; }

  // The effect of that name; none when the content has no such effect.
  const Template* Find(std::string_view name) const;

 private:
  std::deque<std::pair<std::string, Template>> templates_;
  bool loaded_ = false;
  bool attempted_ = false;
};

}  // namespace velora
