/*
 * Reads the sound bank and its group files, renders every clip from its recipe and answers lookups
 * by group name. Load does all its work in local containers and moves them into the library only
 * at the end, so a broken bank leaves an earlier load as it was. Errors in the files travel as
 * SynthReadError up to Load, which turns them into its error text. EnsureLoaded triggers this
 * once, after which Find, RecipesOf and Fill hand out what was stored.
 */
#include "game/util/sound_library.hpp"

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/synth_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/storage/storage.hpp"
#include "game/util/audio_manager.hpp"

namespace velora {
namespace {

using Json = nlohmann::json;

Json ReadJsonFile(const std::string& path, const std::string& name) {
  const std::optional<std::string> text = Storage::ReadText(path);
  if (!text) throw SynthReadError(name + ": cannot be read");
  try {
    Json json = Json::parse(*text);
    if (!json.is_object()) throw SynthReadError(name + ": should hold a JSON object");
    return json;
  } catch (const Json::parse_error& e) {
    // Rethrown as the one error type that Load and DeclaredGroupNames catch, with the file's name
    // added.
    throw SynthReadError(name + ": is not valid JSON (" + e.what() + ")");
  }
}

constexpr std::pair<const char*, AudioGroup::Type> TYPES[] = {
    {"One", AudioGroup::Type::One},           {"Random", AudioGroup::Type::Random},
    {"Sequence", AudioGroup::Type::Sequence}, {"Velocity", AudioGroup::Type::Velocity},
    {"RandomNotLast", AudioGroup::Type::RandomNotLast},
};

float GroupFloat(const SynthReader& reader, const Json& json, const char* key, const std::string& path, float fallback) {
  const auto it = json.find(key);
  if (it == json.end()) return fallback;
  // Only a missing key takes the fallback; a value of the wrong type is an error, so a slip in the
  // file is noticed.
  if (!it->is_number()) reader.Fail(path + "." + key, "should be a number");
  return it->get<float>();
}

}  // namespace

SoundLibrary& SoundLibrary::Get() {
  static SoundLibrary library;
  return library;
}

void SoundLibrary::EnsureLoaded(const std::string& audioFolder) {
  if (attempted_) return;
  // Set before loading, so a failed bank is reported once and not tried again on later calls. Load
  // sets it too, which means a direct Load also makes this function do nothing afterwards.
  attempted_ = true;
  std::string error;
  if (!Load(audioFolder, error)) Log::Error("sounds: " + error);
}

bool SoundLibrary::Load(const std::string& audioFolder, std::string& error) {
  attempted_ = true;
  std::deque<AudioGroup> groups;
  std::deque<AudioClip> clips;
  std::vector<std::pair<std::string, std::vector<SynthRecipe>>> recipes;
  Sounds timings;
  int rate = Synth::DEFAULT_SAMPLE_RATE;
  double seconds = 0.0;
  std::chrono::steady_clock::duration rendering{};
  try {
    const Json bank = ReadJsonFile(audioFolder + "/" + BANK_FILE, BANK_FILE);
    const SynthReader bankReader(BANK_FILE, nullptr);
    // Read as a float and cut to a whole number; every whole rate in the accepted range fits a
    // float exactly.
    rate = static_cast<int>(GroupFloat(bankReader, bank, "sampleRate", "", static_cast<float>(rate)));
    if (rate < 8000 || rate > 48000) bankReader.Fail("sampleRate", "should be between 8000 and 48000");
    if (const auto t = bank.find("timings"); t != bank.end()) {
      if (!t->is_object()) bankReader.Fail("timings", "should be an object of seconds");
      // Each timing passes its present value as the fallback, so an omitted key keeps the default
      // from Sounds.
      timings.midAirFadeIn = GroupFloat(bankReader, *t, "midAirFadeIn", "timings", timings.midAirFadeIn);
      timings.midAirFadeOut = GroupFloat(bankReader, *t, "midAirFadeOut", "timings", timings.midAirFadeOut);
      timings.progressbarBleepCooldown =
          GroupFloat(bankReader, *t, "progressbarBleepCooldown", "timings", timings.progressbarBleepCooldown);
      timings.currencyAnimationAudioCooldown = GroupFloat(bankReader, *t, "currencyAnimationAudioCooldown",
                                                          "timings", timings.currencyAnimationAudioCooldown);
    }
    // Declared outside the file loop because the readers of all group files share it by pointer.
    SynthReader::Instruments instruments;
    if (const auto inst = bank.find("instruments"); inst != bank.end())
      instruments = bankReader.ReadInstruments(*inst, "instruments");
    const auto files = bank.find("files");
    if (files == bank.end() || !files->is_array()) bankReader.Fail("files", "should list the group files");
    for (size_t f = 0; f < files->size(); ++f) {
      if (!(*files)[f].is_string()) bankReader.Fail("files[" + std::to_string(f) + "]", "should be a file name");
      const std::string name = (*files)[f].get<std::string>();
      // Any slash or double dot is refused, so "sub/a.json" fails and so does "a..b.json".
      if (name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        bankReader.Fail("files[" + std::to_string(f) + "]", "should be a plain file name in the audio folder");
      const Json file = ReadJsonFile(audioFolder + "/" + name, name);
      const SynthReader reader(name, &instruments);
      const auto list = file.find("groups");
      if (list == file.end() || !list->is_object()) reader.Fail("groups", "should be an object of sound groups");
      for (auto it = list->begin(); it != list->end(); ++it) {
        const std::string path = "groups." + it.key();
        const Json& gj = it.value();
        if (!gj.is_object()) reader.Fail(path, "should be an object (a sound group)");
        // Names must be unique across files, since Find returns the first match and would hide a
        // later one. A key repeated within one file has already become a single entry during JSON
        // parsing.
        for (const AudioGroup& other : groups)
          if (other.name == it.key()) reader.Fail(path, "names a group that another file already has");
        AudioGroup group;
        group.name = it.key();
        if (const auto type = gj.find("type"); type != gj.end()) {
          // A type that is not a string fails just like an unknown name; leaving the key out keeps
          // the group's default type.
          bool known = false;
          for (const auto& [typeName, value] : TYPES)
            if (type->is_string() && *type == typeName) {
              group.type = value;
              known = true;
            }
          if (!known) reader.Fail(path + ".type", "should be One, Random, Sequence, Velocity or RandomNotLast");
        }
        group.volume = GroupFloat(reader, gj, "volume", path, 1.0f);
        group.pitch = GroupFloat(reader, gj, "pitch", path, 1.0f);
        group.minVelocity = GroupFloat(reader, gj, "minVelocity", path, 0.0f);
        group.maxVelocity = GroupFloat(reader, gj, "maxVelocity", path, 0.0f);
        if (group.volume < 0.0f || group.volume > 1.0f) reader.Fail(path + ".volume", "should be between 0 and 1");
        if (group.pitch <= 0.0f || group.pitch > 3.0f) reader.Fail(path + ".pitch", "should be above 0 and at most 3");
        // The sound mixer is stored as a null mixerAttach and only music gets a pointer; without
        // the key the group keeps its default.
        if (const auto mixer = gj.find("mixer"); mixer != gj.end()) {
          if (*mixer == AudioManager::MUSIC_GROUP_NAME) group.mixerAttach = &AudioManager::MusicGroup();
          else if (*mixer == AudioManager::SOUND_GROUP_NAME) group.mixerAttach = nullptr;
          else reader.Fail(path + ".mixer", "should be \"Sound\" or \"Music\"");
        }
        std::vector<SynthRecipe> groupRecipes = reader.ReadClips(gj, path);
        if ((group.type == AudioGroup::Type::Random || group.type == AudioGroup::Type::RandomNotLast) &&
            groupRecipes.size() < 3)
          reader.Fail(path, "is a random group and needs at least three clips");
        // Both bounds default to 0, and 0 is not above 0, so a velocity group has to state its
        // range.
        if (group.type == AudioGroup::Type::Velocity && !(group.maxVelocity > group.minVelocity))
          reader.Fail(path + ".maxVelocity", "should be above minVelocity for a velocity group");
        group.clipList.clear();
        for (size_t c = 0; c < groupRecipes.size(); ++c) {
          const auto renderStarted = std::chrono::steady_clock::now();
          std::vector<float> samples = Synth::Render(groupRecipes[c], rate);
          rendering += std::chrono::steady_clock::now() - renderStarted;
          // Counted before the samples are moved into the clip. At a rate of 44100, a clip of
          // 22050 samples adds 0.5 s.
          seconds += static_cast<double>(samples.size()) / rate;
          clips.emplace_back(group.name + "#" + std::to_string(c), std::move(samples), rate);
          // The group keeps a plain pointer into the deque, which does not move its elements when
          // more are appended; a vector would leave these pointers dangling as it grew.
          group.clipList.push_back(&clips.back());
        }
        recipes.emplace_back(group.name, std::move(groupRecipes));
        groups.push_back(std::move(group));
      }
    }
  } catch (const SynthReadError& e) {
    // No stored group, clip or timing has been touched yet, so returning here needs no clean-up.
    error = e.what();
    return false;
  }
  renderMilliseconds_ = std::chrono::duration<double, std::milli>(rendering).count();
  renderedSeconds_ = seconds;
  // Moving the deques hands over their storage, so the clip pointers inside the groups stay valid.
  // A repeated successful load replaces the old groups, though: pointers obtained earlier from
  // Find or RecipesOf must be fetched again, and Fill must be run again.
  groups_ = std::move(groups);
  clips_ = std::move(clips);
  recipes_ = std::move(recipes);
  timings_ = timings;
  sampleRate_ = rate;
  loaded_ = true;
  // A device takes its copies now, not at a clip's first play in the race.
  for (const AudioClip& clip : clips_) AudioSystem::Get().backend().Prepare(clip);
  return true;
}

std::vector<std::string> SoundLibrary::DeclaredGroupNames(const std::string& audioFolder) {
  std::vector<std::string> names;
  // Collects names without rendering or storing anything. Malformed entries are skipped instead of
  // reported, and an unreadable file ends the scan with the names found so far. A name declared in
  // two files appears twice, as duplicates are not filtered here.
  try {
    const Json bank = ReadJsonFile(audioFolder + "/" + BANK_FILE, BANK_FILE);
    const auto files = bank.find("files");
    if (files == bank.end() || !files->is_array()) return names;
    for (const Json& entry : *files) {
      if (!entry.is_string()) continue;
      const std::string name = entry.get<std::string>();
      if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) continue;
      const Json file = ReadJsonFile(audioFolder + "/" + name, name);
      const auto list = file.find("groups");
      if (list == file.end() || !list->is_object()) continue;
      for (auto it = list->begin(); it != list->end(); ++it) names.push_back(it.key());
    }
  } catch (const SynthReadError&) {
    // The library's own load reports the broken bank.
  }
  return names;
}

const AudioGroup* SoundLibrary::Find(std::string_view name) const {
  // A linear search that gives null for an unknown name, and for every name while nothing is
  // loaded. The library keeps ownership of the group.
  for (const AudioGroup& group : groups_)
    if (group.name == name) return &group;
  return nullptr;
}

const std::vector<SynthRecipe>* SoundLibrary::RecipesOf(std::string_view name) const {
  for (const auto& entry : recipes_)
    if (entry.first == name) return &entry.second;
  return nullptr;
}

void SoundLibrary::Fill(Sounds& sounds) const {
// The field's own name, turned into a string, is the group name looked up, so renaming a field in
// Sounds means renaming its group in the bank as well. A field without a matching group becomes
// null.
#define VELORA_SOUND_FILL(field) sounds.field = Find(#field);
  VELORA_SOUND_GROUPS(VELORA_SOUND_FILL)
#undef VELORA_SOUND_FILL
  sounds.midAirFadeIn = timings_.midAirFadeIn;
  // The timings are copied along with the groups, so Sounds takes the values of the last
  // successful load.
  sounds.midAirFadeOut = timings_.midAirFadeOut;
  sounds.progressbarBleepCooldown = timings_.progressbarBleepCooldown;
  sounds.currencyAnimationAudioCooldown = timings_.currencyAnimationAudioCooldown;
}

}  // namespace velora
