/*
 * Simulates particles on the CPU and turns them into camera-facing triangles. Update feeds the
 * frame time to Simulate, which first ages, moves and collides the live particles, then emits new
 * ones while the system is playing. Particles live in world space or in the object's local space,
 * as the main settings say, and BuildMesh converts them to world space when it writes the mesh.
 * Stopping ends emission only; live particles run on unless they are cleared.
 */
#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/scene/transform.hpp"

namespace velora {
namespace {
constexpr float GRAVITY = 9.81f;

// Systems without a seed of their own draw from separate sequences, never from the global
// generator the game reseeds for track assembly.
uint32_t NextOwnSeed() {
  static uint32_t next = 0x5EED;
  next = next * 1664525u + 1013904223u;
  // Setting the low bit keeps the seed from being zero; the stored state stays as computed.
  return next | 1u;
}
}  // namespace

ParticleSystem::ParticleSystem() : random_(NextOwnSeed()) {}

// Copies the settings only: the new system has no particles, is not playing and draws from its own
// random sequence.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : ComponentOf<ParticleSystem>(other),
      main(other.main),
      emission(other.emission),
      shape(other.shape),
      colorOverLifetime(other.colorOverLifetime),
      trails(other.trails),
      renderer(other.renderer),
      cameraFade(other.cameraFade),
      collision(other.collision),
      material(other.material),
      random_(NextOwnSeed()) {}

void ParticleSystem::Start() {
  if (main.playOnAwake && !playing_) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Play() {
  // Resuming a paused cycle returns before the reset below, so its clock and emission carry
  // continue where they were.
  if (paused_) {
    paused_ = false;
    if (playing_) return;
  }
  if (playing_) return;
  // A non-zero seed restarts the random sequence with each new cycle started here; zero lets the
  // current sequence run on.
  if (main.randomSeed != 0) random_.Seed(main.randomSeed);
  playing_ = true;
  time_ = 0.0f;
  emitCarry_ = 0.0f;
  nextBurst_ = 0;
  particles_.reserve(static_cast<size_t>(std::max(0, main.maxParticles)));
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  paused_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  // Does not check whether the system is playing, so bursts by hand work on a stopped one; EmitOne
  // enforces the particle limit.
  for (int i = 0; i < count; ++i) EmitOne();
}

Mat4 ParticleSystem::SimulationToWorld() const {
  return main.simulationSpace == SimulationSpace::World ? Mat4(1.0f) : transform().localToWorldMatrix();
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
  // A direction inside the cone around +z and a start point on a disc of the shape's radius.
  const float azimuth = random_.Range(0.0f, 2.0f * math::PI);
  // The square root counters crowding at the centre: a draw of 0.25 already gives half the full
  // angle.
  const float tilt = shape.angle * math::DEG2RAD * std::sqrt(random_.Value());
  const Vec3 direction(std::sin(tilt) * std::cos(azimuth), std::sin(tilt) * std::sin(azimuth), std::cos(tilt));
  // Uniform over the band of the disc from the rim inwards by the thickness.
  const float inner = 1.0f - math::Clamp01(shape.radiusThickness);
  // Thickness 0 puts every start on the rim. With thickness 0.5, inner is 0.5, and draws of 0 and
  // 1 give half the radius and the full radius.
  const float r = shape.radius * std::sqrt(inner * inner + (1.0f - inner * inner) * random_.Value());
  const float discAngle = random_.Range(0.0f, 2.0f * math::PI);
  const Vec3 offset = shape.position + Vec3(r * std::cos(discAngle), r * std::sin(discAngle), 0.0f);

  Particle p;
  // Kept above zero because BuildMesh divides the age by it.
  p.lifetime = std::max(main.startLifetime, 1e-4f);
  p.size = main.startSize * main.startSizeMultiplier;
  // The range draws only when on, so a system of one colour keeps its sequence of particles.
  p.color = main.startColorRange ? glm::mix(main.startColor, main.startColorMax, random_.Value()) : main.startColor;
  if (main.simulationSpace == SimulationSpace::World) {
    // The object's transform is applied once, at birth, so particles in world space stay behind
    // when the object moves on.
    p.position = transform().TransformPoint(offset);
    p.velocity = transform().rotation() * direction * main.startSpeed;
  } else {
    p.position = offset;
    p.velocity = direction * main.startSpeed;
  }
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f || paused_) return;
  Vec3 gravity(0.0f, -GRAVITY * main.gravityModifier, 0.0f);
  if (main.simulationSpace == SimulationSpace::Local && main.gravityModifier != 0.0f)
    gravity = glm::inverse(transform().rotation()) * gravity;

  // The collision planes in the simulation's space, once a step.
  std::array<CollisionModule::Plane, CollisionModule::MAX_PLANES> planes = collision.planes;
  if (collision.enabled && main.simulationSpace == SimulationSpace::Local) {
    const Mat4 toSimulation = glm::inverse(SimulationToWorld());
    for (CollisionModule::Plane& plane : planes) {
      plane.point = Vec3(toSimulation * Vec4(plane.point, 1.0f));
      plane.normal = glm::normalize(Vec3(toSimulation * Vec4(plane.normal, 0.0f)));
    }
  }

  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, which is cheap but changes the order. `i` stays put so
      // that the moved particle gets its own step.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    // Velocity changes first, so the move below already uses the new speed.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    if (collision.enabled)
      for (const CollisionModule::Plane& plane : planes) {
        if (!plane.set) continue;
        // Signed distance along the normal; a negative value means the particle is behind the
        // plane and is pushed back onto it.
        const float depth = glm::dot(p.position - plane.point, plane.normal);
        if (depth >= 0.0f) continue;
        p.position -= plane.normal * depth;
        const float into = glm::dot(p.velocity, plane.normal);
        // Reverses the part of the velocity going into the plane, scaled by the bounce. With into
        // = -4 and bounce 0.5 the change is +6, leaving 2 outwards; the motion along the plane is
        // kept.
        if (into < 0.0f) p.velocity -= (1.0f + collision.bounce) * into * plane.normal;
      }
    ++i;
  }

