#pragma once
// The visible model of a prop in one environment, with what the prop's impacts and smash show:
// an impact effect switched on by a knock, and a destruction effect the model falls apart
// into, released into the world's garbage holder, blown apart and flashed white; and the
// sounds of both (sound groups: the skin's own, else the sound content's "propImpact" and
// "propBreak"). Across all props a break sounds at most once every 0.25 s of game time.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_ref.hpp"
#include "game/items/extended_rigidbody.hpp"

namespace velora {

class AudioGroup;
class DestructionEffect;
class GameObject;

class PropSkin : public ComponentOf<PropSkin> {
 public:
  static constexpr int MAX_BREAK_PIECES = 27;
  // The model's pieces: a grid of small copies of it filling its unit box cell by cell.
  struct BreakPieces {
    int across = 0;  // 0: the model has no pieces
    int up = 0;
    int along = 0;
    float shrink = 0.9f;  // of a cell, so the pieces fly apart cleanly
    float mass = 0.2f;
    // What each piece sounds and shows when it lands or knocks another (none: silent pieces).
    std::vector<ExtendedRigidbody::CollisionFeedback> impacts;
  };

  // Scene data.
  BreakPieces breakPieces;
  GameObject* impactEffect = nullptr;  // switched on by an impact
  // The pieces the model breaks into, off until then; bound to the model's own tree when the
  // model wakes (a copied model finds its own pieces).
  SceneRef<DestructionEffect> breakEffect;
  const AudioGroup* impactSound = nullptr;
  const AudioGroup* breakSound = nullptr;
  // Sound groups named by content, looked up when the model wakes (the sounds are rendered
  // after the content is read); empty: the defaults below.
  std::string impactSoundName;
  std::string breakSoundName;
  // The impact feedback of a loose prop wearing this skin (its body flies when hit): given to
  // the prop's body by Prop::SetupSkin.
  std::vector<ExtendedRigidbody::CollisionFeedback> looseImpacts;

  static constexpr float BREAK_SOUND_GAP = 0.25f;
  static constexpr const char* DEFAULT_IMPACT_SOUND = "propImpact";
  static constexpr const char* DEFAULT_BREAK_SOUND = "propBreak";

  // Only while the model is on: the impact sound plays at the model and the impact effect
  // switches on.
  void Impact();
  // The break effect leaves the model for the world's garbage holder (so it outlives the
  // switched-off prop), switches on, is blown apart with `force` and its renderers flash white;
  // the break sound plays unless another prop's did within BREAK_SOUND_GAP.
  void Break(const Vec3& force);
  // Builds the pieces of `breakPieces` under the model, each on a dynamic body, switched off
  // with their destruction effect until the prop is smashed. Once, on the model a level copies.
  void BuildBreakPieces();

 protected:
  void Awake() override;
};

}  // namespace velora
