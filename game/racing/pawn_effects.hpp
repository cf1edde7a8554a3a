#pragma once
// The sounds, particles and speed trail of one pawn. The motion and collision code tells it
// what happened; this decides how that looks and sounds: the trail fading in for a boost and
// out after it, skid smoke while skidding (not in low-graphics mode), landing dust, water
// spray, collision sparks, the player's speed lines, and the pawn's sounds. Nothing in a
// physics step depends on it, and a pawn without one simply shows and plays nothing.
//
// Trail fades run as sequences on the effects object, the sound loops' fades in its Update; a
// new fade of a kind stops the running one.
// An inactive effects object gets its trail reset at once instead of fading.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/sequence/sequence.hpp"

namespace velora {

class AudioGroup;
class GameSound;
class ParticleSystem;
class Pawn;
class Transform;
class TrailRenderer;

class PawnEffects : public ComponentOf<PawnEffects> {
 public:
  // The resource registry's sound entries the pawn plays.
  enum class Sound {
    RampTakeOff, EnterWater, EnterWaterHard, LeaveWater, VehicleLandHard, CarFlip,
    PawnFall, GrabObject, VehicleKilled, VehicleCollision,
    LandingBoost, SpeedBoostRamp, SpeedBoostCharge, ThrowObject,
  };
  // The trail's colours head to tail, with their alphas.
  struct Gradient {
    Vec4 start{1.0f};
    Vec4 end{1.0f, 1.0f, 1.0f, 0.0f};
  };

  // The trail's length while it is away: short enough never to show.
  static constexpr float HIDDEN_TRAIL_LENGTH = 0.1f;
  // The engine and water loops are full within this distance and fall off to the far one.
  static constexpr float ENGINE_MIN_DISTANCE = 8.0f;
  static constexpr float ENGINE_MAX_DISTANCE = 80.0f;
  // Names the effects' builder gives its parts; unset fields are bound by them on Awake.
  static constexpr const char* TRAIL_NAME = "Trail";
  static constexpr const char* SKID_NAME = "SkidSmoke";
  static constexpr const char* LANDING_NAME = "LandingDust";
  static constexpr const char* WATER_NAME = "WaterSpray";
  static constexpr const char* SPARKS_NAME = "CollisionSparks";
  static constexpr const char* SPEED_NAME = "SpeedLines";
  static constexpr const char* BOOSTER_NAME = "BoosterRound";

  ParticleSystem* waterParticles = nullptr;
  ParticleSystem* landing = nullptr;
  ParticleSystem* collisionSparks = nullptr;
  std::vector<ParticleSystem*> skidParticles;  // stopped when leaving the ground
  ParticleSystem* skidEffect = nullptr;
  ParticleSystem* speedParticles = nullptr;  // the player's
  ParticleSystem* boosterRound = nullptr;    // the player's speed-boost burst
  TrailRenderer* trailRenderer = nullptr;
  Pawn* owner = nullptr;
  Gradient defaultGradient;
  float defaultGradientLength = 0.0f;
  SequenceHandle trailFadeInCoroutine;
  SequenceHandle trailFadeOutCoroutine;
  SequenceHandle trailFadeOutDelayCoroutine;

  PawnEffects() = default;
  // Settings only: the copy binds its own parts by name.
  PawnEffects(const PawnEffects& other) : ComponentOf<PawnEffects>(other), defaultGradient(other.defaultGradient) {}

  // --- Trail. ---
  // The pawn's first frame: the trail hidden at its short length, its full length remembered.
  void HideTrailAtStart();
  // From the trail's length now to its full length and colours over `fadeTime` seconds.
  void TrailFadeIn(float fadeTime);
  // From the trail's colours and length now to transparent and short, then hidden.
  void TrailFadeOut(float fadeTime);
  // TrailFadeOut after `delay` seconds (the sequence TrailFadeOutDelayCoroutine).
  void TrailFadeOutDelayed(float delay, float fadeTime);
  Sequence TrailFadeOutDelayCoroutine(float delay, float fadeTime);
  void StopTrailFadeOutCoroutine();
  // Full colours and length at once.
  void ResetTrail();
  // Keeps the trail on the vehicle's trail point (the pawn's graphics update).
  void FollowTrailPoint(const Vec3& position);

