// Physics costs the game pays every frame: ray casts against a populated track and one fixed
// step of a few dozen bodies. Allocations are counted twice: ours through the global
// operator new, the physics library's through its own allocator hook.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_memory.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/scene_physics.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/scene/engine.hpp"

#include "allocation_counter.hpp"

using velora::bench::AllocationProbe;

namespace {

using namespace velora;

// Fills the world with static boxes, one body and one collider each. The draws sit in braced
// lists, which C++ evaluates left to right, so a given seed yields the same layout; as plain
// function arguments their order would be unspecified.
void ScatterBoxes(PhysicsWorld& world, Random& random, int count) {
  for (int i = 0; i < count; ++i) {
    BodyDesc body;
    body.type = PhysicsBody::Type::Static;
    body.position = {random.Range(-50.0f, 50.0f), random.Range(0.0f, 20.0f), random.Range(-50.0f, 50.0f)};
    body.rotation = math::Euler(0, random.Range(0.0f, 360.0f), 0);
    PhysicsBody* b = world.CreateBody(body);
    ColliderDesc collider;
    collider.shape = ColliderShape::Box({random.Range(0.5f, 4.0f), random.Range(0.5f, 4.0f), random.Range(0.5f, 4.0f)});
    // Mixed layers give the ray benchmark's mask something to reject.
    collider.layer = random.Range(0, 4);
    world.AddCollider(*b, collider);
  }
}

struct Ray {
  Vec3 origin;
  Vec3 direction;
};

void BM_Raycast500Boxes(benchmark::State& state) {
  PhysicsWorld world;
  Random random(11);
  ScatterBoxes(world, random, 500);
  // The rays are drawn before timing starts, so the loop measures casting and not the random
  // generator. The size must stay a power of two for the `& 1023` below to wrap: use 1024 gives
  // 1024 & 1023 = 0, the first ray again.
  std::vector<Ray> rays(1024);
  for (Ray& r : rays) {
    r.origin = {random.Range(-50.0f, 50.0f), random.Range(0.0f, 20.0f), random.Range(-50.0f, 50.0f)};
    r.direction = random.OnUnitSphere();
    r.direction.y *= 0.25f;  // mostly along the ground, as the game's rays run
  }
  size_t next = 0;
  int64_t hits = 0;
  // Layers 0 to 2 only, so boxes on layer 3 are passed over.
  const uint32_t mask = LayerMatrix::Bit(0) | LayerMatrix::Bit(1) | LayerMatrix::Bit(2);
  const AllocationProbe probe;
  for (auto _ : state) {
    const Ray& r = rays[next++ & 1023];
    PhysicsRaycastHit hit;
    hits += world.Raycast(r.origin, r.direction, 100.0f, mask, hit);
    // Marks the hit as used, so the compiler cannot drop the work that fills it.
    benchmark::DoNotOptimize(hit);
  }
  probe.Report(state);
  // The share of casts that hit something, for example 300 hits in 1000 casts give 0.3. A shift in
  // it means the workload changed, so timings from before and after are not comparable.
  state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast500Boxes);

void BM_OverlapSphere500Boxes(benchmark::State& state) {
  PhysicsWorld world;
  Random random(12);
  ScatterBoxes(world, random, 500);
  std::vector<PhysicsCollider*> found;
  // Reserved before the probe starts and reused by each query, so the list's first growth is not
  // counted as an allocation of the query.
  found.reserve(64);
  int64_t total = 0;
  const AllocationProbe probe;
  for (auto _ : state) {
    // Unlike the rays, the centres are drawn inside the timed loop, so three random draws are part
    // of each measured query.
    const Vec3 centre = {random.Range(-50.0f, 50.0f), random.Range(0.0f, 20.0f), random.Range(-50.0f, 50.0f)};
    total += world.OverlapSphere(centre, 15.0f, PhysicsWorld::ALL_LAYERS, found);
  }
  probe.Report(state);
  state.counters["found_avg"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphere500Boxes);

// A scene like a race moment: a track floor, props tumbling, a kinematic pawn sweeping
// through them with a pick-up trigger, and static triggers along the way.
void BM_StepFewDozenBodies(benchmark::State& state) {
  PhysicsWorld world;
  Random random(13);
  BodyDesc floorBody;
  floorBody.type = PhysicsBody::Type::Static;
  // The floor is 1 thick and centred at -0.5, which puts its surface at y = 0.
  floorBody.position = {0, -0.5f, 0};
  PhysicsBody* floor = world.CreateBody(floorBody);
  ColliderDesc floorShape;
  floorShape.shape = ColliderShape::Box({60, 1, 60});
  world.AddCollider(*floor, floorShape);
  for (int i = 0; i < 8; ++i) {
    BodyDesc coin;
    coin.type = PhysicsBody::Type::Static;
    coin.position = {random.Range(-10.0f, 10.0f), 1.0f, random.Range(-10.0f, 10.0f)};
    ColliderDesc trigger;
    trigger.shape = ColliderShape::Sphere(0.6f);
    trigger.isTrigger = true;
    world.AddCollider(*world.CreateBody(coin), trigger);
  }
  std::vector<PhysicsBody*> props;
  for (int i = 0; i < 40; ++i) {
    BodyDesc prop;
    prop.position = {random.Range(-8.0f, 8.0f), random.Range(1.0f, 8.0f), random.Range(-8.0f, 8.0f)};
    PhysicsBody* b = world.CreateBody(prop);
    ColliderDesc shape;
    // Odd numbers become boxes and even ones spheres, 20 of each, so the solver meets both shapes
    // and their mixed contacts.
    shape.shape = i % 2 ? ColliderShape::Box(Vec3(random.Range(0.5f, 1.5f))) : ColliderShape::Sphere(random.Range(0.3f, 0.8f));
    world.AddCollider(*b, shape);
    props.push_back(b);
  }
  BodyDesc pawnBody;
  pawnBody.type = PhysicsBody::Type::Kinematic;
  PhysicsBody* pawn = world.CreateBody(pawnBody);
  ColliderDesc pawnShape;
  pawnShape.shape = ColliderShape::Box({1.5f, 1, 3});
  // Raised by half its height, so the box spans y = 0 to 1 while the body itself moves at y = 0.
  pawnShape.center = {0, 0.5f, 0};
  world.AddCollider(*pawn, pawnShape);
  ColliderDesc pickup;
  pickup.shape = ColliderShape::Sphere(2.0f);
  pickup.isTrigger = true;
  // A second collider on the same body: the solid box pushes props, while this wider trigger only
  // reports overlaps and travels with the pawn.
  world.AddCollider(*pawn, pickup);

  const float dt = 1.0f / 60.0f;
  int frame = 0;
  size_t events = 0;
  auto stepOnce = [&] {
    const float t = static_cast<float>(frame++) * dt;
    // Different rates in x and z make the pawn wander over the area within 10 of the origin, where
    // props and coins were placed, instead of repeating a short circle. The pose follows from the
    // frame count alone, so runs repeat.
    pawn->SetPose({10.0f * std::sin(t * 0.7f), 0, 10.0f * std::cos(t * 0.5f)}, math::Euler(0, t * 40.0f, 0));
    // Keep the props busy so the step never idles on sleeping bodies.
    if (frame % 90 == 0)
      for (PhysicsBody* p : props) p->AddForce({0, 6, 0}, PhysicsBody::ForceMode::VelocityChange);
    world.Step(dt);
    events += world.TriggerEvents().size() + world.ContactEvents().size();
  };
  // Warm: every pool and list has reached its high-water mark (600 steps were not always enough).
  for (int i = 0; i < 6000; ++i) stepOnce();
  // Created after the warm-up, so the growth of pools and lists stays out of the reported
  // allocations.
  const AllocationProbe probe;
  for (auto _ : state) stepOnce();
  probe.Report(state);
  state.counters["events_per_step"] =
      benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StepFewDozenBodies);

// The same through the scene: 50 track pieces of 10 static colliders each (every one checked
// for movement before the step), 40 props with rigid bodies and a kinematic pawn.
void BM_SceneStep500StaticColliders(benchmark::State& state) {
  // The clock is global, so whatever an earlier benchmark left in it is cleared first.
  Time::Reset();
  Engine engine;
  ScenePhysics physics(engine);
  Scene& scene = engine.scene();
  Random random(14);
  for (int p = 0; p < 50; ++p) {
    GameObject& piece = scene.CreateGameObject("piece");
    // Pieces stand 20 apart along z, the last at 980, and their walls are placed relative to them.
    // Props and pawn start near the origin, so the distant walls mainly cost the movement check.
    piece.transform().SetLocalPosition({0, 0, 20.0f * static_cast<float>(p)});
    GameObject& props = scene.CreateGameObject("props", &piece.transform());
    for (int i = 0; i < 10; ++i) {
      GameObject& wall = scene.CreateGameObject("wall", &props.transform());
      // Set relative to two parents, so a wall's world position depends on the whole chain above
      // it.
      wall.transform().SetLocalPosition({random.Range(-8.0f, 8.0f), random.Range(0.0f, 4.0f), random.Range(0.0f, 20.0f)});
      wall.AddComponent<BoxCollider>(Vec3(random.Range(0.5f, 3.0f)));
    }
  }
  GameObject& floor = scene.CreateGameObject("floor");
  floor.transform().SetLocalPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>(Vec3(60, 1, 60));
  std::vector<Rigidbody*> props;
  for (int i = 0; i < 40; ++i) {
    GameObject& prop = scene.CreateGameObject("prop");
    prop.transform().SetLocalPosition({random.Range(-8.0f, 8.0f), random.Range(1.0f, 8.0f), random.Range(-8.0f, 8.0f)});
    props.push_back(&prop.AddComponent<Rigidbody>());
    prop.AddComponent<SphereCollider>(random.Range(0.3f, 0.8f));
  }
  GameObject& pawn = scene.CreateGameObject("pawn");
  Rigidbody& pawnBody = pawn.AddComponent<Rigidbody>();
  // Kinematic, so the pawn goes where its transform is put and is not pushed about by the props.
  pawnBody.SetKinematic(true);
  pawn.AddComponent<BoxCollider>(Vec3(1.5f, 1, 3));

  const float dt = 1.0f / 60.0f;
  int frame = 0;
  auto stepOnce = [&] {
    const float t = static_cast<float>(frame++) * dt;
    // The pawn is moved through its transform, so the step also has to carry the change into the
    // physics world. The height of 0.5 replaces the collider offset used in the benchmark above:
    // the box is 1 high and its underside meets the floor at y = 0.
    pawn.transform().SetLocalPosition({10.0f * std::sin(t * 0.7f), 0.5f, 10.0f * std::cos(t * 0.5f)});
    if (frame % 90 == 0)
      for (Rigidbody* p : props) p->AddForce({0, 6, 0}, PhysicsBody::ForceMode::VelocityChange);
    // Steps the physics directly and not through Engine::Frame, so component updates and sequences
    // stay out of the measurement.
    physics.Step(dt);
  };
  // 3000 steps are 50 simulated seconds, with 33 kicks of the props, run before counting and
  // timing begin.
  for (int i = 0; i < 3000; ++i) stepOnce();
  const AllocationProbe probe;
  for (auto _ : state) stepOnce();
  probe.Report(state);
}
BENCHMARK(BM_SceneStep500StaticColliders);

}  // namespace
