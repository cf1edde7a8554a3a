#pragma once
// The game scene's registry of templates and lists (registered as The::resources). It holds
// what start-up and the level cycle look up today: the content library, the content sets,
// the scene's own tutorial levels and the white flash material. The piece templates, skins,
// effects, sounds and item lists join it with the systems that use them.
#include <vector>

#include "engine/render/material.hpp"
#include "engine/scene/component.hpp"
#include "game/track/content_set.hpp"
#include "game/track/level.hpp"

namespace velora {

class ResourceManager : public ComponentOf<ResourceManager> {
 public:
  struct Materials {
    MaterialPtr whiteFlash;  // the white hit flash
  };
  struct Levels {
    std::vector<Level> tutorialLevels;  // the scene's own tutorial levels
  };

  Materials materials;
  Levels levels;
  ContentSet allContent;  // the content library: every content template, looked up by object name
  std::vector<ContentSet> bonusLevelContentSets;
  std::vector<ContentSet> trackPieceContentSets;  // the scene's own content sets of normal tracks
  std::vector<ContentSet> finishLineContentSets;

  // The first content of the library whose object name is `name` (case-sensitive).
  TrackPieceContent* FindContent(const std::string& name) const;
  // The first content of the finish-line sets (each set's contents in order) named `name`.
  TrackPieceContent* FindFinishLineContent(const std::string& name) const;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace velora
