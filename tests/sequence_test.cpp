/*
 * Drives a scene frame by frame and checks when a suspended coroutine goes on, and that a stopped
 * one never finishes. Host adds a mark at each stage of its coroutines, so the tests read progress
 * from the list of marks. The frame length is passed to Engine::Frame by hand, which makes the
 * expected frame counts exact. Time is static state, so it is reset before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/scene/engine.hpp"

using namespace velora;

namespace {
class Host : public ComponentOf<Host> {
 public:
  std::vector<std::string> marks;
  bool flag = true;
  int fixedSteps = 0;

  Sequence Child() {
    marks.push_back("child-start");
    co_await WaitFrame{};
    marks.push_back("child-end");
  }
  // The kind picks the one wait that lies between begin and end; a kind outside 0 to 6 matches no
  // case and reaches end without suspending.
  Sequence Script(int kind) {
    marks.push_back("begin");
    switch (kind) {
      case 0: co_await WaitFrame{}; break;
      case 1: co_await WaitEndOfFrame{}; break;
      case 2: co_await WaitFixedStep{}; break;
      case 3: co_await WaitSeconds{0.5f}; break;
      case 4: co_await WaitRealtime{0.5f}; break;
      case 5: co_await WaitWhile{[this] { return flag; }}; break;
      case 6: co_await Child(); break;
    }
    marks.push_back("end");
  }

 protected:
  void FixedUpdate() override { ++fixedSteps; }
};

struct SequenceTest : ::testing::Test {
  void SetUp() override {
    Time::Reset();
    Time::SetFixedDeltaTime(0.02f);
  }
  // Declared before host, whose initializer already needs the engine's scene.
  Engine engine;
  Host& host = engine.scene().CreateGameObject("host").AddComponent<Host>();
};

// Gives the number, counted from 1, of the frame that left end as the last mark, or -1 after limit
// frames. Clear the marks before starting a script: an old end would be taken as the answer after
// the first frame.
int FramesUntilEnd(Engine& engine, Host& host, float frameTime, int limit = 200) {
  for (int frame = 1; frame <= limit; ++frame) {
    engine.Frame(frameTime);
    if (!host.marks.empty() && host.marks.back() == "end") return frame;
  }
  return -1;
}
}  // namespace

TEST_F(SequenceTest, EachWaitResumesAtItsMoment) {
  struct Case {
    int kind;
    float timeScale;
    int expectedFrames;
  };
  // 0.1 s frames. Scaled waits follow the time scale, real-time waits do not.
  const Case cases[] = {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {3, 1, 5}, {3, 0.5f, 10}, {4, 0.5f, 5}, {6, 1, 1}};
  // For kind 3 at scale 0.5 a frame adds only 0.05 s, so 0.5 s takes 10 frames; the real-time wait
  // of kind 4 gains the full 0.1 s and takes 5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    host.marks.clear();
    Time::SetTimeScale(c.timeScale);
    host.StartSequence(host.Script(c.kind));
    ASSERT_EQ(host.marks.front(), "begin") << "a sequence runs at once until its first wait";
    EXPECT_EQ(FramesUntilEnd(engine, host, 0.1f), c.expectedFrames);
  }
}

TEST_F(SequenceTest, EndOfFrameComesAfterFrameWaitsAndFixedStepAfterFixedUpdate) {
  host.StartSequence(host.Script(1));
  host.StartSequence(host.Script(0));
  engine.Frame(0.1f);
  // The frame wait ends before the end-of-frame wait, though it began later.
  EXPECT_EQ(host.marks, (std::vector<std::string>{"begin", "begin", "end", "end"}));
  host.marks.clear();
  // Starts at a value no step count can have, so a probe that never resumes fails the check.
  int stepsAtResume = -1;
  struct Probe : ComponentOf<Probe> {
    Host* h = nullptr;
    int* out = nullptr;
    Sequence Run() {
      co_await WaitFixedStep{};
      *out = h->fixedSteps;
    }
  };
  auto& probe = host.gameObject().AddComponent<Probe>();
  probe.h = &host;
  probe.out = &stepsAtResume;
  const int before = host.fixedSteps;
  probe.StartSequence(probe.Run());
  engine.Frame(0.1f);
  // The 0.1 s frame covers several fixed steps of 0.02 s, but the probe must resume right after
  // the first, when the count has grown by one.
  EXPECT_EQ(stepsAtResume, before + 1);
}

TEST_F(SequenceTest, WaitWhileAndChildSequences) {
  host.StartSequence(host.Script(5));
  for (int i = 0; i < 5; ++i) engine.Frame(0.1f);
  EXPECT_EQ(host.marks.back(), "begin");
  host.flag = false;
  engine.Frame(0.1f);
  EXPECT_EQ(host.marks.back(), "end");
  host.marks.clear();
  host.StartSequence(host.Script(6));
  EXPECT_EQ(host.marks, (std::vector<std::string>{"begin", "child-start"}));
  // One frame ends both: when the child finishes, its parent goes on in the same frame instead of
  // waiting for the next.
  engine.Frame(0.1f);
  EXPECT_EQ(host.marks, (std::vector<std::string>{"begin", "child-start", "child-end", "end"}));
}

TEST_F(SequenceTest, StopSwitchOffAndDestroyEndSilently) {
  SequenceHandle h = host.StartSequence(host.Script(3));
  EXPECT_TRUE(h.IsRunning());
  host.StopSequence(h);
  EXPECT_FALSE(h.IsRunning());
  // 20 frames are 2 s, four times the wait of 0.5 s, so -1 means the end was dropped and not
  // merely late.
  EXPECT_EQ(FramesUntilEnd(engine, host, 0.1f, 20), -1);

  host.marks.clear();
  h = host.StartSequence(host.Script(3));
  host.gameObject().SetActive(false);
  EXPECT_FALSE(h.IsRunning());
  // Switching the object on again must not revive a sequence that switching it off has ended.
  host.gameObject().SetActive(true);
  EXPECT_EQ(FramesUntilEnd(engine, host, 0.1f, 20), -1);

  host.marks.clear();
  h = host.StartSequence(host.Script(0));
  engine.scene().Destroy(&host.gameObject());
  engine.Frame(0.1f);  // the object lives to the frame's end, so the frame wait still ends
  EXPECT_EQ(engine.scene().sequences().runningCount(), 0);
}

TEST_F(SequenceTest, ASequenceThatSwitchesOffItsOwnObjectEndsThere) {
  struct Self : ComponentOf<Self> {
    int after = 0;
    Sequence Run() {
      co_await WaitFrame{};
      gameObject().SetActive(false);
      ++after;  // still runs: the frame is finished when it next suspends
      co_await WaitFrame{};
      ++after;
    }
  };
  auto& self = engine.scene().CreateGameObject("self").AddComponent<Self>();
  self.StartSequence(self.Run());
  for (int i = 0; i < 4; ++i) engine.Frame(0.1f);
  // With the object active again, a surviving second wait would raise after to 2; it stays at 1
  // because the sequence ended at that wait.
  self.gameObject().SetActive(true);
  engine.Frame(0.1f);
  EXPECT_EQ(self.after, 1);
  EXPECT_EQ(engine.scene().sequences().runningCount(), 0);
}