  // --- Particles. ---
  void PlayParticleSystemAt(ParticleSystem* ps, const Vec3& pos, const Quat& rot);
  void ToggleSkidEffect(bool toggle);
  void StopSkidParticles();
  // The player's speed lines: on above the base speed cap (turned to `rotation`), off below.
  void UpdateSpeedParticles(bool fast, const Quat& rotation);
  void StopSpeedParticles();
  void PlayBooster();
  void PlayLandingFeedback(const Vec3& point, const Quat& rotation);
  // The collision sparks at `point`, turned at random.
  void PlayCollisionSparks(const Vec3& point);
  void PlayExplosion(const Vec3& position, const Quat& rotation);
  void StartWaterLoop();
  void StopWaterLoop();

  // The burst a rider reappears in after a death (the registry's pawnExplosion effect),
  // tinted `tint` when given, else in the effect's own colours.
  void PlayPawnExplosion(const Vec3& position, const Vec4* tint);

  // --- Sounds: the registry's groups through the game's audio, within range of the camera. ---
  // At `position`, fully positional, its pitch following the time scale.
  void PlayCollisionSound(Sound sound, const Vec3& position);
  void PlayCollisionSound(const AudioGroup* group, const Vec3& position);
  // A death's sound at `position`, audible from DEATH_MIN_DISTANCE to DEATH_MAX_DISTANCE, and
  // following `follow` when given (a falling rider). The pawn lets go of it (LetGoOf) before
  // it destroys what the sound follows.
  void PlayDeathSound(Sound sound, const Vec3& position, Transform* follow);
  void LetGoOf(const Transform& followed);
  static constexpr float DEATH_MIN_DISTANCE = 20.0f;
  static constexpr float DEATH_MAX_DISTANCE = 80.0f;
  // At the pawn and following it, audible between the two distances.
  void PlayAttachedSound(Sound sound, float minDistance, float maxDistance);
  // The engine loop (the vehicle skin's `engineLoop` group, else driveGroundLoop), following
  // the pawn; from then on SetEngineLevel sets its volume and pitch.
  void PlayEngineSound();
  // The engine level 0..1 of the graphics update: volume t, pitch Lerp(0.1, 1, t).
  void SetEngineLevel(float level);
  void StopEngineSound();
  // The skid loop (the vehicle's `skidLoop` group, else skiddingLoop) fading to full or to
  // silence at 4 x the frame time (a quarter second), stopped once silent; the mid-air loop the
  // same over the registry's midAirFadeIn / midAirFadeOut. An inactive effects object silences
  // them at once.
  void ToggleSkiddingSound(bool toggle);
  void ToggleMidAirSound(bool toggle);
  std::string skidLoopName;  // the vehicle's skid group name (PawnSkin::skidLoop); empty: the default
  bool enginePlaying() const { return engineLoop_ != nullptr; }
  bool waterLoopPlaying() const { return waterLoop_ != nullptr; }
  // The pooled emitters of the skid and mid-air loops while they sound; none otherwise.
  const GameSound* skidLoop() const { return skidFade_.loop; }
  const GameSound* midAirLoop() const { return midAirFade_.loop; }
  // The registry's group for a sound entry; none without a registry.
  static const AudioGroup* GroupOf(Sound sound);
  // The vehicle's engine group name (PawnSkin::engineLoop); empty: the default.
  std::string engineLoopName;

  // Effects are seen and heard only this near the camera; and not at all in low-graphics mode
  // for the ones that mode drops.
  bool WithinRange(const Vec3& position) const;
  static bool LowGraphics();

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Sequence TrailFadeInSequence(float fadeTime);
  Sequence TrailFadeOutSequence(float fadeTime);
  void SetTrail(const Gradient& colours, float alphaScaleStart, float alphaScaleEnd, float length);
  // A looping emitter of `group` following the pawn (none out of range or without a pool).
  GameSound* StartLoop(const AudioGroup* group, float volume);
  void StopLoops();

  GameSound* engineLoop_ = nullptr;  // pooled emitters this pawn holds while they loop
  GameSound* waterLoop_ = nullptr;
  // A loop fading toward full or silence: t runs 0..1 at `rate` per second of frame time.
  // Advanced in Update rather than as a sequence, so that how often a pawn skids or jumps
  // never changes the order in which the game's own sequences run.
  struct LoopFade {
    GameSound* loop = nullptr;
    float start = 0.0f;
    float target = 0.0f;
    float rate = 1.0f;
    float t = 1.0f;
    bool running = false;
  };
  LoopFade skidFade_;
  LoopFade midAirFade_;
  GameSound* followingSound_ = nullptr;  // the last death sound given something to follow
  void ToggleLoop(LoopFade& fade, const AudioGroup* group, bool toggle, float rate);
  static void AdvanceLoopFade(LoopFade& fade, float dt);
  float engineLevel_ = 1.0f;
};

}  // namespace velora
