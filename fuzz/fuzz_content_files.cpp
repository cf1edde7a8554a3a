// The content files a loader reads from a folder, each read from hostile text: the first byte
// picks the file, the rest replaces it in a private copy of the shipped content folder, and the
// file's own loader reads the folder. It either takes the text or says what is wrong with it,
// naming the file; any other way out (a crash, an exception of another kind, a sanitizer report,
// or memory or time beyond the fuzzer's limits for a sound or an effect the text asks for) is a
// fault.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/storage/content_folder.hpp"
#include "engine/storage/content_node.hpp"
#include "fuzz/fuzz_support.hpp"
#include "game/economy/economy_catalog.hpp"
#include "game/racing/skins/skin_content.hpp"
#include "game/services/localized_texts.hpp"
#include "game/shop/inventory_economy_catalog.hpp"
#include "game/shop/shop_content.hpp"
#include "game/util/effect_library.hpp"
#include "game/util/sound_library.hpp"
#include "game/world/track_content.hpp"

using namespace velora;
namespace fs = std::filesystem;

namespace {

std::string& Folder() {
  static std::string folder;
  return folder;
}

void RequireNamedRefusal(bool loaded, const std::string& error, const char* file) {
  if (loaded) return;
  if (error.empty()) fuzz::Fail(std::string(file) + ": refused with no message");
  const std::string name = fs::path(file).filename().string();
  if (error.find(name) == std::string::npos) fuzz::Fail(std::string(file) + ": the refusal does not name the file: " + error);
}

void LoadSounds(const char* file) {
  SoundLibrary library;
  std::string error;
  RequireNamedRefusal(library.Load(Folder() + "/audio", error), error, file);
}

void LoadEffects(const char* file) {
  EffectLibrary library;
  std::string error;
  RequireNamedRefusal(library.Load(Folder() + "/effects", error), error, file);
}

void LoadShop(const char* file) {
  const std::optional<std::string> text = Storage::ReadText(ContentNode::ContentPath(ShopContent::FILE));
  if (text) ShopContent::Parse(file, *text);
}

void LoadTexts(const char*) { LocalizedTexts().LoadFile(Folder() + "/locale/en.json"); }

void LoadChestPrizes(const char*) { EconomyCatalog::Current().ChestGamePrizes(); }

void LoadSkins(const char*) { SkinContent::Read(); }

// The registry names the other track files; each kind's own reader is fuzzed file by file in
// fuzz_content, so this one only has to take or refuse what the registry lists.
void LoadTrack(const char*) { TrackContent::Load(Folder()); }

struct Kind {
  const char* file;  // relative to the content folder
  std::function<void(const char*)> load;
};

const Kind KINDS[] = {
    {"audio/sounds.json", LoadSounds},        {"audio/race.json", LoadSounds},
    {"audio/interface.json", LoadSounds},     {"audio/music.json", LoadSounds},
    {"audio/pickups.json", LoadSounds},       {"audio/props.json", LoadSounds},
    {"audio/chest.json", LoadSounds},         {"effects/effects.json", LoadEffects},
    {"shop/shop.json", LoadShop},             {"locale/en.json", LoadTexts},
    {"economy/chest_game.json", LoadChestPrizes}, {"skins/teams.json", LoadSkins},
    {"skins/characters.json", LoadSkins},     {"skins/vehicles.json", LoadSkins},
    {"skins/rewards.json", LoadSkins},        {"anim/rider.json", LoadSkins},
    {"track/registry.json", LoadTrack},
};

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Setup();
  // A private copy: the inputs overwrite its files, never the shipped ones.
  Folder() = Storage::DataPath("content");
  fs::copy(ContentFolder::Get(), Folder(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  ContentFolder::Set(Folder());
  InventoryEconomyCatalog::Install();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const Kind& kind = KINDS[data[0] % (sizeof(KINDS) / sizeof(KINDS[0]))];
  const fs::path path = fs::path(Folder()) / kind.file;
  const std::string shipped = ReadWhole(path);
  Write(path, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  try {
    kind.load(kind.file);
  } catch (const ContentError& error) {
    if (std::string_view(error.what()).empty()) fuzz::Fail(std::string(kind.file) + ": a ContentError with no message");
  } catch (const std::exception& error) {
    fuzz::Fail(std::string(kind.file) + ": escaped as " + typeid(error).name() + ": " + error.what());
  }
  Write(path, shipped);
  Log::Clear();
  return 0;
}
