/*
 * Builds an animation state machine as plain data and answers lookups on it; nothing here advances
 * time or decides whether a transition is taken. Names become ids through Animator::StringToHash
 * on the way in, and parameters and states are then found by a linear pass comparing ids.
 * Transitions hold state indices resolved at the moment they are added, so both states must exist
 * before AddTransition is called. An index by source state grows alongside the transition list, so
 * the transitions leaving one state can be fetched directly.
 */
#include "engine/anim/animator_controller.hpp"

#include <algorithm>

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"

namespace velora {
namespace {
using Transition = AnimatorController::Transition;
using Mode = AnimatorController::Condition::Mode;

// The name is hashed without checking that it is declared, since a transition has no link back to
// its controller.
Transition& AddCondition(Transition& t, std::string_view parameter, Mode mode, float threshold) {
  t.conditions.push_back({Animator::StringToHash(parameter), mode, threshold});
  return t;
}
}  // namespace

Transition& Transition::If(std::string_view parameter) { return AddCondition(*this, parameter, Mode::If, 0.0f); }
Transition& Transition::IfNot(std::string_view parameter) { return AddCondition(*this, parameter, Mode::IfNot, 0.0f); }
Transition& Transition::Greater(std::string_view parameter, float threshold) {
  return AddCondition(*this, parameter, Mode::Greater, threshold);
}
Transition& Transition::Less(std::string_view parameter, float threshold) {
  return AddCondition(*this, parameter, Mode::Less, threshold);
}
Transition& Transition::Equals(std::string_view parameter, int value) {
  return AddCondition(*this, parameter, Mode::Equals, static_cast<float>(value));
}
Transition& Transition::NotEqual(std::string_view parameter, int value) {
  return AddCondition(*this, parameter, Mode::NotEqual, static_cast<float>(value));
}
Transition& Transition::ExitTime(float normalizedTime) {
  hasExitTime = true;
  // Only the lower end is bounded: -0.5 becomes 0, while 2.5 is kept.
  exitTime = std::max(0.0f, normalizedTime);
  return *this;
}

Transition& Transition::Duration(float seconds) {
  // std::max alone would keep positive infinity, so a length that is not finite is turned into 0,
  // a cut.
  duration = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  return *this;
}

AnimatorController& AnimatorController::AddParameter(Parameter parameter) {
  parameter.id = Animator::StringToHash(parameter.name);
  for (Parameter& p : parameters_) {
    if (p.id == parameter.id) {
      // Replaced in place: a repeated name keeps its position, and the last declaration decides
      // type and default.
      p = std::move(parameter);
      return *this;
    }
  }
  parameters_.push_back(std::move(parameter));
  return *this;
}

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
  Parameter p{std::move(name), 0, ParameterType::Float};
  p.defaultFloat = defaultValue;
  return AddParameter(std::move(p));
}
AnimatorController& AnimatorController::AddInt(std::string name, int defaultValue) {
  Parameter p{std::move(name), 0, ParameterType::Int};
  p.defaultInt = defaultValue;
  return AddParameter(std::move(p));
}
AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
  Parameter p{std::move(name), 0, ParameterType::Bool};
  p.defaultBool = defaultValue;
  return AddParameter(std::move(p));
}
AnimatorController& AnimatorController::AddTrigger(std::string name) {
  return AddParameter({std::move(name), 0, ParameterType::Trigger});
}

AnimatorController& AnimatorController::AddState(std::string name, AnimationClip clip, float speed) {
  State state{std::move(name), 0, std::move(clip), std::max(0.0f, speed)};
  state.id = Animator::StringToHash(state.name);
  // Replacing a state keeps its index, so transitions that already refer to it stay valid. The new
  // entry starts without a cycle offset, so SetCycleOffset has to follow the last AddState of a
  // name.
  const int existing = FindState(state.id);
  if (existing >= 0) {
    states_[static_cast<size_t>(existing)] = std::move(state);
  } else {
    states_.push_back(std::move(state));
    if (defaultState_ < 0) defaultState_ = 0;
  }
  return *this;
}

void AnimatorController::SetDefaultState(std::string_view name) {
  const int index = FindState(name);
  if (index < 0) {
    Log::Error("animator controller has no state \"" + std::string(name) + "\" to start in");
    return;
  }
  defaultState_ = index;
}

void AnimatorController::SetCycleOffset(std::string_view state, std::string_view parameter) {
  const int index = FindState(state);
  if (index < 0) {
    Log::Error("animator controller has no state \"" + std::string(state) + "\" to give a cycle offset");
    return;
  }
  State& s = states_[static_cast<size_t>(index)];
  s.hasCycleOffset = true;
  s.cycleOffsetParameter = Animator::StringToHash(parameter);
}

Transition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
  Transition t;
  t.from = from == ANY_STATE ? ANY_STATE_INDEX : FindState(from);
  t.to = FindState(to);
  // FindState reports a missing state as -1, which is also ANY_STATE_INDEX. Without this step a
  // misspelt source would turn into a transition from any state.
  if (t.from == -1 && from != ANY_STATE) t.from = Transition::NO_STATE;
  if (t.from == Transition::NO_STATE || t.to < 0) {
    Log::Error("animator transition \"" + std::string(from) + "\" -> \"" + std::string(to) +
               "\" names a state that does not exist; it is never taken");
    t.to = Transition::NO_STATE;
  }
  if (t.from != Transition::NO_STATE) {
    // Slots are shifted by one because ANY_STATE_INDEX is -1: transitions from any state go to
    // slot 0, those from state 2 to slot 3. The number stored is the position the transition is
    // about to take, so this must run before it is appended.
    const size_t slot = static_cast<size_t>(t.from + 1);
    if (transitionsFrom_.size() <= slot) transitionsFrom_.resize(slot + 1);
    transitionsFrom_[slot].push_back(static_cast<int>(transitions_.size()));
  }
  // A rejected transition is stored too, so the caller still gets a reference to chain conditions
  // onto.
  transitions_.push_back(std::move(t));
  return transitions_.back();
}

const std::vector<int>& AnimatorController::TransitionsFrom(int from) const {
  static const std::vector<int> none;
  // The table reaches only as far as the highest source used, so a state beyond it gets the shared
  // empty list.
  const size_t slot = static_cast<size_t>(from + 1);
  return from >= ANY_STATE_INDEX && slot < transitionsFrom_.size() ? transitionsFrom_[slot] : none;
}

const AnimatorController::Parameter* AnimatorController::FindParameter(int id) const {
  for (const Parameter& p : parameters_)
    if (p.id == id) return &p;
  return nullptr;
}

int AnimatorController::FindState(int id) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].id == id) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(std::string_view name) const { return FindState(Animator::StringToHash(name)); }

}  // namespace velora
