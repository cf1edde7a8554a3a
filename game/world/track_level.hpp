#pragma once
// Assembles one level's track in a scene from the authored content, the way a level starts: a
// registry filled from content/, the environment variation the counters choose (a random bonus
// environment on bonus levels, drawn before the track seeds its generator), a world object with
// its decoration holder, and the "Track" under it.
#include "game/world/track_content.hpp"
#include "game/track/track_links.hpp"

namespace velora {

class GameObject;
class ResourceManager;
class Scene;
class Track;

struct TrackLevel {
  GameObject* world = nullptr;
  ResourceManager* resources = nullptr;
  Track* track = nullptr;
  const Environment* environment = nullptr;
  const Environment::EnvironmentVariation* variation = nullptr;
};

// `links` must outlive the level; its variation and decoration holder are set here.
TrackLevel BuildTrackLevel(Scene& scene, TrackLinks& links,
                           TrackContent::RacerControl control = TrackContent::RacerControl::Game);

// The save's counters as the track reads them.
LevelCounters CountersFromSave();

}  // namespace velora
