#pragma once
// A simple particle emitter: a rate per second and timed bursts, particles born in a cone along
// the object's forward with a start lifetime, speed, size and colour, pulled by gravity, kept in
// world or local space, bouncing off planes where asked, and drawn as camera-facing quads (or
// streaks, with trails on).
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/scene/component.hpp"

namespace velora {

class ParticleSystem : public ComponentOf<ParticleSystem> {
 public:
  enum class SimulationSpace { Local, World };

  struct MainModule {
    float duration = 5.0f;  // seconds of one cycle (bursts are timed within it)
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    float startSizeMultiplier = 1.0f;
    Vec4 startColor{1.0f};
    // On: each particle starts at a colour drawn between startColor and startColorMax.
    bool startColorRange = false;
    Vec4 startColorMax{1.0f};
    float gravityModifier = 0.0f;  // times 9.81 downwards
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    uint32_t randomSeed = 0;  // 0: a seed of its own per system
  };
  struct Burst {
    float time = 0.0f;  // seconds into the cycle
    int count = 10;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second
    std::vector<Burst> bursts;
  };
  struct ShapeModule {
    float angle = 25.0f;   // half-angle of the emission cone, degrees
    float radius = 0.0f;   // particles start this far around the object
    // The share of the radius, from the rim inwards, that particles start in: 1 the whole
    // disc, 0 the rim alone (a ring).
    float radiusThickness = 1.0f;
    Vec3 position{0.0f};   // the disc's centre in the object's own axes
  };
  // Colour multiplied in over each particle's life, from start to end.
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Vec4 start{1.0f};
    Vec4 end{1.0f, 1.0f, 1.0f, 0.0f};
  };
  // Each particle is drawn as a streak from where it was `lifetime` seconds ago.
  struct TrailModule {
    bool enabled = false;
    float lifetime = 0.2f;
  };
  // How a particle that is not a streak is drawn: a flat square, or a soft round puff (a
  // hexagon whose colour fades out to its rim: smoke, dust, spray without a texture).
  struct RendererModule {
    enum class Shape { Square, SoftDisc };
    Shape shape = Shape::Square;
  };
  // Particles close to the lens fade out (closer than `fadeNear` they are not drawn at all;
  // from `fadeFar` on they are drawn in full), so none sweeps the screen as a huge shape.
  // 0 and 0: no fading. For a streak the distance of its nearest point counts.
  struct CameraFadeModule {
    float fadeNear = 0.0f;
    float fadeFar = 0.0f;
  };

  // Planes particles bounce off, each a point and its normal in world space: a particle that
  // goes through to a plane's back is put back on it, and its speed into the plane is turned
  // round and scaled by `bounce` (what runs along the plane is kept).
  struct CollisionModule {
    static constexpr int MAX_PLANES = 6;
    struct Plane {
      bool set = false;
      Vec3 point{0.0f};
      Vec3 normal{0.0f, 1.0f, 0.0f};
    };
    bool enabled = false;
    float bounce = 0.5f;
    std::array<Plane, MAX_PLANES> planes{};
  };

  struct Particle {
    Vec3 position{0.0f};  // in the simulation space
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Vec4 color{1.0f};
  };

  ParticleSystem();
  ParticleSystem(const ParticleSystem& other);

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;
  TrailModule trails;
  RendererModule renderer;
  CameraFadeModule cameraFade;
  CollisionModule collision;
  MaterialPtr material;  // "Particle" shader, transparent; a white additive default when unset

  void Play();
  // Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  void Clear();
  // Holds the particles where they are until Play (or Stop) is called.
  void Pause() { paused_ = true; }
  bool isPaused() const { return paused_; }
  void Emit(int count);
  bool isPlaying() const { return playing_ && !paused_; }
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // Advances by `dt` seconds: ages, moves and emits. Update calls it with the scaled frame time.
  void Simulate(float dt);

  // Rebuilds `out` as one quad per particle facing the camera, in world space. Returns false
  // when there is nothing to draw.
  bool BuildMesh(Mesh& out, const Vec3& cameraPosition, const Vec3& cameraRight, const Vec3& cameraUp) const;

 protected:
  void Start() override;
  void Update() override;

 private:
  void EmitOne();
  Mat4 SimulationToWorld() const;

  std::vector<Particle> particles_;
  Random random_;
  float time_ = 0.0f;
  float emitCarry_ = 0.0f;  // fraction of a particle owed by the rate
  size_t nextBurst_ = 0;
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace velora
