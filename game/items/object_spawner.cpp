/*
 * Turns spawner markers in placed content into coins, keys and power-ups at the marker's own
 * position, unrotated. A spawner takes its template from the track's registry and returns null
 * when there is no registry or no valid template. Keys and power-ups that carry their pickup
 * component are also listed on the track once made, while coins are only returned to the caller.
 */
#include "game/items/object_spawner.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "game/items/item.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/track.hpp"
#include "game/track/track_links.hpp"

namespace velora {

namespace {
const Quat IDENTITY{1.0f, 0.0f, 0.0f, 0.0f};
}

GameObject* ObjectSpawner::Spawn(Transform* /*parent*/, Track& /*track*/, TrackPiece* /*piece*/) { return nullptr; }

GameObject& ObjectSpawner::InstantiateObject(const Template& original, const Vec3& position, const Quat& rotation,
                                             Transform* parent) {
  // Without a given parent the copy becomes the marker's sibling, not its child: the marker goes
  // inactive on the next line, and a child would be inactive with it.
  if (!parent) parent = transform().parent();
  gameObject().SetActive(false);
  return scene().Instantiate(original, position, rotation, parent);
}

GameObject* CurrencyObjectSpawner::Spawn(Transform* parent, Track& track, TrackPiece* /*piece*/) {
  if (!track.resources || !track.resources->templates.coin.valid()) return nullptr;
  return &InstantiateObject(track.resources->templates.coin, transform().position(), IDENTITY, parent);
}

GameObject* KeyObjectSpawner::Spawn(Transform* parent, Track& track, TrackPiece* /*piece*/) {
  if (!track.resources || !track.resources->templates.key.valid()) return nullptr;
  // Without links the level counts as 0. If keySpawnLevel is 3, levels 0 to 2 give no key and
  // level 3 does.
  const int overallLevel = track.links ? track.links->counters.overallLevel : 0;
  if (overallLevel < Orvanta::gameConfig().keySpawnLevel) return nullptr;
  GameObject& key = scene().Instantiate(track.resources->templates.key, transform().position(), IDENTITY, parent);
  if (KeyPickup* pickup = key.GetComponent<KeyPickup>()) track.keys.push_back(pickup);
  return &key;
}

GameObject* PowerUpObjectSpawner::Spawn(Transform* parent, Track& track, TrackPiece* piece) {
  if (!track.resources) return nullptr;
  const std::vector<Template>& list = track.resources->templates.powerUps;
  const Template* chosen = nullptr;
  if (powerup == SpawnPowerupType::Random) {
    if (!list.empty()) {
      // A fresh key per element, stable ascending sort, first one: a uniform choice.
      std::vector<std::pair<float, size_t>> keyed;
      keyed.reserve(list.size());
      for (size_t i = 0; i < list.size(); ++i) keyed.emplace_back(Random::Global().Value01(), i);
      std::stable_sort(keyed.begin(), keyed.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      // With keys 0.7, 0.2 and 0.5 the sorted front is 0.2, which carries index 1, so list[1] is
      // taken.
      chosen = &list[keyed.front().second];
    }
  } else {
    for (const Template& candidate : list) {
      const PowerupItem* item = candidate.valid() ? candidate.root().GetComponent<PowerupItem>() : nullptr;
      // Compared by number, so a Weapon wish matches an item type of 1 and a Magnet wish 2; the
      // first match in list order wins.
      if (item && static_cast<int>(item->type) == static_cast<int>(powerup)) {
        chosen = &candidate;
        break;
      }
    }
  }
  // The random branch does not look at validity, so an invalid template it drew is turned away
  // here.
  if (!chosen || !chosen->valid()) return nullptr;
  GameObject& object = InstantiateObject(*chosen, transform().position(), IDENTITY, parent);
  if (PowerupItem* item = object.GetComponent<PowerupItem>()) {
    item->parentTrackPiece = piece;
    track.powerUps.push_back(item);
  }
  return &object;
}

}  // namespace velora
