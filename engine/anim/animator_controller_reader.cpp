#include "engine/anim/animator_controller_reader.hpp"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>

#include "engine/anim/animator.hpp"

namespace velora {
namespace {
using Json = nlohmann::json;
using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::Condition::Mode;

// A JSON value and where it sits in its file, for messages.
class Node {
 public:
  Node(const std::string& file, const Json& value, std::string path) : file_(file), value_(value), path_(std::move(path)) {}

  [[noreturn]] void Fail(const std::string& problem) const {
    throw AnimationDataError(file_ + ": field '" + path_ + "' " + problem);
  }
  [[noreturn]] void Fail(const char* key, const std::string& problem) const { Child(key).Fail(problem); }

  std::string Field(const char* key) const { return path_.empty() ? std::string(key) : path_ + "." + key; }
  Node Child(const char* key) const {
    static const Json missing;
    const Json* v = Find(key);
    return Node(file_, v ? *v : missing, Field(key));
  }
  Node At(size_t i) const { return Node(file_, value_[i], path_ + "[" + std::to_string(i) + "]"); }
  bool Has(const char* key) const { return Find(key) != nullptr; }
  const Json& value() const { return value_; }
  size_t size() const { return value_.size(); }

  void ExpectObject(std::initializer_list<const char*> known) const {
    if (!value_.is_object()) Fail("should be an object");
    for (auto it = value_.begin(); it != value_.end(); ++it) {
      bool ok = false;
      for (const char* k : known) ok = ok || it.key() == k;
      if (!ok) Child(it.key().c_str()).Fail("is not a known field here");
    }
  }
  // An array, empty when the key is missing.
  std::vector<Node> Items(const char* key) const {
    std::vector<Node> out;
    if (!Has(key)) return out;
    const Node list = Child(key);
    if (!list.value_.is_array()) list.Fail("should be an array");
    for (size_t i = 0; i < list.size(); ++i) out.push_back(list.At(i));
    return out;
  }
  std::string String(const char* key) const {
    const Node n = Child(key);
    if (!Has(key)) n.Fail("is missing");
    if (!n.value_.is_string() || n.value_.get<std::string>().empty()) n.Fail("should be a non-empty string");
    return n.value_.get<std::string>();
  }
  float Number(const char* key, std::optional<float> fallback = std::nullopt) const {
    if (!Has(key)) {
      if (fallback) return *fallback;
      Fail(key, "is missing");
    }
    return Child(key).AsNumber();
  }
  float AsNumber() const {
    if (!value_.is_number()) Fail("should be a number");
    const float f = value_.get<float>();
    if (!std::isfinite(f)) Fail("should be a finite number");
    return f;
  }
  bool Bool(const char* key, bool fallback) const {
    if (!Has(key)) return fallback;
    const Node n = Child(key);
    if (!n.value_.is_boolean()) n.Fail("should be true or false");
    return n.value_.get<bool>();
  }

