#pragma once
// A racer as the track places it: the object made from the registry's player or opponent
// template, with the path-space position, progress, place, name and drag the assembly sets.
// The pawns' motion, driving and looks come with the pawn classes, which take this role over.
#include <string>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class Track;

class RaceEntrant : public ComponentOf<RaceEntrant> {
 public:
  bool isOpponent = false;
  Vec3 position{0.0f};  // path space: x across, y up, z along the path
  float raceProgress = 0.0f;
  int racePosition = 0;
  std::string pawnName;
  bool zDampingWithLerp = false;  // the drag was last picked with (true) or without the ramp
  bool driving = false;
  float addedDownhillMaxSpeed = 0.0f;
  Vec3 velocity{0.0f};
  bool rewardObjectShown = false;

  // Places the racer at a path-space position and moves its object onto the track there.
  void SetPositionOnTrack(const Vec3& newPosition, const Track& track);
  // Share of the path covered, 0..1.
  void RefreshRaceProgress(const Track& track);
  void SetZDamping(bool setWithLerp) { zDampingWithLerp = setWithLerp; }
  void SetPawnName(const std::string& newName);
  void StartRacing(float /*delay*/) { driving = true; }
  void ToggleRewardObject(bool toggle) { rewardObjectShown = toggle; }
};

}  // namespace velora
