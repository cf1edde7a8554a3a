#pragma once
// The authored track data of content/, loaded once per process: the content library (from the
// files content/track/registry.json lists under contentFiles), the content sets, the tutorial levels, the
// environments with their prop skins, the registry's default prop skins, the pawn and item
// templates and the opponent names. A registry is filled from
// it at every level; nothing here is rebuilt per level.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator_controller_library.hpp"
#include "engine/scene/template.hpp"
#include "game/items/item_models.hpp"
#include "game/track/content_set.hpp"
#include "game/track/environment.hpp"
#include "game/track/level.hpp"
#include "game/track/track_piece_library.hpp"

namespace velora {

class ContentNode;
class ResourceManager;

class TrackContent {
 public:
  // Loads on first use. Throws ContentError naming the file and the field on bad data.
  static const TrackContent& Get();

  // Who drives the racers the track places: the game's player and opponents, or the plain
  // control of RidePawn (throttle held, steering to the middle) for rides that test the pawn.
  enum class RacerControl { Game, Plain };

  // Gives the registry every template and list of this content.
  void FillRegistry(ResourceManager& registry, RacerControl control = RacerControl::Game) const;

  const TrackPieceLibrary* pieces = nullptr;
  AnimatorControllerLibrary animations;      // the moving obstacles' state machines (content/anim)
  std::vector<Template> contents;            // the library, in file order
  std::vector<Template> finishLineContents;  // only reachable through the finish-line sets
  std::vector<Template> tutorialContents;    // only reachable through the tutorial levels
  ContentSet allContent;
  std::vector<ContentSet> trackPieceContentSets;
  std::vector<ContentSet> bonusLevelContentSets;
  std::vector<ContentSet> finishLineContentSets;
  std::vector<Level> tutorialLevels;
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

  // A content template from one content description (tests build their own). Its moving
  // obstacles name animations of `animations`, by default the process's own library.
  static Template BuildContent(const ContentNode& node, const TrackPieceLibrary& pieces,
                               const AnimatorControllerLibrary* animations = nullptr,
                               const ItemModels* items = nullptr);

 private:
  void Load();
};

}  // namespace velora
