#pragma once
// An animation state machine as the game drives it: parameters set by name or by a
// precomputed id, a current state playing its clip, transitions taken on Update, and the
// clip's events delivered to listeners as time passes them.
//
// Update(dt): first at most one transition is taken (triggers used by it are consumed; other
// set triggers stay set until consumed or reset), then the current state's time moves on by
// dt x state speed x animator speed, and every event passed on the way is delivered, once per
// pass through the clip. A state entered by Play or a transition delivers the events at its
// start time on its first Update. A state with a cycle offset samples its clip (and meets its
// events) that many clip lengths ahead of its own time.
//
// Parameters the controller does not define, or set as the wrong kind, are content faults:
// they are logged once per animator and otherwise ignored (getters read 0 / false).
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animator_controller.hpp"

namespace velora {

class Animator {
 public:
  using EventListener = std::function<void(std::string_view eventName)>;

  // The id of a parameter or state name (32-bit FNV-1a); the same on every platform.
  static int StringToHash(std::string_view name);

  explicit Animator(const AnimatorController* controller = nullptr);
  // Parameters back to their defaults, the default state from its start.
  void SetController(const AnimatorController* controller);
  const AnimatorController* controller() const { return controller_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }  // a switched-off animator does not update
  float speed() const { return speed_; }
  void SetSpeed(float speed);

  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
  void SetTrigger(int id) { SetTrigger(id, {}); }
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name), name); }
  void ResetTrigger(int id) { ResetTrigger(id, {}); }
  bool GetTrigger(std::string_view name) const { return GetTrigger(StringToHash(name), name); }
  bool GetTrigger(int id) const { return GetTrigger(id, {}); }
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
  void SetBool(int id, bool value) { SetBool(id, value, {}); }
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name), name); }
  bool GetBool(int id) const { return GetBool(id, {}); }
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value, name); }
  void SetInteger(int id, int value) { SetInteger(id, value, {}); }
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name), name); }
  int GetInteger(int id) const { return GetInteger(id, {}); }
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
  void SetFloat(int id, float value) { SetFloat(id, value, {}); }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name), name); }
  float GetFloat(int id) const { return GetFloat(id, {}); }
  bool HasParameter(int id) const { return Find(id) != nullptr; }

  // Jumps to a state at once, `normalizedTime` into its clip. An unknown state is logged.
  void Play(std::string_view stateName, float normalizedTime = 0.0f);
  void Play(int stateId, float normalizedTime = 0.0f);

  void Update(float dt);

  // "" when there is no controller or it has no states.
  std::string_view currentStateName() const;
  int currentStateId() const;
  bool IsInState(std::string_view stateName) const { return currentStateId() == StringToHash(stateName); }
  // Seconds in the state / clip duration; past 1 on a looping clip its whole part counts laps.
  float normalizedTime() const;
  float stateTime() const { return static_cast<float>(stateTime_); }
  // The current clip sampled at the current time (plus the state's cycle offset). A fading
  // transition does not blend it: the root pose is the entered state's.
  AnimationPose CurrentPose() const;
  // The root rotation of CurrentPose as a turn (math::Euler of it), from the clip's kept turns.
  std::optional<Quat> CurrentTurn() const;

  // The state being faded out by a transition with a duration (none once the fade is over or
  // when the last change cut), where its clip is sampled now, and the entered state's weight
  // (1 without a fade).
  const AnimatorController::State* CurrentState() const;
  const AnimatorController::State* FadingState() const;
  float CurrentClipTime() const;
  float FadingClipTime() const;
  float BlendWeight() const;

  // Returns an id for RemoveEventListener. Listeners may call back into the animator.
  int AddEventListener(EventListener listener);
  void RemoveEventListener(int listenerId);

 private:
  struct Value {
    int id = 0;
    AnimatorController::ParameterType type = AnimatorController::ParameterType::Float;
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };

  void SetTrigger(int id, std::string_view name);
  void ResetTrigger(int id, std::string_view name);
  bool GetTrigger(int id, std::string_view name) const;
  void SetBool(int id, bool value, std::string_view name);
  bool GetBool(int id, std::string_view name) const;
  void SetInteger(int id, int value, std::string_view name);
  int GetInteger(int id, std::string_view name) const;
  void SetFloat(int id, float value, std::string_view name);
  float GetFloat(int id, std::string_view name) const;

  Value* Find(int id) { return const_cast<Value*>(static_cast<const Animator*>(this)->Find(id)); }
  const Value* Find(int id) const;
  // The parameter if it exists and is of one of the kinds wanted; otherwise reports and null.
  const Value* Checked(int id, std::string_view name, AnimatorController::ParameterType a,
                       AnimatorController::ParameterType b) const;
  void Report(int id, std::string_view name, const char* what) const;

  // Where the state's clip is sampled ahead of the state's own time (its cycle offset).
  double CycleOffsetSeconds(const AnimatorController::State& s) const;
  bool ConditionsHold(const AnimatorController::Transition& t) const;
  bool TryTransitions();
  void Enter(int stateIndex, double time, float fadeSeconds = 0.0f);
  // `stateTime` of state `s` as a time on its clip: wrapped when it loops, clamped otherwise.
  float ClipTime(const AnimatorController::State& s, double stateTime) const;
  void Advance(float seconds);
  void Deliver(const std::string& eventName);

  const AnimatorController* controller_ = nullptr;
  std::vector<Value> values_;
  int state_ = -1;
  double stateTime_ = 0.0;  // double: a looping idle runs for hours
  int fading_ = -1;         // the state a timed transition left, while its pose fades out
  double fadingTime_ = 0.0;
  float fadeElapsed_ = 0.0f;
  float fadeDuration_ = 0.0f;
  bool startEventsPending_ = false;  // deliver events at the start time on the next advance
  unsigned entries_ = 0;             // counts state entries, so events stop when a listener changes state
  bool enabled_ = true;
  float speed_ = 1.0f;
  std::vector<std::pair<int, EventListener>> listeners_;
  int nextListenerId_ = 1;
  int delivering_ = 0;  // listeners are only compacted when no delivery is under way
  mutable std::vector<int> reported_;  // ids already logged as faults
};

}  // namespace velora
