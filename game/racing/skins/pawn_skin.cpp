/*
 * Looks up vehicle skins in the current catalogue, at random, by category or by name, and binds a
 * copy to the parts of its own tree. A copy starts with settings and unbound seats; Setup has
 * BindParts find the parts, then links the wheels and applies the team's material.
 * SeatedCharacters goes through the seats, so they must be bound before it can find a rider.
 */
#include "game/racing/skins/pawn_skin.hpp"

#include <string>

#include "engine/core/random.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_search.hpp"
#include "engine/scene/transform.hpp"
#include "game/racing/pawn.hpp"
#include "game/racing/wheel.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/skin_catalog.hpp"

namespace velora {

// Pivots and wheels are not copied, since they would point into the other skin's tree. The number
// of seats has to come across, because BindParts looks for exactly as many as charSkinHolders
// holds.
PawnSkin::PawnSkin(const PawnSkin& other)
    : ComponentOf<PawnSkin, InventoryItem>(other),
      skidLoop(other.skidLoop),
      engineLoop(other.engineLoop),
      category(other.category),
      characterPosition(other.characterPosition),
      infoPointOffset(other.infoPointOffset),
      headInfoPoint(other.headInfoPoint),
      allowFlipping(other.allowFlipping),
      normalFlipAxis(other.normalFlipAxis),
      sideRampFlipAxis(other.sideRampFlipAxis) {
  // The seats keep their offsets; their transforms are the copy's own, bound by name.
  for (const PawnHolder& seat : other.charSkinHolders) charSkinHolders.push_back({nullptr, seat.animationOffset});
}

const std::vector<const PawnSkin*>& PawnSkin::AllSkins() { return CurrentSkins::Get().allSkins; }

const PawnSkin* PawnSkin::GetRandomPawnSkin() {
  const auto& all = AllSkins();
  if (all.empty()) return nullptr;
  // The bound passed is the size itself, so the draw relies on Range leaving it out: three skins
  // give index 0, 1 or 2.
  return all[static_cast<size_t>(Random::Global().Range(0, static_cast<int>(all.size())))];
}

const PawnSkin* PawnSkin::GetPawnSkin(VehicleCategory wanted) {
  std::vector<const PawnSkin*> matching;
  for (const PawnSkin* s : AllSkins())
    if (s->category == wanted) matching.push_back(s);
  // Checked before the draw, which needs at least one entry to pick from.
  if (matching.empty()) return nullptr;
  return matching[static_cast<size_t>(Random::Global().Range(0, static_cast<int>(matching.size())))];
}

const PawnSkin* PawnSkin::GetPawnSkin(const std::string& skinName) {
  for (const PawnSkin* s : AllSkins())
    if (s->itemName() == skinName) return s;
  return nullptr;
}

void PawnSkin::BindParts() {
  const Transform& root = transform();
  centerPivot = FindInTree(root, CENTER_PIVOT_NAME);
  flipPivot = FindInTree(root, FLIP_PIVOT_NAME);
  trailPosition = FindInTree(root, TRAIL_POSITION_NAME);
  wheels = gameObject().GetComponentsInChildren<Wheel>(true);
  // Holder i belongs to the object named with the prefix and i, so the third holder gets Seat2.
  // The animation offset already in the holder stays.
  for (size_t i = 0; i < charSkinHolders.size(); ++i)
    charSkinHolders[i].transform = FindInTree(root, SEAT_NAME_PREFIX + std::to_string(i));
}

void PawnSkin::Setup(Pawn* newOwner) {
  pawnOwner = newOwner;
  BindParts();
  // Emptied first so that a second Setup does not list the same wheels twice.
  skiddingWheels.clear();
  for (Wheel* w : wheels) {
    w->skinOwner = this;
    if (w->skidding) skiddingWheels.push_back(w);
  }
  // A display copy has no owner and keeps its own look. An owner without a team is harmless, as
  // SetTeamSkin returns on null.
  if (newOwner) SetTeamSkin(newOwner->teamSkin);
}

std::vector<CharSkin*> PawnSkin::SeatedCharacters() const {
  std::vector<CharSkin*> riders;
  // The riders of all seats go into one list, which relies on the search adding to it rather than
  // replacing it. Unbound seats are skipped.
  for (const PawnHolder& seat : charSkinHolders)
    if (seat.transform) seat.transform->gameObject().GetComponentsInChildren(riders, true);
  return riders;
}

const char* PawnSkin::VehicleCategoryName(VehicleCategory c) {
  switch (c) {
    case VehicleCategory::Generic: return "Generic";
    case VehicleCategory::Kart: return "Kart";
    case VehicleCategory::Scooter: return "Scooter";
    case VehicleCategory::Car: return "Car";
    case VehicleCategory::Bike: return "Bike";
    case VehicleCategory::Military: return "Military";
    case VehicleCategory::Board: return "Board";
    case VehicleCategory::Wacky: return "Wacky";
  }
  return "Generic";
}

const char* PawnSkin::CharacterPositionName(CharacterPositionType p) {
  switch (p) {
    case CharacterPositionType::Car: return "Car";
    case CharacterPositionType::Scooter: return "Scooter";
    case CharacterPositionType::CrossSitting: return "CrossSitting";
    case CharacterPositionType::Surfing: return "Surfing";
    case CharacterPositionType::SurfingLong: return "SurfingLong";
    case CharacterPositionType::Running: return "Running";
    case CharacterPositionType::Pumping: return "Pumping";
  }
  return "Car";
}

}  // namespace velora
