#pragma once
// The run's sounds: the sound groups of content/audio, each clip rendered once from its
// recipe by the engine's synthesiser. Loaded before the first scene; the resource registry of
// every scene points into it, so a level reload renders nothing again.
//
// Content: "sounds.json" holds the sample rate, the four timings, the shared instruments and
// the list of group files; each group file is {"groups": {name: group}} where a group has its
// selection "type", "volume", "pitch", "mixer" ("Sound" or "Music"), for velocity groups
// "minVelocity"/"maxVelocity", and its clips ("clips", or a "recipe" with "variants").
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/synth.hpp"
#include "game/util/audio_group.hpp"
#include "game/util/sounds.hpp"

namespace velora {

class SoundLibrary {
 public:
  static constexpr const char* BANK_FILE = "sounds.json";

  // The library of the running game.
  static SoundLibrary& Get();

  // Reads the bank in `audioFolder` and renders every clip. False, with `error` naming the
  // file and the field, on bad content (the library is then left empty). Loading again
  // replaces what was there.
  bool Load(const std::string& audioFolder, std::string& error);
  // Loads the game's own content once; later calls do nothing. Errors go to the error log.
  void EnsureLoaded(const std::string& audioFolder);
  bool loaded() const { return loaded_; }

  const AudioGroup* Find(std::string_view name) const;
  // The group names the bank in `audioFolder` declares, read without rendering anything (so
  // other content can name groups before the sounds exist). Empty when the bank is unreadable.
  static std::vector<std::string> DeclaredGroupNames(const std::string& audioFolder);
  const std::deque<AudioGroup>& groups() const { return groups_; }
  // The recipes of a group's clips, in clip order (for the recipe pictures).
  const std::vector<SynthRecipe>* RecipesOf(std::string_view name) const;
  // Points the table's entries at the library's groups and copies its timings.
  void Fill(Sounds& sounds) const;

  int sampleRate() const { return sampleRate_; }
  // Wall time the last Load spent in the synthesiser (reading the files not counted), and how
  // many clips and seconds of sound it made.
  double renderMilliseconds() const { return renderMilliseconds_; }
  int clipCount() const { return static_cast<int>(clips_.size()); }
  double renderedSeconds() const { return renderedSeconds_; }

 private:
  std::deque<AudioGroup> groups_;
  std::deque<AudioClip> clips_;
  std::vector<std::pair<std::string, std::vector<SynthRecipe>>> recipes_;
  Sounds timings_;
  int sampleRate_ = Synth::DEFAULT_SAMPLE_RATE;
  double renderMilliseconds_ = 0.0;
  double renderedSeconds_ = 0.0;
  bool loaded_ = false;
  bool attempted_ = false;
};

}  // namespace velora
