/*
 * Drives InputState with hand-made backend frames and checks the edges, held states and axis
 * values it reports, then the static Input facade that reads one shared state. The second half
 * tests InputScript, which stores events by frame number and plays them into an InputState, and
 * which can be parsed from text or JSON and written back as text. Each frame follows the same
 * order: BeginFrame, the events, then EndEvents with the frame time. Most tests use a state of
 * their own; the facade test has to reset the shared one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"

using namespace velora;
using Key = InputState::Key;
using Axis = InputState::Axis;

namespace {
// Frame time of a game at 60 frames a second, used unless a test passes its own.
constexpr float DT = 1.0f / 60.0f;

// One frame of a backend: events in between BeginFrame and EndEvents.
template <typename Events>
void Frame(InputState& s, Events events, float dt = DT) {
  // The order matters: an edge from an event is visible after EndEvents and lasts until the next
  // frame replaces it. The tests therefore read the state between two calls of Frame.
  s.BeginFrame();
  events(s);
  s.EndEvents(dt);
}
// A frame in which nothing happens. Edges must lapse in it, while held buttons stay held and
// smoothed axes keep moving by dt.
void Idle(InputState& s, float dt = DT) {
  Frame(s, [](InputState&) {}, dt);
}
}  // namespace

TEST(InputStateTest, PointerEdgesLastExactlyOneFrame) {
  InputState s;
  Frame(s, [](InputState& st) { st.PointerMove(100, 200); st.PointerDown(); });
  EXPECT_TRUE(s.PointerPressed());
  EXPECT_TRUE(s.PointerHeld());
  EXPECT_FALSE(s.PointerReleased());
  EXPECT_EQ(s.pointerPosition(), Vec2(100, 200));

  Idle(s);
  EXPECT_FALSE(s.PointerPressed()) << "a press is reported in one frame only";
  EXPECT_TRUE(s.PointerHeld());

  Frame(s, [](InputState& st) { st.PointerDown(); });  // a second down while held is no new press
  EXPECT_FALSE(s.PointerPressed());

  Frame(s, [](InputState& st) { st.PointerUp(); });
  EXPECT_TRUE(s.PointerReleased());
  EXPECT_FALSE(s.PointerHeld());
  Idle(s);
  EXPECT_FALSE(s.PointerReleased());
  EXPECT_FALSE(s.PointerHeld());
}

TEST(InputStateTest, PressAndReleaseInOneFrameShowBothEdges) {
  // A quick tap between two frames must not be lost: the game sees it went down and up.
  InputState s;
  Frame(s, [](InputState& st) { st.PointerDown(); st.PointerUp(); });
  EXPECT_TRUE(s.PointerPressed());
  EXPECT_TRUE(s.PointerReleased());
  EXPECT_FALSE(s.PointerHeld());

  Frame(s, [](InputState& st) { st.KeyDown(Key::Space); st.KeyUp(Key::Space); });
  EXPECT_TRUE(s.KeyPressed(Key::Space));
  EXPECT_TRUE(s.KeyReleased(Key::Space));
  EXPECT_FALSE(s.KeyHeld(Key::Space));
  Idle(s);
  EXPECT_FALSE(s.KeyPressed(Key::Space));
  EXPECT_FALSE(s.KeyReleased(Key::Space));
}

TEST(InputStateTest, KeyEdgesLastOneFrameAndRepeatsAreIgnored) {
  for (const Key key : {Key::Space, Key::Back, Key::W}) {
    SCOPED_TRACE(std::string(InputState::KeyName(key)));
    // A new state for each key, so nothing held by the previous key carries over.
    InputState s;
    Frame(s, [key](InputState& st) { st.KeyDown(key); });
    EXPECT_TRUE(s.KeyPressed(key));
    EXPECT_TRUE(s.KeyHeld(key));
    Frame(s, [key](InputState& st) { st.KeyDown(key); });  // auto-repeat from the OS
    EXPECT_FALSE(s.KeyPressed(key));
    EXPECT_TRUE(s.KeyHeld(key));
    Frame(s, [key](InputState& st) { st.KeyUp(key); });
    EXPECT_TRUE(s.KeyReleased(key));
    EXPECT_FALSE(s.KeyHeld(key));
    // The key is already up, so this second release must give no edge, just as a repeated press
    // gives none.
    Frame(s, [key](InputState& st) { st.KeyUp(key); });
    EXPECT_FALSE(s.KeyReleased(key));
  }
}

TEST(InputStateTest, RawAxesFromArrowsAndWasd) {
  struct Case {
    std::vector<Key> held;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{Key::Right}, 1, 0},
      {{Key::D}, 1, 0},
      {{Key::Left}, -1, 0},
      {{Key::A}, -1, 0},
      {{Key::Up}, 0, 1},
      {{Key::W}, 0, 1},
      {{Key::Down}, 0, -1},
      {{Key::S}, 0, -1},
      {{Key::Left, Key::Right}, 0, 0},  // opposite keys cancel
      {{Key::A, Key::Right}, 0, 0},
      {{Key::D, Key::Right}, 1, 0},     // the same direction twice is still 1
      {{Key::W, Key::Left}, -1, 1},
      {{Key::Space, Key::Back}, 0, 0},
  };
  for (const Case& c : cases) {
    InputState s;
    // All keys of a case go down in the same frame, and the raw axis is read at once, with no
    // ramp.
    Frame(s, [&](InputState& st) { for (Key k : c.held) st.KeyDown(k); });
    std::string names;
    for (Key k : c.held) names += std::string(InputState::KeyName(k)) + " ";
    EXPECT_EQ(s.AxisRaw(Axis::Horizontal), c.horizontal) << names;
    EXPECT_EQ(s.AxisRaw(Axis::Vertical), c.vertical) << names;
  }
}

TEST(InputStateTest, SmoothedAxisRampsFallsAndSnapsOnReversal) {
  InputState s;
  Frame(s, [](InputState& st) { st.KeyDown(Key::Right); }, 0.1f);
  EXPECT_NEAR(s.AxisValue(Axis::Horizontal), 0.3f, 1e-5f);  // 3 per second
  Idle(s, 0.1f);
  EXPECT_NEAR(s.AxisValue(Axis::Horizontal), 0.6f, 1e-5f);
  // Another 3.0 on top of 0.6 would give 3.6, so this long frame tests the clamp.
  Idle(s, 1.0f);
  EXPECT_FLOAT_EQ(s.AxisValue(Axis::Horizontal), 1.0f) << "the value stops at the raw value";

  // Reversing direction snaps through zero instead of crawling back from +1.
  Frame(s, [](InputState& st) { st.KeyUp(Key::Right); st.KeyDown(Key::A); }, 0.1f);
  // From +1 the value drops to 0 and then moves 0.1 s * 3 = 0.3 towards the new side. Without the
  // snap it would read 0.7 here.
  EXPECT_NEAR(s.AxisValue(Axis::Horizontal), -0.3f, 1e-5f);

  // Letting go falls back to 0 at the same rate.
  Idle(s, 1.0f);
  // The idle second before this has brought the value to -1. Then 0.2 s * 3 = 0.6 of the way back
  // leaves -0.4.
  Frame(s, [](InputState& st) { st.KeyUp(Key::A); }, 0.2f);
  EXPECT_NEAR(s.AxisValue(Axis::Horizontal), -0.4f, 1e-5f);
  // The fall stops at 0: a full second would otherwise carry -0.4 to +2.6.
  Idle(s, 1.0f);
  EXPECT_FLOAT_EQ(s.AxisValue(Axis::Horizontal), 0.0f);
  EXPECT_FLOAT_EQ(s.AxisValue(Axis::Vertical), 0.0f);
}

TEST(InputFacadeTest, ReadsTheBackendState) {
  Log::SetEcho(false);
  // The test provokes an error on purpose further down and counts it, so the log has to start
  // empty.
  Log::Clear();
  InputState& s = Input::State();
  // Input::State() is shared by everything in the process, so leftovers of an earlier test are
  // cleared before the first frame.
  s.Reset();
  s.SetScreenSize(540, 960);
  Frame(s, [](InputState& st) { st.PointerMove(54, 96); st.PointerDown(); st.KeyDown(Key::W); st.KeyDown(Key::Back); });
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(1)) << "only the primary button is tracked";
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::mousePosition(), Vec2(54, 96));
  EXPECT_EQ(Input::screenWidth(), 540);
  EXPECT_EQ(Input::screenHeight(), 960);
  EXPECT_TRUE(Input::GetKeyDown(Input::Key::Back));
  EXPECT_TRUE(Input::GetKey(Input::Key::W));
  EXPECT_FALSE(Input::GetKey(Input::Key::Space));
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
  // One frame of ramp: 3 / 60 = 0.05, while the raw axis above is already at 1.
  EXPECT_NEAR(Input::GetAxis("Vertical"), 3.0f * DT, 1e-6f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);

  Frame(s, [](InputState& st) { st.PointerUp(); st.KeyUp(Key::Back); });
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetKeyDown(Input::Key::Back));
  EXPECT_TRUE(Input::GetKeyUp(Input::Key::Back));

  // An unknown axis reads as 0 both times. The repeat is there for the count below, which must
  // stay at one.
  EXPECT_EQ(Input::GetAxis("Sideways"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Sideways"), 0.0f);
  EXPECT_EQ(Log::ErrorCount("\"Sideways\""), 1) << "a wrong axis name is reported once, not every frame";
  // W is still held at this point, so the shared state is reset for whatever test runs next.
  s.Reset();
}

TEST(InputStateTest, KeyNamesRoundTrip) {
  // Walks the enum values from 0 up to COUNT, so a key added without a name that reads back to it
  // fails here.
  for (size_t i = 0; i < static_cast<size_t>(Key::COUNT); ++i) {
    const Key key = static_cast<Key>(i);
    EXPECT_EQ(InputState::KeyFromName(InputState::KeyName(key)), key);
  }
  // Escape is a second name for Back, accepted on reading. Names are case-sensitive, and an
  // unknown one gives an empty optional.
  EXPECT_EQ(InputState::KeyFromName("Escape"), Key::Back);
  EXPECT_FALSE(InputState::KeyFromName("space").has_value());
}

TEST(InputScriptTest, AppliesEachFrameItsOwnEvents) {
  InputScript script;
  // The calls are deliberately not in frame order. Tap(2) presses on frame 2 and releases on frame
  // 3; HoldKey(3, 5) goes down on frame 3 and up on frame 5, so the key is held on 3 and 4 only.
  script.Tap(2, 10, 20).HoldKey(Key::Space, 3, 5).Move(4, 30, 40).KeyDown(0, Key::Left);
  InputState s;
  std::vector<std::string> seen;
  for (uint64_t frame = 0; frame <= 6; ++frame) {
    script.PlayFrame(frame, s, DT);
    std::string line = std::to_string(frame) + ":";
    if (s.PointerPressed()) line += " pressed";
    if (s.PointerReleased()) line += " released";
    if (s.KeyPressed(Key::Space)) line += " space-down";
    if (s.KeyReleased(Key::Space)) line += " space-up";
    if (s.KeyHeld(Key::Space)) line += " space";
    line += " @" + std::to_string(static_cast<int>(s.pointerPosition().x));
    seen.push_back(line);
  }
  const std::vector<std::string> expected = {
      "0: @0", "1: @0", "2: pressed @10", "3: released space-down space @10",
      "4: space @30", "5: space-up @30", "6: @30"};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(s.AxisRaw(Axis::Horizontal), -1.0f) << "Left went down on frame 0 and never up";
  // The highest frame of any event, here the key release from HoldKey, not the frame of the event
  // added last.
  EXPECT_EQ(script.lastFrame(), 5u);
}

TEST(InputScriptTest, EventsOfOneFrameKeepTheirOrder) {
  // Added out of frame order; within frame 1 the release was added before the press.
  InputScript script;
  script.Press(3).Release(1).Press(1).Move(0, 5, 5);
  // The expected order is move on 0, release on 1, press on 1, press on 3: sorted by frame, and by
  // order of adding within a frame.
  ASSERT_EQ(script.events().size(), 4u);
  EXPECT_EQ(script.events()[0].frame, 0u);
  EXPECT_EQ(script.events()[1].type, InputScript::Event::Type::PointerUp);
  EXPECT_EQ(script.events()[2].type, InputScript::Event::Type::PointerDown);
  InputState s;
  script.PlayFrame(0, s, DT);
  script.PlayFrame(1, s, DT);
  EXPECT_TRUE(s.PointerHeld()) << "release then press on frame 1 leaves the button held";
  EXPECT_FALSE(s.PointerReleased()) << "the release came before anything was held";
}

TEST(InputScriptTest, TextAndJsonFormsParseToTheSameScript) {
  // Covers a comment line, a comment after an event and a blank line, none of which becomes an
  // event. Escape here must match Back in the JSON form.
  const std::string text =
      "# a short run\n"
      "0 screen 540 960\n"
      "0 move 270 480.5\n"
      "1 press   # start\n"
      "\n"
      "4 keydown Space\n"
      "6 keyup Escape\n"
      "9 release\n";
  const std::string json = R"({"Items": [
      {"frame": 0, "type": "screen", "x": 540, "y": 960},
      {"frame": 0, "type": "move", "x": 270, "y": 480.5},
      {"frame": 1, "type": "press"},
      {"frame": 4, "type": "keydown", "key": "Space"},
      {"frame": 6, "type": "keyup", "key": "Back"},
      {"frame": 9, "type": "release"}]})";
  std::string error;
  const auto fromText = InputScript::Parse(text, "run.txt", &error);
  ASSERT_TRUE(fromText) << error;
  const auto fromJson = InputScript::Parse(json, "run.json", &error);
  ASSERT_TRUE(fromJson) << error;
  // Comparing the written text compares every event at once, and also shows that the two key names
  // come out as one.
  EXPECT_EQ(fromText->ToText(), fromJson->ToText());
  EXPECT_EQ(fromText->events().size(), 6u);
  const auto again = InputScript::Parse(fromText->ToText(), "again", &error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->ToText(), fromText->ToText());
  // The half must survive being written as text and read back; a writer that rounded to whole
  // numbers would fail here.
  EXPECT_EQ(again->events()[1].y, 480.5f);
}

TEST(InputScriptTest, BadScriptsAreRejectedWithWhereAndWhat) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  // Text errors name a line counted from 1, JSON errors an event counted from 0. All cases pass
  // the name bad.txt, so the content decides which form is parsed, not the extension.
  const Case cases[] = {
      {"0 move 1\n", "bad.txt line 1: \"move\" takes 2 value(s), got 1"},
      {"0 press\nx press\n", "line 2: frame \"x\" is not a whole number"},
      {"-1 press\n", "frame \"-1\" is not a whole number"},
      {"3 jump\n", "unknown event \"jump\""},
      {"3 keydown Shift\n", "unknown key \"Shift\""},
      {"3 move 1 abc\n", "\"move\" needs two numbers"},
      {"3\n", "expected \"<frame> <event> ...\""},
      {"[{\"frame\": 1, \"type\": \"keydown\", \"key\": \"Q\"}]", "bad.txt: event 0: field \"key\": unknown key \"Q\""},
      {"[{\"frame\": -2, \"type\": \"press\"}]", "event 0: field \"frame\" must be a whole number >= 0"},
      {"[{\"frame\": 1, \"type\": \"move\", \"x\": 1}]", "event 0: field \"y\" must be a number"},
      {"[{\"frame\": 1}]", "field \"type\" must be a string"},
      {"{\"Events\": []}", "expected an array or an object with \"Items\""},
      {"[1, 2", "not valid JSON"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, "bad.txt", &error)) << c.text;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << "got: " << error;
  }
}

TEST(InputScriptTest, ReplayIsDeterministic) {
  // A bot-like script: a long drag with taps and keys; two replays give identical states.
  InputScript script;
  // Each of the 300 frames gets its own position, with x swinging between 70 and 470. Most of
  // these floats have no short decimal form, so the text has to keep their full precision.
  for (uint64_t f = 0; f < 300; ++f) script.Move(f, 270.0f + 200.0f * std::sin(f * 0.05f), 700.0f);
  // D and Left overlap from frame 60 until D goes up on 90, so the trace includes opposite keys
  // cancelling and a change of direction.
  script.Press(10).Release(120).Tap(200, 50, 50).HoldKey(Key::D, 30, 90).HoldKey(Key::Left, 60, 150);
  const auto parsed = InputScript::Parse(script.ToText(), "bot", nullptr);
  ASSERT_TRUE(parsed);

  auto run = [](const InputScript& sc) {
    InputState s;
    std::vector<float> trace;
    // Runs ten frames past the last event, so the state after the script has ended is compared as
    // well.
    for (uint64_t f = 0; f <= sc.lastFrame() + 10; ++f) {
      sc.PlayFrame(f, s, DT);
      trace.push_back(s.pointerPosition().x);
      trace.push_back(s.AxisValue(Axis::Horizontal));
      // Packs three flags into one number: 3 is the frame of a press, 1 a held frame, 4 the frame
      // of a release.
      trace.push_back(static_cast<float>(s.PointerHeld() + 2 * s.PointerPressed() + 4 * s.PointerReleased()));
    }
    return trace;
  };
  const auto first = run(script);
  // The floats are compared exactly, without tolerance: the same events and frame times must give
  // the same values.
  EXPECT_EQ(first, run(script));
  EXPECT_EQ(first, run(*parsed)) << "the text form carries the whole script";
}
