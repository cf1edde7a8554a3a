#pragma once
// Props on the track (boxes, barrels, blocks, walls, ramps) and moving obstacles. Their
// knocking about and smashing come with the props' own rules; the track places them, gives
// them their owner piece and their environment look.
#include <string_view>

#include "engine/core/math.hpp"
#include "game/track/scene_ref.hpp"
#include "game/track/track_element.hpp"

namespace velora {

class PropSkin;

class Prop : public ComponentOf<Prop, TrackElement> {
 public:
  enum class PropType {
    Unique = 0, Box = 1, Barrel = 2, RoadBlocker = 3, Pole = 4, Cone = 5,
    RotatingWallOutline = 9, Water = 10, RotatingWall = 11, CrossWall = 12, BlockSide = 13,
    BlockCenter = 14, BlockSideSpeed = 15, BlockCenterSpeed = 16, TrackPieceCenter = 17,
    TrackPieceSide1 = 18, TrackPieceSide2 = 19, BlockSideWedge = 21, BlockCenterWedge = 22,
    BlockDoubleWedge = 23, SpiralTrack = 24, SpiralTrackSpeed = 25,
    RollingWall = 100, MovingWall = 101, QuarterWall = 102, SwingingBall = 103,
    RampMidPipeBasic = 1000, RampSidePipeBasic = 1001, RampMidSidePipeBasic = 1002, RampFullPipeBasic = 1003,
    RampMidPipe = 2000, RampSidePipe = 2001, RampMidSidePipe = 2002, RampFullPipe = 2003,
  };
  static bool PropTypeFromName(std::string_view name, PropType& out);

  PropType type = PropType::Unique;
  bool pawnBlocker = false;
  bool breakable = true;
  bool customMass = false;
  Vec3 centerOfMass{0.0f};
  bool shakeCameraOnBreak = false;
  bool randomYRotation = false;
  bool broken = false;
  bool grabbed = false;
  bool throwed = false;
  float timeSinceHitByPawn = 0.0f;
  SceneRef<PropSkin> skin;

  // The environment's model for `type`. The authored props carry their own model; the
  // environment prop skins join with the props' behaviour, so this keeps that model.
  void SetupSkin() {}
};

class JumpRamp : public ComponentOf<JumpRamp, Prop> {
 public:
  SceneRef<Transform> jumpPoint;  // its forward gives the take-off slope
  void Bind();

 protected:
  void Awake() override { Bind(); }
};

class ObstacleAnimator : public ComponentOf<ObstacleAnimator, TrackElement> {
 public:
  float animationOffset = 0.0f;
  std::string playTriggerWhenNear;
  float triggerDistance = 50.0f;
  bool triggered = false;
};

}  // namespace velora
