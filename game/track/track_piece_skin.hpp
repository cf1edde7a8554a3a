#pragma once
// The visible geometry of one shape in one environment: the road geometry, the decoration
// holder and the lane objects, with the lane layouts in force (the pawns read these).
#include <array>
#include <functional>

#include "engine/scene/component.hpp"
#include "engine/scene/scene_ref.hpp"
#include "game/track/track_piece_content_types.hpp"

namespace velora {

class Transform;

class TrackPieceSkin : public ComponentOf<TrackPieceSkin> {
 public:
  using TrackPieceSegmentType = TrackPieceContentTypes::TrackPieceSegmentType;
  using LaneLayout = TrackPieceContentTypes::LaneLayout;
  static constexpr int LANE_COUNT = TrackPieceContentTypes::LANE_COUNT;
  using LaneObjects = std::array<SceneRef<Transform>, LANE_COUNT>;

  SceneRef<Transform> geometryHolder;
  SceneRef<Transform> environmentHolder;
  LaneObjects normalFloorLanes;
  LaneObjects speedBoostFloorLanes;
  LaneObjects normalRoofLanes;
  LaneObjects speedBoostRoofLanes;
  LaneLayout floorSegmentTypes = TrackPieceContentTypes::AllLanes(TrackPieceSegmentType::Normal);
  LaneLayout roofSegmentTypes = TrackPieceContentTypes::AllLanes(TrackPieceSegmentType::Hole);

  // A template may build its geometry on first use: call this before instancing it. Instances
  // are complete and do nothing here.
  void PrepareTemplate() const;
  void SetTemplatePreparation(std::function<void()> prepare) { preparation_.run = std::move(prepare); }

  // Binds to the objects named "Geometry", "Environment", "FloorLane<i>", "SpeedFloorLane<i>",
  // "RoofLane<i>" and "SpeedRoofLane<i>" of this instance.
  void Bind();

  static const char* FloorLaneName(int lane);
  static const char* SpeedFloorLaneName(int lane);
  static const char* RoofLaneName(int lane);
  static const char* SpeedRoofLaneName(int lane);

 protected:
  void Awake() override { Bind(); }

 private:
  // Left behind by a copy: only the template prepares.
  struct Preparation {
    std::function<void()> run;
    Preparation() = default;
    Preparation(const Preparation&) {}
    Preparation& operator=(const Preparation&) { return *this; }
  };
  mutable Preparation preparation_;
};

}  // namespace velora
