// Particle systems and trails: emission by rate and bursts, lifetimes, gravity, simulation
// space, the cycle, the camera-facing quads, and the ribbons behind moving objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/trail_renderer.hpp"
#include "engine/scene/engine.hpp"
#include "support/recording_render_device.hpp"

using namespace velora;

namespace {

// Steps particle systems and trail renderers by hand and checks the counts, per-particle values
// and mesh geometry that come out. Most tests take a quiet system from MakeSystem, set the module
// under test, call Play, then add particles with Emit or let Run step Simulate, and read
// particles() or BuildMesh. Trails work the same way through Sample and BuildMesh, with the time
// passed in. Only the last two tests go further, one through Engine::Frame and the other through
// Renderer into a recording device.
class EffectsTest : public ::testing::Test {
 protected:
  // Both calls are static and reset state shared by the whole process, so without them a test
  // could see the clock or the material globals left by the one before it.
  void SetUp() override {
    Time::Reset();
    Material::ClearGlobals();
  }
  // Returns a system that does nothing unless told to: no rate, no start on its own, and a life
  // and cycle of 100 seconds, far beyond any run here, so nothing dies or loops unless a test
  // shortens them. The scene owns the object; the reference is good while the object exists.
  ParticleSystem& MakeSystem() {
    auto& p = engine.scene().CreateGameObject("Effect").AddComponent<ParticleSystem>();
    p.main.playOnAwake = false;
    p.main.startLifetime = 100.0f;
    p.main.duration = 100.0f;
    p.emission.rateOverTime = 0.0f;
    return p;
  }
  // Takes whole steps only, so a length that is no multiple of the step overshoots: 0.12 seconds
  // at 0.05 takes three steps.
  static void Run(ParticleSystem& p, float seconds, float step = 0.05f) {
    // The slack of 1e-4 absorbs the rounding of the summed t; without it, a sum just short of the
    // end would add one step too many and upset the exact counts.
    for (float t = 0.0f; t < seconds - 1e-4f; t += step) p.Simulate(step);
  }

