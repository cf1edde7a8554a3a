#pragma once
// The shared description of an animation state machine: its parameters with their defaults,
// its states (each with a clip), and the transitions between them. Many animators can run one
// controller; it must outlive them. Built in code or read from content.
//
// A transition is taken when all its conditions hold and, if it has an exit time, the state's
// normalized time has reached it. A transition with neither conditions nor an exit time is
// never taken. Transitions from ANY_STATE are tried before those of the current state.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.hpp"

namespace velora {

class AnimatorController {
 public:
  enum class ParameterType { Float, Int, Bool, Trigger };
  struct Parameter {
    std::string name;
    int id = 0;  // Animator::StringToHash(name)
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
  };

  struct Condition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    int parameter = 0;  // id
    Mode mode = Mode::If;
    float threshold = 0.0f;
  };

  struct Transition {
    static constexpr int NO_STATE = -2;
    int from = NO_STATE;  // state index, or ANY_STATE_INDEX
    int to = NO_STATE;    // NO_STATE when the target was not found: never taken
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;            // normalized
    bool canTransitionToSelf = false;  // for transitions from ANY_STATE
    // Seconds over which the pose fades from the state left to the state entered; 0 cuts.
    float duration = 0.0f;

    // If: trigger set or bool true. IfNot: bool false. Greater/Less: float or int.
    // Equals/NotEqual: int.
    Transition& If(std::string_view parameter);
    Transition& IfNot(std::string_view parameter);
    Transition& Greater(std::string_view parameter, float threshold);
    Transition& Less(std::string_view parameter, float threshold);
    Transition& Equals(std::string_view parameter, int value);
    Transition& NotEqual(std::string_view parameter, int value);
    Transition& ExitTime(float normalizedTime);
    Transition& Duration(float seconds);
  };

  struct State {
    std::string name;
    int id = 0;  // Animator::StringToHash(name)
    AnimationClip clip;
    float speed = 1.0f;
    // A float parameter whose value (in clip lengths) shifts where the clip is sampled, so
    // that animators of one controller can run out of step. Exit times read the state's own
    // time and are not shifted.
    bool hasCycleOffset = false;
    int cycleOffsetParameter = 0;  // id
  };

  static constexpr const char* ANY_STATE = "Any State";
  static constexpr int ANY_STATE_INDEX = -1;

  AnimatorController& AddFloat(std::string name, float defaultValue = 0.0f);
  AnimatorController& AddInt(std::string name, int defaultValue = 0);
  AnimatorController& AddBool(std::string name, bool defaultValue = false);
  AnimatorController& AddTrigger(std::string name);

  // The first state added is the default state. A second state of the same name replaces it.
  AnimatorController& AddState(std::string name, AnimationClip clip, float speed = 1.0f);
  void SetDefaultState(std::string_view name);
  // The state samples its clip `parameter` clip lengths ahead (a float parameter).
  void SetCycleOffset(std::string_view state, std::string_view parameter);
  // `from` may be ANY_STATE. The reference is valid until the next AddTransition.
  Transition& AddTransition(std::string_view from, std::string_view to);

  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<State>& states() const { return states_; }
  const std::vector<Transition>& transitions() const { return transitions_; }
  // The indices in transitions() of those leaving `from` (a state index or ANY_STATE_INDEX),
  // in the order they were added: what an animator tries each update, without a pass over
  // every transition of the machine.
  const std::vector<int>& TransitionsFrom(int from) const;
  int defaultState() const { return defaultState_; }
  const Parameter* FindParameter(int id) const;
  int FindState(int id) const;                 // index, or -1
  int FindState(std::string_view name) const;  // index, or -1

 private:
  AnimatorController& AddParameter(Parameter parameter);

  std::vector<Parameter> parameters_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<std::vector<int>> transitionsFrom_;  // by `from` + 1 (ANY_STATE_INDEX first)
  int defaultState_ = -1;
};

}  // namespace velora
