/*
 * Fills a scene in one call with fixed scenery, a moving block and its effects, to show the
 * renderer without any game content. Build applies the render settings, places camera and sun,
 * then hangs all unmoving meshes under one "Level" object and batches them. The runner is made
 * afterwards and outside that object, since it moves each frame: its DemoSlider component rewrites
 * its position, and the trail and sparks attached to it follow. AddMesh and Scenery are the shared
 * helpers for the meshes and their materials.
 */
#include "demo_scene.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_primitives.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/static_batch.hpp"
#include "engine/render/trail_renderer.hpp"
#include "engine/scene/scene.hpp"

namespace velora {
namespace {
// Used for both the pipe's mesh and the height of the blocks, so that they keep touching when it
// changes.
constexpr float PIPE_RADIUS = 9.0f;

// Slides its object to and fro along the pipe, so the trail has something to follow.
class DemoSlider : public ComponentOf<DemoSlider> {
 public:
  // The centre of the swing, in the parent's space. Set it after adding the component, or the
  // object swings about zero.
  Vec3 origin{0.0f};
 protected:
  void Update() override {
    const float t = static_cast<float>(Time::time());
    // Worked out from the clock rather than added up per frame, so the path does not drift with
    // the frame rate. It swings 3 units sideways in about 4.8 s and 12 units lengthwise in about
    // 10.5 s.
    transform().SetLocalPosition(origin + Vec3(3.0f * std::sin(t * 1.3f), 0.0f, 12.0f * std::sin(t * 0.6f)));
  }
};

// Makes a new material on each call, so colouring one leaves the others alone.
MaterialPtr Scenery(const char* name) { return std::make_shared<Material>(name, "Scenery"); }

MeshRenderer& AddMesh(Scene& scene, const char* name, MeshPtr mesh, MaterialPtr material, const Vec3& position,
                      Transform* parent = nullptr) {
  GameObject& o = scene.CreateGameObject(name, parent);
  o.transform().SetLocalPosition(position);
  auto& r = o.AddComponent<MeshRenderer>();
  r.mesh = std::move(mesh);
  r.sharedMaterial = std::move(material);
  return r;
}
}  // namespace

void DemoScene::Build(Scene& scene, const RenderSettings& settings) {
  settings.Apply();

  GameObject& cameraObject = scene.CreateGameObject("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.transform().SetLocalPosition(Vec3(0.0f, 9.0f, -14.0f));
  cameraObject.transform().SetLocalEulerAngles(Vec3(18.0f, 0.0f, 0.0f));
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = 60.0f;
  camera.farClipPlane = settings.fogEnd;  // as a level's sky sets it

  GameObject& sun = scene.CreateGameObject("Sun");
  sun.transform().SetLocalEulerAngles(Vec3(50.0f, -35.0f, 0.0f));
  sun.AddComponent<Light>().intensity = 0.7f;

  // The parent of everything that stays still, and the root handed to the batching below.
  GameObject& level = scene.CreateGameObject("Level");
  AddMesh(scene, "Ground",
          MeshPrimitives::Plane(400.0f, 600.0f, 24, Vec4(0.45f, 0.75f, 0.4f, 1.0f), Vec4(0.38f, 0.66f, 0.35f, 1.0f)),
          Scenery("Ground"), Vec3(0.0f, -0.05f, 250.0f), &level.transform())
      .isStatic = true;
  AddMesh(scene, "Pipe",
          MeshPrimitives::Pipe(PIPE_RADIUS, 400.0f, 200.0f, 14, 40, Vec4(0.82f, 0.84f, 0.9f, 1.0f),
                               Vec4(0.7f, 0.74f, 0.86f, 1.0f)),
          Scenery("Pipe"), Vec3(0.0f, 0.0f, -10.0f), &level.transform())
      .isStatic = true;

  // Blocks along the pipe in a few palette colours, batched into one draw per colour.
  const Vec4 colors[] = {{0.95f, 0.35f, 0.3f, 1.0f}, {1.0f, 0.8f, 0.25f, 1.0f}, {0.3f, 0.6f, 0.95f, 1.0f}};
  // Three shared materials, ten blocks each; one material per block would defeat the batching.
  MaterialPtr blockMaterials[3];
  for (int i = 0; i < 3; ++i) {
    blockMaterials[i] = Scenery("Block");
    blockMaterials[i]->color = colors[i];
  }
  const MeshPtr block = MeshPrimitives::Box(Vec3(2.0f, 2.0f, 2.0f));
  for (int i = 0; i < 30; ++i) {
    const float z = 12.0f + static_cast<float>(i) * 11.0f;
    // Steps through -5, 0, 5, -2.5 and 2.5, then repeats. It stays well inside the radius, which
    // the square root below needs.
    const float x = static_cast<float>((i * 7) % 5 - 2) * 2.5f;
    // Resting on the pipe's curved floor.
    const float floor = PIPE_RADIUS - std::sqrt(PIPE_RADIUS * PIPE_RADIUS - x * x);
    AddMesh(scene, "Block", block, blockMaterials[i % 3], Vec3(x, floor + 1.0f, z), &level.transform()).isStatic = true;
  }
  // Side scenery beyond the pipe.
  const MeshPtr tower = MeshPrimitives::Box(Vec3(6.0f, 24.0f, 6.0f), Vec4(0.8f, 0.6f, 0.9f, 1.0f));
  MaterialPtr towerMaterial = Scenery("Tower");
  for (int i = 0; i < 12; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    AddMesh(scene, "Tower", tower, towerMaterial, Vec3(side * 28.0f, 12.0f, static_cast<float>(i) * 30.0f),
            &level.transform())
        .isStatic = true;
  }
  // Has to follow the last static mesh, as it can only combine what already hangs under the level.
  StaticBatching::Combine(level);

  // A moving block with a trail, and sparks above it.
  MaterialPtr runnerMaterial = Scenery("Runner");
  runnerMaterial->color = Vec4(0.2f, 0.9f, 0.6f, 1.0f);
  MeshRenderer& runner =
      AddMesh(scene, "Runner", MeshPrimitives::Box(Vec3(1.6f, 1.2f, 2.6f)), runnerMaterial, Vec3(0.0f, 0.6f, 20.0f));
  // Repeats the start position because the slider overwrites the whole local position at its first
  // update.
  runner.gameObject().AddComponent<DemoSlider>().origin = Vec3(0.0f, 0.6f, 20.0f);
  auto& trail = runner.gameObject().AddComponent<TrailRenderer>();
  trail.time = 0.8f;
  trail.startWidth = 1.2f;
  trail.startColor = Vec4(0.4f, 1.0f, 0.8f, 0.9f);

  GameObject& sparks = scene.CreateGameObject("Sparks", &runner.transform());
  sparks.transform().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
  sparks.transform().SetLocalEulerAngles(Vec3(-90.0f, 0.0f, 0.0f));  // emit upwards
  auto& particles = sparks.AddComponent<ParticleSystem>();
  particles.main.startLifetime = 1.2f;
  particles.main.startSpeed = 6.0f;
  particles.main.startSize = 0.35f;
  particles.main.startColor = Vec4(1.0f, 0.85f, 0.4f, 1.0f);
  particles.main.gravityModifier = 0.8f;
  particles.main.simulationSpace = ParticleSystem::SimulationSpace::World;
  particles.emission.rateOverTime = 40.0f;
  particles.emission.bursts = {{0.0f, 30}};
  particles.shape.angle = 30.0f;
  particles.colorOverLifetime.enabled = true;
}

}  // namespace velora