  // Placed after the particle loop so that a finished or stopped system still moves and expires
  // what is alive.
  if (!playing_) return;
  const float from = time_;
  float to = time_ + dt;
  const float duration = std::max(main.duration, 1e-4f);
  auto fireBursts = [this](float a, float b) {  // bursts timed in [a, b)
    for (const Burst& burst : emission.bursts)
      if (burst.time >= a && burst.time < b) Emit(burst.count);
  };
  if (emission.enabled) {
    // Carries the fraction to the next step. At rate 10 and dt 0.25 the carry reaches 2.5, so 2
    // are emitted and 0.5 stays; the next step reaches 3 and emits 3.
    emitCarry_ += emission.rateOverTime * dt;
    const int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    // Bursts go before the steady emission, so they get the free room first when the particle
    // limit is near. The window ends at the duration, since the wrapped part is handled below.
    fireBursts(from, std::min(to, duration));
    Emit(n);
  }
  if (to >= duration) {
    if (main.loop) {
      // With duration 5, a step from 4.75 to 5.25 wraps to 0.25. Bursts in [4.75, 5) have fired
      // above, and those in [0, 0.25) fire here.
      to = std::fmod(to, duration);
      if (emission.enabled) fireBursts(0.0f, to);
    } else {
      playing_ = false;  // the cycle is over; live particles finish
      to = duration;
    }
  }
  time_ = to;
}