 private:
  const Json* Find(const char* key) const {
    if (!value_.is_object()) return nullptr;
    const auto it = value_.find(key);
    return it == value_.end() ? nullptr : &*it;
  }
  const std::string& file_;
  const Json& value_;
  std::string path_;
};

// "0 to 2.5 s", for messages.
std::string ClipSpan(float duration) {
  char text[48];
  std::snprintf(text, sizeof text, "0 to %g s", static_cast<double>(duration));
  return text;
}

template <int N>
glm::vec<N, float> ReadVector(const Node& n) {
  if (!n.value().is_array() || n.size() != static_cast<size_t>(N))
    n.Fail("should be a list of " + std::to_string(N) + " numbers");
  glm::vec<N, float> v(0.0f);
  for (int i = 0; i < N; ++i) v[i] = n.At(static_cast<size_t>(i)).AsNumber();
  return v;
}

// Keys of one channel: times within the clip, in order; `add` takes each (with its value's node).
template <int N, typename Add>
void ReadKeys(const Node& clip, const char* channel, float duration, const Add& add) {
  float previous = 0.0f;
  for (const Node& key : clip.Items(channel)) {
    key.ExpectObject({"time", "value"});
    const float time = key.Number("time");
    if (time < 0.0f || time > duration)
      key.Fail("time", "lies outside the clip (" + ClipSpan(duration) + ")");
    if (time < previous) key.Fail("time", "comes before the key ahead of it");
    previous = time;
    if (!key.Has("value")) key.Fail("value", "is missing");
    add(key.Child("value"), time, ReadVector<N>(key.Child("value")));
  }
}

AnimationClip ReadClip(const Node& clip, const std::string& name) {
  clip.ExpectObject({"duration", "loop", "position", "rotation", "scale", "color", "events", "bones"});
  const float duration = clip.Number("duration");
  if (!(duration > 0.0f)) clip.Fail("duration", "should be above 0");
  AnimationClip out(name, duration, clip.Bool("loop", false));
  ReadKeys<3>(clip, "position", duration, [&](const Node&, float t, const Vec3& v) { out.AddPositionKey(t, v); });
  ReadKeys<3>(clip, "rotation", duration, [&](const Node&, float t, const Vec3& v) { out.AddRotationKey(t, v); });
  ReadKeys<3>(clip, "scale", duration, [&](const Node&, float t, const Vec3& v) { out.AddScaleKey(t, v); });
  ReadKeys<4>(clip, "color", duration, [&](const Node& value, float t, const Vec4& v) {
    for (int i = 0; i < 4; ++i)
      if (v[i] < 0.0f || v[i] > 1.0f) value.Fail("should hold values between 0 and 1 (red, green, blue, alpha)");
    out.AddColorKey(t, v);
  });
  if (clip.Has("bones")) {
    const Node bones = clip.Child("bones");
    if (!bones.value().is_object()) bones.Fail("should be an object of bone names");
    for (auto it = bones.value().begin(); it != bones.value().end(); ++it) {
      const std::string bone = it.key();
      const Node curve = bones.Child(bone.c_str());
      curve.ExpectObject({"position", "rotation", "scale"});
      using Channel = AnimationClip::Channel;
      for (const auto& [key, channel] : {std::pair{"position", Channel::Position}, std::pair{"rotation", Channel::Rotation},
                                          std::pair{"scale", Channel::Scale}})
        ReadKeys<3>(curve, key, duration, [&, ch = channel](const Node&, float t, const Vec3& v) { out.AddBoneKey(bone, ch, t, v); });
    }
  }
  for (const Node& e : clip.Items("events")) {
    e.ExpectObject({"time", "name"});
    const float time = e.Number("time");
    if (time < 0.0f || time > duration) e.Fail("time", "lies outside the clip (" + ClipSpan(duration) + ")");
    out.AddEvent(time, e.String("name"));
  }
  return out;
}

Type ReadType(const Node& parameter) {
  const std::string type = parameter.String("type");
  if (type == "Float") return Type::Float;
  if (type == "Int") return Type::Int;
  if (type == "Bool") return Type::Bool;
  if (type == "Trigger") return Type::Trigger;
  parameter.Fail("type", "should be Float, Int, Bool or Trigger, not " + type);
}

const AnimatorController::Parameter* Declared(const AnimatorController& c, const Node& where, const char* key) {
  const std::string name = where.String(key);
  const AnimatorController::Parameter* p = c.FindParameter(Animator::StringToHash(name));
  if (!p) where.Fail(key, "names no parameter of the controller: " + name);
  return p;
}

void ReadCondition(const Node& n, const AnimatorController& c, AnimatorController::Transition& t) {
  n.ExpectObject({"parameter", "mode", "threshold"});
  const AnimatorController::Parameter* p = Declared(c, n, "parameter");
  const std::string mode = n.String("mode");
  const bool flag = p->type == Type::Bool || p->type == Type::Trigger;
  const bool number = p->type == Type::Float || p->type == Type::Int;
  auto threshold = [&] { return n.Number("threshold"); };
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

AnimatorController AnimatorControllerReader::Read(const Json& value, const std::string& file, const std::string& path) {
  const Node root(file, value, path);
  root.ExpectObject({"name", "parameters", "defaultState", "states", "transitions"});
  AnimatorController c;
  for (const Node& p : root.Items("parameters")) {
    p.ExpectObject({"name", "type", "default"});
    const std::string name = p.String("name");
    if (c.FindParameter(Animator::StringToHash(name))) p.Fail("name", "is declared twice: " + name);
    switch (ReadType(p)) {
      case Type::Float: c.AddFloat(name, p.Number("default", 0.0f)); break;
      case Type::Int: {
        const float v = p.Number("default", 0.0f);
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
    s.ExpectObject({"name", "speed", "cycleOffset", "clip"});
    const std::string name = s.String("name");
    if (name == AnimatorController::ANY_STATE) s.Fail("name", "is reserved for transitions from every state");
    if (c.FindState(name) >= 0) s.Fail("name", "is used by two states: " + name);
    const float speed = s.Number("speed", 1.0f);
    if (speed < 0.0f) s.Fail("speed", "should not be negative");
    if (!s.Has("clip")) s.Fail("clip", "is missing");
    c.AddState(name, ReadClip(s.Child("clip"), name), speed);
    if (s.Has("cycleOffset")) {
      const AnimatorController::Parameter* p = Declared(c, s, "cycleOffset");
      if (p->type != Type::Float) s.Fail("cycleOffset", "should name a float parameter; " + p->name + " is not one");
      c.SetCycleOffset(name, p->name);
    }
  }
  if (root.Has("defaultState")) {
    const std::string name = root.String("defaultState");
    if (c.FindState(name) < 0) root.Fail("defaultState", "names no state: " + name);
    c.SetDefaultState(name);
  }
  for (const Node& t : root.Items("transitions")) {
    t.ExpectObject({"from", "to", "conditions", "exitTime", "canTransitionToSelf", "duration"});
    const std::string from = t.String("from");
    const std::string to = t.String("to");
    if (from != AnimatorController::ANY_STATE && c.FindState(from) < 0) t.Fail("from", "names no state: " + from);
    if (c.FindState(to) < 0) t.Fail("to", "names no state: " + to);
    AnimatorController::Transition transition;  // filled first: AddTransition's reference is short-lived
    transition.canTransitionToSelf = t.Bool("canTransitionToSelf", false);
    if (t.Has("exitTime")) {
      const float exit = t.Number("exitTime");
      if (exit < 0.0f) t.Fail("exitTime", "should not be negative");
      transition.ExitTime(exit);
    }
    if (t.Has("duration")) {
      const float seconds = t.Number("duration");
      if (seconds < 0.0f) t.Fail("duration", "should not be negative");
      transition.Duration(seconds);
    }
    for (const Node& condition : t.Items("conditions")) ReadCondition(condition, c, transition);
    if (transition.conditions.empty() && !transition.hasExitTime)
      t.Fail("conditions", "are empty and there is no exitTime: the transition could never be taken");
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
