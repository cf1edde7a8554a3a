/*
 * Builds the world's share of the game scene from two settings files: light, camera, scenery
 * anchors and the World object. The camera knows nothing of the track; it gets functions that look
 * up the current world, track and shop at each call. That is why it can be wired here before World
 * is created and before any track is built. ReadPlacedPlayer and TrackPoint return false until
 * there is something to read. The step runs at the base level order, so steps with an offset, such
 * as the race logic's, find the world in place.
 */
#include "game/scene/world_scene.hpp"

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/shader_globals.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/the.hpp"
#include "game/racing/pawn.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/scene/game.hpp"
#include "game/scene/game_scene_links.hpp"
#include "game/shop/shop_screen.hpp"
#include "game/track/track.hpp"
#include "game/world/background_props.hpp"
#include "game/world/camera_settings.hpp"
#include "game/world/curved_world.hpp"
#include "game/world/game_camera.hpp"
#include "game/world/world.hpp"
#include "game/world/world_settings.hpp"

namespace velora {
namespace {

// The seat's height in the vehicle's own frame: the seats hang under the vehicle's pivots, which
// a flip turns, so the heights are added up the tree rather than read from the posed frame.
float SeatHeight(const CharSkin& rider, const PawnSkin* vehicle) {
  float height = 0.0f;
  const Transform* stop = vehicle ? &vehicle->transform() : nullptr;
  // Adds local heights from the rider's holder up to the vehicle, whose own height is left out: a
  // holder at 0.5 under a pivot at 0.3 gives 0.8. A null holder gives 0. Without a vehicle the
  // walk goes on to the root.
  for (const Transform* t = rider.parentHolder; t && t != stop; t = t->parent()) height += t->localPosition.y;
  return height;
}

// The camera follows the player's pawn the track placed: its path-space frame, place in the
// pipe, speeds, contact with the floor and the height of its first rider's seat.
bool ReadPlacedPlayer(CameraPlayerView& out) {
  const Track* track = The::world ? The::world->track : nullptr;
  // Returning false leaves `out` untouched, so the caller must not read it then.
  if (!track || !track->player) return false;
  const Pawn& pawn = *AsPawn(track->player);
  // The pawn's z is its distance along the track; the same value picks the path point below.
  out.trackPosition = pawn.position.z;
  out.forwardSpeed = pawn.velocity.z;
  out.baseMaxSpeed = pawn.baseMaxSpeed;
  out.absoluteMaxSpeed = pawn.GetAbsoluteMaxSpeed();
  out.pathLocalPosition = pawn.pathLocalPosition;
  out.pathLocalRotation = pawn.pathLocalRotation;
  // A pawn with its own path-space transform is read from it; otherwise the frame is sampled from
  // the track at the pawn's distance.
  if (pawn.pathSpace) {
    out.pathSpacePosition = pawn.pathSpace->position();
    out.pathSpaceRotation = pawn.pathSpace->rotation();
  } else {
    const Track::PathPoint point = track->GetPointAtPosition(pawn.position.z);
    out.pathSpacePosition = point.position;
    out.pathSpaceRotation = point.rotation;
  }
  out.rotation = pawn.transform().rotation();
  out.normalPhysics = pawn.physicsMode == Pawn::PhysicsMode::Normal;
  out.grounded = pawn.grounded;
  out.floorObjectFound = pawn.floorObjectFound;
  out.fallenFromFloorObject = pawn.fallenFromFloorObject;
  // The list may be empty and its first entry null; both give a rider height of 0.
  const CharSkin* rider = pawn.charSkins.empty() ? nullptr : pawn.charSkins.front();
  out.riderHeight = rider ? SeatHeight(*rider, pawn.vehicleSkin) : 0.0f;
  return true;
}

bool TrackPoint(float position, Vec3& point, Quat& rotation) {
  const Track* track = The::world ? The::world->track : nullptr;
  // Without nodes there is no path to sample, so the point and rotation stay as the caller had
  // them.
  if (!track || track->pathNodes.empty()) return false;
  const Track::PathPoint p = track->GetPointAtPosition(position);
  point = p.position;
  rotation = p.rotation;
  return true;
}

// The camera's speed-lines effect: streaks born on a ring around the track ahead that rush past
// the camera, fading out before they reach the lens; the camera sets how many, how big, how
// opaque and how long their trails are.
void AddSpeedLines(GameCamera& camera, const CameraSettings::SpeedLinesEffect& look) {
  // A child of the camera, so the place where streaks are born travels with it.
  GameObject& object = camera.scene().CreateGameObject("SpeedLines", &camera.transform());
  ParticleSystem& lines = object.AddComponent<ParticleSystem>();
  // The effect does not start by itself; the camera gets the pointer below and drives it.
  lines.main.playOnAwake = false;
  lines.main.loop = true;
  lines.main.startLifetime = look.startLifetime;
  lines.main.startSpeed = look.startSpeed;
  lines.main.startSize = look.startSize;
  lines.main.maxParticles = look.maxParticles;
  // Streaks already born stay in world space while the camera moves on, which makes them rush
  // past. In local space they would be carried along with it.
  lines.main.simulationSpace = ParticleSystem::SimulationSpace::World;
  lines.shape.angle = 0.0f;
  lines.shape.radius = look.radius;
  lines.shape.radiusThickness = look.radiusThickness;
  // In the camera's own frame, so the ring lies `ahead` units in front wherever the camera turns.
  lines.shape.position = Vec3(0.0f, 0.0f, look.ahead);
  lines.cameraFade.fadeNear = look.cameraFadeNear;
  lines.cameraFade.fadeFar = look.cameraFadeFar;
  lines.colorOverLifetime.enabled = true;
  camera.speedParticles = &lines;
}

}  // namespace

void WorldScene::Build(Scene& scene, const std::string& contentFolder) {
  GameSceneLinks::Install();
  WorldSettings settings;
  std::string error;
  // A failed load is logged and the build goes on with what `settings` holds, so a level still
  // comes up.
  if (!WorldSettings::LoadFile(WorldSettings::FilePath(contentFolder), settings, error)) Log::Error(error);
  Material::SetGlobalVector(ShaderGlobals::AMBIENT_COLOR, settings.ambientColor);

  GameObject& sun = scene.CreateGameObject("Sun");
  sun.transform().SetLocalEulerAngles(settings.sunRotation);
  sun.AddComponent<Light>().intensity = settings.sunIntensity;

  GameObject& cameraObject = scene.CreateGameObject("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.AddComponent<Camera>();
  GameCamera& camera = cameraObject.AddComponent<GameCamera>();
  CameraSettings cameraSettings;
  // If the file cannot be loaded, the camera keeps its own values; the speed lines below are still
  // made, from what `cameraSettings` holds.
  if (CameraSettings::LoadFile(CameraSettings::FilePath(contentFolder), cameraSettings, error))
    camera.ApplySettings(cameraSettings);
  else
    Log::Error(error);
  AddSpeedLines(camera, cameraSettings.speedLines);
  // From here on the links are filled with functions, not values: each looks up its object when
  // the camera asks, as the world and the scenery are created further down.
  camera.links.player = ReadPlacedPlayer;
  camera.links.pointAtPosition = TrackPoint;
  camera.links.shopTabOrientation = [] { return ShopScreen::CurrentTabOrientation(); };
  // Answers false while there is no world or track.
  camera.links.bonusTrack = [] { return The::world && The::world->track && The::world->track->type == Track::TrackType::Bonus; };
  camera.links.backgroundProps = []() -> Transform* {
    return The::backgroundProps ? &The::backgroundProps->transform() : nullptr;
  };

  GameObject& background = scene.CreateGameObject("BackgroundProps");
  background.AddComponent<BackgroundProps>().CreateAnchors(settings.backgroundAnchors);

  GameObject& worldObject = scene.CreateGameObject("World");
  worldObject.AddComponent<CurvedWorld>(settings.curvature);
  World& world = worldObject.AddComponent<World>();
  // This holder hangs under the world object and follows its transform, while the garbage holder
  // below is a root object and does not.
  world.environmentObjectHolder = &scene.CreateGameObject("EnvironmentObjectHolder", &worldObject.transform()).transform();
  world.garbageHolder = &scene.CreateGameObject("GarbageHolder").transform();
  world.finishSlowMotionDuration = settings.finishSlowMotionDuration;
  world.finishSlowMotionScale = settings.finishSlowMotionScale;
}

void WorldScene::AddSetupSteps(const std::string& contentFolder) {
  // The folder is captured by value because the step runs after this function has returned.
  Game::AddSceneSetup(Game::GAME_SCENE, "world", Game::ORDER_LEVEL,
                      [contentFolder](Scene& scene) { Build(scene, contentFolder); });
}

}  // namespace velora