bool ParticleSystem::BuildMesh(Mesh& out, const Vec3& cameraPosition, const Vec3& cameraRight,
                               const Vec3& cameraUp) const {
  // The caller's mesh is overwritten, so the same one can be passed again every frame.
  out.positions.clear();
  out.normals.clear();
  out.colors.clear();
  out.indices.clear();
  if (particles_.empty()) {
    out.bounds = {};
    return false;
  }
  const Mat4 toWorld = SimulationToWorld();
  // Leaves out the translation, which must not affect velocities, but keeps rotation and scale.
  const glm::mat3 toWorldDirection(toWorld);
  for (const Particle& p : particles_) {
    const Vec3 center = Vec3(toWorld * Vec4(p.position, 1.0f));
    const float half = p.size * 0.5f;
    Vec4 color = p.color;
    if (colorOverLifetime.enabled)
      color *= glm::mix(colorOverLifetime.start, colorOverLifetime.end, math::Clamp01(p.age / p.lifetime));

    const Vec3 worldVelocity = toWorldDirection * p.velocity;
    const float speed = glm::length(worldVelocity);
    const bool streak = trails.enabled && speed > 1e-4f && trails.lifetime > 0.0f;
    const Vec3 axis = streak ? worldVelocity / speed : Vec3(0.0f);
    // Limited by the age so a young streak does not reach behind its birth point: at speed 10 with
    // a trail of 0.2, age 0.05 gives a length of 0.5 instead of 2.
    const Vec3 tail = streak ? center - axis * speed * std::min(p.age, trails.lifetime) : center;
    if (cameraFade.fadeFar > 0.0f) {
      // Uses the nearest point of the whole streak, so a tail passing close to the camera fades
      // too. Without a streak both ends coincide and this is the distance to the centre.
      const float nearest = math::Magnitude(cameraPosition - math::ClosestPointOnSegment(tail, center, cameraPosition));
      // Near 1, far 3 and a distance of 2 give 0.5. When far is not beyond near the division is
      // avoided, and the fade becomes a hard cut at far.
      const float fade = cameraFade.fadeFar > cameraFade.fadeNear
                             ? math::Clamp01((nearest - cameraFade.fadeNear) / (cameraFade.fadeFar - cameraFade.fadeNear))
                             : (nearest >= cameraFade.fadeFar ? 1.0f : 0.0f);
      if (fade <= 0.0f) continue;
      color.w *= fade;
    }

    Vec3 a, b, c, d;  // bottom-left, top-left, top-right, bottom-right as seen
    if (streak) {
      // Perpendicular to both the streak and the line to the camera, so the ribbon turns its width
      // towards the viewer.
      Vec3 side = glm::cross(axis, cameraPosition - center);
      const float sideLength = glm::length(side);
      // Looking straight along the streak makes the cross product vanish; the camera's right then
      // serves as the width direction.
      side = sideLength > 1e-6f ? side / sideLength * half : cameraRight * half;
      a = tail - side;
      b = center - side;
      c = center + side;
      d = tail + side;
    } else if (renderer.shape == RendererModule::Shape::SoftDisc) {
      // Taken before the centre is added, so `base` is the centre and base + 1 to base + 6 are the
      // rim. The rim has zero alpha, which makes the colour fade outwards.
      const uint32_t base = static_cast<uint32_t>(out.positions.size());
      const Vec3 normal = math::Normalized(cameraPosition - center);
      const Vec4 rim(Vec3(color), 0.0f);
      out.positions.push_back(center);
      out.normals.push_back(normal);
      out.colors.push_back(color);
      // Six rim points a little past the half size, so the faded edge leaves the puff as big
      // as a square of that size looks.
      static const float ANGLES_COS[6] = {1.0f, 0.5f, -0.5f, -1.0f, -0.5f, 0.5f};
      static const float ANGLES_SIN[6] = {0.0f, 0.8660254f, 0.8660254f, 0.0f, -0.8660254f, -0.8660254f};
      for (int i = 0; i < 6; ++i) {
        out.positions.push_back(center + (cameraRight * ANGLES_COS[i] + cameraUp * ANGLES_SIN[i]) * (half * 1.2f));
        out.normals.push_back(normal);
        out.colors.push_back(rim);
      }
      for (uint32_t i = 0; i < 6; ++i) {
        out.indices.push_back(base);
        out.indices.push_back(base + 1 + i);
        // The modulo closes the fan: for i = 5 the last corner is rim point 0 again.
        out.indices.push_back(base + 1 + (i + 1) % 6);
      }
      continue;
    } else {
      const Vec3 r = cameraRight * half, u = cameraUp * half;
      a = center - r - u;
      b = center - r + u;
      c = center + r + u;
      d = center + r - u;
    }
    const uint32_t base = static_cast<uint32_t>(out.positions.size());
    const Vec3 normal = math::Normalized(cameraPosition - center);
    for (const Vec3& v : {a, b, c, d}) {
      out.positions.push_back(v);
      out.normals.push_back(normal);
      out.colors.push_back(color);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) out.indices.push_back(base + i);
  }
  // Particles can exist and still leave nothing to draw, when the camera fade has skipped each of
  // them.
  if (out.positions.empty()) {
    out.bounds = {};
    return false;
  }
  out.RecalculateBounds();
  return true;
}

}  // namespace velora
