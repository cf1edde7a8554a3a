/*
 * Loads the authored track content into one object and hands it on to the resource manager that
 * levels are built from. The registry file names the other files, and ReadRegistry reads them in
 * dependency order, since later steps take the pieces, animations, items and contents of earlier
 * ones as arguments. Get keeps a single shared instance, loaded on first use, until Release
 * deletes it. FillRegistry then copies that content over, choosing between two pairs of racers.
 */
#include "game/world/track_content.hpp"

#include <optional>

#include "engine/scene/game_object.hpp"
#include "engine/storage/content_folder.hpp"
#include "engine/storage/content_node.hpp"
#include "game/items/environment_reader.hpp"
#include "game/items/prop_graphics_reader.hpp"
#include "game/racing/racer_templates.hpp"
#include "game/track/content_sets_reader.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/track_layers.hpp"
#include "game/track/track_piece.hpp"
#include "game/track/track_piece_content.hpp"
#include "game/track/tutorial_levels_reader.hpp"

namespace velora {

namespace {
using Shape = TrackPieceTypes::TrackShapeType;

// One file of the folder as the root its loader reads; its errors name it "content/<relative>".
// Not destroyed at exit (only by Release): the statics its templates and textures were made
// with may be gone by then.
TrackContent* shared = nullptr;

struct File {
  File(const std::string& folder, const std::string& relative)
      : name("content/" + relative), json(ContentNode::LoadFile(folder, relative)) {}
  ContentNode root() const { return ContentNode(name, json); }
  const std::string name;
  const nlohmann::json json;
};
}  // namespace

// Reads no content lists itself: it only sets up the caches, which ReadRegistry needs for the
// folder path and the shared materials.
TrackContent::TrackContent(const std::string& folder) : caches(std::make_unique<ContentCaches>(folder)) {}

TrackContent::~TrackContent() = default;

// The content folder is asked for only when nothing is loaded, so a changed folder takes effect
// after Release. If loading throws, the pointer stays null and the next call tries again.
const TrackContent& TrackContent::Get() {
  if (!shared) shared = Load(ContentFolder::Get()).release();
  return *shared;
}

// Ends the life of every reference Get has returned and of the environments a filled resource
// manager points to. Clearing the pointer lets the next Get load afresh.
void TrackContent::Release() {
  delete shared;
  shared = nullptr;
}

std::unique_ptr<TrackContent> TrackContent::Load(const std::string& folder) {
  const File registry(folder, "track/registry.json");
  return Load(folder, registry.root());
}

// Takes the registry from the caller, while the files it names still come from the folder. If a
// reader throws, the half-filled content is destroyed and the caller gets none.
std::unique_ptr<TrackContent> TrackContent::Load(const std::string& folder, const ContentNode& registry) {
  auto content = std::make_unique<TrackContent>(folder);
  content->ReadRegistry(registry);
  return content;
}

void TrackContent::ReadRegistry(const ContentNode& registry) {
  const std::string& folder = caches->folder();
  {
    const File file(folder, "track/pieces.json");
    pieces = TrackPieceLibrary::Build(file.name, file.root());
  }

  // Animations first: the contents' moving obstacles name them.
  for (const std::string& file : registry.Strings("animationFiles"))
    animations.Merge(AnimatorControllerLibrary::LoadFile(folder + "/anim/" + file, "content/anim/" + file));

  // Items next: the contents place coins and keys.
  items = ItemModels::Load(registry.Child("items"), animations, caches->vertexColorMaterial());

  const ContentBuilder builder = contentBuilder();
  // Appends in registry order, then in file order: after a file of three templates, the next
  // file's first one lands at index 3.
  auto readContents = [&](const char* key, std::vector<Template>& into) {
    for (const std::string& name : registry.Strings(key)) {
      const File file(folder, "contents/" + name);
      std::vector<Template> loaded = builder.BuildFile(file.root());
      into.insert(into.end(), loaded.begin(), loaded.end());
    }
  };
  readContents("contentFiles", contents);
  readContents("finishLineContentFiles", finishLineContents);
  readContents("tutorialContentFiles", tutorialContents);
  // Only the ordinary contents enter this library; finish-line and tutorial contents are left out.
  // The pointers lead to components on the templates' roots, so they rely on those templates
  // staying alive.
  std::vector<TrackPieceContent*> library;
  for (const Template& t : contents) library.push_back(t.root().GetComponent<TrackPieceContent>());
  allContent.Initialize(0, false, library);

  {
    const File file(folder, "contents/sets.json");
    // Sets are resolved against the ordinary and finish-line contents, so both lists must be
    // complete by now.
    ContentSets sets = ReadContentSets(file.root(), contents, finishLineContents);
    trackPieceContentSets = std::move(sets.normal);
    bonusLevelContentSets = std::move(sets.bonus);
    finishLineContentSets = std::move(sets.finishLine);
  }
  {
    const File file(folder, "track/tutorials.json");
    tutorialLevels = ReadTutorialLevels(file.root(), tutorialContents, contents);
  }

  // Each environment is owned by the list it is read into, while both lists share the same pieces,
  // caches and decorations.
  auto readEnvironments = [&](const char* key, std::vector<std::unique_ptr<Environment>>& into) {
    for (const std::string& name : registry.Strings(key)) {
      const File file(folder, "environments/" + name);
      into.push_back(ReadEnvironment(file.root(), *pieces, *caches, decorations));
    }
  };
  readEnvironments("environments", environments);
  readEnvironments("bonusEnvironments", bonusEnvironments);
  // Only the ordinary list has to be filled; an empty bonus list is accepted.
  if (environments.empty()) registry.Fail("environments", "should list at least one environment");
  // The registry's prop skins for the types an environment leaves out.
  {
    const File file(folder, "track/default_props.json");
    defaultPropGraphics = ReadPropGraphics(file.root().Child("props"), "DefaultProps/", *caches, decorations);
  }
  userNames = registry.Strings("userNames");
  // The materials section is optional: without it the white flash stays null, and FillRegistry
  // passes that null on.
  if (registry.Has("materials")) {
    const ContentNode materials = registry.Child("materials");
    whiteFlash = std::make_shared<Material>("WhiteFlash", "Unlit");
    whiteFlash->color = materials.Color("whiteFlash");
  }
  // Gathers the named layers into one bit mask, so order and repeated names make no difference. An
  // unknown name is reported against the registry, and the dereference below counts on that report
  // not returning.
  for (const std::string& name : registry.Strings("groundLayers")) {
    const std::optional<int> layer = TrackLayers::FromName(name);
    if (!layer) registry.Fail("groundLayers", "names no layer: " + name);
    groundLayers |= TrackLayers::Bit(*layer);
  }

  // Absent shapes are skipped, so a position in the list is not a shape number: with shapes 0 and
  // 2 present but not 1, shape 2 sits at index 1. Each entry therefore carries its shape.
  for (int s = 0; s < TrackPieceTypes::SHAPE_COUNT; ++s) {
    const Shape shape = static_cast<Shape>(s);
    if (pieces->shape(shape).present)
      defaultGeometrySkins.push_back({shape, pieces->trackMaterial(), pieces->SkinTemplate(shape)});
  }

  RacerTemplates racers = ReadRacerTemplates(registry.Child("racers"));
  player = std::move(racers.player);
  opponent = std::move(racers.opponent);
  plainPlayer = std::move(racers.plainPlayer);
  plainOpponent = std::move(racers.plainOpponent);
  crown = ItemModels::BuildCrown(registry.Child("crown"), animations, caches->vertexColorMaterial());
}

// Can be called again on the same registry, because each list is assigned whole or cleared before
// it is refilled. The control value affects only the two racer templates; anything other than
// Plain gets the standard pair.
void TrackContent::FillRegistry(ResourceManager& registry, RacerControl control) const {
  const bool plain = control == RacerControl::Plain;
  registry.templates.player = plain ? plainPlayer : player;
  registry.templates.opponent = plain ? plainOpponent : opponent;
  registry.templates.crownPawnReward = crown;
  registry.templates.coin = items.coin;
  registry.templates.key = items.key;
  registry.templates.powerUps = items.powerUps;
  registry.effects.coinCollect = items.coinCollect;
  registry.effects.coinLowGraphicsCollect = items.coinLowGraphicsCollect;
  registry.weapons.meleeRing = items.meleeRing;
  // Without the clear, a second fill with four environments would leave eight entries. The
  // registry receives plain pointers and this object keeps ownership, so it must outlive their
  // use.
  registry.environments.clear();
  for (const auto& e : environments) registry.environments.push_back(e.get());
  registry.bonusEnvironments.clear();
  for (const auto& e : bonusEnvironments) registry.bonusEnvironments.push_back(e.get());
  registry.defaultTrackPieces.clear();
  // A shape without a piece template yields null and is left out, so the list holds no null
  // entries.
  for (int s = 0; s < TrackPieceTypes::SHAPE_COUNT; ++s)
    if (const TrackPiece* piece = pieces->PieceTemplate(static_cast<Shape>(s))) registry.defaultTrackPieces.push_back(piece);
  registry.defaultGeometrySkins = defaultGeometrySkins;
  registry.defaultPropGraphics = defaultPropGraphics;
  registry.allContent = allContent;
  registry.levels.tutorialLevels = tutorialLevels;
  registry.bonusLevelContentSets = bonusLevelContentSets;
  registry.trackPieceContentSets = trackPieceContentSets;
  registry.finishLineContentSets = finishLineContentSets;
  registry.userNames = userNames;
  registry.materials.whiteFlash = whiteFlash;
}

}  // namespace velora
