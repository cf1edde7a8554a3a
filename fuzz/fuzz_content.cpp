// Every kind of authored content file, read from hostile text: the first byte picks the kind,
// the rest is the file. A loader either takes the text or says what is wrong with it (a
// ContentError, or its false answer with a message); any other way out is a fault.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/anim/animator_controller_library.hpp"
#include "engine/input/input_script.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/storage/content_node.hpp"
#include "fuzz/fuzz_support.hpp"
#include "game/items/environment_reader.hpp"
#include "game/items/item_models.hpp"
#include "game/items/prop_graphics_reader.hpp"
#include "game/racing/bot/bot_tuning.hpp"
#include "game/racing/racer_templates.hpp"
#include "game/screens/ui_theme.hpp"
#include "game/world/track_content.hpp"
#include "game/track/content_caches.hpp"
#include "game/track/content_sets_reader.hpp"
#include "game/track/track_piece_library.hpp"
#include "game/track/tutorial_levels_reader.hpp"
#include "game/world/camera_settings.hpp"
#include "game/world/world_settings.hpp"

using namespace velora;

namespace {

// Parses as the content loaders do; a text that is no JSON is the parser's to refuse.
bool ParseJson(std::string_view text, nlohmann::json& out) {
  // With exceptions off, broken JSON comes back as a discarded value. A thrown parse error would
  // reach the std::exception handler in LLVMFuzzerTestOneInput and count as a fault.
  out = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  return !out.is_discarded();
}

// For loaders that answer with false; those that throw a ContentError have its message checked in
// LLVMFuzzerTestOneInput. A message beside a successful load is let pass.
void RequireMessage(bool loaded, const std::string& error, const char* kind) {
  if (!loaded && error.empty()) fuzz::Fail(std::string(kind) + ": refused with no message");
}

void ReadRenderSettings(std::string_view text) {
  RenderSettings settings;
  std::string error;
  RequireMessage(RenderSettings::LoadJson(text, "render/render_settings.json", settings, error), error, "render settings");
}

void ReadWorldSettings(std::string_view text) {
  WorldSettings settings;
  std::string error;
  RequireMessage(WorldSettings::LoadJson(text, "world/world.json", settings, error), error, "world settings");
}

void ReadCameraSettings(std::string_view text) {
  CameraSettings settings;
  std::string error;
  RequireMessage(CameraSettings::LoadJson(text, "world/camera.json", settings, error), error, "camera settings");
}

// The parsed result is dropped: what counts is whether the call returns, throws a ContentError or
// leaves some other way.
void ReadAnimations(std::string_view text) { AnimatorControllerLibrary::Parse(text, "anim/items.json"); }

void ReadInputScript(std::string_view text) {
  std::string error;
  // An empty optional is this parser's refusal, so it is turned into the false that RequireMessage
  // expects.
  RequireMessage(InputScript::Parse(text, "run.json", &error).has_value(), error, "input script");
}

void ReadUiTheme(std::string_view text) {
  nlohmann::json json;
  if (ParseJson(text, json)) UiTheme::Read(ContentNode("ui/theme.json", json));
}

void ReadTrackPieces(std::string_view text) {
  nlohmann::json json;
  if (ParseJson(text, json)) TrackPieceLibrary::Build("track/pieces.json", ContentNode("track/pieces.json", json));
}

void ReadTrackContent(std::string_view text) {
  nlohmann::json json;
  if (!ParseJson(text, json)) return;
  // The builder is the shipped content's own, so the text is built as one more content file on top
  // of the shipped data.
  TrackContent::Get().contentBuilder().BuildFile(ContentNode("contents/finish_line.json", json));
}

void ReadItemModels(std::string_view text) {
  nlohmann::json json;
  if (!ParseJson(text, json)) return;
  // Loaded from the shipped file at the first input that parses as JSON, then reused by later
  // ones. If loading throws, the static stays uninitialised and the next such input tries again.
  static const AnimatorControllerLibrary animations =
      AnimatorControllerLibrary::LoadFile(ContentNode::ContentPath("anim/items.json"), "anim/items.json");
  ItemModels::Load(ContentNode("track/registry.json", json).Child("items"), animations, nullptr);
}

void ReadContentSetsFile(std::string_view text) {
  nlohmann::json json;
  if (!ParseJson(text, json)) return;
  // The sets are read against the shipped contents and finish lines; just the sets file itself is
  // fuzzed.
  const TrackContent& shipped = TrackContent::Get();
  ReadContentSets(ContentNode("contents/sets.json", json), shipped.contents, shipped.finishLineContents);
}

void ReadTutorials(std::string_view text) {
  nlohmann::json json;
  if (!ParseJson(text, json)) return;
  const TrackContent& shipped = TrackContent::Get();
  ReadTutorialLevels(ContentNode("track/tutorials.json", json), shipped.tutorialContents, shipped.contents);
}

// Environments and prop skins get caches of their own, so that what one input makes is freed
// with it instead of piling up in the shipped content's caches.
void ReadEnvironmentFile(std::string_view text) {
  nlohmann::json json;
  if (!ParseJson(text, json)) return;
  // Declared before `kept`, so the templates are destroyed first, while the caches they were made
  // with still exist.
  ContentCaches caches(ContentNode::ContentPath(""));
  std::vector<Template> kept;
  ReadEnvironment(ContentNode("environments/canyon.json", json), *TrackContent::Get().pieces, caches, kept);
}

void ReadDefaultProps(std::string_view text) {
  nlohmann::json json;
  if (!ParseJson(text, json)) return;
  ContentCaches caches(ContentNode::ContentPath(""));
  std::vector<Template> kept;
  ReadPropGraphics(ContentNode("track/default_props.json", json).Child("props"), "DefaultProps/", caches, kept);
}

void ReadRacers(std::string_view text) {
  nlohmann::json json;
  if (ParseJson(text, json)) ReadRacerTemplates(ContentNode("track/registry.json", json).Child("racers"));
}

void ReadBotTuning(std::string_view text) { BotTuning::Parse(text, BotTuning::FILE); }

struct Kind {
  const char* name;
  // Takes the text without the kind byte. It may return or throw; LLVMFuzzerTestOneInput judges
  // the exception and puts `name` in the failure message.
  std::function<void(std::string_view)> read;
};

// The order is part of the input format: the first byte modulo the 15 entries picks the reader, so
// byte 17 gives entry 2, the camera settings. Adding, removing or moving an entry changes what
// already saved inputs exercise.
const Kind KINDS[] = {
    {"render settings", ReadRenderSettings}, {"world settings", ReadWorldSettings},
    {"camera settings", ReadCameraSettings}, {"animations", ReadAnimations},
    {"input script", ReadInputScript},       {"ui theme", ReadUiTheme},
    {"track pieces", ReadTrackPieces},       {"track content", ReadTrackContent},
    {"item models", ReadItemModels},         {"content sets", ReadContentSetsFile},
    {"tutorial levels", ReadTutorials},      {"environment", ReadEnvironmentFile},
    {"default props", ReadDefaultProps},     {"racers", ReadRacers},
    {"bot tuning", ReadBotTuning},
};

}  // namespace

// Runs once ahead of the inputs and outside their try block, so an exception from loading the
// shipped content is not mistaken for a loader's answer to fuzzed text.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Setup();
  TrackContent::Get();  // the shipped pieces and items the content kinds build on
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Without a first byte there is no kind, and `size - 1` would wrap around. An input of one byte
  // goes on, with an empty text for its reader.
  if (size < 1) return 0;
  const Kind& kind = KINDS[data[0] % (sizeof(KINDS) / sizeof(KINDS[0]))];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    kind.read(text);
  } catch (const ContentError& error) {
    // Caught ahead of std::exception, so that a proper refusal is not reported as an escape; it
    // passes as long as it carries a message.
    if (std::string_view(error.what()).empty()) fuzz::Fail(std::string(kind.name) + ": a ContentError with no message");
  } catch (const std::exception& error) {
    fuzz::Fail(std::string(kind.name) + ": escaped as " + typeid(error).name() + ": " + error.what());
  }
  // Reached after a refusal as well as a success, so log entries do not pile up from one input to
  // the next.
  Log::Clear();
  return 0;
}
