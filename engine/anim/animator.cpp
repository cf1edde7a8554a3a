/*
 * Runs one controller's state machine for one object: parameter values, the current state and its
 * time, an optional state fading out, and event listeners. The setters only store values; Update
 * tests them in the transitions, may enter a state, then moves time on and delivers the events
 * crossed. Play and SetController enter a state outside Update, without a fade. All entries go
 * through Enter, whose count lets an event loop notice that a listener changed the state under it.
 * Sampling reads the stored times and changes nothing.
 */
#include "engine/anim/animator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/log.hpp"

namespace velora {
namespace {
using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::Condition::Mode;
}  // namespace

// FNV-1a over the bytes, returned as a signed int, so ids may be negative: "a" gives 0xE40C292C,
// which is -468965076.
int Animator::StringToHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) {
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // give another id there.
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

Animator::Animator(const AnimatorController* controller) { SetController(controller); }

// The controller is kept as a plain pointer and must outlive its use here. Listeners, speed and
// the enabled flag survive the change; the fault list is cleared, so a fault can be logged again.
void Animator::SetController(const AnimatorController* controller) {
  controller_ = controller;
  values_.clear();
  reported_.clear();
  state_ = -1;
  stateTime_ = 0.0;
  startEventsPending_ = false;
  if (!controller_) return;
  for (const auto& p : controller_->parameters()) values_.push_back({p.id, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
  if (controller_->defaultState() >= 0) Enter(controller_->defaultState(), 0.0f);
}

// Negative, NaN and infinite speeds all become 0, which holds the state's time still; clips never
// run backwards.
void Animator::SetSpeed(float speed) { speed_ = std::isfinite(speed) && speed > 0.0f ? speed : 0.0f; }

// --- parameters ---

const Animator::Value* Animator::Find(int id) const {
  for (const Value& v : values_)
    if (v.id == id) return &v;
  return nullptr;
}

// One report per id, whatever the fault: an id first logged as missing is not logged again for its
// kind. The list is mutable because the const getters report too.
void Animator::Report(int id, std::string_view name, const char* what) const {
  if (std::find(reported_.begin(), reported_.end(), id) != reported_.end()) return;
  reported_.push_back(id);
  const std::string label = name.empty() ? "#" + std::to_string(id) : "\"" + std::string(name) + "\"";
  Log::Error("animator in state \"" + std::string(currentStateName()) + "\": parameter " + label + " " + what);
}

// Callers that accept a single kind pass it as both `a` and `b`.
const Animator::Value* Animator::Checked(int id, std::string_view name, Type a, Type b) const {
  const Value* v = Find(id);
  if (!v) {
    Report(id, name, controller_ ? "does not exist" : "does not exist (no controller)");
    return nullptr;
  }
  if (v->type != a && v->type != b) {
    Report(id, name, "is of another kind");
    return nullptr;
  }
  return v;
}

void Animator::SetTrigger(int id, std::string_view name) {
  // Checked returns a const value, so the writable one is fetched by a second Find.
  if (Checked(id, name, Type::Trigger, Type::Trigger)) Find(id)->b = true;
}
void Animator::ResetTrigger(int id, std::string_view name) {
  if (Checked(id, name, Type::Trigger, Type::Trigger)) Find(id)->b = false;
}
bool Animator::GetTrigger(int id, std::string_view name) const {
  // Reading accepts a Bool as well, and GetBool accepts a Trigger, while the setters insist on the
  // exact kind.
  const Value* v = Checked(id, name, Type::Trigger, Type::Bool);
  return v && v->b;
}
void Animator::SetBool(int id, bool value, std::string_view name) {
  if (Checked(id, name, Type::Bool, Type::Bool)) Find(id)->b = value;
}
bool Animator::GetBool(int id, std::string_view name) const {
  const Value* v = Checked(id, name, Type::Bool, Type::Trigger);
  return v && v->b;
}
void Animator::SetInteger(int id, int value, std::string_view name) {
  if (Checked(id, name, Type::Int, Type::Int)) Find(id)->i = value;
}
int Animator::GetInteger(int id, std::string_view name) const {
  const Value* v = Checked(id, name, Type::Int, Type::Int);
  return v ? v->i : 0;
}
void Animator::SetFloat(int id, float value, std::string_view name) {
  if (Checked(id, name, Type::Float, Type::Float)) Find(id)->f = value;
}
float Animator::GetFloat(int id, std::string_view name) const {
  const Value* v = Checked(id, name, Type::Float, Type::Float);
  return v ? v->f : 0.0f;
}

// --- states ---

const AnimatorController::State* Animator::CurrentState() const {
  if (!controller_ || state_ < 0 || state_ >= static_cast<int>(controller_->states().size())) return nullptr;
  return &controller_->states()[static_cast<size_t>(state_)];
}

std::string_view Animator::currentStateName() const {
  const auto* s = CurrentState();
  return s ? std::string_view(s->name) : std::string_view();
}

int Animator::currentStateId() const {
  const auto* s = CurrentState();
  return s ? s->id : 0;
}

float Animator::normalizedTime() const {
  const auto* s = CurrentState();
  if (!s) return 0.0f;
  const float d = s->clip.duration();
  // Laps are kept: 5 s into a 2 s clip gives 2.5. A clip without length counts as played through,
  // so an exit time up to 1 is met at once.
  return d > 0.0f ? static_cast<float>(stateTime_ / d) : 1.0f;
}

// The parameter is a fraction of the clip, read anew on each call: 0.25 on a 2 s clip gives 0.5 s.
// It uses Find, not Checked, so a missing or unsuitable parameter means no offset and logs
// nothing.
double Animator::CycleOffsetSeconds(const AnimatorController::State& s) const {
  if (!s.hasCycleOffset) return 0.0;
  const Value* v = Find(s.cycleOffsetParameter);
  if (!v || v->type != Type::Float || !std::isfinite(v->f)) return 0.0;
  return static_cast<double>(v->f) * static_cast<double>(s.clip.duration());
}

float Animator::ClipTime(const AnimatorController::State& s, double stateTime) const {
  const double d = s.clip.duration();
  const double t = stateTime + CycleOffsetSeconds(s);
  double local = 0.0;
  if (s.clip.looping() && d > 0.0) {
    // fmod keeps the sign of its first argument: 0.3 s with an offset of -0.5 s on a 2 s clip
    // gives -0.2, which becomes 1.8.
    local = std::fmod(t, d);
    if (local < 0.0) local += d;  // a negative offset runs behind
  } else {
    local = std::clamp(t, 0.0, d);
  }
  return static_cast<float>(local);
}

AnimationPose Animator::CurrentPose() const {
  const auto* s = CurrentState();
  if (!s) return {};
  return s->clip.Sample(ClipTime(*s, stateTime_));
}

std::optional<Quat> Animator::CurrentTurn() const {
  const auto* s = CurrentState();
  if (!s) return std::nullopt;
  return s->clip.SampleTurn(ClipTime(*s, stateTime_));
}

const AnimatorController::State* Animator::FadingState() const {
  if (!controller_ || fading_ < 0 || fading_ >= static_cast<int>(controller_->states().size())) return nullptr;
  return &controller_->states()[static_cast<size_t>(fading_)];
}

float Animator::CurrentClipTime() const {
  const auto* s = CurrentState();
  return s ? ClipTime(*s, stateTime_) : 0.0f;
}

float Animator::FadingClipTime() const {
  const auto* s = FadingState();
  return s ? ClipTime(*s, fadingTime_) : 0.0f;
}

float Animator::BlendWeight() const {
  if (!FadingState() || fadeDuration_ <= 0.0f) return 1.0f;
  return std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  const int index = controller_ ? controller_->FindState(stateName) : -1;
  if (index < 0) {
    Log::Error("animator has no state \"" + std::string(stateName) + "\" to play");
    return;
  }
  // Values above 1 are kept: 1.5 on a 2 s clip starts at 3 s, which ClipTime later wraps or
  // clamps. Without a fade argument Enter also ends a fade under way.
  Enter(index, std::max(0.0f, normalizedTime) * controller_->states()[static_cast<size_t>(index)].clip.duration());
}

void Animator::Play(int stateId, float normalizedTime) {
  const int index = controller_ ? controller_->FindState(stateId) : -1;
  if (index < 0) {
    Log::Error("animator has no state #" + std::to_string(stateId) + " to play");
    return;
  }
  Enter(index, std::max(0.0f, normalizedTime) * controller_->states()[static_cast<size_t>(index)].clip.duration());
}

void Animator::Enter(int stateIndex, double time, float fadeSeconds) {
  // This must run before `state_` and `stateTime_` are overwritten, since the fade takes over the
  // old state and its time. With no current state there is nothing to fade from, so the entry is a
  // cut.
  if (fadeSeconds > 0.0f && CurrentState()) {
    // A fade from a fade starts from the state being left; its own fading pose is let go.
    fading_ = state_;
    fadingTime_ = stateTime_;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = fadeSeconds;
  } else {
    fading_ = -1;
  }
  state_ = stateIndex;
  stateTime_ = time;
  startEventsPending_ = true;
  ++entries_;
}

bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
  if (t.to < 0) return false;
  // With neither condition nor exit time a transition would fire on every Update, so it never
  // fires.
  if (t.conditions.empty() && !t.hasExitTime) return false;
  // Uses the unwrapped time without the cycle offset: exit time 0.75 on a 2 s clip holds from 1.5
  // s on, later laps included.
  if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
  for (const auto& c : t.conditions) {
    const Value* v = Find(c.parameter);
    if (!v) return false;
    const float number = v->type == Type::Int ? static_cast<float>(v->i) : v->f;
    bool holds = false;
    switch (c.mode) {
      case Mode::If: holds = (v->type == Type::Bool || v->type == Type::Trigger) && v->b; break;
      case Mode::IfNot: holds = (v->type == Type::Bool || v->type == Type::Trigger) && !v->b; break;
      case Mode::Greater: holds = (v->type == Type::Float || v->type == Type::Int) && number > c.threshold; break;
      case Mode::Less: holds = (v->type == Type::Float || v->type == Type::Int) && number < c.threshold; break;
      // The threshold is cut to a whole number before comparing, so 2.9 compares as 2.
      case Mode::Equals: holds = v->type == Type::Int && v->i == static_cast<int>(c.threshold); break;
      case Mode::NotEqual: holds = v->type == Type::Int && v->i != static_cast<int>(c.threshold); break;
    }
    if (!holds) return false;
  }
  return true;
}

bool Animator::TryTransitions() {
  const auto& transitions = controller_->transitions();
  // Transitions from any state come before those of the current state, and the first that holds
  // wins, so the order of the lists is their priority.
  for (const int from : {AnimatorController::ANY_STATE_INDEX, state_}) {
    for (const int index : controller_->TransitionsFrom(from)) {
      const auto& t = transitions[static_cast<size_t>(index)];
      // Without this an any-state transition whose condition stays true would restart its own
      // target on every Update.
      if (from == AnimatorController::ANY_STATE_INDEX && t.to == state_ && !t.canTransitionToSelf) continue;
      if (!ConditionsHold(t)) continue;
      for (const auto& c : t.conditions) {
        Value* v = Find(c.parameter);
        if (v && v->type == Type::Trigger) v->b = false;  // the transition uses the trigger up
      }
      Enter(t.to, 0.0f, t.duration);
      return true;
    }
  }
  return false;
}

void Animator::Update(float dt) {
  if (!enabled_ || !CurrentState()) return;
  // Transitions are tested at the time the previous Update reached, and a state entered here
  // receives the whole step below.
  TryTransitions();
  // An unusable dt becomes a step of 0. Transitions are still tested and pending start events
  // still delivered.
  const float step = std::isfinite(dt) && dt > 0.0f ? dt : 0.0f;
  if (const auto* fading = FadingState()) {
    // The state left keeps moving while it fades, so a cycle does not freeze mid-step.
    fadingTime_ += static_cast<double>(step * fading->speed * speed_);
    // The fade runs on plain dt, untouched by state or animator speed: a 0.25 s fade with steps of
    // 0.05 s has weight 0.2 after its first Update.
    fadeElapsed_ += step;
    if (fadeElapsed_ >= fadeDuration_) fading_ = -1;
  }
  Advance(step * CurrentState()->speed * speed_);
}

// --- events ---

void Animator::Advance(float seconds) {
  const AnimatorController::State* s = CurrentState();
  // Events sit on the clip's timeline, which the cycle offset shifts against the state's.
  const double shift = CycleOffsetSeconds(*s);
  const double from = stateTime_ + shift;
  const double to = from + seconds;
  stateTime_ += seconds;
  const bool inclusive = startEventsPending_;
  // Cleared before any delivery, because a listener that calls Play sets it again for the new
  // state.
  startEventsPending_ = false;
  const auto& events = s->clip.events();
  if (events.empty()) return;
  // The entry count also reveals a re-entry of the same state, which comparing `state_` would
  // miss.
  const unsigned entry = entries_;
  // The start of the window is open and its end closed, so an event at 0.5 s fires in the step
  // ending there and not in the next one. Only the first advance after an entry includes its
  // start.
  auto passed = [&](double at) { return (inclusive ? at >= from : at > from) && at <= to; };
  const double d = s->clip.duration();
  if (!s->clip.looping() || d <= 0.0) {
    for (const auto& e : events) {
      if (!passed(e.time)) continue;
      Deliver(e.name);
      if (entries_ != entry) return;  // a listener moved the animator to another state
    }
    return;
  }
  // Each lap touched by the step is searched: from 1.9 to 2.2 on a 2 s clip, laps 0 and 1, so an
  // event at 0.1 is met at 2.1. floor also gives lap -1 for times made negative by the offset.
  for (double lap = std::floor(from / d); lap <= std::floor(to / d); ++lap) {
    for (const auto& e : events) {
      if (!passed(lap * d + e.time)) continue;
      Deliver(e.name);
      if (entries_ != entry) return;
    }
  }
}

// The loop goes by index and rereads the size, so a listener added during the call also hears this
// event. `delivering_` is a count because a listener may cause another delivery inside this one.
void Animator::Deliver(const std::string& eventName) {
  ++delivering_;
  for (size_t i = 0; i < listeners_.size(); ++i) {
    if (!listeners_[i].second) continue;
    const EventListener listener = listeners_[i].second;  // the list may change during the call
    listener(eventName);
  }
  --delivering_;
}

int Animator::AddEventListener(EventListener listener) {
  const int id = nextListenerId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

// During a delivery the entry is only emptied, so the indices in Deliver stay valid; emptied
// entries are erased by the next removal made outside a delivery.
void Animator::RemoveEventListener(int listenerId) {
  for (auto& l : listeners_)
    if (l.first == listenerId) l.second = nullptr;
  if (delivering_ == 0)
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return !l.second; }),
                     listeners_.end());
}

}  // namespace velora
