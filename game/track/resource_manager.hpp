#pragma once
// The scene's registry of templates and lists for the track: piece templates per shape,
// geometry skins, the content library, content sets, tutorial levels, environments, pawn and
// item templates. It also chooses the content set of a level, including the randomized
// rotation of the high levels. The sprite entries join with the systems that use them.
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/template.hpp"
#include "game/track/content_set.hpp"
#include "game/track/environment.hpp"
#include "game/track/level.hpp"
#include "game/track/track_piece_types.hpp"
#include "game/util/sounds.hpp"

namespace velora {

class CharSkin;
class CurrencyInventoryItem;
class InventoryItem;
class PawnSkin;
class TrackPiece;
struct TeamSkin;
struct TrackLinks;

class ResourceManager : public ComponentOf<ResourceManager> {
 public:
  using TrackShapeType = TrackPieceTypes::TrackShapeType;

  struct Templates {
    Template player;
    Template opponent;
    Template coin;
    Template key;
    std::vector<Template> powerUps;
    Template crownPawnReward;  // the leader's crown; a bare object stands in when unset
  };
  struct Effects {
    Template coinCollect;             // a coin's or key's collect burst
    Template coinLowGraphicsCollect;  // its lighter form on low-end devices (none when unset)
    // From the run's effect library (content/effects): taken through the effect pool.
    Template explosion;
    Template pawnExplosion;
    Template boostEffect;
    Template skinChange;
    Template confettiLoop;
    // The pawns' own feedback: landing dust, a splash into water, the puff of a respawn and
    // the sparks of a hit.
    Template landingDust;
    Template waterSplash;
    Template collisionSparks;
  };
  struct Weapons {
    Template meleeRing;  // the sword ring
  };
  struct Levels {
    std::vector<Level> tutorialLevels;  // the scene's own tutorial levels
  };
  // The inventory's item templates, filled from the skins' content (SkinContent).
  struct Skins {
    std::vector<const PawnSkin*> allSkins;          // every vehicle skin, in content order
    std::vector<const CharSkin*> allCharSkins;      // every character skin; the first is the default rider
    std::vector<const InventoryItem*> rewardItems;  // what the reward progress bar hands out, in order
    std::vector<const TeamSkin*> teamSkins;         // the first is the opponents' team
    const CurrencyInventoryItem* gemChest = nullptr;
  };
  struct Materials {
    MaterialPtr whiteFlash;  // the white hit flash
  };

  Templates templates;
  Effects effects;
  Sounds sounds;  // sound groups of the run's sound library, and the sound timings
  Weapons weapons;
  Skins skins;
  Materials materials;
  std::vector<const Environment*> environments;       // play order, by the saved environmentId
  std::vector<const Environment*> bonusEnvironments;
  std::vector<const TrackPiece*> defaultTrackPieces;  // one template per shape
  std::vector<Environment::TrackGeometrySkin> defaultGeometrySkins;
  Environment::PropGraphics defaultPropGraphics;
  ContentSet allContent;  // the content library, looked up by object name
  Levels levels;
  std::vector<ContentSet> bonusLevelContentSets;
  std::vector<ContentSet> trackPieceContentSets;
  std::vector<ContentSet> finishLineContentSets;
  std::vector<std::string> userNames;
  std::vector<std::string> congratsTexts;
  std::vector<std::string> killTexts;

  // The level's save counters, start-up lists, state flags and world the choices read.
  TrackLinks* links = nullptr;

  // The first template of that shape; none (and an error line) when there is none.
  const TrackPiece* GetTrackPiece(TrackShapeType shape) const;
  // The current variation's skin for the shape, else the default one; none when neither has.
  const Environment::TrackGeometrySkin* GetTrackGeometrySkin(TrackShapeType shape) const;
  const Environment::TrackGeometrySkin* GetDefaultsTrackGeometrySkin(TrackShapeType shape) const;
  MaterialPtr GetTrackPieceMaterialFromSkinPool(TrackShapeType shape) const;
  // The level's environment, as the world chose it; none before it chooses or without links.
  const Environment* CurrentEnvironment() const;

  const ContentSet* GetCurrentContentSet();
  const ContentSet* GetCurrentFinishLineContentSet();
  // The set for the saved overall level: the highest available one, or the randomized rotation
  // from three levels past the highest set on (never for finish lines).
  const ContentSet* GetContentSet(const std::vector<ContentSet>& contentSetList, bool finishLine);
  const ContentSet* GetContentSetFromRandomizedList(const std::vector<const ContentSet*>& sorted,
                                                    int lastContentSetLevel);
  const std::vector<Level>& GetTutorialLevels() const;
  // The first content of the library whose object name is `name` (case-sensitive).
  TrackPieceContent* FindContent(const std::string& name) const;
  // The first content of the finish-line sets (each set's contents in order) named `name`.
  TrackPieceContent* FindFinishLineContent(const std::string& name) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  const Environment::EnvironmentVariation* CurrentVariation() const;
};

}  // namespace velora
