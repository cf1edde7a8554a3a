/*
 * Plays a pawn's trail, particles and sounds on parts that Awake binds by name, skipping those not
 * found. Sequences move the trail between a short hidden state and its default colours and length;
 * their handles let a fade-in cancel a fade-out and the reverse. HideTrailAtStart has to run
 * before the first fade-in, since it records the full length. Looping sounds are held by raw
 * pointer until stopped, and Update moves the volume of the skid and mid-air loops. On disable or
 * destroy the held loops are handed back if the emitter pool still exists, and otherwise only
 * forgotten.
 */
#include "game/racing/pawn_effects.hpp"

#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/trail_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_search.hpp"
#include "engine/scene/transform.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/racing/pawn.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/velora_initializer.hpp"
#include "game/util/audio.hpp"
#include "game/util/audio_group.hpp"
#include "game/util/game_sound.hpp"
#include "game/util/object_pooling.hpp"

namespace velora {
namespace {

template <class T>
T* Bound(T* current, const Transform& root, const char* name) {
  // A part assigned beforehand wins over the lookup. No object of that name gives null, so the
  // methods that use a part test it first.
  if (current) return current;
  Transform* t = FindInTree(root, name);
  return t ? t->gameObject().GetComponent<T>() : nullptr;
}

// Looks only: drawn apart from the game's generator, so an effect never changes a race.
Random& EffectsRandom() {
  static Random random(0x5EEDu);
  return random;
}

}  // namespace

void PawnEffects::Awake() {
  const Transform& root = transform();
  trailRenderer = Bound(trailRenderer, root, TRAIL_NAME);
  skidEffect = Bound(skidEffect, root, SKID_NAME);
  landing = Bound(landing, root, LANDING_NAME);
  waterParticles = Bound(waterParticles, root, WATER_NAME);
  collisionSparks = Bound(collisionSparks, root, SPARKS_NAME);
  speedParticles = Bound(speedParticles, root, SPEED_NAME);
  boosterRound = Bound(boosterRound, root, BOOSTER_NAME);
  // An empty list falls back on the single skid effect, which must be bound by now, so that
  // StopSkidParticles has something to stop.
  if (skidParticles.empty() && skidEffect) skidParticles.push_back(skidEffect);
  if (!owner) owner = gameObject().GetComponentInParent<Pawn>();
  if (trailRenderer) {
    // Read before any fade touches the renderer: fades scale these alphas, so colours taken in the
    // middle of one would stay dimmed for good.
    defaultGradient.start = trailRenderer->startColor;
    defaultGradient.end = trailRenderer->endColor;
  }
}

bool PawnEffects::LowGraphics() { return VeloraInitializer::badDevice; }

bool PawnEffects::WithinRange(const Vec3& position) const { return Var::WithinEffectsRange(position); }

// --- Trail ---

void PawnEffects::SetTrail(const Gradient& colours, float alphaScaleStart, float alphaScaleEnd, float length) {
  if (!trailRenderer) return;
  // Only alpha is scaled and the colour is kept: an alpha of 0.8 with a scale of 0.5 gives 0.4.
  trailRenderer->startColor = Vec4(Vec3(colours.start), colours.start.w * alphaScaleStart);
  trailRenderer->endColor = Vec4(Vec3(colours.end), colours.end.w * alphaScaleEnd);
  trailRenderer->time = length;
}

void PawnEffects::HideTrailAtStart() {
  if (!trailRenderer) return;
  trailRenderer->gameObject().SetActive(false);
  // The full length must be read before the short one overwrites it. A second call while the trail
  // is short would record 0.1 as the full length.
  defaultGradientLength = trailRenderer->time;
  trailRenderer->time = HIDDEN_TRAIL_LENGTH;
}

// A fade-in already running keeps its own timing and the new fadeTime is ignored. Both fade-out
// handles are stopped, the delayed one too, or it would later hide the trail that is being brought
// up here.
void PawnEffects::TrailFadeIn(float fadeTime) {
  if (trailFadeInCoroutine.IsRunning() || !trailRenderer) return;
  trailFadeOutDelayCoroutine.Stop();
  trailFadeOutCoroutine.Stop();
  trailRenderer->gameObject().SetActive(true);
  if (!isActiveAndEnabled()) {
    ResetTrail();
    return;
  }
  trailFadeInCoroutine = StartSequence(TrailFadeInSequence(fadeTime));
}

Sequence PawnEffects::TrailFadeInSequence(float fadeTime) {
  const float startLength = trailRenderer->time;
  // Alpha restarts from zero even after a fade-out was cut short, while the length goes on from
  // its present value.
  SetTrail(defaultGradient, 0.0f, 0.0f, startLength);
  float t = 0.0f;
  while (t < 1.0f) {
    co_await WaitFrame{};
    // With a fadeTime of 0.5 and frames of 0.02 seconds each step adds 0.04, so the fade takes
    // about 25 frames. A fadeTime of zero or less adds a whole 1 and ends the fade on its first
    // step, without a division by zero.
    t += fadeTime > 0.0f ? Time::deltaTime() / fadeTime : 1.0f;
    const float c = math::SmoothCurve(1.0f, math::Clamp(t, 0.0f, 1.0f));
    SetTrail(defaultGradient, c, c, math::Lerp(startLength, defaultGradientLength, c));
  }
  // Writes the exact final values whatever the curve gave last, and clears the fade-in handle.
  ResetTrail();
}

void PawnEffects::TrailFadeOut(float fadeTime) {
  if (trailFadeOutCoroutine.IsRunning() || !trailRenderer) return;
  // Both fades write the same renderer fields every frame, so the fade-in has to end before this
  // one starts.
  trailFadeInCoroutine.Stop();
  if (!isActiveAndEnabled()) {
    SetTrail(defaultGradient, 0.0f, 0.0f, HIDDEN_TRAIL_LENGTH);
    trailRenderer->gameObject().SetActive(false);
    return;
  }
  trailFadeOutCoroutine = StartSequence(TrailFadeOutSequence(fadeTime));
}

Sequence PawnEffects::TrailFadeOutSequence(float fadeTime) {
  // From where the trail is now: a fade-in cut short fades out from its own alphas.
  const float startA = defaultGradient.start.w > 0.0f ? trailRenderer->startColor.w / defaultGradient.start.w : 0.0f;
  // Dividing by the default alpha recovers the scale SetTrail expects: a default of 0.8 now
  // showing 0.2 gives 0.25. A default alpha of zero has no such scale, so 0 is used and nothing is
  // divided.
  const float endA = defaultGradient.end.w > 0.0f ? trailRenderer->endColor.w / defaultGradient.end.w : 0.0f;
  const float startLength = trailRenderer->time;
  float t = 0.0f;
  while (t < 1.0f) {
    co_await WaitFrame{};
    t += fadeTime > 0.0f ? Time::deltaTime() / fadeTime : 1.0f;
    const float c = math::SmoothCurve(1.0f, math::Clamp(t, 0.0f, 1.0f));
    SetTrail(defaultGradient, math::Lerp(startA, 0.0f, c), math::Lerp(endA, 0.0f, c),
             math::Lerp(startLength, HIDDEN_TRAIL_LENGTH, c));
  }
  // Settles on the hidden values before the object is switched off, so the next fade-in grows from
  // HIDDEN_TRAIL_LENGTH.
  SetTrail(defaultGradient, 0.0f, 0.0f, HIDDEN_TRAIL_LENGTH);
  trailRenderer->gameObject().SetActive(false);
}

void PawnEffects::TrailFadeOutDelayed(float delay, float fadeTime) {
  // A new delay replaces the pending one, so the latest call decides when the fade starts. On an
  // inactive object the pending one is still cancelled, but none is started.
  trailFadeOutDelayCoroutine.Stop();
  if (!isActiveAndEnabled()) return;
  trailFadeOutDelayCoroutine = StartSequence(TrailFadeOutDelayCoroutine(delay, fadeTime));
}

Sequence PawnEffects::TrailFadeOutDelayCoroutine(float delay, float fadeTime) {
  co_await WaitSeconds{delay};
  trailFadeOutDelayCoroutine = SequenceHandle();
  TrailFadeOut(fadeTime);
}

// Leaves the trail at whatever alpha and length the fade had reached; ResetTrail or TrailFadeIn
// brings it back to full.
void PawnEffects::StopTrailFadeOutCoroutine() {
  trailFadeOutDelayCoroutine.Stop();
  trailFadeOutCoroutine.Stop();
  trailFadeOutDelayCoroutine = SequenceHandle();
  trailFadeOutCoroutine = SequenceHandle();
}

// Does not touch the trail object's active flag, so a hidden trail stays hidden.
void PawnEffects::ResetTrail() {
  SetTrail(defaultGradient, 1.0f, 1.0f, defaultGradientLength);
  trailFadeInCoroutine = SequenceHandle();
}

void PawnEffects::FollowTrailPoint(const Vec3& position) {
  if (trailRenderer && trailRenderer->gameObject().activeSelf()) trailRenderer->transform().SetPosition(position);
}

// --- Particles ---

void PawnEffects::PlayParticleSystemAt(ParticleSystem* ps, const Vec3& pos, const Quat& rot) {
  if (!ps) return;
  // Moved before Play so that the first particles come out at the new place.
  ps->transform().SetPositionAndRotation(pos, rot);
  ps->Play();
}

void PawnEffects::ToggleSkidEffect(bool toggle) {
  if (!skidEffect || LowGraphics()) return;
  // Turning the smoke on out of range counts as a stop, so smoke left from nearer the camera ends
  // too.
  if (toggle && WithinRange(transform().position()))
    skidEffect->Play();
  else
    skidEffect->Stop();
}

void PawnEffects::StopSkidParticles() {
  for (ParticleSystem* ps : skidParticles)
    if (ps) ps->Stop();
}

void PawnEffects::UpdateSpeedParticles(bool fast, const Quat& rotation) {
  if (!speedParticles) return;
  if (fast) {
    // Play is called only on the change from stopped to playing; later fast calls just turn the
    // lines.
    if (speedParticles->isPlaying())
      speedParticles->transform().SetRotation(rotation);
    else
      speedParticles->Play();
  } else if (speedParticles->isPlaying()) {
    speedParticles->Stop();
  }
}

void PawnEffects::StopSpeedParticles() {
  if (speedParticles) speedParticles->Stop();
}

void PawnEffects::PlayBooster() {
  if (boosterRound && !LowGraphics()) boosterRound->Play();
}

void PawnEffects::PlayLandingFeedback(const Vec3& point, const Quat& rotation) {
  // The sound makes its own range check; the one below is for the dust alone.
  PlayCollisionSound(Sound::VehicleLandHard, point);
  if (landing && WithinRange(point)) PlayParticleSystemAt(landing, point, rotation);
}

void PawnEffects::PlayCollisionSparks(const Vec3& point) {
  if (!collisionSparks || !WithinRange(point)) return;
  // Two random turns over the full circle, with the third angle left at zero. Both draws share one
  // range, so it does not matter which argument is evaluated first.
  PlayParticleSystemAt(collisionSparks, point, math::Euler(EffectsRandom().Range(0.0f, 360.0f), EffectsRandom().Range(0.0f, 360.0f), 0.0f));
}

void PawnEffects::PlayExplosion(const Vec3& position, const Quat& rotation) {
  if (LowGraphics() || !WithinRange(position)) return;
  const ResourceManager* resources = The::resources;
  // The pooled explosion and the sparks are independent: without a registry, a pool or a valid
  // effect the sparks still play.
  if (resources && ObjectPooling::instance && resources->effects.explosion.valid())
    ObjectPooling::instance->GetEffectObject(resources->effects.explosion, position, rotation);
  if (!collisionSparks) return;
  PlayParticleSystemAt(collisionSparks, position, rotation);
  collisionSparks->Emit(24);  // an explosion throws out far more than a scrape
}

void PawnEffects::PlayPawnExplosion(const Vec3& position, const Vec4* tint) {
  const ResourceManager* resources = The::resources;
  // Unlike PlayExplosion this has no low-graphics test, so the burst shows in that mode too. The
  // rotation passed below is the identity, with w first.
  if (!resources || !ObjectPooling::instance || !resources->effects.pawnExplosion.valid() || !WithinRange(position)) return;
  GameEffectPooledObject* made =
      ObjectPooling::instance->GetEffectObject(resources->effects.pawnExplosion, position, Quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (made && made->effect && tint) made->effect->SetParticleColor(*tint);
}

void PawnEffects::StartWaterLoop() {
  if (waterParticles && !LowGraphics()) waterParticles->Play();
  // Low-graphics mode drops the spray but not the sound. A loop already held is kept, since
  // starting another would lose the pointer needed to stop the first.
  if (!waterLoop_ && The::resources) waterLoop_ = StartLoop(The::resources->sounds.driveWaterLoop, 1.0f);
}

void PawnEffects::StopWaterLoop() {
  if (waterParticles) waterParticles->Stop();
  // A scene unload ends the pawn's stay in the water after the pool of emitters has gone with
  // its loop: nothing is left to hand back then.
  if (ObjectPooling::instance) Audio::Stop(waterLoop_);
  // Cleared because a returned emitter may serve another sound, and because StartWaterLoop starts
  // a loop only when none is held.
  waterLoop_ = nullptr;
}

// --- Sounds ---

const AudioGroup* PawnEffects::GroupOf(Sound sound) {
  const ResourceManager* resources = The::resources;
  if (!resources) return nullptr;
  const Sounds& s = resources->sounds;
  // There is no default case, so a compiler can warn when a Sound is added without a group.
  switch (sound) {
    case Sound::RampTakeOff: return s.rampTakeOff;
    case Sound::EnterWater: return s.enterWater;
    case Sound::EnterWaterHard: return s.enterWaterHard;
    case Sound::LeaveWater: return s.leaveWater;
    case Sound::VehicleLandHard: return s.vehicleLandHard;
    case Sound::CarFlip: return s.carFlip;
    case Sound::PawnFall: return s.pawnFall;
    case Sound::GrabObject: return s.grabObject;
    case Sound::VehicleKilled: return s.vehicleKilled;
    case Sound::VehicleCollision: return s.vehicleCollsion;
    case Sound::LandingBoost: return s.landingBoost;
    case Sound::SpeedBoostRamp: return s.speedBoostRamp;
    case Sound::SpeedBoostCharge: return s.speedBoostCharge;
    case Sound::ThrowObject: return s.throwObject;
  }
  return nullptr;
}

void PawnEffects::PlayCollisionSound(Sound sound, const Vec3& position) {
  // Range is judged from where the sound happens, not from where the pawn is.
  if (!WithinRange(position)) return;
  Audio::PlayClipAt(GroupOf(sound), position, 1.0f, 1.0f, 1.0f, true, false);
}

void PawnEffects::PlayCollisionSound(const AudioGroup* group, const Vec3& position) {
  if (!WithinRange(position)) return;
  Audio::PlayClipAt(group, position, 1.0f, 1.0f, 1.0f, true, false);
}

void PawnEffects::PlayDeathSound(Sound sound, const Vec3& position, Transform* follow) {
  if (!WithinRange(position)) return;
  GameSound* played = Audio::PlayClipAt(GroupOf(sound), position, 1.0f, 1.0f, 1.0f, true, false);
  if (!played) return;
  played->source.SetDistances(DEATH_MIN_DISTANCE, DEATH_MAX_DISTANCE);
  if (!follow) return;
  played->attachedToTransform = follow;
  // Remembered so that LetGoOf can break the link before the followed transform is destroyed; the
  // emitter would otherwise keep a dangling pointer.
  followingSound_ = played;
}

void PawnEffects::LetGoOf(const Transform& followed) {
  // The emitter may have gone back and serve another sound by now: only one still following
  // this object is let go.
  if (ObjectPooling::instance && followingSound_ && followingSound_->attachedToTransform == &followed) followingSound_->attachedToTransform = nullptr;
}

void PawnEffects::PlayAttachedSound(Sound sound, float minDistance, float maxDistance) {
  Transform& follow = owner ? owner->transform() : transform();
  if (!WithinRange(follow.position())) return;
  GameSound* played = Audio::PlayClipAt(GroupOf(sound), follow.position(), 1.0f, 1.0f, 1.0f, true, false);
  if (!played) return;
  played->attachedToTransform = &follow;
  played->source.SetDistances(minDistance, maxDistance);
}

// Makes no range check of its own; ToggleLoop does that before calling. The caller holds the
// returned emitter and must stop it, and has to cope with null.
GameSound* PawnEffects::StartLoop(const AudioGroup* group, float volume) {
  Transform& follow = owner ? owner->transform() : transform();
  GameSound* loop = Audio::PlayClipAt(group, follow.position(), volume, 1.0f, 1.0f, false, true);
  if (!loop) return nullptr;
  loop->attachedToTransform = &follow;
  loop->source.SetDistances(ENGINE_MIN_DISTANCE, ENGINE_MAX_DISTANCE);
  return loop;
}

void PawnEffects::PlayEngineSound() {
  // A held loop is restarted if it has fallen silent, rather than taking a second emitter.
  if (engineLoop_) {
    if (!engineLoop_->source.isPlaying()) engineLoop_->source.Play();
    return;
  }
  const ResourceManager* resources = The::resources;
  if (!resources) return;
  const AudioGroup* group = engineLoopName.empty() ? nullptr : resources->sounds.Find(engineLoopName);
  // A group name that is empty or not found falls back on driveGroundLoop. The loop starts silent,
  // and the next call gives it the last level set, so it never sounds at a wrong volume first.
  engineLoop_ = StartLoop(group ? group : resources->sounds.driveGroundLoop, 0.0f);
  SetEngineLevel(engineLevel_);
}

void PawnEffects::SetEngineLevel(float level) {
  // Stored even without a loop, so that PlayEngineSound can apply it later. A level of 0.5 gives
  // volume 0.5 and pitch 0.55.
  engineLevel_ = math::Clamp01(level);
  if (!engineLoop_) return;
  engineLoop_->source.SetVolume(engineLevel_);
  engineLoop_->source.SetPitch(math::Lerp(0.1f, 1.0f, engineLevel_));
}

void PawnEffects::StopEngineSound() {
  Audio::Stop(engineLoop_);
  engineLoop_ = nullptr;
}

void PawnEffects::ToggleLoop(LoopFade& fade, const AudioGroup* group, bool toggle, float rate) {
  // Without Update no fade could finish, so the loop is stopped at once; if the pool has gone, its
  // pointer is only dropped.
  if (!isActiveAndEnabled() || !ObjectPooling::instance) {
    if (fade.loop && ObjectPooling::instance) Audio::Stop(fade.loop);
    fade = LoopFade{};
    return;
  }
  if (toggle && !fade.loop && WithinRange(transform().position())) fade.loop = StartLoop(group, 0.0f);
  if (!fade.loop) return;
  // Starting from the present volume avoids a jump when a fade is reversed halfway. Each call also
  // restarts t, so call this on a change and not every frame, or the fade keeps starting over.
  fade.start = fade.loop->source.volume();
  fade.target = toggle ? 1.0f : 0.0f;
  fade.rate = rate;
  fade.t = 0.0f;
  fade.running = true;
}

void PawnEffects::AdvanceLoopFade(LoopFade& fade, float dt) {
  if (!fade.running || !fade.loop) return;
  // At rate 4 with frames of 0.02 seconds t grows by 0.08 and is capped at 1 on the thirteenth
  // step.
  fade.t = std::fmin(1.0f, fade.t + fade.rate * dt);
  fade.loop->source.SetVolume(math::Lerp(fade.start, fade.target, fade.t));
  if (fade.t < 1.0f) return;
  fade.running = false;
  // Only a fade to silence gives the emitter back; a loop faded up stays held and playing.
  if (fade.target <= 0.0f) {
    Audio::Stop(fade.loop);
    fade.loop = nullptr;
  }
}

void PawnEffects::Update() {
  const float dt = Time::deltaTime();
  AdvanceLoopFade(skidFade_, dt);
  AdvanceLoopFade(midAirFade_, dt);
}

void PawnEffects::ToggleSkiddingSound(bool toggle) {
  const ResourceManager* resources = The::resources;
  const AudioGroup* group = skidLoopName.empty() || !resources ? nullptr : resources->sounds.Find(skidLoopName);
  // Without a registry the group stays null, yet the call goes on, so that turning off can still
  // fade a loop already held.
  if (!group && resources) group = resources->sounds.skiddingLoop;
  ToggleLoop(skidFade_, group, toggle, 4.0f);
}

void PawnEffects::ToggleMidAirSound(bool toggle) {
  const ResourceManager* resources = The::resources;
  if (!resources) return;
  const float seconds = toggle ? resources->sounds.midAirFadeIn : resources->sounds.midAirFadeOut;
  // The rate is the inverse of the duration: 0.5 seconds gives 2 per second. A duration of zero or
  // less uses 1000, which completes within any frame of a millisecond or longer.
  ToggleLoop(midAirFade_, resources->sounds.midAirLoop, toggle, seconds > 0.0f ? 1.0f / seconds : 1000.0f);
}

void PawnEffects::StopLoops() {
  // The emitters go back while the pool is still there (a scene unload takes both at once).
  if (!ObjectPooling::instance) {
    followingSound_ = nullptr;
    engineLoop_ = nullptr;
    waterLoop_ = nullptr;
    skidFade_ = LoopFade{};
    midAirFade_ = LoopFade{};
    return;
  }
  // Each pointer is cleared after its stop, so that OnDestroy following OnDisable does not hand
  // the same emitter back twice.
  Audio::Stop(skidFade_.loop);
  skidFade_ = LoopFade{};
  Audio::Stop(midAirFade_.loop);
  midAirFade_ = LoopFade{};
  StopEngineSound();
  Audio::Stop(waterLoop_);
  waterLoop_ = nullptr;
}

void PawnEffects::OnDisable() { StopLoops(); }

void PawnEffects::OnDestroy() { StopLoops(); }

}  // namespace velora
