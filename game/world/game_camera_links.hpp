#pragma once
// What the game camera reads from the rest of the level: the player it follows, the track it
// looks along, the kind of track, the shop tab's framing and the background scenery it
// carries along. The game wires the scene's answers in; tests give a scripted target. Until a
// subsystem is there its answer is "none": no player, no track, a normal track.
#include <functional>

#include "engine/core/math.hpp"

namespace velora {

class Transform;
struct CameraOrientation;

struct CameraPlayerView {
  float trackPosition = 0.0f;      // position.z, track units
  float forwardSpeed = 0.0f;       // velocity.z
  float baseMaxSpeed = 0.0f;
  float absoluteMaxSpeed = 0.0f;   // GetAbsoluteMaxSpeed()
  Vec3 pathLocalPosition{0.0f};    // lateral x and height y inside the pipe
  Quat pathLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 pathSpacePosition{0.0f};    // the "PathSpace" frame on the track
  Quat pathSpaceRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the player's transform
  bool normalPhysics = false;      // physics mode Normal (not HalfPipe)
  bool grounded = false;
  bool floorObjectFound = false;
  bool fallenFromFloorObject = false;
  float riderHeight = 0.0f;        // height of the vehicle skin's first character holder in the skin's frame
};

struct GameCameraLinks {
  std::function<bool(CameraPlayerView& out)> player;  // false: no player in the level
  // The track's point at a track position; false when there is no track.
  std::function<bool(float position, Vec3& point, Quat& rotation)> pointAtPosition;
  std::function<bool()> bonusTrack;                           // the level's track is a bonus track
  std::function<const CameraOrientation*()> shopTabOrientation;  // the shop's current tab
  std::function<Transform*()> backgroundProps;                // The.backgroundProps' object

  bool ReadPlayer(CameraPlayerView& out) const { return player && player(out); }
  bool PointAtPosition(float position, Vec3& point, Quat& rotation) const {
    return pointAtPosition && pointAtPosition(position, point, rotation);
  }
  bool BonusTrack() const { return bonusTrack && bonusTrack(); }
  const CameraOrientation* ShopTabOrientation() const { return shopTabOrientation ? shopTabOrientation() : nullptr; }
  Transform* BackgroundProps() const { return backgroundProps ? backgroundProps() : nullptr; }
};

}  // namespace velora
