#pragma once
// Props on the track (boxes, barrels, blocks, walls, ramps). A prop wears
// the environment's model for its type, is knocked about or stopped by vehicles (the pawn's
// rules), can be grabbed and thrown by the player, and is smashed once.
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/render/material.hpp"
#include "engine/scene/scene_ref.hpp"
#include "engine/sequence/sequence.hpp"
#include "game/track/prop_type.hpp"
#include "game/track/prop_view.hpp"

namespace velora {

class Animator;
class AudioGroup;
class PawnView;
class Rigidbody;
class PropSkin;
class Transform;

class Prop : public ComponentOf<Prop, PropView> {
 public:
  using PropType = velora::PropType;
  static bool PropTypeFromName(std::string_view name, PropType& out);

  // Seconds a thrown prop lives after its first contact before it smashes itself.
  static constexpr float THROWN_BREAK_DELAY = 1.25f;
  // A knocked prop tumbles, but never spins faster than this (radians per second).
  static constexpr float MAX_ANGULAR_VELOCITY = 20.0f;

  PropType type = PropType::Unique;
  bool pawnBlocker = false;
  bool breakable = true;
  SceneRef<Rigidbody> body;  // the body on the prop's object, if it has one
  bool customMass = false;
  Vec3 centerOfMass{0.0f};
  SceneRef<Transform> skinHolder;
  bool shakeCameraOnBreak = false;
  bool randomYRotation = false;
  bool broken = false;
  bool grabbed = false;
  bool throwed = false;
  // Long ago, so that a prop can be hit from the first moment of the race.
  float timeSinceHitByPawn = -1000.0f;
  SceneRef<PropSkin> skin;

  // Puts on the current environment's model for `type` under the skin holder (the prop itself
  // when none is set) and hides the holder's placeholder shape. A prop that already wears a
  // model keeps it; a type the environment has no model for leaves the prop without one.
  // A loose prop (its body is not kinematic) takes the model's impact feedback.
  void SetupSkin() override;
  // Every mesh renderer of the model (switched-off ones included; "Shadow" objects keep
  // theirs) gets the environment's palette `mat`. The model is the skin when there is one,
  // else the prop's own tree (the authored props carry their model themselves).
  void SetupPalette(const MaterialPtr& mat) override;
  // Smashes the prop once: the model breaks apart with `force`, the prop switches off. `pawn` is
  // the breaker, or none.
  void Break(const Vec3& force, PawnView* pawn);
  // The model's impact sound and effect.
  void Impact();
  // The model's own impact sound group, or none (a model without one, or no model).
  const AudioGroup* SkinImpactSound() const;
  bool breakTimerRunning() const { return breakTimer_.IsRunning(); }

  // A contact began with `otherBody` (none for static geometry) at `impulse`.
  void OnContactBegin(Rigidbody* otherBody, float impulse);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void OnCollisionEnter(const Collision& collision) override;
  void Start() override;

 private:
  void GiveLooseImpacts();
  Sequence BreakTimer();
  SequenceHandle breakTimer_;
};

class JumpRamp : public ComponentOf<JumpRamp, Prop> {
 public:
  SceneRef<Transform> jumpPoint;  // its forward gives the take-off slope
  void Bind();

 protected:
  void Awake() override {
    Prop::Awake();
    Bind();
  }
};

}  // namespace velora
