/*
 * Turns the racers content into four templates, two roles on two kinds of control. The driving
 * values are read and checked once, before any template is built, and the same tuning goes into
 * all four. The game and plain variants of a role read the same content key, so they differ only
 * in the pawn component. Within a template the pawn is added before the effects, because
 * BuildEffects looks it up on the object.
 */
#include "game/racing/racer_templates.hpp"

#include <utility>

#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/storage/content_node.hpp"
#include "game/racing/opponent.hpp"
#include "game/racing/player.hpp"
#include "game/racing/racer_model.hpp"
#include "game/racing/ride_pawn.hpp"
#include "game/track/content_parts.hpp"

namespace velora {

namespace {
using ContentParts::Child;
// Game selects the Player or Opponent class by role; Plain selects RidePawn for both roles.
enum class RacerControl { Game, Plain };

// The racers' driving (racers.driving); the defaults where the content leaves a value out.
Pawn::DriveTuning ReadDriveTuning(const ContentNode& racers) {
  Pawn::DriveTuning d;
  if (!racers.Has("driving")) return d;
  const ContentNode node = racers.Object("driving");
  // Without this a misspelt key would go unnoticed, as the reads below would quietly fall back to
  // their defaults.
  node.RefuseUnknownKeys({"boostedThrottleShare", "boostedBrake", "groundSideGain", "airSideGain"}, "is not a driving value");
  d.boostedThrottleShare = node.Float("boostedThrottleShare", d.boostedThrottleShare);
  d.boostedBrake = node.Float("boostedBrake", d.boostedBrake);
  d.groundSideGain = node.Float("groundSideGain", d.groundSideGain);
  d.airSideGain = node.Float("airSideGain", d.airSideGain);
  // Both ends are allowed: 1.0 passes, 1.2 fails. The checks run on the final values, so they
  // cover the defaults as well.
  if (d.boostedThrottleShare < 0.0f || d.boostedThrottleShare > 1.0f) node.Fail("boostedThrottleShare", "should be between 0 and 1");
  for (auto [key, value] : {std::pair{"boostedBrake", d.boostedBrake}, std::pair{"groundSideGain", d.groundSideGain},
                            std::pair{"airSideGain", d.airSideGain}})
    if (value < 0.0f) node.Fail(key, "should not be negative");
  return d;
}
}  // namespace

RacerTemplates ReadRacerTemplates(const ContentNode& racers) {
  const Pawn::DriveTuning driveTuning = ReadDriveTuning(racers);
  // The build callback captures this lambda's locals, such as node, by reference, so it may run
  // only while the call to racer is in progress.
  auto racer = [&](const char* key, bool isOpponent, RacerControl control) {
    const ContentNode node = racers.Child(key);
    // The looks are the skins the pawn puts on as it starts; the template holds where they go.
    return Template::Build(isOpponent ? "Opponent" : "Player", [&](GameObject& object) {
      // Living pawns are kinematic: their colliders meet triggers and push what flies.
      Rigidbody& rigidbody = object.AddComponent<Rigidbody>();
      rigidbody.SetKinematic(true);
      rigidbody.SetUseGravity(false);
      // Raising the centre by the radius puts the bottom of the sphere at the object's origin, so
      // the origin is the point that stands on the ground.
      object.AddComponent<SphereCollider>(Pawn::RADIUS).SetCenter(Vec3(0.0f, Pawn::RADIUS, 0.0f));
      Pawn* pawn = nullptr;
      if (control == RacerControl::Plain) {
        RidePawn& ride = object.AddComponent<RidePawn>();
        // RidePawn serves both roles, so the role is carried by these flags; exactly one of them
        // is true.
        ride.actsAsOpponent = isOpponent;
        ride.actsAsPlayer = !isOpponent;
        pawn = &ride;
      } else if (isOpponent) {
        pawn = &object.AddComponent<Opponent>();
      } else {
        pawn = &object.AddComponent<Player>();
      }
      // Each branch above sets pawn, so it is not null here. A new kind of control has to set it
      // too.
      pawn->driveTuning = driveTuning;
      GameObject& graphics = Child(object, "Graphics");
      Child(object, RacerModel::INFO_POINT_NAME).transform().SetLocalPosition(Vec3(0.0f, 1.5f, 0.0f));
      // The label is optional in content. It hangs under the graphics holder, which therefore has
      // to exist first.
      if (isOpponent && node.Has("label")) RacerModel::BuildPlaceLabel(graphics, node.Child("label"));
      // Has to stay after the pawn is added: with no Pawn on the object, BuildEffects would skip
      // linking the two without any error.
      RacerModel::BuildEffects(object, racers.Child("effects"), !isOpponent);
    });
  };
  RacerTemplates templates;
  templates.player = racer("player", false, RacerControl::Game);
  templates.opponent = racer("opponent", true, RacerControl::Game);
  // The plain variants reuse the keys "player" and "opponent", so a change to either entry in
  // content affects both kinds of control.
  templates.plainPlayer = racer("player", false, RacerControl::Plain);
  templates.plainOpponent = racer("opponent", true, RacerControl::Plain);
  return templates;
}

}  // namespace velora
