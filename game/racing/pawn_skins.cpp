// Pawn: wearing the vehicle skin and the riders, the team colours and the riders' animators.
#include <vector>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "game/racing/pawn.hpp"
#include "game/racing/pawn_effects.hpp"
#include "game/racing/rider_parameters.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/services/orvanta.hpp"

namespace velora {

namespace {

// Out of sight and out of every search at once, even where the scene must free it later.
void Remove(GameObject& object) {
  object.SetActive(false);
  object.transform().SetParent(nullptr, false);
  object.scene().DestroyImmediate(&object);
}

}  // namespace

// Falls back to the first known skin when the configured start vehicle is not found, and answers
// null only when there are no skins at all.
const PawnSkin* Pawn::StartVehicleSkin() {
  if (const PawnSkin* start = PawnSkin::GetPawnSkin(Orvanta::gameConfig().startVehicle)) return start;
  const auto& all = PawnSkin::AllSkins();
  return all.empty() ? nullptr : all.front();
}

// Rebuilds the vehicle and then seats the first known rider skin, so a rider chosen earlier has to
// be set again afterwards. Null leaves the pawn with neither vehicle nor riders.
void Pawn::SetSkin(const PawnSkin* newSkin) {
  // The riders first: seated, they go with the vehicle, and a thrown-off one lies apart.
  DestroyCharSkins();
  if (vehicleSkin) {
    Remove(vehicleSkin->gameObject());
    vehicleSkin = nullptr;
  }
  if (!newSkin) return;
  Transform* holder = graphicsHolder ? graphicsHolder : &transform();
  GameObject& copy = scene().Instantiate(newSkin->gameObject(), holder);
  copy.name = newSkin->gameObject().name;
  copy.transform().SetLocalPosition(Vec3(0.0f));
  copy.transform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
  vehicleSkin = copy.GetComponent<PawnSkin>();
  vehicleSkin->Setup(this);
  // The vehicle's own engine sound from its next start (PawnEffects::PlayEngineSound).
  if (effects) {
    // Compared before the name is overwritten: a running engine sound restarts only when the loop
    // really differs, and a silent engine stays silent.
    const bool changed = effects->engineLoopName != vehicleSkin->engineLoop;
    effects->engineLoopName = vehicleSkin->engineLoop;
    effects->skidLoopName = vehicleSkin->skidLoop;
    if (changed && effects->enginePlaying()) {
      effects->StopEngineSound();
      effects->PlayEngineSound();
    }
  }
  const auto& riders = CharSkin::AllCharSkins();
  SetSkin(riders.empty() ? nullptr : riders.front());
}

// Seats one copy of the rider on each holder that has a transform. With no vehicle, no seats or a
// null skin it returns before DestroyCharSkins, so the present riders stay.
void Pawn::SetSkin(const CharSkin* newSkin) {
  if (!vehicleSkin || vehicleSkin->charSkinHolders.empty() || !newSkin) return;
  DestroyCharSkins();
  charsAttached = true;
  for (const PawnSkin::PawnHolder& seat : vehicleSkin->charSkinHolders) {
    if (!seat.transform) continue;
    GameObject& copy = scene().Instantiate(newSkin->gameObject(), seat.transform);
    copy.name = newSkin->gameObject().name;
    copy.transform().SetLocalPosition(Vec3(0.0f));
    copy.transform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    CharSkin* rider = copy.GetComponent<CharSkin>();
    // RefreshCharSkinAnimators compares this pointer with the seats to find the rider's animation
    // offset.
    rider->parentHolder = seat.transform;
    rider->originalScale = seat.transform->localScale;
    rider->Setup(this);
    if (teamSkin) rider->SetTeamSkin(teamSkin);
    charSkins.push_back(rider);
  }
  // Runs after the loop because it walks charSkins, which must already hold all the new riders.
  RefreshCharSkinAnimators();
  AttachCharSkins();
}

void Pawn::DestroyCharSkins() {
  for (CharSkin* rider : charSkins) {
    if (!rider) continue;
    // The effects let go of the rider while its transform still exists; after Remove the pointer
    // could no longer be used.
    if (effects) effects->LetGoOf(rider->transform());
    Remove(rider->gameObject());
  }
  charSkins.clear();
}

// The team skin is remembered as well as applied, so riders seated later by SetSkin(const
// CharSkin*) wear it too.
void Pawn::SetTeamSkin(const TeamSkin* newSkin) {
  teamSkin = newSkin;
  for (CharSkin* rider : charSkins) rider->SetTeamSkin(newSkin);
}

// Brings the riders' state machines in line with the vehicle's posture and clears the flip and
// flail flags. After the finish it also plays Win or Lose again with a newly drawn emote, so
// riders changed by then still react to the result.
void Pawn::RefreshCharSkinAnimators() {
  if (!vehicleSkin) return;
  const int posture = static_cast<int>(vehicleSkin->characterPosition);
  const auto& seats = vehicleSkin->charSkinHolders;
  for (CharSkin* rider : charSkins) {
    // Stays 0 when no seat matches the rider's holder.
    float offset = 0.0f;
    for (const PawnSkin::PawnHolder& seat : seats)
      if (seat.transform == rider->parentHolder) offset = seat.animationOffset;
    rider->SetAnimatorInteger(RiderParameters::POSTURE_ID, posture);
    rider->SetAnimatorFloat(RiderParameters::CYCLE_OFFSET, offset);
    rider->SetAnimatorBool(RiderParameters::FLIPPING, false);
    rider->SetAnimatorBool(RiderParameters::FLAILING, false);
  }
  if (!raceFinished) return;
  if (racePosition == 1)
    Win();
  else
    Lose();
}

const Transform& Pawn::CenterPivot() const {
  return vehicleSkin && vehicleSkin->centerPivot ? *vehicleSkin->centerPivot : transform();
}

}  // namespace velora
