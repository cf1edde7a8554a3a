/*
 * Tests the animator without a scene. A controller holds parameters, states with clips, and
 * transitions; an Animator points to it and keeps its own parameter values, state and time. The
 * tests set parameters, call Update with chosen times, and read the state, the pose and the events
 * heard. The later ones build controllers from JSON, where bad data is thrown as a ContentError,
 * while misuse in code is logged and ignored. The log is static, so the fixture clears it before
 * each test that counts errors.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller_library.hpp"
#include "engine/anim/animator_controller_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/storage/content_node.hpp"
#include "engine/storage/storage.hpp"

using namespace velora;

namespace {
// A screen-like machine: Hidden -Open-> Opening -(end)-> Shown -Close-> Closing -(end)-> Hidden,
// plus "Pop" from any state and a speed/posture driven pair of states.
AnimatorController ScreenController() {
  // "Hidden" is added first and so is the state an animator starts in. The controller is returned
  // by value, and tests keep it in a local that outlives the animators pointing to it.
  AnimatorController c;
  c.AddTrigger("Open").AddTrigger("Close").AddTrigger("Pop").AddBool("Pulsate").AddInt("PostureId", 0).AddFloat("SpeedZ");
  c.AddState("Hidden", AnimationClip("hidden", 1.0f, true));
  c.AddState("Opening", AnimationClip("open", 0.5f).AddEvent(0.0f, "OpenStart").AddEvent(0.5f, "OpenEnd"));
  c.AddState("Shown", AnimationClip("shown", 2.0f, true));
  c.AddState("Closing", AnimationClip("close", 0.25f).AddEvent(0.25f, "Close"));
  c.AddState("Pop", AnimationClip("pop", 0.2f));
  c.AddState("Pulse", AnimationClip("pulse", 1.0f, true));
  c.AddState("Seated", AnimationClip("seated", 1.0f, true));
  c.AddState("Running", AnimationClip("running", 1.0f, true));
  c.AddTransition("Hidden", "Opening").If("Open");
  // Exit times count in clip lengths, not seconds: 1 is the end of the clip, here 0.5 s.
  c.AddTransition("Opening", "Shown").ExitTime(1.0f);
  c.AddTransition("Shown", "Closing").If("Close");
  c.AddTransition("Closing", "Hidden").ExitTime(1.0f);
  c.AddTransition(AnimatorController::ANY_STATE, "Pop").If("Pop");
  c.AddTransition("Pop", "Shown").ExitTime(1.0f);
  c.AddTransition("Shown", "Pulse").If("Pulsate");
  c.AddTransition("Pulse", "Shown").IfNot("Pulsate");
  c.AddTransition("Hidden", "Seated").Equals("PostureId", 2);
  c.AddTransition("Seated", "Hidden").NotEqual("PostureId", 2);
  // The ways in and out use different thresholds, above 0.5 and below 0.1, so a speed between them
  // keeps whichever state is current.
  c.AddTransition("Hidden", "Running").Greater("SpeedZ", 0.5f);
  c.AddTransition("Running", "Hidden").Less("SpeedZ", 0.1f);
  return c;
}

// Collects event names in the order heard. The listener holds a pointer to this log, so the log
// must stay in place while the animator is updated. Names are copied, as a string_view does not
// own its text.
struct EventLog {
  std::vector<std::string> names;
  void Attach(Animator& a) {
    a.AddEventListener([this](std::string_view n) { names.emplace_back(n); });
  }
};

class AnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
  }
};
}  // namespace

TEST_F(AnimTest, ParametersByIdEqualParametersByName) {
  const AnimatorController controller = ScreenController();
  Animator a(&controller);
  const int posture = Animator::StringToHash("PostureId");
  const int speed = Animator::StringToHash("SpeedZ");
  const int pulsate = Animator::StringToHash("Pulsate");
  const int pop = Animator::StringToHash("Pop");
  // The text is put together at run time, so equal ids cannot come from two literals sharing one
  // address.
  EXPECT_EQ(posture, Animator::StringToHash(std::string("Posture") + "Id")) << "the id depends on the text only";
  EXPECT_NE(posture, speed);
  EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(2166136261u));

  // Each value is set through one form, id or name, and read through the other, so both must reach
  // the same parameter.
  a.SetInteger(posture, 3);
  EXPECT_EQ(a.GetInteger("PostureId"), 3);
  a.SetInteger("PostureId", -4);
  EXPECT_EQ(a.GetInteger(posture), -4);
  a.SetFloat(speed, 1.25f);
  EXPECT_FLOAT_EQ(a.GetFloat("SpeedZ"), 1.25f);
  a.SetBool("Pulsate", true);
  EXPECT_TRUE(a.GetBool(pulsate));
  a.SetTrigger(pop);
  EXPECT_TRUE(a.GetTrigger("Pop"));
  EXPECT_TRUE(a.GetBool("Pop")) << "a trigger reads as a bool";
  a.ResetTrigger("Pop");
  EXPECT_FALSE(a.GetTrigger(pop));
  EXPECT_TRUE(a.HasParameter(posture));
  EXPECT_FALSE(a.HasParameter(Animator::StringToHash("Nope")));
  // Nothing above may log, and that includes asking HasParameter about an id the controller lacks.
  EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(AnimTest, UnknownOrMistypedParametersAreLoggedOnceAndIgnored) {
  const AnimatorController controller = ScreenController();
  Animator a(&controller);
  // The misspelt name is set twice but reported once, so a call made every frame does not flood
  // the log.
  a.SetTrigger("Opne");
  a.SetTrigger("Opne");
  EXPECT_EQ(Log::ErrorCount("parameter \"Opne\" does not exist"), 1);
  // There is no conversion between kinds: the int keeps its default of 0 and does not become 2.
  a.SetFloat("PostureId", 2.0f);  // an int set as a float
  EXPECT_EQ(a.GetInteger("PostureId"), 0);
  EXPECT_EQ(Log::ErrorCount("parameter \"PostureId\" is of another kind"), 1);
  EXPECT_EQ(a.GetFloat(Animator::StringToHash("Missing")), 0.0f);
  // Both unknown parameters match this text, "Opne" and the id made from "Missing". A read of an
  // unknown float still returns 0.
  EXPECT_EQ(Log::ErrorCount("does not exist"), 2);
  // The refused calls left nothing behind that could take the machine out of its first state.
  a.Update(0.1f);
  EXPECT_EQ(a.currentStateName(), "Hidden");

  Animator none;  // an animator without a controller plays nothing and reports what it is asked
  none.SetTrigger("Open");
  none.Update(1.0f);
  EXPECT_EQ(none.currentStateName(), "");
  EXPECT_EQ(Log::ErrorCount("(no controller)"), 1);
}

// The same trigger guards A to B and B to C, so a trigger that outlived its transition would show
// up as a second move.
TEST_F(AnimTest, ATriggerIsConsumedByOneTransition) {
  AnimatorController c;
  c.AddTrigger("Go");
  c.AddState("A", AnimationClip("a", 1.0f, true));
  c.AddState("B", AnimationClip("b", 1.0f, true));
  c.AddState("C", AnimationClip("c", 1.0f, true));
  c.AddTransition("A", "B").If("Go");
  c.AddTransition("B", "C").If("Go");
  Animator a(&c);
  EXPECT_EQ(a.currentStateName(), "A") << "the first state is the default";
  a.SetTrigger("Go");
  a.Update(0.1f);
  EXPECT_EQ(a.currentStateName(), "B");
  EXPECT_FALSE(a.GetTrigger("Go")) << "taking the transition used the trigger up";
  // The trigger is spent, so this update must stay in B although B has a transition that waits for
  // "Go".
  a.Update(0.1f);
  EXPECT_EQ(a.currentStateName(), "B") << "one set trigger moves the machine once";
  a.SetTrigger("Go");
  a.Update(0.1f);
  EXPECT_EQ(a.currentStateName(), "C");

  // A trigger no transition of the current state uses stays set until one does, or it is reset.
  a.SetTrigger("Go");
  // C has no way out, so nothing uses the trigger and it remains set.
  a.Update(0.1f);
  EXPECT_TRUE(a.GetTrigger("Go"));
  // Play changes the state but leaves the parameters alone. The trigger still set from before
  // therefore takes A to B in the next update.
  a.Play("A");
  a.Update(0.1f);
  EXPECT_EQ(a.currentStateName(), "B");
  // Set and reset with no update between them, the trigger leaves no trace and B does not move on
  // to C.
  a.SetTrigger("Go");
  a.ResetTrigger("Go");
  a.Update(0.1f);
  EXPECT_EQ(a.currentStateName(), "B");
}

TEST_F(AnimTest, ConditionsOnBoolsIntsAndFloats) {
  const AnimatorController controller = ScreenController();
  struct Case {
    const char* name;
    std::function<void(Animator&)> set;
    const char* state;
  };
  // Greater is strict, so a speed of exactly 0.5 stays in "Hidden". "Pulsate" is tested by a
  // transition out of "Shown", so from "Hidden" it changes nothing.
  const std::vector<Case> cases = {
      {"posture 2", [](Animator& a) { a.SetInteger("PostureId", 2); }, "Seated"},
      {"posture 3", [](Animator& a) { a.SetInteger("PostureId", 3); }, "Hidden"},
      {"speed above", [](Animator& a) { a.SetFloat("SpeedZ", 0.6f); }, "Running"},
      {"speed at threshold", [](Animator& a) { a.SetFloat("SpeedZ", 0.5f); }, "Hidden"},
      {"bool from hidden", [](Animator& a) { a.SetBool("Pulsate", true); }, "Hidden"},
  };
  for (const Case& c : cases) {
    // A fresh animator for each case, as parameter values and the current state would carry over.
    Animator a(&controller);
    c.set(a);
    a.Update(0.01f);
    EXPECT_EQ(a.currentStateName(), c.state) << c.name;
  }

  Animator a(&controller);
  a.SetInteger("PostureId", 2);
  a.Update(0.01f);
  a.SetInteger("PostureId", 1);
  a.Update(0.01f);
  EXPECT_EQ(a.currentStateName(), "Hidden") << "NotEqual leads back";
  a.SetFloat("SpeedZ", 1.0f);
  a.Update(0.01f);
  // 0.2 lies between the two thresholds: too slow to enter "Running", yet not below the 0.1 that
  // leaves it.
  a.SetFloat("SpeedZ", 0.2f);
  a.Update(0.01f);
  EXPECT_EQ(a.currentStateName(), "Running") << "0.2 is not below 0.1";
  a.SetFloat("SpeedZ", 0.05f);
  a.Update(0.01f);
  EXPECT_EQ(a.currentStateName(), "Hidden");

  a.Play("Shown");
  a.SetBool("Pulsate", true);
  a.Update(0.01f);
  EXPECT_EQ(a.currentStateName(), "Pulse");
  // The bool is still true. That does not bounce the machine back, because the way from "Pulse" to
  // "Shown" asks for it to be false.
  a.Update(0.01f);
  EXPECT_EQ(a.currentStateName(), "Pulse") << "a bool is not used up";
  a.SetBool("Pulsate", false);
  a.Update(0.01f);
  EXPECT_EQ(a.currentStateName(), "Shown");
}

TEST_F(AnimTest, ExitTimeAndAnyStateTransitions) {
  const AnimatorController controller = ScreenController();
  Animator a(&controller);
  a.SetTrigger("Open");
  // The transition is taken first and the whole 0.1 s then counts in the new state: 0.1 / 0.5 =
  // 0.2 of the clip.
  a.Update(0.1f);
  EXPECT_EQ(a.currentStateName(), "Opening");
  EXPECT_NEAR(a.normalizedTime(), 0.2f, 1e-5f);
  a.Update(0.3f);
  EXPECT_EQ(a.currentStateName(), "Opening");
  // The state has now run 0.1 + 0.3 + 0.2 = 0.6 s of a 0.5 s clip. Transitions are tried before
  // time moves on, so the exit time passed here is acted on in the next update, and the state is
  // still "Opening".
  a.Update(0.2f);  // reaches the end of the clip
  EXPECT_EQ(a.currentStateName(), "Opening");
  EXPECT_GE(a.normalizedTime(), 1.0f);
  a.Update(0.1f);
  EXPECT_EQ(a.currentStateName(), "Shown") << "leaves once the exit time is reached";

  a.SetTrigger("Pop");
  a.Update(0.05f);
  EXPECT_EQ(a.currentStateName(), "Pop") << "from any state";
  // Set again while "Pop" is playing. With no transition taken the trigger stays set, and the
  // state's time goes from 0.05 to 0.1 s, still short of the 0.2 s at which "Pop" leaves for
  // "Shown".
  a.SetTrigger("Pop");
  a.Update(0.05f);
  EXPECT_EQ(a.currentStateName(), "Pop") << "an any-state transition does not restart its own target";
  EXPECT_NEAR(a.stateTime(), 0.1f, 1e-5f) << "Pop kept running";
  EXPECT_TRUE(a.GetTrigger("Pop"));
}

TEST_F(AnimTest, EventsFireOncePerPass) {
  AnimatorController c;
  // "Lap" is added after "Step" but is heard first: events fire by their time in the clip, not in
  // the order they were added.
  c.AddState("Loop", AnimationClip("loop", 1.0f, true).AddEvent(0.5f, "Step").AddEvent(0.0f, "Lap"));
  c.AddState("Once", AnimationClip("once", 1.0f).AddEvent(0.5f, "Half").AddEvent(1.0f, "End"));
  struct Case {
    const char* state;
    std::vector<float> steps;
    std::vector<std::string> expected;
  };
  // 190 steps of 1/60 s are about 3.17 s, which meets a "Lap" at 0, 1, 2 and 3 s and a "Step" at
  // 0.5, 1.5 and 2.5 s. Steps of 0.25 and 2 s reach 2.25 s, so the second one has to walk through
  // two loop ends and still report in order.
  const std::vector<Case> cases = {
      {"Loop", std::vector<float>(190, 1.0f / 60.0f), {"Lap", "Step", "Lap", "Step", "Lap", "Step", "Lap"}},
      {"Loop", {0.25f, 2.0f}, {"Lap", "Step", "Lap", "Step", "Lap"}},  // one long step still passes each once
      {"Loop", {0.5f, 0.5f}, {"Lap", "Step", "Lap"}},                   // an event exactly at a step's end fires once
      {"Once", std::vector<float>(200, 1.0f / 60.0f), {"Half", "End"}},  // holding at the end repeats nothing
      {"Once", {5.0f}, {"Half", "End"}},
  };
  for (const Case& k : cases) {
    Animator a(&c);
    a.Play(k.state);
    // The log is attached after Play and still hears the "Lap" at time 0, so events at the start
    // belong to the first update and not to Play itself.
    EventLog log;
    log.Attach(a);
    // The many small steps also let rounding build up in the state's time, which must neither drop
    // an event nor fire one twice.
    for (float dt : k.steps) a.Update(dt);
    EXPECT_EQ(log.names, k.expected) << k.state << " in " << k.steps.size() << " steps";
  }
}

TEST_F(AnimTest, PlayJumpsToAStateAtANormalizedTime) {
  const AnimatorController controller = ScreenController();
  Animator a(&controller);
  EventLog log;
  log.Attach(a);
  // The start is a share of the clip: 0.5 of 0.5 s is 0.25 s.
  a.Play("Opening", 0.5f);
  EXPECT_EQ(a.currentStateName(), "Opening");
  EXPECT_TRUE(a.IsInState("Opening"));
  EXPECT_EQ(a.currentStateId(), Animator::StringToHash("Opening"));
  EXPECT_NEAR(a.stateTime(), 0.25f, 1e-6f);
  // Reaches 0.55 s, past "OpenEnd" at 0.5 s. "OpenStart" at 0 lies before the start and is not
  // made up for.
  a.Update(0.3f);
  EXPECT_EQ(log.names, std::vector<std::string>{"OpenEnd"}) << "events before the start time are skipped";

  a.Play(Animator::StringToHash("Closing"));
  a.Update(0.0f);
  EXPECT_EQ(a.currentStateName(), "Closing");
  // An unknown name is logged and the current state goes on.
  a.Play("Nowhere");
  EXPECT_EQ(a.currentStateName(), "Closing");
  EXPECT_EQ(Log::ErrorCount("no state \"Nowhere\""), 1);
}

// One update passes both "Done" and "Late". The listener leaves the state at "Done", so "Late"
// belongs to a state that is no longer current and is dropped.
TEST_F(AnimTest, AListenerThatChangesStateStopsTheOldStatesEvents) {
  AnimatorController c;
  c.AddState("Close", AnimationClip("close", 1.0f).AddEvent(0.5f, "Done").AddEvent(0.6f, "Late"));
  c.AddState("Off", AnimationClip("off", 1.0f).AddEvent(0.0f, "OffStart"));
  Animator a(&c);
  EventLog log;
  // Attached ahead of the listener that switches the state, so "Done" is written down before the
  // switch happens.
  log.Attach(a);
  a.AddEventListener([&a](std::string_view name) {
    if (name == "Done") a.Play("Off");
  });
  // After the switch this update fires nothing more: "OffStart" at time 0 of the new state waits
  // for the next update, although time was left over.
  a.Update(1.0f);
  EXPECT_EQ(log.names, std::vector<std::string>{"Done"});
  EXPECT_EQ(a.currentStateName(), "Off");
  a.Update(0.1f);
  EXPECT_EQ(log.names, (std::vector<std::string>{"Done", "OffStart"}));
}

TEST_F(AnimTest, ListenersCanBeRemoved) {
  AnimatorController c;
  // The clip lasts 0.1 s with its event in the middle, so each update of 0.1 s below is one full
  // pass and one beat.
  c.AddState("Beat", AnimationClip("beat", 0.1f, true).AddEvent(0.05f, "Beat"));
  Animator a(&c);
  int first = 0, second = 0;
  // AddEventListener returns the id that RemoveEventListener needs. Taking the first listener out
  // must leave the second one in place: it hears both beats.
  const int id = a.AddEventListener([&](std::string_view) { ++first; });
  a.AddEventListener([&](std::string_view) { ++second; });
  a.Update(0.1f);
  a.RemoveEventListener(id);
  a.Update(0.1f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST_F(AnimTest, SpeedsAndTheEnabledSwitch) {
  AnimatorController c;
  // The last argument is the state's own speed.
  c.AddState("Slow", AnimationClip("slow", 1.0f, true), 0.5f);
  Animator a(&c);
  a.Update(0.4f);
  EXPECT_NEAR(a.stateTime(), 0.2f, 1e-6f);
  a.SetSpeed(2.0f);
  // The state's speed and the animator's multiply: 0.4 * 0.5 * 2 adds 0.4 to the 0.2 already
  // there.
  a.Update(0.4f);
  EXPECT_NEAR(a.stateTime(), 0.6f, 1e-6f);
  a.SetEnabled(false);
  // Time spent switched off is not caught up later: the next 0.1 s, at a total speed of 1, leads
  // from 0.6 to 0.7.
  a.Update(10.0f);
  EXPECT_NEAR(a.stateTime(), 0.6f, 1e-6f) << "a switched-off animator stands still";
  a.SetEnabled(true);
  a.Update(0.1f);
  EXPECT_NEAR(a.normalizedTime(), 0.7f, 1e-5f);
}

TEST_F(AnimTest, ClipKeysInterpolateLinearly) {
  AnimationClip clip("bob", 2.0f, true);
  // The last key is given first, so the clip has to sort its keys by time. Keys taken in the order
  // given would interpolate between the wrong neighbours.
  clip.AddPositionKey(2.0f, Vec3(10, 0, 0)).AddPositionKey(0.0f, Vec3(0, 0, 0)).AddPositionKey(1.0f, Vec3(0, 4, 0));
  clip.AddColorKey(0.0f, Vec4(1, 1, 1, 0)).AddColorKey(1.0f, Vec4(1, 1, 1, 1));
  // Rotation keys are Euler angles in degrees and are interpolated as such. The full turn from 0
  // to 360 therefore passes 90 and 270, where quaternions at the two ends would be the same turn
  // and not move at all.
  clip.AddRotationKey(0.0f, Vec3(0, 0, 0)).AddRotationKey(2.0f, Vec3(0, 360, 0));
  struct Case {
    float time;
    Vec3 position;
    float alpha;
    float yaw;
  };
  // At 1.5 s the position is half-way between (0, 4, 0) and (10, 0, 0), which is (5, 2, 0), and
  // the yaw is 1.5 * 180 = 270. Times outside the keys read the nearest end, even though the clip
  // loops: Sample does not wrap.
  const Case cases[] = {{0.0f, {0, 0, 0}, 0.0f, 0.0f},
                        {0.5f, {0, 2, 0}, 0.5f, 90.0f},
                        {1.5f, {5, 2, 0}, 1.0f, 270.0f},  // colour holds after its last key
                        {9.0f, {10, 0, 0}, 1.0f, 360.0f},
                        {-1.0f, {0, 0, 0}, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    const AnimationPose pose = clip.Sample(c.time);
    ASSERT_TRUE(pose.position && pose.color && pose.rotation);
    EXPECT_NEAR(glm::length(*pose.position - c.position), 0.0f, 1e-5f) << "t " << c.time;
    EXPECT_NEAR(pose.color->w, c.alpha, 1e-6f) << "t " << c.time;
    EXPECT_NEAR(pose.rotation->y, c.yaw, 1e-4f) << "t " << c.time;
    EXPECT_FALSE(pose.scale) << "a channel without keys is left alone";
  }

  AnimatorController controller;
  controller.AddState("Bob", clip);
  Animator a(&controller);
  // The wrapping is the animator's work: 2.5 s in a 2 s clip samples 0.5 s, where y is 2. The
  // normalized time goes on counting passes and reads 1.25.
  a.Update(2.5f);  // a looping state wraps its pose
  const AnimationPose pose = a.CurrentPose();
  ASSERT_TRUE(pose.position);
  EXPECT_NEAR(pose.position->y, 2.0f, 1e-5f);
  EXPECT_NEAR(a.normalizedTime(), 1.25f, 1e-6f);
}

namespace {

// Both quaternions to the bit (a -0 against a +0 counts as a difference).
bool SameBits(const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof(Quat)) == 0; }

// Every rotation channel of `clip` (its own and each bone's), sampled as a kept turn, against
// the turn of the sampled Euler angles, at `steps` times from before its start to past its end
// and at each key's own time. Returns how many samples differ; `checked` counts them all.
int TurnMismatches(const AnimationClip& clip, int steps, int& checked, std::string& first) {
  // The times run evenly from 10% of the length before the start to 10% past the end, which covers
  // the held ends. With 400 steps that is 401 times.
  std::vector<float> times;
  const float d = clip.duration();
  for (int i = 0; i <= steps; ++i) times.push_back(-0.1f * d + 1.2f * d * static_cast<float>(i) / static_cast<float>(steps));
  // Exact key times come from the bones' curves, since even steps may pass a key without landing
  // on it, and a key is where one segment hands over to the next.
  for (const auto& curve : clip.boneCurves())
    for (const auto& key : curve.rotation) times.push_back(key.time);
  int mismatches = 0;
  for (const float t : times) {
    const auto euler = clip.Sample(t).rotation;
    const auto turn = clip.SampleTurn(t);
    ++checked;
    // A turn that exists on one side alone counts as a mismatch too. Both missing is agreement, so
    // a clip without root rotation keys passes here.
    if (euler.has_value() != turn.has_value() || (euler && !SameBits(*turn, math::Euler(*euler)))) {
      // Keeps the place of the first mismatch for the failure message; later ones are just
      // counted.
      if (mismatches++ == 0) first = clip.name() + " root at " + std::to_string(t);
    }
    for (const auto& curve : clip.boneCurves()) {
      const auto boneEuler = clip.SampleBone(curve, AnimationClip::Channel::Rotation, t);
      const auto boneTurn = clip.SampleBoneTurn(curve, t);
      ++checked;
      if (boneEuler.has_value() != boneTurn.has_value() || (boneEuler && !SameBits(*boneTurn, math::Euler(*boneEuler)))) {
        if (mismatches++ == 0) first = clip.name() + " bone " + curve.bone + " at " + std::to_string(t);
      }
    }
  }
  return mismatches;
}

}  // namespace

TEST_F(AnimTest, KeptTurnsAreTheTurnsOfTheSampledEulerAnglesToTheBit) {
  struct Case {
    const char* name;
    std::vector<std::pair<float, Vec3>> keys;  // given to the root and to a bone, in this order
  };
  // The list covers the ways a key segment can behave: held, moving about one axis or several, cut
  // at a single time, and angles beyond half a turn. In the -0 case, interpolating -0 + 0 * t
  // gives +0, so a turn built straight from the key would differ in a sign bit, which the bitwise
  // comparison sees.
  const Case cases[] = {
      {"a held posture, then a swing about one axis", {{0.0f, {-6, 0, 0}}, {0.5f, {-6, 0, 0}}, {1.0f, {-2, 0, 0}}}},
      {"a swing about three axes", {{0.0f, {10, -20, 5}}, {0.4f, {-35, 80, 0}}, {1.0f, {10, -20, 5}}}},
      {"keys given out of order", {{1.0f, {0, 90, 0}}, {0.0f, {0, 0, 0}}, {0.5f, {0, 45, 30}}}},
      {"a single key", {{0.3f, {12, 0, -7}}}},
      {"held keys with -0 angles (the lerp gives +0)",
       {{0.0f, {-0.0f, 15, -0.0f}}, {0.3f, {-0.0f, 15, -0.0f}}, {0.6f, {-0.0f, -0.0f, -0.0f}}, {1.0f, {-0.0f, -0.0f, -0.0f}}}},
      {"two keys at one time (a cut)", {{0.0f, {0, 0, 0}}, {0.5f, {0, 0, 0}}, {0.5f, {0, 0, 90}}, {1.0f, {0, 0, 90}}}},
      {"a held posture past half a turn", {{0.0f, {270, -190, 400}}, {1.0f, {270, -190, 400}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnimationClip clip(c.name, 1.0f, true);
    for (const auto& [time, euler] : c.keys) {
      clip.AddRotationKey(time, euler);
      // The bone gets the same keys as the root, so the bone key times added to the samples fall
      // on the root's keys as well. Its position keys make sure the rotation is read from its own
      // channel.
      clip.AddBoneKey("arm", AnimationClip::Channel::Rotation, time, euler);
      clip.AddBoneKey("arm", AnimationClip::Channel::Position, time, euler * 0.01f);
    }
    int checked = 0;
    std::string first;
    EXPECT_EQ(TurnMismatches(clip, 400, checked, first), 0) << "first: " << first;
    // Guards against a loop that checked nothing. Each time counts twice, for the root and for the
    // arm: with a single key that is (401 + 1) * 2 = 804.
    ASSERT_GT(checked, 800);
  }
  // A clip without rotation keys has no turn, and the animator's turn is its state's.
  AnimationClip still("still", 1.0f);
  still.AddPositionKey(0.0f, Vec3(1, 2, 3));
  EXPECT_FALSE(still.SampleTurn(0.5f));
  AnimatorController controller;
  controller.AddState("Spin", AnimationClip("spin", 2.0f, true).AddRotationKey(0.0f, Vec3(0)).AddRotationKey(2.0f, Vec3(0, 360, 0)));
  Animator a(&controller);
  // Sampled between the keys, at a yaw of 0.75 * 180 = 135 degrees, so the equality below is not
  // just that of a key.
  a.Update(0.75f);
  ASSERT_TRUE(a.CurrentTurn());
  EXPECT_TRUE(SameBits(*a.CurrentTurn(), math::Euler(*a.CurrentPose().rotation)));
}

// Runs the same comparison over real content, and checks each state's list of transitions against
// a plain search through all of them.
TEST_F(AnimTest, TheShippedControllersKeptTurnsAndTransitionListsAgreeWithTheirKeysAndTransitions) {
  int controllers = 0;
  for (const char* file : {"anim/rider.json", "anim/items.json", "anim/obstacles.json"}) {
    SCOPED_TRACE(file);
    const std::string path = ContentNode::ContentPath(file);
    const std::optional<std::string> text = Storage::ReadText(path);
    ASSERT_TRUE(text);
    const AnimatorControllerLibrary library = AnimatorControllerLibrary::Parse(*text, std::string("content/") + file);
    // The text is parsed a second time as plain JSON to get the controllers' names, which are then
    // looked up in the library.
    const nlohmann::json items = nlohmann::json::parse(*text);
    for (const auto& item : items.at("Items")) {
      const std::string name = item.at("name").get<std::string>();
      const auto controller = library.Find(name);
      ASSERT_TRUE(controller) << name;
      ++controllers;
      int checked = 0;
      for (const auto& state : controller->states()) {
        std::string first;
        EXPECT_EQ(TurnMismatches(state.clip, 300, checked, first), 0) << name << " " << state.name << ", first: " << first;
      }
      // What each state tries, and in which order: the transitions that leave it, as added.
      size_t listed = 0;
      const int states = static_cast<int>(controller->states().size());
      // Starts at the any-state index, so the transitions that leave from any state are checked
      // along with those of the real states.
      for (int from = AnimatorController::ANY_STATE_INDEX; from < states; ++from) {
        std::vector<int> expected;
        for (size_t i = 0; i < controller->transitions().size(); ++i)
          if (controller->transitions()[i].from == from) expected.push_back(static_cast<int>(i));
        // The order is compared too, not just the content: it is the order in which a state tries
        // its transitions.
        EXPECT_EQ(controller->TransitionsFrom(from), expected) << name << " from " << from;
        listed += expected.size();
      }
      // The lists together hold as many entries as there are transitions, so none of them starts
      // from an index the loop did not visit.
      EXPECT_EQ(listed, controller->transitions().size()) << name << ": every transition leaves a state it names";
      // The index just past the last state must give an empty list and not read out of bounds; so
      // must the marker for no state.
      EXPECT_TRUE(controller->TransitionsFrom(states).empty());
      EXPECT_TRUE(controller->TransitionsFrom(AnimatorController::Transition::NO_STATE).empty());
    }
  }
  // Without this the test would pass on files whose item lists are empty.
  EXPECT_GE(controllers, 3);
  // The rider's bones are where most of the kept turns are read: check it has them.
  const AnimatorControllerLibrary rider =
      AnimatorControllerLibrary::LoadFile(ContentNode::ContentPath("anim/rider.json"), "content/anim/rider.json");
  ASSERT_TRUE(rider.Find("Rider"));
  EXPECT_FALSE(rider.Find("Rider")->states().front().clip.boneCurves().empty());
}

// Faulty transitions do not stop the controller from working: the states and the rest of the
// machine stay usable.
TEST_F(AnimTest, BadTransitionsAreReportedAndNeverTaken) {
  AnimatorController c;
  c.AddTrigger("Go");
  c.AddState("A", AnimationClip("a", 1.0f));
  c.AddState("B", AnimationClip("b", 1.0f));
  c.AddTransition("A", "Missing").If("Go");
  c.AddTransition("Nowhere", "B").If("Go");
  c.AddTransition("A", "B");  // neither a condition nor an exit time
  // Counts the unknown target and the unknown source. The third transition names two real states,
  // so it does not match this text.
  EXPECT_EQ(Log::ErrorCount("names a state that does not exist"), 2);
  Animator a(&c);
  a.SetTrigger("Go");
  // The trigger is set and the 1 s clip is over, so A would be left here if any of the three
  // transitions could be taken.
  a.Update(2.0f);
  EXPECT_EQ(a.currentStateName(), "A");
  // Overrides the rule that the first state added is the default; the animator built next starts
  // in B.
  c.SetDefaultState("B");
  Animator b(&c);
  EXPECT_EQ(b.currentStateName(), "B");
}

TEST_F(AnimTest, ACycleOffsetShiftsWhereTheClipIsSampledAndItsEvents) {
  // One sweep of 4 s from -8 to 8 and back, with an event at the far end.
  AnimatorController c;
  c.AddFloat("Offset");
  // The sweep covers 16 units in 2 s, so x changes by 8 a second, up to 2 s and down again to 4 s.
  c.AddState("Sweep", AnimationClip("sweep", 4.0f, true)
                          .AddPositionKey(0.0f, Vec3(-8, 0, 0))
                          .AddPositionKey(2.0f, Vec3(8, 0, 0))
                          .AddPositionKey(4.0f, Vec3(-8, 0, 0))
                          .AddEvent(2.0f, "FarEnd"));
  c.SetCycleOffset("Sweep", "Offset");
  struct Case {
    float offset;
    float seconds;
    float x;
    int farEnds;  // events met on the way
  };
  // The clip is sampled at offset * 4 s plus the time run, wrapped into the clip. Offset 0.5 after
  // 2.5 s is 4.5, so 0.5 s and x = -4. Offset -0.25 after 1 s goes from 3 to 4 s, which is x = -8
  // and misses the event at 2 s. Offset 1.25 after 1 s is 6, so 2 s and x = 8. An offset that
  // starts exactly on the event fires it, even in an update of 0 s.
  const Case cases[] = {
      {0.0f, 0.0f, -8.0f, 0},  {0.0f, 1.0f, 0.0f, 0},   {0.0f, 2.5f, 4.0f, 1},
      {0.5f, 0.0f, 8.0f, 1},   {0.5f, 1.0f, 0.0f, 1},   {0.5f, 2.5f, -4.0f, 1},
      {0.25f, 0.0f, 0.0f, 0},  {-0.25f, 1.0f, -8.0f, 0}, {1.25f, 1.0f, 8.0f, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << k.offset << " after " << k.seconds << " s");
    Animator a(&c);
    EventLog log;
    log.Attach(a);
    // Set before the first update, so the offset already holds when the state's first events are
    // looked for.
    a.SetFloat("Offset", k.offset);
    a.Update(k.seconds);
    ASSERT_TRUE(a.CurrentPose().position);
    EXPECT_NEAR(a.CurrentPose().position->x, k.x, 1e-4f);
    EXPECT_EQ(static_cast<int>(log.names.size()), k.farEnds);
    EXPECT_NEAR(a.stateTime(), k.seconds, 1e-6f) << "the state's own time is not shifted";
  }
  // Without a cycle offset the parameter is only a number.
  AnimatorController plain = c;
  // Adds "Sweep" to the copy again, this time with no SetCycleOffset after it. In the table above
  // an offset of 0.5 put x at 8; here it must stay at -8.
  plain.AddState("Sweep", c.states()[0].clip);
  Animator a(&plain);
  a.SetFloat("Offset", 0.5f);
  EXPECT_NEAR(a.CurrentPose().position->x, -8.0f, 1e-5f);
}

namespace {
// A wall that waits, slides when told and stays; the offset starts the slide part-way.
nlohmann::json SlidingWall() {
  // The fault table further down reaches into this by index: states/1 is "Slide" and transitions/2
  // leads from "Back" to "Wait". Reordering or inserting entries here changes what those cases
  // test.
  return nlohmann::json::parse(R"({
    "name": "Slide",
    "parameters": [{"name": "Move", "type": "Trigger"}, {"name": "Offset", "type": "Float", "default": 0},
                   {"name": "Lane", "type": "Int", "default": 2}],
    "states": [
      {"name": "Wait", "clip": {"duration": 1, "loop": true, "position": [{"time": 0, "value": [0, 0, 0]}]}},
      {"name": "Slide", "cycleOffset": "Offset", "speed": 2,
       "clip": {"duration": 2, "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [10, 0, 0]}],
                "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 90, 0]}],
                "events": [{"time": 2, "name": "Arrived"}]}},
      {"name": "Back", "clip": {"duration": 1, "position": [{"time": 0, "value": [10, 0, 0]}, {"time": 1, "value": [0, 0, 0]}]}}],
    "transitions": [
      {"from": "Wait", "to": "Slide", "conditions": [{"parameter": "Move", "mode": "If"}]},
      {"from": "Any State", "to": "Back", "conditions": [{"parameter": "Lane", "mode": "Equals", "threshold": 0}]},
      {"from": "Back", "to": "Wait", "exitTime": 1}]
  })");
}
}  // namespace

TEST_F(AnimTest, AControllerReadFromJsonRunsItsStatesAndTransitions) {
  const AnimatorController c = AnimatorControllerReader::Read(SlidingWall(), "walls.json");
  ASSERT_EQ(c.states().size(), 3u);
  Animator a(&c);
  EventLog log;
  log.Attach(a);
  EXPECT_EQ(a.currentStateName(), "Wait");
  // The default comes from the JSON, and being 2 it keeps the any-state transition, which asks for
  // 0, from firing at once.
  EXPECT_EQ(a.GetInteger("Lane"), 2);
  a.Update(5.0f);
  EXPECT_EQ(a.currentStateName(), "Wait") << "no trigger, no slide";
  a.SetTrigger("Move");
  a.Update(0.5f);  // speed 2: a quarter of the way... half a second is one second of clip
  EXPECT_EQ(a.currentStateName(), "Slide");
  EXPECT_FALSE(a.GetTrigger("Move"));
  EXPECT_NEAR(a.CurrentPose().position->x, 5.0f, 1e-4f);
  EXPECT_NEAR(a.CurrentPose().rotation->y, 45.0f, 1e-3f);
  // Adds 2 s of clip to the 1 s already played, 1 s more than the clip has. The end pose is held
  // and "Arrived" at 2 s is heard once.
  a.Update(1.0f);
  EXPECT_NEAR(a.CurrentPose().position->x, 10.0f, 1e-4f) << "a clip that does not loop holds its end";
  EXPECT_EQ(log.names, std::vector<std::string>{"Arrived"});
  a.SetInteger("Lane", 0);
  a.Update(0.25f);
  EXPECT_EQ(a.currentStateName(), "Back");
  // Has to change before "Back" ends: with "Lane" still 0 the any-state transition would take the
  // machine out of "Wait" again.
  a.SetInteger("Lane", 1);
  // "Back" has now run 1.25 s of its 1 s clip. As exit times are tried at the start of an update,
  // a further one is needed to arrive in "Wait".
  a.Update(1.0f);
  a.Update(0.1f);
  EXPECT_EQ(a.currentStateName(), "Wait");
  // The offset starts a slide part-way along.
  Animator b(&c);
  b.SetFloat("Offset", 0.5f);
  b.SetTrigger("Move");
  // An update of no time is enough to take the transition. Half of the 2 s clip is 1 s, where x is
  // 5.
  b.Update(0.0f);
  EXPECT_NEAR(b.CurrentPose().position->x, 5.0f, 1e-4f);
}

TEST_F(AnimTest, TheReaderNamesTheFileAndTheFieldOfBadData) {
  struct Case {
    const char* pointer;  // JSON pointer of the value to replace
    nlohmann::json value;
    const char* message;
  };
  // Each case breaks one value of a good controller and expects the message to name the path to
  // it. The first one also checks the file name in front. A number out of range, a wrong type, a
  // wrong order, an unknown field and a dangling name all have their own wording.
  const Case cases[] = {
      {"/states/1/clip/duration", 0, "walls.json: field 'Items[3].states[1].clip.duration' should be above 0"},
      {"/states/1/clip/duration", "long", "field 'Items[3].states[1].clip.duration' should be a number"},
      {"/states/1/clip/position/1/time", 3, "field 'Items[3].states[1].clip.position[1].time' lies outside the clip"},
      {"/states/1/clip/position", {{{"time", 1}, {"value", {0, 0, 0}}}, {{"time", 0.5}, {"value", {1, 0, 0}}}},
       "field 'Items[3].states[1].clip.position[1].time' comes before the key ahead"},
      {"/states/1/clip/position/1/value", {10, 0}, "field 'Items[3].states[1].clip.position[1].value' should be a list of 3 numbers"},
      {"/states/1/clip/rotation/0/value/2", "x", "field 'Items[3].states[1].clip.rotation[0].value[2]' should be a number"},
      {"/states/2/clip/color", {{{"time", 0}, {"value", {1, 1, 1, 1}}}, {{"time", 1}, {"value", {1, 1, 2, 1}}}},
       "field 'Items[3].states[2].clip.color[1].value' should hold values between 0 and 1"},
      {"/states/1/clip/events/0/time", -1, "field 'Items[3].states[1].clip.events[0].time' lies outside the clip"},
      {"/states/1/clip/positions", nlohmann::json::array(), "field 'Items[3].states[1].clip.positions' is not a known field"},
      {"/states/1/cycleOffset", "Move", "field 'Items[3].states[1].cycleOffset' should name a float parameter"},
      {"/states/1/cycleOffset", "Phase", "field 'Items[3].states[1].cycleOffset' names no parameter of the controller: Phase"},
      {"/states/2/name", "Wait", "field 'Items[3].states[2].name' is used by two states: Wait"},
      {"/states/0/clip", nullptr, "field 'Items[3].states[0].clip' should be an object"},
      {"/parameters/0/type", "Switch", "field 'Items[3].parameters[0].type' should be Float, Int, Bool or Trigger"},
      {"/transitions/0/to", "Sliding", "field 'Items[3].transitions[0].to' names no state: Sliding"},
      {"/transitions/0/conditions/0/mode", "Greater", "field 'Items[3].transitions[0].conditions[0].mode' Greater asks a float or an int"},
      {"/transitions/1/conditions/0/mode", "If", "field 'Items[3].transitions[1].conditions[0].mode' If asks a bool or a trigger"},
      {"/transitions/2/exitTime", -1, "field 'Items[3].transitions[2].exitTime' should not be negative"},
      {"/states", nlohmann::json::array(), "field 'Items[3].states' should hold at least one state"},
      {"/defaultState", "Gone", "field 'Items[3].defaultState' names no state: Gone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    nlohmann::json bad = SlidingWall();
    // Assigning through a JSON pointer also creates a field that is not there, which is how
    // "positions", "color" and "defaultState" come in.
    bad[nlohmann::json::json_pointer(c.pointer)] = c.value;
    try {
      // The last argument is the place of this controller in its file. It is put in front of the
      // field paths, so the messages start with Items[3] although one controller is read alone.
      AnimatorControllerReader::Read(bad, "walls.json", "Items[3]");
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted " << bad.dump();
    } catch (const ContentError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
  // A transition with nothing to wait for could never be taken.
  nlohmann::json never = SlidingWall();
  // This was the transition's sole reason to be taken, as it has no conditions. Built in code,
  // such a transition is refused and the controller lives on; read from JSON, it fails the whole
  // controller.
  never["transitions"][2].erase("exitTime");
  EXPECT_THROW(AnimatorControllerReader::Read(never, "walls.json"), ContentError);
  EXPECT_EQ(Log::ErrorCount(""), 0) << "faults are thrown, not logged";
}

TEST_F(AnimTest, ALibraryHoldsNamedControllersOnceEach) {
  nlohmann::json items = {{"Items", {SlidingWall()}}};
  items["Items"].push_back(SlidingWall());
  // The copy needs a name of its own, since a library refuses two controllers with the same one.
  items["Items"][1]["name"] = "Sweep";
  const AnimatorControllerLibrary library = AnimatorControllerLibrary::Parse(items.dump(), "walls.json");
  EXPECT_EQ(library.size(), 2u);
  ASSERT_NE(library.Find("Sweep"), nullptr);
  EXPECT_NE(library.Find("Sweep"), library.Find("Slide"));
  // An unknown name gives a null pointer and does not throw, so callers have to check the result.
  EXPECT_EQ(library.Find("Roll"), nullptr);

  // Back to the name of the first item; the message must point at the second, Items[1], as the one
  // that repeats it.
  items["Items"][1]["name"] = "Slide";
  try {
    AnimatorControllerLibrary::Parse(items.dump(), "walls.json");
    ADD_FAILURE() << "a name used twice was accepted";
  } catch (const ContentError& error) {
    EXPECT_NE(std::string(error.what()).find("walls.json: field 'Items[1].name' is used twice: Slide"), std::string::npos)
        << error.what();
  }
  AnimatorControllerLibrary merged = library;
  // Merging keeps to the same rule as parsing: a name that is already there is an error and does
  // not replace the old controller. Here both names clash.
  EXPECT_THROW(merged.Merge(library), ContentError);
  EXPECT_THROW(AnimatorControllerLibrary::Parse("{\"Items\": 3}", "walls.json"), ContentError);
  // Text that is not valid JSON is also reported as a ContentError, so callers have one exception
  // type to catch.
  EXPECT_THROW(AnimatorControllerLibrary::Parse("{", "walls.json"), ContentError);
}

TEST_F(AnimTest, AContentFileWithABadClipIsRefusedNamingTheFileAndTheField) {
  try {
    // The first argument is the path to read and the second the name used in messages, which is
    // why the text below does not contain the fixture folder.
    AnimatorControllerLibrary::LoadFile(std::string(VELORA_TEST_FIXTURES) + "/anim/bad_clip.json", "content/anim/bad_clip.json");
    ADD_FAILURE() << "a key past the end of its clip was accepted";
  } catch (const ContentError& error) {
    // The whole message is compared, with the clip's allowed range at its end, so a change of
    // wording in the reader shows up here.
    EXPECT_STREQ(error.what(),
                 "content/anim/bad_clip.json: field 'Items[1].states[0].clip.position[1].time' lies outside the clip (0 to 2 s)");
  }
  try {
    // A file that cannot be read throws as bad content does, and does not come back as an empty
    // library.
    AnimatorControllerLibrary::LoadFile(std::string(VELORA_TEST_FIXTURES) + "/anim/missing.json", "content/anim/missing.json");
    ADD_FAILURE() << "a missing file was accepted";
  } catch (const ContentError& error) {
    EXPECT_STREQ(error.what(), "content/anim/missing.json: the file cannot be read");
  }
}
