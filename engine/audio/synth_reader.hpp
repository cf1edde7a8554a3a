#pragma once
// Reads synthesiser recipes from JSON (the sound content). A voice may start from a named
// instrument of the same bank ("use": "pluck") and override any field; a clip list is either
// "clips" (recipes one by one) or one "recipe" with "variants" (each transposed by whole
// semitones, with its own noise seed and speed), so a group of similar sounds is one recipe.
// Bad data throws SynthReadError naming the file and the field.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/synth.hpp"

namespace velora {

class SynthReadError : public std::runtime_error {
 public:
  explicit SynthReadError(const std::string& what) : std::runtime_error(what) {}
};

class SynthReader {
 public:
  using Json = nlohmann::json;
  using Instruments = std::map<std::string, SynthVoice>;

  // `file` and `path` name where the JSON came from, for the error messages.
  SynthReader(std::string file, const Instruments* instruments) : file_(std::move(file)), instruments_(instruments) {}

  SynthVoice ReadVoice(const Json& json, const std::string& path) const;
  SynthRecipe ReadRecipe(const Json& json, const std::string& path) const;
  // The clips of a group: its "clips", or its "recipe" with its "variants".
  std::vector<SynthRecipe> ReadClips(const Json& group, const std::string& path) const;
  // An object of named voices.
  Instruments ReadInstruments(const Json& json, const std::string& path) const;

  [[noreturn]] void Fail(const std::string& path, const std::string& message) const;

 private:
  float Float(const Json& json, const char* key, const std::string& path, float fallback) const;
  float Frequency(const Json& json, const char* noteKey, const char* hzKey, const std::string& path,
                  float fallback) const;
  SynthMusic ReadMusic(const Json& json, const std::string& path) const;

  std::string file_;
  const Instruments* instruments_;
};

}  // namespace velora
