#pragma once
// The authored track data of one content folder, read through one loader per kind of file:
// the piece library (track/pieces.json), the animations (anim/), the items, racers, crown and
// lists of the registry (track/registry.json), the contents (contents/*.json), the content
// sets (contents/sets.json), the tutorial levels (track/tutorials.json), the environments
// (environments/*.json) with their prop skins and the default prop skins
// (track/default_props.json). It owns everything its templates share (the caches of meshes,
// textures and triangle trees, the decoration templates); dropping it frees them. A level's
// registry is filled from it; nothing here is rebuilt per level.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator_controller_library.hpp"
#include "engine/scene/template.hpp"
#include "game/items/content_builder.hpp"
#include "game/items/item_models.hpp"
#include "game/track/content_caches.hpp"
#include "game/track/content_set.hpp"
#include "game/track/environment.hpp"
#include "game/track/level.hpp"
#include "game/track/track_piece_library.hpp"

namespace velora {

class ContentNode;
class ResourceManager;

class TrackContent {
 public:
  // The process's content: that of the folder in use (ContentFolder), loaded on first use and
  // kept until Release(). Throws ContentError naming the file and the field on bad data.
  static const TrackContent& Get();
  // Drops the process's content with all it owns; the next Get() reads the folder afresh. No
  // level built from it may still be running.
  static void Release();
  // The content of `folder`: its track/registry.json and every file that lists. Throws
  // ContentError naming the file and the field on bad data.
  static std::unique_ptr<TrackContent> Load(const std::string& folder);
  // The same with the registry file's root given (read or made elsewhere); the files it names
  // are read from `folder`.
  static std::unique_ptr<TrackContent> Load(const std::string& folder, const ContentNode& registry);

  explicit TrackContent(const std::string& folder);
  TrackContent(const TrackContent&) = delete;
  TrackContent& operator=(const TrackContent&) = delete;
  ~TrackContent();

  // Who drives the racers the track places: the game's player and opponents, or the plain
  // control of RidePawn (throttle held, steering to the middle) for rides that test the pawn.
  enum class RacerControl { Game, Plain };

  // Gives the registry every template and list of this content.
  void FillRegistry(ResourceManager& registry, RacerControl control = RacerControl::Game) const;
  // A builder of more contents on this content's pieces, animations, items and caches (tests
  // and the fuzzers build their own descriptions with it).
  ContentBuilder contentBuilder() const { return ContentBuilder(*pieces, animations, items, *caches); }

  // Declared first, so that it goes last: everything below may hold what it keeps.
  const std::unique_ptr<ContentCaches> caches;
  std::unique_ptr<const TrackPieceLibrary> pieces;
  AnimatorControllerLibrary animations;      // the moving obstacles' state machines (content/anim)
  std::vector<Template> contents;            // the library, in file order
  std::vector<Template> finishLineContents;  // only reachable through the finish-line sets
  std::vector<Template> tutorialContents;    // only reachable through the tutorial levels
  ContentSet allContent;
  std::vector<ContentSet> trackPieceContentSets;
  std::vector<ContentSet> bonusLevelContentSets;
  std::vector<ContentSet> finishLineContentSets;
  std::vector<Level> tutorialLevels;
  std::vector<Template> decorations;  // the environments' decoration, scenery and prop skin templates
  std::vector<std::unique_ptr<Environment>> environments;
  std::vector<std::unique_ptr<Environment>> bonusEnvironments;
  std::vector<Environment::TrackGeometrySkin> defaultGeometrySkins;
  Environment::PropGraphics defaultPropGraphics;  // content/track/default_props.json
  Template player;
  Template opponent;
  Template plainPlayer;    // the same racers on the plain control
  Template plainOpponent;
  Template crown;  // over the race leader
  ItemModels items;  // coins, keys, power-up boxes, what they hand over, collect effects
  std::vector<std::string> userNames;
  MaterialPtr whiteFlash;  // what hit renderers flash in, from the registry's materials
  uint32_t groundLayers = 0;  // the layer mask pawns cast their platform and wall rays against

 private:
  void ReadRegistry(const ContentNode& registry);
};

}  // namespace velora