  // GoogleTest builds a new fixture for each test, so every test begins with its own engine and
  // scene.
  Engine engine;
};

// The expected count is the rate times the seconds plus the bursts whose time has come: the last
// row gives 10 + 5 + 7 = 22. Nothing dies within the run, so the live count equals the number
// emitted.
TEST_F(EffectsTest, RateAndBurstsEmitTheirCounts) {
  struct Case {
    const char* name;
    float rate;
    std::vector<ParticleSystem::Burst> bursts;
    float seconds;
    int expected;
  };
  const Case cases[] = {
      {"rate only", 20.0f, {}, 1.0f, 20},
      {"rate over half a second", 20.0f, {}, 0.5f, 10},
      {"burst at the start", 0.0f, {{0.0f, 25}}, 0.05f, 25},
      {"burst not reached yet", 0.0f, {{2.0f, 25}}, 1.0f, 0},
      {"two bursts and a rate", 10.0f, {{0.0f, 5}, {0.5f, 7}}, 1.0f, 22},
  };
  for (const Case& c : cases) {
    ParticleSystem& p = MakeSystem();
    p.emission.rateOverTime = c.rate;
    p.emission.bursts = c.bursts;
    p.Play();
    Run(p, c.seconds);
    EXPECT_EQ(p.particleCount(), c.expected) << c.name;
  }
}

TEST_F(EffectsTest, ALoopingCycleFiresItsBurstsAgainAndAOneShotStopsEmitting) {
  ParticleSystem& looping = MakeSystem();
  looping.main.duration = 1.0f;
  looping.emission.bursts = {{0.0f, 3}};
  looping.Play();
  // Ending in mid-cycle keeps rounding of the summed time from deciding whether a burst on a cycle
  // boundary has fired.
  Run(looping, 2.5f);
  EXPECT_EQ(looping.particleCount(), 9);  // at 0, 1 and 2 seconds
  EXPECT_TRUE(looping.isPlaying());

  ParticleSystem& once = MakeSystem();
  once.main.duration = 1.0f;
  once.main.loop = false;
  // Longer than the run of 1.5 seconds below, so all ten particles of the one-second cycle are
  // still there when they are counted.
  once.main.startLifetime = 2.0f;
  once.emission.rateOverTime = 10.0f;
  once.Play();
  Run(once, 1.5f);
  // A one-shot stops playing when its cycle ends but counts as alive until its last particle is
  // gone; the two states are checked apart.
  EXPECT_FALSE(once.isPlaying());
  EXPECT_EQ(once.particleCount(), 10);
  EXPECT_TRUE(once.isAlive());
  Run(once, 2.0f);  // every particle has lived its two seconds
  EXPECT_EQ(once.particleCount(), 0);
  EXPECT_FALSE(once.isAlive());
}

TEST_F(EffectsTest, ParticlesDieAtTheirLifetimeAndTheCountStaysUnderTheMaximum) {
  ParticleSystem& p = MakeSystem();
  p.main.startLifetime = 0.5f;
  p.emission.rateOverTime = 40.0f;
  p.Play();
  Run(p, 3.0f);
  // 40 a second times a life of 0.5 gives 20. One step of 0.05 emits two particles, which is the
  // tolerance, as births and deaths fall on step boundaries.
  EXPECT_NEAR(p.particleCount(), 20, 2);  // half a second's worth is alive
  for (const auto& particle : p.particles()) EXPECT_LT(particle.age, 0.5f);

  ParticleSystem& capped = MakeSystem();
  capped.main.maxParticles = 15;
  capped.Play();
  // The request for 40 is cut to the 15 that fit; the rest are dropped.
  capped.Emit(40);
  EXPECT_EQ(capped.particleCount(), 15);

  // With true the living particles go at once, instead of being left to run out their lives.
  capped.Stop(true);
  EXPECT_EQ(capped.particleCount(), 0);
  EXPECT_FALSE(capped.isPlaying());
}

TEST_F(EffectsTest, ParticlesLeaveAlongTheConeWithTheirStartValuesAndFallWithGravity) {
  ParticleSystem& p = MakeSystem();
  p.transform().SetRotation(math::Euler(-90, 0, 0));  // forward is up
  // World space keeps the velocities in world axes, so y below really is up despite the turned
  // emitter.
  p.main.simulationSpace = ParticleSystem::SimulationSpace::World;
  p.main.startSpeed = 10.0f;
  p.main.startSize = 0.5f;
  p.main.startSizeMultiplier = 2.0f;
  p.main.startColor = Vec4(1, 0, 0, 1);
  p.shape.angle = 10.0f;
  p.Play();
  p.Emit(50);
  for (const auto& particle : p.particles()) {
    EXPECT_NEAR(glm::length(particle.velocity), 10.0f, 1e-3);
    // A direction within 10 degrees of the axis keeps at least cos(10°) of its speed along it,
    // about 9.85 of 10.
    EXPECT_GT(particle.velocity.y, 10.0f * std::cos(10.0f * math::DEG2RAD) - 1e-3f);
    // Start size times its multiplier: 0.5 * 2.
    EXPECT_FLOAT_EQ(particle.size, 1.0f);
    EXPECT_EQ(particle.color, Vec4(1, 0, 0, 1));
  }

  ParticleSystem& falling = MakeSystem();
  falling.main.simulationSpace = ParticleSystem::SimulationSpace::World;
  falling.main.startSpeed = 0.0f;
  falling.main.gravityModifier = 2.0f;
  falling.Play();
  falling.Emit(1);
  // Starting at rest, one second at twice gravity ends at -19.62, whatever the number of steps.
  Run(falling, 1.0f, 0.01f);
  EXPECT_NEAR(falling.particles()[0].velocity.y, -2.0f * 9.81f, 1e-2);
}

TEST_F(EffectsTest, ARingOfAThinBandStartsItsParticlesNearTheRimAroundItsCentre) {
  struct Case {
    float thickness;
    float minRadius;  // of a disc of radius 10
  };
  // The inner edge is radius * (1 - thickness): 0.25 leaves a band from 7.5 to 10, 0 only the rim,
  // and 1 the whole disc.
  const Case cases[] = {{0.0f, 10.0f}, {0.25f, 7.5f}, {1.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thickness);
    ParticleSystem& p = MakeSystem();
    p.shape.angle = 0.0f;
    p.shape.radius = 10.0f;
    p.shape.radiusThickness = c.thickness;
    // The offset lies along the emitter's forward axis, so each particle should start at z 30, in
    // a flat disc around the shifted centre.
    p.shape.position = Vec3(0.0f, 0.0f, 30.0f);
    p.Play();
    p.Emit(200);
    float nearest = 100.0f;
    for (const ParticleSystem::Particle& particle : p.particles()) {
      EXPECT_NEAR(particle.position.z, 30.0f, 1e-4f);
      const float r = std::hypot(particle.position.x, particle.position.y);
      EXPECT_GE(r, c.minRadius - 1e-3f);
      EXPECT_LE(r, 10.0f + 1e-3f);
      // The closest start must lie within the inner tenth of the band, so below about 7.75 for the
      // band from 7.5 to 10.
      nearest = std::fmin(nearest, r);
    }
    // The band is filled, not just its inner edge.
    EXPECT_LT(nearest, c.minRadius + 0.1f * (10.0f - c.minRadius) + 1e-3f);
  }
}

TEST_F(EffectsTest, ParticlesNearTheLensFadeAndTheClosestAreNotDrawn) {
  // One particle each at a distance in front of the camera at the origin, looking along +z.
  ParticleSystem& p = MakeSystem();
  p.main.simulationSpace = ParticleSystem::SimulationSpace::World;
  p.main.startSpeed = 0.0f;
  p.shape.angle = 0.0f;
  p.cameraFade.fadeNear = 4.0f;
  p.cameraFade.fadeFar = 12.0f;
  p.Play();
  p.Emit(1);
  Mesh mesh;
  const Vec3 camera(0.0f), right(1.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
  struct Case {
    float distance;
    bool drawn;
    float alpha;
  };
  // Alpha rises in a line from fadeNear to fadeFar: at 8 it is (8 - 4) / (12 - 4) = 0.5. A
  // particle exactly at fadeNear is already left out, and beyond fadeFar it stays at 1.
  const Case cases[] = {{2.0f, false, 0.0f}, {4.0f, false, 0.0f}, {8.0f, true, 0.5f}, {12.0f, true, 1.0f}, {40.0f, true, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    p.Clear();
    // The move has to come before Emit, as a world-space particle keeps the place where it was
    // born.
    p.transform().SetPosition(Vec3(0.0f, 0.0f, c.distance));
    p.Emit(1);
    ASSERT_EQ(p.BuildMesh(mesh, camera, right, up), c.drawn);
    if (c.drawn) {
      ASSERT_EQ(mesh.colors.size(), 4u);
      EXPECT_NEAR(mesh.colors[0].w, c.alpha, 1e-4f);
    } else {
      EXPECT_TRUE(mesh.positions.empty());
    }
  }
  // A streak counts by its nearest point: one rushing past the lens, its head 20 ahead and its
  // tail behind the camera, is not drawn although its head is far.
  p.Clear();
  p.trails.enabled = true;
  p.trails.lifetime = 1.0f;
  // The negative speed sends the particle backwards, from z 50 towards the camera; with a trail of
  // one second the streak grows to 30 units.
  p.main.startSpeed = -30.0f;
  p.transform().SetPosition(Vec3(0.5f, 0.0f, 50.0f));
  p.Emit(1);
  p.Simulate(1.0f);  // head at z 20, tail at 50, rushing toward the camera
  ASSERT_TRUE(p.BuildMesh(mesh, camera, right, up));  // the streak from 50 to 20 is far enough
  p.Simulate(0.9f);  // head at -7: the streak from 23 to -7 passes 0.5 from the lens
  EXPECT_FALSE(p.BuildMesh(mesh, camera, right, up));
}

TEST_F(EffectsTest, ARangeStartsEachParticleBetweenItsTwoColours) {
  ParticleSystem& p = MakeSystem();
  p.main.startColorRange = true;
  p.main.startColor = Vec4(1, 0, 0, 1);
  p.main.startColorMax = Vec4(0, 0, 1, 1);
  p.Play();
  p.Emit(200);
  float leastRed = 1.0f, mostRed = 0.0f;
  for (const auto& particle : p.particles()) {
    // One blend factor drives all channels, so red is 1 - t and blue is t. A separate random draw
    // for each channel would break the sum.
    EXPECT_NEAR(particle.color.x + particle.color.z, 1.0f, 1e-4f) << "on the way from one to the other";
    EXPECT_FLOAT_EQ(particle.color.y, 0.0f);
    EXPECT_FLOAT_EQ(particle.color.w, 1.0f);
    leastRed = std::min(leastRed, particle.color.x);
    mostRed = std::max(mostRed, particle.color.x);
  }
  EXPECT_LT(leastRed, 0.1f);
  EXPECT_GT(mostRed, 0.9f) << "the whole range is drawn";
}

TEST_F(EffectsTest, FallingParticlesBounceOffAPlaneAndNeverGoThrough) {
  for (const auto space : {ParticleSystem::SimulationSpace::World, ParticleSystem::SimulationSpace::Local}) {
    SCOPED_TRACE(space == ParticleSystem::SimulationSpace::World ? "world space" : "local space");
    ParticleSystem& p = MakeSystem();
    p.transform().SetPosition(Vec3(0, 5, 0));
    p.main.simulationSpace = space;
    p.main.startSpeed = 0.0f;
    p.main.gravityModifier = 1.0f;
    p.collision.enabled = true;
    p.collision.bounce = 0.5f;
    p.collision.planes[0] = {true, Vec3(0, 1, 0), Vec3(0, 1, 0)};  // a floor at height 1, in the world
    p.Play();
    p.Emit(1);
    float lowest = 100.0f, fastestUp = 0.0f;
    // 200 steps make one second. The fall of 4 units takes about 0.9 seconds, so the first bounce
    // happens within the loop.
    for (int i = 0; i < 200; ++i) {
      p.Simulate(0.005f);
      const auto& particle = p.particles().front();
      // Local positions are relative to the emitter at height 5, so that is added back before
      // comparing with the world-space floor.
      const float height = particle.position.y + (space == ParticleSystem::SimulationSpace::Local ? 5.0f : 0.0f);
      lowest = std::min(lowest, height);
      fastestUp = std::max(fastestUp, particle.velocity.y);
    }
    EXPECT_GE(lowest, 1.0f - 1e-4f) << "never under the floor";
    // It hits the floor after falling 4 units, at sqrt(2 g 4), and leaves it at half that.
    EXPECT_NEAR(fastestUp, 0.5f * std::sqrt(2.0f * 9.81f * 4.0f), 0.1f);
  }
  ParticleSystem& off = MakeSystem();
  off.main.startSpeed = 0.0f;
  off.main.gravityModifier = 1.0f;
  off.collision.planes[0] = {true, Vec3(0, 1, 0), Vec3(0, 1, 0)};  // set, but collisions off
  off.Play();
  off.Emit(1);
  // Free fall covers about 4.9 units in this second, which leaves room under the limit of 4.
  Run(off, 1.0f, 0.01f);
  EXPECT_LT(off.particles().front().position.y, -4.0f) << "with the module off it falls through";
}

TEST_F(EffectsTest, WorldSpaceParticlesStayBehindAMovingEmitterLocalOnesGoWithIt) {
  for (const auto space : {ParticleSystem::SimulationSpace::World, ParticleSystem::SimulationSpace::Local}) {
    ParticleSystem& p = MakeSystem();
    p.main.simulationSpace = space;
    p.main.startSpeed = 0.0f;
    p.Play();
    p.Emit(1);
    // Moved after the particle was born: a local position gets the emitter's transform when the
    // mesh is built, a world position does not.
    p.transform().SetPosition(Vec3(10, 0, 0));
    Mesh mesh;
    ASSERT_TRUE(p.BuildMesh(mesh, Vec3(0, 0, -10), Vec3(1, 0, 0), Vec3(0, 1, 0)));
    const float x = mesh.bounds.center().x;
    EXPECT_NEAR(x, space == ParticleSystem::SimulationSpace::World ? 0.0f : 10.0f, 1e-4);
  }
}

TEST_F(EffectsTest, TheSameSeedGivesTheSameParticles) {
  ParticleSystem& a = MakeSystem();
  ParticleSystem& b = MakeSystem();
  for (ParticleSystem* p : {&a, &b}) {
    p->main.randomSeed = 42;
    // A wide cone and a radius make both direction and start position depend on the random
    // numbers, so equal positions mean equal draws in equal order.
    p->shape.angle = 40.0f;
    p->shape.radius = 2.0f;
    p->emission.rateOverTime = 30.0f;
    p->Play();
    Run(*p, 1.0f);
  }
  ASSERT_EQ(a.particleCount(), b.particleCount());
  for (int i = 0; i < a.particleCount(); ++i) EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
}

TEST_F(EffectsTest, QuadsFaceTheCameraAndStreakAlongTheirVelocityWithTrails) {
  ParticleSystem& p = MakeSystem();
  p.main.simulationSpace = ParticleSystem::SimulationSpace::World;
  p.main.startSpeed = 0.0f;
  p.main.startSize = 2.0f;
  p.colorOverLifetime.enabled = true;
  p.Play();
  p.Emit(1);
  Mesh quad;
  ASSERT_TRUE(p.BuildMesh(quad, Vec3(0, 0, -10), Vec3(1, 0, 0), Vec3(0, 1, 0)));
  ASSERT_EQ(quad.positions.size(), 4u);
  ASSERT_EQ(quad.indices.size(), 6u);
  EXPECT_EQ(quad.bounds.size(), Vec3(2, 2, 0));
  // Wound so its face normal points to the camera (the renderer's front face).
  const Vec3 n = glm::cross(quad.positions[quad.indices[1]] - quad.positions[quad.indices[0]],
                            quad.positions[quad.indices[2]] - quad.positions[quad.indices[0]]);
  EXPECT_LT(n.z, 0.0f);
  EXPECT_EQ(quad.colors[0], Vec4(1.0f));  // newborn: the start of the colour ramp

  ParticleSystem& streaks = MakeSystem();
  streaks.main.simulationSpace = ParticleSystem::SimulationSpace::World;
  streaks.main.startSpeed = 20.0f;
  streaks.main.startSize = 0.2f;
  streaks.shape.angle = 0.0f;
  streaks.trails.enabled = true;
  // A streak is speed times the smaller of age and trail lifetime: 20 * 0.1 = 2 at first, then 20
  // * 0.25 = 5 once the age passes the limit. The particle's own size adds nothing to the length.
  streaks.trails.lifetime = 0.25f;
  streaks.Play();
  streaks.Emit(1);
  Mesh streak;
  streaks.Simulate(0.1f);  // younger than the trail: as long as it has flown
  ASSERT_TRUE(streaks.BuildMesh(streak, Vec3(10, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)));
  EXPECT_NEAR(streak.bounds.size().z, 2.0f, 1e-3);
  streaks.Simulate(0.4f);
  ASSERT_TRUE(streaks.BuildMesh(streak, Vec3(10, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)));
  EXPECT_NEAR(streak.bounds.size().z, 20.0f * 0.25f, 1e-3);
}

TEST_F(EffectsTest, TrailsDropPointsByDistanceAndForgetThemAfterTheirTime) {
  auto& trail = engine.scene().CreateGameObject("Trail").AddComponent<TrailRenderer>();
  trail.time = 1.0f;
  trail.minVertexDistance = 0.5f;
  trail.startWidth = 2.0f;
  trail.endWidth = 0.0f;
  trail.Sample(Vec3(0, 0, 0), 0.0);
  trail.Sample(Vec3(0, 0, 0.2f), 0.1);  // too close to the last point
  EXPECT_EQ(trail.positionCount(), 1);
  trail.Sample(Vec3(0, 0, 1), 0.2);
  trail.Sample(Vec3(0, 0, 2), 0.5);
  EXPECT_EQ(trail.positionCount(), 3);

  Mesh ribbon;
  ASSERT_TRUE(trail.BuildMesh(ribbon, Vec3(10, 0, 1), 0.5));
  // Each point gives two vertices and each gap between points two triangles: 3 * 2 vertices and 2
  // * 6 indices, oldest point first.
  EXPECT_EQ(ribbon.positions.size(), 6u);
  EXPECT_EQ(ribbon.indices.size(), 12u);
  // The newest point is full width, the oldest half a second of a one-second life: half width.
  EXPECT_NEAR(glm::distance(ribbon.positions[4], ribbon.positions[5]), 2.0f, 1e-4);
  EXPECT_NEAR(glm::distance(ribbon.positions[0], ribbon.positions[1]), 1.0f, 1e-4);
  EXPECT_NEAR(ribbon.colors[0].w, 0.5f, 1e-4);

  trail.emitting = false;
  trail.Sample(Vec3(0, 0, 5), 1.1);  // drops the point from 0.0; adds none
  EXPECT_EQ(trail.positionCount(), 2);
  // The last two points, from 0.2 and 0.5, are now 1.4 and 1.1 seconds old, both past the
  // one-second life.
  trail.Sample(Vec3(0, 0, 5), 1.6);
  EXPECT_EQ(trail.positionCount(), 0);
  EXPECT_FALSE(trail.BuildMesh(ribbon, Vec3(10, 0, 1), 1.6));
}

TEST_F(EffectsTest, ATrailFollowsItsObjectThroughTheFramesAndACopyStartsEmpty) {
  GameObject& runner = engine.scene().CreateGameObject("Runner");
  auto& trail = runner.AddComponent<TrailRenderer>();
  trail.minVertexDistance = 0.1f;
  for (int frame = 0; frame < 5; ++frame) {
    // Each move is one unit, well over minVertexDistance, so every frame adds a point; index 4 is
    // the newest.
    runner.transform().SetPosition(Vec3(0, 0, static_cast<float>(frame)));
    engine.Frame(1.0f / 60.0f);
  }
  EXPECT_EQ(trail.positionCount(), 5);
  EXPECT_EQ(trail.GetPosition(4), Vec3(0, 0, 4));
  // The component is copied but its points are not, or the copy would draw a ribbon it never flew.
  GameObject& copy = engine.scene().Instantiate(runner);
  EXPECT_EQ(copy.GetComponent<TrailRenderer>()->positionCount(), 0);
  runner.SetActive(false);
  runner.SetActive(true);
  EXPECT_EQ(trail.positionCount(), 0);  // re-enabled: no streak from where it was
}

TEST_F(EffectsTest, TheRendererDrawsLiveEffectsAsTransparentTwoSidedStreamedMeshes) {
  GameObject& cameraObject = engine.scene().CreateGameObject("Camera");
  auto& camera = cameraObject.AddComponent<Camera>();
  ParticleSystem& p = MakeSystem();
  p.transform().SetPosition(Vec3(0, 0, 10));
  p.Play();
  p.Emit(3);
  // Has no particles, so it must add neither a draw nor a culled object to the counts below.
  ParticleSystem& empty = MakeSystem();
  empty.transform().SetPosition(Vec3(0, 0, 10));
  auto& trail = engine.scene().CreateGameObject("Trail").AddComponent<TrailRenderer>();
  trail.Sample(Vec3(0, 0, 20), 0.0);
  trail.Sample(Vec3(0, 0, 22), 0.0);
  // Has particles but sits behind the camera, which looks along +z from the origin; it is the one
  // culled object.
  ParticleSystem& behind = MakeSystem();
  behind.transform().SetPosition(Vec3(0, 0, -20));
  behind.Play();
  behind.Emit(2);

  test::RecordingRenderDevice device;
  Renderer renderer(device);
  renderer.Render(engine.scene(), &camera, 540, 960);
  ASSERT_EQ(device.draws.size(), 2u);
  EXPECT_EQ(renderer.stats().culledObjects, 1);
  // Three particles of two triangles each, plus two for the trail's single segment: 8.
  EXPECT_EQ(renderer.stats().triangles, 3 * 2 + 2);
  for (const DrawCommand& c : device.draws) {
    EXPECT_TRUE(c.dynamic);
    EXPECT_FALSE(c.cullBack);
    EXPECT_FALSE(c.depthWrite);
    EXPECT_EQ(c.shader, DrawCommand::Shader::Particle);
  }
  EXPECT_EQ(device.draws[0].blend, DrawCommand::Blend::Alpha);     // the trail, further away, first
  EXPECT_EQ(device.draws[1].blend, DrawCommand::Blend::Additive);  // the default particle look
}

}  // namespace
