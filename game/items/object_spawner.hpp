#pragma once
// Spawner markers inside contents: when a piece places its content, each spawner creates its
// item under the piece's "SpawnedContent" holder (coins, keys, power-up boxes).
#include "engine/core/math.hpp"
#include "game/track/content_spawner.hpp"

namespace velora {

class GameObject;
class Template;
class Track;
class TrackPiece;
class Transform;

class ObjectSpawner : public ComponentOf<ObjectSpawner, ContentSpawner> {
 public:
  // The created object, or none. `track` gives the registry's templates and takes the keys and
  // power-ups it must know about; `piece` is the piece placing the content (the content stands
  // under the track's content holder, not under the piece, so no ancestor search finds it).
  GameObject* Spawn(Transform* parent, Track& track, TrackPiece* piece) override;

 protected:
  // Switches the spawner off and creates a copy of `original` under `parent` (the spawner's own
  // parent when none).
  GameObject& InstantiateObject(const Template& original, const Vec3& position, const Quat& rotation,
                                Transform* parent);
};

class CurrencyObjectSpawner : public ComponentOf<CurrencyObjectSpawner, ObjectSpawner> {
 public:
  GameObject* Spawn(Transform* parent, Track& track, TrackPiece* piece) override;
};

class KeyObjectSpawner : public ComponentOf<KeyObjectSpawner, ObjectSpawner> {
 public:
  GameObject* Spawn(Transform* parent, Track& track, TrackPiece* piece) override;
};

class PowerUpObjectSpawner : public ComponentOf<PowerUpObjectSpawner, ObjectSpawner> {
 public:
  enum class SpawnPowerupType { Random = 0, Weapon = 1, Magnet = 2 };
  SpawnPowerupType powerup = SpawnPowerupType::Random;
  GameObject* Spawn(Transform* parent, Track& track, TrackPiece* piece) override;
};

}  // namespace velora
