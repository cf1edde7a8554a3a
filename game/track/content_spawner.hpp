#pragma once
// A spawner marker inside a content: when a piece places its content, each one creates its
// item under the piece's "SpawnedContent" holder. The spawners are game/items's
// (ObjectSpawner and its kinds).
#include "engine/scene/component.hpp"

namespace velora {

class GameObject;
class Track;
class TrackPiece;
class Transform;

class ContentSpawner : public Component {
 public:
  // The created object, or none. `track` gives the registry's templates and takes the keys and
  // power-ups it must know about; `piece` is the piece placing the content (the content stands
  // under the track's content holder, not under the piece, so no ancestor search finds it).
  virtual GameObject* Spawn(Transform* parent, Track& track, TrackPiece* piece) = 0;
};

}  // namespace velora
