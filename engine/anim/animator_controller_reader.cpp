/*
 * Turns one JSON description of a state machine into an AnimatorController, stopping at the first
 * thing that does not fit. Read goes in order of dependency: parameters, states with their clips,
 * the default state, then transitions, because later sections look names up in the controller
 * built so far. Values are reached through ContentNode, and the code after a Fail call relies on
 * it not returning. Checks come before the controller's own Add and Set calls, since those replace
 * duplicates, clamp values or merely log where content has to be refused.
 */
#include "engine/anim/animator_controller_reader.hpp"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "engine/anim/animator.hpp"
#include "engine/storage/content_node.hpp"

namespace velora {
namespace {
using Json = nlohmann::json;
using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::Condition::Mode;

using Node = ContentNode;

// The fields the reader knows at `n`; any other is a fault, so a misspelt key cannot pass.
void ExpectObject(const Node& n, std::initializer_list<std::string_view> known) {
  n.RefuseUnknownKeys(known, "is not a known field here");
}

// Names (of states, parameters, events) are never empty.
std::string Name(const Node& n, const char* key) {
  const std::string name = n.String(key);
  if (name.empty()) n.Fail(key, "should be a non-empty string");
  return name;
}

// "0 to 2.5 s", for messages.
std::string ClipSpan(float duration) {
  // snprintf is bounded by the buffer size, and %g drops trailing zeros, so a duration of 6 reads
  // "0 to 6 s".
  char text[48];
  std::snprintf(text, sizeof text, "0 to %g s", static_cast<double>(duration));
  return text;
}

template <int N>
glm::vec<N, float> ReadVector(const Node& n) {
  // The count must match exactly: with N = 3, both [1, 2] and [1, 2, 3, 4] are refused.
  if (!n.value().is_array() || n.Size() != static_cast<size_t>(N))
    n.Fail(nullptr, "should be a list of " + std::to_string(N) + " numbers");
  glm::vec<N, float> v(0.0f);
  for (int i = 0; i < N; ++i) v[i] = n.At(static_cast<size_t>(i)).AsFloat();
  return v;
}

// Keys of one channel: times within the clip, in order; `add` takes each (with its value's node).
template <int N, typename Add>
void ReadKeys(const Node& clip, const char* channel, float duration, const Add& add) {
  // Starting at 0 suits the range check, which already refuses negative times. Both clip ends are
  // allowed and equal times pass: in a 6 s clip, 0, 3, 3, 6 is accepted, while 0, 3, 2 fails at
  // the third key.
  float previous = 0.0f;
  for (const Node& key : clip.Items(channel)) {
    ExpectObject(key, {"time", "value"});
    const float time = key.Float("time");
    if (time < 0.0f || time > duration)
      key.Fail("time", "lies outside the clip (" + ClipSpan(duration) + ")");
    if (time < previous) key.Fail("time", "comes before the key ahead of it");
    previous = time;
    if (!key.Has("value")) key.Fail("value", "is missing");
    add(key.Child("value"), time, ReadVector<N>(key.Child("value")));
  }
}

// Builds the clip channel by channel; the duration is read first because key and event times are
// checked against it. The clip takes the name passed in, which Read sets to the state's name.
AnimationClip ReadClip(const Node& clip, const std::string& name) {
  ExpectObject(clip, {"duration", "loop", "position", "rotation", "scale", "color", "events", "bones"});
  const float duration = clip.Float("duration");
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // as well.
  if (!(duration > 0.0f)) clip.Fail("duration", "should be above 0");
  AnimationClip out(name, duration, clip.Bool("loop", false));
  ReadKeys<3>(clip, "position", duration, [&](const Node&, float t, const Vec3& v) { out.AddPositionKey(t, v); });
  ReadKeys<3>(clip, "rotation", duration, [&](const Node&, float t, const Vec3& v) { out.AddRotationKey(t, v); });
  ReadKeys<3>(clip, "scale", duration, [&](const Node&, float t, const Vec3& v) { out.AddScaleKey(t, v); });
  ReadKeys<4>(clip, "color", duration, [&](const Node& value, float t, const Vec4& v) {
    // Colour is the one channel with a value range; the check uses the value's own node so that
    // the message points at the value rather than the key.
    for (int i = 0; i < 4; ++i)
      if (v[i] < 0.0f || v[i] > 1.0f) value.Fail(nullptr, "should hold values between 0 and 1 (red, green, blue, alpha)");
    out.AddColorKey(t, v);
  });
  if (clip.Has("bones")) {
    const Node bones = clip.Child("bones");
    if (!bones.value().is_object()) bones.Fail(nullptr, "should be an object of bone names");
    // The keys of this object are the bone names themselves, so they are walked directly instead
    // of being checked against a known list.
    for (auto it = bones.value().begin(); it != bones.value().end(); ++it) {
      const std::string bone = it.key();
      const Node curve = bones.Child(bone.c_str());
      ExpectObject(curve, {"position", "rotation", "scale"});
      using Channel = AnimationClip::Channel;
      // The three channels share one reader. The channel is copied into the lambda as ch because a
      // structured binding cannot be captured directly before C++20.
      for (const auto& [key, channel] : {std::pair{"position", Channel::Position}, std::pair{"rotation", Channel::Rotation},
                                          std::pair{"scale", Channel::Scale}})
        ReadKeys<3>(curve, key, duration, [&, ch = channel](const Node&, float t, const Vec3& v) { out.AddBoneKey(bone, ch, t, v); });
    }
  }
  // Events must lie within the clip, but unlike keys they may be listed in any order here.
  for (const Node& e : clip.Items("events")) {
    ExpectObject(e, {"time", "name"});
    const float time = e.Float("time");
    if (time < 0.0f || time > duration) e.Fail("time", "lies outside the clip (" + ClipSpan(duration) + ")");
    out.AddEvent(time, Name(e, "name"));
  }
  return out;
}

// The match is exact, so "float" is refused. No value is returned after the last Fail, which
// therefore has to throw.
Type ReadType(const Node& parameter) {
  const std::string type = Name(parameter, "type");
  if (type == "Float") return Type::Float;
  if (type == "Int") return Type::Int;
  if (type == "Bool") return Type::Bool;
  if (type == "Trigger") return Type::Trigger;
  parameter.Fail("type", "should be Float, Int, Bool or Trigger, not " + type);
}

// Looks up the parameter named under `key` in the controller built so far, so it works only once
// the parameters have been read. The pointer leads into the controller's parameter list and must
// not be kept across a further Add of a parameter.
const AnimatorController::Parameter* Declared(const AnimatorController& c, const Node& where, const char* key) {
  const std::string name = Name(where, key);
  const AnimatorController::Parameter* p = c.FindParameter(Animator::StringToHash(name));
  if (!p) where.Fail(key, "names no parameter of the controller: " + name);
  return p;
}

// Matches the mode to the parameter's declared type before adding the condition, so a mode that
// makes no sense for that type cannot reach the transition.
void ReadCondition(const Node& n, const AnimatorController& c, AnimatorController::Transition& t) {
  ExpectObject(n, {"parameter", "mode", "threshold"});
  const AnimatorController::Parameter* p = Declared(c, n, "parameter");
  const std::string mode = Name(n, "mode");
  const bool flag = p->type == Type::Bool || p->type == Type::Trigger;
  const bool number = p->type == Type::Float || p->type == Type::Int;
  // Deferred so that the field is read only by the modes that compare; If and IfNot need no
  // threshold.
  auto threshold = [&] { return n.Float("threshold"); };
  if (mode == "If" || mode == "IfNot") {
    if (!flag) n.Fail("mode", mode + " asks a bool or a trigger; " + p->name + " is a number");
    if (mode == "If") t.If(p->name);
    else t.IfNot(p->name);
  } else if (mode == "Greater" || mode == "Less") {
    if (!number) n.Fail("mode", mode + " asks a float or an int; " + p->name + " is not one");
    if (mode == "Greater") t.Greater(p->name, threshold());
    else t.Less(p->name, threshold());
  } else if (mode == "Equals" || mode == "NotEqual") {
    if (p->type != Type::Int) n.Fail("mode", mode + " asks an int; " + p->name + " is not one");
    const float v = threshold();
    // Numbers are read as floats, so a whole value is one equal to its floor: 3 passes, 2.5 is
    // compared with 2 and refused. Without this the cast below would silently drop the fraction.
    if (v != std::floor(v)) n.Fail("threshold", "should be a whole number");
    if (mode == "Equals") t.Equals(p->name, static_cast<int>(v));
    else t.NotEqual(p->name, static_cast<int>(v));
  } else {
    n.Fail("mode", "should be If, IfNot, Greater, Less, Equals or NotEqual, not " + mode);
  }
}

}  // namespace

std::string AnimatorControllerReader::NameOf(const Json& value, const std::string& file, const std::string& path) {
  return Node(file, value, path).String("name");
}

// The "name" field is accepted here but not stored in the controller; callers get it through
// NameOf.
AnimatorController AnimatorControllerReader::Read(const Json& value, const std::string& file, const std::string& path) {
  const Node root(file, value, path);
  ExpectObject(root, {"name", "parameters", "defaultState", "states", "transitions"});
  AnimatorController c;
  for (const Node& p : root.Items("parameters")) {
    ExpectObject(p, {"name", "type", "default"});
    const std::string name = Name(p, "name");
    // AddFloat and its siblings would quietly replace the earlier parameter. The test compares
    // hashes, so two different names with the same hash would be refused too.
    if (c.FindParameter(Animator::StringToHash(name))) p.Fail("name", "is declared twice: " + name);
    switch (ReadType(p)) {
      case Type::Float: c.AddFloat(name, p.Float("default", 0.0f)); break;
      case Type::Int: {
        const float v = p.Float("default", 0.0f);
        if (v != std::floor(v)) p.Fail("default", "should be a whole number");
        c.AddInt(name, static_cast<int>(v));
        break;
      }
      case Type::Bool: c.AddBool(name, p.Bool("default", false)); break;
      case Type::Trigger:
        if (p.Has("default")) p.Fail("default", "a trigger has no default");
        c.AddTrigger(name);
        break;
    }
  }
  const std::vector<Node> states = root.Items("states");
  if (states.empty()) root.Fail("states", "should hold at least one state");
  for (const Node& s : states) {
    ExpectObject(s, {"name", "speed", "cycleOffset", "clip"});
    const std::string name = Name(s, "name");
    // AddTransition reads this name as the any-state source before looking at states, so a real
    // state called this could not be given transitions of its own.
    if (name == AnimatorController::ANY_STATE) s.Fail("name", "is reserved for transitions from every state");
    if (c.FindState(name) >= 0) s.Fail("name", "is used by two states: " + name);
    const float speed = s.Float("speed", 1.0f);
    if (speed < 0.0f) s.Fail("speed", "should not be negative");
    if (!s.Has("clip")) s.Fail("clip", "is missing");
    // The state has to be added before its cycle offset is set, because SetCycleOffset looks it up
    // by name.
    c.AddState(name, ReadClip(s.Child("clip"), name), speed);
    if (s.Has("cycleOffset")) {
      const AnimatorController::Parameter* p = Declared(c, s, "cycleOffset");
      if (p->type != Type::Float) s.Fail("cycleOffset", "should name a float parameter; " + p->name + " is not one");
      c.SetCycleOffset(name, p->name);
    }
  }
  // Without this field the first state stays the default, as AddState left it.
  if (root.Has("defaultState")) {
    const std::string name = Name(root, "defaultState");
    if (c.FindState(name) < 0) root.Fail("defaultState", "names no state: " + name);
    c.SetDefaultState(name);
  }
  for (const Node& t : root.Items("transitions")) {
    ExpectObject(t, {"from", "to", "conditions", "exitTime", "canTransitionToSelf", "duration"});
    const std::string from = Name(t, "from");
    const std::string to = Name(t, "to");
    if (from != AnimatorController::ANY_STATE && c.FindState(from) < 0) t.Fail("from", "names no state: " + from);
    // "Any State" is refused as a target too: no state may carry that name, so the lookup fails.
    if (c.FindState(to) < 0) t.Fail("to", "names no state: " + to);
    AnimatorController::Transition transition;  // filled first: AddTransition's reference is short-lived
    transition.canTransitionToSelf = t.Bool("canTransitionToSelf", false);
    if (t.Has("exitTime")) {
      // Checked here because ExitTime would turn a negative value into 0 without a word.
      const float exit = t.Float("exitTime");
      if (exit < 0.0f) t.Fail("exitTime", "should not be negative");
      transition.ExitTime(exit);
    }
    if (t.Has("duration")) {
      const float seconds = t.Float("duration");
      if (seconds < 0.0f) t.Fail("duration", "should not be negative");
      transition.Duration(seconds);
    }
    for (const Node& condition : t.Items("conditions")) ReadCondition(condition, c, transition);
    if (transition.conditions.empty() && !transition.hasExitTime)
      t.Fail("conditions", "are empty and there is no exitTime: the transition could never be taken");
    // AddTransition resolves the two state indices, so the rest is copied field by field:
    // assigning the whole local transition would overwrite from and to with NO_STATE. A field
    // added to Transition and read above must be copied here as well.
    AnimatorController::Transition& added = c.AddTransition(from, to);
    added.conditions = std::move(transition.conditions);
    added.hasExitTime = transition.hasExitTime;
    added.exitTime = transition.exitTime;
    added.canTransitionToSelf = transition.canTransitionToSelf;
    added.duration = transition.duration;
  }
  return c;
}

}  // namespace velora
