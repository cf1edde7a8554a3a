#pragma once
// Base of the objects that know their position along the track (props, moving obstacles).
#include "engine/scene/component.hpp"
#include "engine/scene/scene_ref.hpp"

namespace velora {

class TrackPiece;

class TrackElement : public ComponentOf<TrackElement> {
 public:
  float position = 0.0f;  // along the track, in track units
  SceneRef<TrackPiece> ownerTrackPiece;

  // The owner's start position plus the straight-line distance from the owner to the element.
  void Setup(TrackPiece& newOwner);
};

}  // namespace velora
