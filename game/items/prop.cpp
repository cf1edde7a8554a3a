#include "game/items/prop.hpp"

#include "engine/scene/game_object.hpp"
#include "game/items/surface.hpp"
#include "game/track/scene_search.hpp"

namespace velora {

namespace {
struct PropTypeName {
  const char* name;
  Prop::PropType type;
};
constexpr PropTypeName PROP_TYPE_NAMES[] = {
    {"Unique", Prop::PropType::Unique}, {"Box", Prop::PropType::Box}, {"Barrel", Prop::PropType::Barrel},
    {"RoadBlocker", Prop::PropType::RoadBlocker}, {"Pole", Prop::PropType::Pole}, {"Cone", Prop::PropType::Cone},
    {"RotatingWallOutline", Prop::PropType::RotatingWallOutline}, {"Water", Prop::PropType::Water},
    {"RotatingWall", Prop::PropType::RotatingWall}, {"CrossWall", Prop::PropType::CrossWall},
    {"BlockSide", Prop::PropType::BlockSide}, {"BlockCenter", Prop::PropType::BlockCenter},
    {"BlockSideSpeed", Prop::PropType::BlockSideSpeed}, {"BlockCenterSpeed", Prop::PropType::BlockCenterSpeed},
    {"TrackPieceCenter", Prop::PropType::TrackPieceCenter}, {"TrackPieceSide1", Prop::PropType::TrackPieceSide1},
    {"TrackPieceSide2", Prop::PropType::TrackPieceSide2}, {"BlockSideWedge", Prop::PropType::BlockSideWedge},
    {"BlockCenterWedge", Prop::PropType::BlockCenterWedge}, {"BlockDoubleWedge", Prop::PropType::BlockDoubleWedge},
    {"SpiralTrack", Prop::PropType::SpiralTrack}, {"SpiralTrackSpeed", Prop::PropType::SpiralTrackSpeed},
    {"RollingWall", Prop::PropType::RollingWall}, {"MovingWall", Prop::PropType::MovingWall},
    {"QuarterWall", Prop::PropType::QuarterWall}, {"SwingingBall", Prop::PropType::SwingingBall},
    {"RampMidPipeBasic", Prop::PropType::RampMidPipeBasic}, {"RampSidePipeBasic", Prop::PropType::RampSidePipeBasic},
    {"RampMidSidePipeBasic", Prop::PropType::RampMidSidePipeBasic},
    {"RampFullPipeBasic", Prop::PropType::RampFullPipeBasic}, {"RampMidPipe", Prop::PropType::RampMidPipe},
    {"RampSidePipe", Prop::PropType::RampSidePipe}, {"RampMidSidePipe", Prop::PropType::RampMidSidePipe},
    {"RampFullPipe", Prop::PropType::RampFullPipe},
};
}  // namespace

bool Prop::PropTypeFromName(std::string_view name, PropType& out) {
  for (const PropTypeName& entry : PROP_TYPE_NAMES)
    if (name == entry.name) {
      out = entry.type;
      return true;
    }
  return false;
}

void JumpRamp::Bind() { jumpPoint = FindInTree(transform(), "JumpPoint"); }

void Surface::Awake() {
  if (isJumpRamp) jumpRamp = gameObject().GetComponent<JumpRamp>();
}

}  // namespace velora
