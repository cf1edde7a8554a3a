/*
 * Drives scenes, templates, transforms and the camera through a real Engine and checks what game
 * code would see of them. Small probe components append "id.Hook" strings to one shared journal as
 * their hooks run, and the lifecycle tests compare that list whole, by count or by position. The
 * fixture empties the journal and resets the clock before a test, which then moves time itself by
 * calling Frame with a chosen duration. The transform tests leave the journal alone and hold the
 * engine's answers against values worked out by hand or composed afresh.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/scene/engine.hpp"

using namespace velora;

namespace {
// Entries stand in the order the hooks were called. A test that clears it midway does so to count
// what follows without the earlier frames mixed in.
std::vector<std::string> journal;

// The id is read when a hook runs, not when the component is added. On an active object
// AddComponent runs Awake and OnEnable before it returns, so an id set on the returned reference
// is too late for those two and they are logged under "r". Adding it to a switched-off object, or
// cloning it from a template, gets the chosen id into Awake as well.
class Recorder : public ComponentOf<Recorder> {
 public:
  std::string id = "r";
  // Counts for this one instance, so a test can follow a component without searching the journal
  // for its id.
  int updates = 0;

 protected:
  void Awake() override { journal.push_back(id + ".Awake"); }
  void OnEnable() override { journal.push_back(id + ".OnEnable"); }
  void Start() override { journal.push_back(id + ".Start"); }
  void FixedUpdate() override { journal.push_back(id + ".FixedUpdate"); }
  void Update() override {
    ++updates;
    journal.push_back(id + ".Update");
  }
  void LateUpdate() override { journal.push_back(id + ".LateUpdate"); }
  void OnDisable() override { journal.push_back(id + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(id + ".OnDestroy"); }
};

// Destroys a list of objects (itself among them) from its Update.
class Destroyer : public ComponentOf<Destroyer> {
 public:
  // Plain pointers that own nothing; they must still point at living objects when the next Update
  // runs.
  std::vector<GameObject*> victims;

 protected:
  // Destroy merely marks objects while the frame runs, which is why this component can name its
  // own object and carry on with the loop. The list is emptied because its pointers dangle once
  // the frame ends.
  void Update() override {
    for (GameObject* v : victims) scene().Destroy(v);
    victims.clear();
  }
};

// Has no hooks at all: it fills the places between components that do, and gives the lookups a
// type to search for.
class Marker : public ComponentOf<Marker> {};

// Has every hook of Recorder without declaring one of its own.
class InheritedRecorder : public ComponentOf<InheritedRecorder, Recorder> {};

// Switches another object on and off with its own object, from inside the activation hooks.
class Switcher : public ComponentOf<Switcher> {
 public:
  // Must be set before the owning object becomes active, as both hooks dereference it unchecked.
  // The test therefore adds this component while the object is switched off.
  GameObject* other = nullptr;

 protected:
  void OnEnable() override { other->SetActive(true); }
  void OnDisable() override { other->SetActive(false); }
};

// Asks for the late fixed step, as a follow camera does.
class LateRecorder : public ComponentOf<LateRecorder> {
 public:
  // Asking in the constructor means the request stands before any hook of this component can run.
  LateRecorder() { ReceiveLateFixedUpdate(); }
  std::string id = "late";

 protected:
  void FixedUpdate() override { journal.push_back(id + ".FixedUpdate"); }
  void LateFixedUpdate() override { journal.push_back(id + ".LateFixedUpdate"); }
};

// With a fixed step of 0.01 s, a call of Frame(0.01f) runs one fixed step, so fixed and ordinary
// updates can be counted against the same number of frames. Time is static and would otherwise
// carry its clock and step from one test into the next.
struct SceneTest : ::testing::Test {
  void SetUp() override {
    journal.clear();
    Time::Reset();
    Time::SetFixedDeltaTime(0.01f);
  }
  // googletest builds a new fixture for each test, so no scene object outlives the test that made
  // it.
  Engine engine;
};

// Compares whole entries, so "r.Update" does not match "r3.Update".
int Count(const std::string& entry) {
  int n = 0;
  for (const auto& e : journal) n += e == entry;
  return n;
}
// Gives the first match, or -1 when there is none, which compares as earlier than any real entry.
int IndexOf(const std::string& entry) {
  for (size_t i = 0; i < journal.size(); ++i)
    if (journal[i] == entry) return static_cast<int>(i);
  return -1;
}
}  // namespace

TEST_F(SceneTest, LifecycleRunsInFrameOrder) {
  GameObject& o = engine.scene().CreateGameObject("o");
  o.AddComponent<Recorder>();
  // Both hooks have run inside AddComponent, before any frame; Start waits for the first frame and
  // comes ahead of its fixed step.
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  engine.Frame(0.01f);
  const std::vector<std::string> expected{"r.Awake",  "r.OnEnable", "r.Start",
                                          "r.FixedUpdate", "r.Update", "r.LateUpdate"};
  EXPECT_EQ(journal, expected);
  engine.Frame(0.035f);  // three and a half fixed steps: three run, the half carries over
  EXPECT_EQ(Count("r.FixedUpdate"), 4);
  // The 0.005 s carried over and these 0.005 s fill one more step of 0.01 s, so the count goes
  // from four to five.
  engine.Frame(0.005f);
  EXPECT_EQ(Count("r.FixedUpdate"), 5);
}

// Components without hooks stand before, between and after the others, so a step that skipped or
// mixed up its receivers would show as a wrong count or order.
TEST_F(SceneTest, HooksRunEveryStepForTheComponentsThatHaveThemAmongOnesThatHaveNone) {
  GameObject& o = engine.scene().CreateGameObject("o");
  o.AddComponent<Marker>();
  o.AddComponent<LateRecorder>().id = "fixedOnly";
  o.AddComponent<Marker>();
  o.AddComponent<InheritedRecorder>().id = "inherited";
  engine.scene().CreateGameObject("later").AddComponent<Marker>();
  for (int frame = 0; frame < 3; ++frame) engine.Frame(0.01f);
  EXPECT_EQ(Count("fixedOnly.FixedUpdate"), 3);
  // These hooks are declared in the base class alone; the engine must find them through
  // inheritance.
  for (const char* hook : {".FixedUpdate", ".Update", ".LateUpdate"})
    EXPECT_EQ(Count(std::string("inherited") + hook), 3) << hook;
  std::vector<std::string> fixedSteps;
  // The leading dot matters: ".LateFixedUpdate" does not contain ".FixedUpdate", so the late steps
  // of the first component stay out of this list.
  for (const std::string& e : journal)
    if (e.find(".FixedUpdate") != std::string::npos) fixedSteps.push_back(e);
  EXPECT_EQ(fixedSteps, (std::vector<std::string>{"fixedOnly.FixedUpdate", "inherited.FixedUpdate", "fixedOnly.FixedUpdate",
                                                  "inherited.FixedUpdate", "fixedOnly.FixedUpdate", "inherited.FixedUpdate"}));
}

TEST_F(SceneTest, LateFixedStepRunsAfterEveryFixedUpdateOnlyForThoseThatAskAndTheirClones) {
  // Enabled first, yet its late step comes after a later component's fixed step and the
  // physics of that step.
  GameObject& first = engine.scene().CreateGameObject("first");
  first.AddComponent<LateRecorder>();
  engine.scene().CreateGameObject("second").AddComponent<Recorder>();
  // Stands in for the physics step and marks where in the fixed step such a hook is called: after
  // the fixed updates and before the late ones.
  engine.AddFixedStepHook([](float) { journal.push_back("physics"); });
  engine.Frame(0.01f);
  // Searches for "Fixed" without a dot, so that fixed and late fixed entries are both taken, in
  // the order they were written.
  auto fixedStep = [] {
    std::vector<std::string> out;
    for (const std::string& e : journal)
      if (e.find("Fixed") != std::string::npos || e == "physics") out.push_back(e);
    return out;
  };
  EXPECT_EQ(fixedStep(), (std::vector<std::string>{"late.FixedUpdate", "r.FixedUpdate", "physics", "late.LateFixedUpdate"}));

  // A clone asks too; a switched-off one and a destroyed one stop getting it.
  GameObject& copy = engine.scene().Instantiate(first);
  // The clone came with the id "late"; renaming it lets the two be counted apart.
  copy.GetComponent<LateRecorder>()->id = "copy";
  journal.clear();
  engine.Frame(0.01f);
  EXPECT_EQ(Count("late.LateFixedUpdate"), 1);
  EXPECT_EQ(Count("copy.LateFixedUpdate"), 1);
  copy.SetActive(false);
  engine.scene().Destroy(&first);
  engine.Frame(0.01f);
  // Destroy takes effect at the end of a frame, so the first object may still log during the frame
  // just run. Clearing after that frame leaves the next one to show who still receives the step.
  journal.clear();
  engine.Frame(0.01f);
  EXPECT_EQ(Count("late.LateFixedUpdate"), 0);
  EXPECT_EQ(Count("copy.LateFixedUpdate"), 0);
  // The request for the late step outlasts being switched off, so nothing has to ask again.
  copy.SetActive(true);
  engine.Frame(0.01f);
  EXPECT_EQ(Count("copy.LateFixedUpdate"), 1);
}

TEST_F(SceneTest, SwitchedOffObjectsGetNoUpdatesAndAwakeWaitsForActivation) {
  GameObject& parent = engine.scene().CreateGameObject("parent");
  GameObject& child = engine.scene().CreateGameObject("child", &parent.transform());
  // The child's own switch stays on; it is inactive because its parent is off. A component added
  // in that state gets no hook, not even Awake.
  parent.SetActive(false);
  auto& r = child.AddComponent<Recorder>();
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  engine.Frame(0.01f);
  EXPECT_EQ(r.updates, 0);
  parent.SetActive(true);
  // The postponed Awake runs now, inside SetActive, directly followed by OnEnable.
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  engine.Frame(0.01f);
  EXPECT_EQ(r.updates, 1);
  child.SetActive(false);
  EXPECT_EQ(journal.back(), "r.OnDisable");
  engine.Frame(0.01f);
  EXPECT_EQ(r.updates, 1);
  // Disabled while its object is off. Switching the object back on must not revive it: updates
  // need both the component enabled and the object active in the hierarchy.
  r.SetEnabled(false);
  child.SetActive(true);
  engine.Frame(0.01f);
  EXPECT_EQ(r.updates, 1);
}

TEST_F(SceneTest, HooksThatSwitchOtherObjectsLeaveTheOuterSwitchWhole) {
  Scene& scene = engine.scene();
  GameObject& a = scene.CreateGameObject("a");
  GameObject& aChild = scene.CreateGameObject("a child", &a.transform());
  GameObject& b = scene.CreateGameObject("b");
  GameObject& bChild = scene.CreateGameObject("b child", &b.transform());
  // Both trees are off while they are filled, so the ids and the Switcher's target are in place
  // before the first Awake.
  a.SetActive(false);
  b.SetActive(false);
  // Added ahead of the Recorder on the same object, so its hook runs first and the switch of b
  // happens while a is only partly switched.
  a.AddComponent<Switcher>().other = &b;
  a.AddComponent<Recorder>().id = "a";
  aChild.AddComponent<Recorder>().id = "a1";
  b.AddComponent<Recorder>().id = "b";
  bChild.AddComponent<Recorder>().id = "b1";

  // The Switcher's OnEnable turns on b from inside this call. All of b's tree gets its hooks
  // there, then the outer call resumes with a's Recorder and a's child. Losing its place would
  // drop or repeat entries of a or a1.
  a.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"b.Awake", "b.OnEnable", "b1.Awake", "b1.OnEnable", "a.Awake",
                                               "a.OnEnable", "a1.Awake", "a1.OnEnable"}));
  journal.clear();
  a.SetActive(false);
  // Switching off nests the same way and also goes from parent to child, not in reverse.
  EXPECT_EQ(journal, (std::vector<std::string>{"b.OnDisable", "b1.OnDisable", "a.OnDisable", "a1.OnDisable"}));
  EXPECT_FALSE(bChild.activeInHierarchy());
  EXPECT_FALSE(aChild.activeInHierarchy());
}

TEST_F(SceneTest, DestroyDuringUpdateIsDeferredAndSafe) {
  std::vector<GameObject*> objects;
  for (int i = 0; i < 6; ++i) {
    GameObject& o = engine.scene().CreateGameObject("o" + std::to_string(i));
    o.AddComponent<Recorder>().id = "r" + std::to_string(i);
    objects.push_back(&o);
  }
  // A child destroyed before its parent in the same frame must not be freed twice.
  GameObject& child = engine.scene().CreateGameObject("child", &objects[4]->transform());
  // Sits on the first object, so its Update marks the victims before the later objects have had
  // theirs.
  auto& destroyer = objects[0]->AddComponent<Destroyer>();
  destroyer.victims = {objects[0], objects[3], &child, objects[4]};
  engine.Frame(0.01f);
  // Objects later in the list still updated this frame; destruction happened at its end.
  EXPECT_EQ(Count("r3.Update"), 1);
  EXPECT_EQ(Count("r3.OnDestroy"), 1);
  EXPECT_LT(IndexOf("r3.OnDisable"), IndexOf("r3.OnDestroy"));
  // Six objects and one child make seven. Objects 0, 3 and 4 and the child go, which leaves 1, 2
  // and 5.
  EXPECT_EQ(engine.scene().objectCount(), 3u);
  engine.Frame(0.01f);
  // One update per frame for an object behind the removed ones: taking them out neither skipped it
  // nor ran it twice.
  EXPECT_EQ(Count("r5.Update"), 2);
  EXPECT_EQ(Count("r3.Update"), 1);
}

TEST_F(SceneTest, TemplatesCloneTreesUnderAParentOrAtAPlacement) {
  // The callback fills a prototype. It creates the child through root.scene(), so the child lands
  // in the scene of the prototype's root and not in the engine's running scene.
  const Template coin = Template::Build("Coin", [](GameObject& root) {
    root.tag = "Coin";
    root.layer = 9;
    root.AddComponent<Recorder>().id = "coin";
    GameObject& hidden = root.scene().CreateGameObject("Sparkle", &root.transform());
    hidden.AddComponent<Marker>();
    hidden.SetActive(false);
  });
  EXPECT_TRUE(journal.empty()) << "the prototype receives no hooks";
  GameObject& holder = engine.scene().CreateGameObject("holder");
  holder.transform().SetLocalPosition(Vec3(10, 0, 0));
  // Without a placement the clone keeps the prototype's local position under its new parent, so it
  // stands at the holder's x of 10.
  GameObject& a = engine.scene().Instantiate(coin, &holder.transform());
  GameObject& b = engine.scene().Instantiate(coin, Vec3(1, 2, 3), math::Euler(0, 90, 0));
  // The id was set on the prototype and is copied before the clone's Awake, so both are logged as
  // "coin".
  EXPECT_EQ(Count("coin.Awake"), 2);
  EXPECT_EQ(a.tag, "Coin");
  EXPECT_EQ(a.layer, 9);
  EXPECT_NEAR(a.transform().position().x, 10, 1e-5);
  EXPECT_NEAR(b.transform().position().z, 3, 1e-5);
  // A yaw of 90 degrees turns forward from +z to +x.
  EXPECT_NEAR((b.transform().forward()).x, 1, 1e-5);
  // The clone's child is switched off as in the prototype, so the plain lookup passes over it and
  // the one given true finds it.
  EXPECT_EQ(a.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_NE(a.GetComponentInChildren<Marker>(true), nullptr);
  EXPECT_EQ(holder.GetComponentsInChildren<Recorder>().size(), 1u);
  EXPECT_EQ(engine.scene().FindGameObjectsWithTag("Coin").size(), 2u);
}

// A prototype's component holding another template, as a sword ring holds its sword.
class TemplateHolder : public ComponentOf<TemplateHolder> {
 public:
  // Cloning the holder copies this handle, and any copy is enough to keep the held prototype
  // stored.
  Template held;
};

TEST_F(SceneTest, APrototypeLivesWhileAnyCopyOfItsTemplateDoesAndLeavesWithTheLast) {
  // The store is shared by the whole process, so the counts are compared with what it held at the
  // start and not with zero.
  const size_t before = Template::storedObjectCount();
  GameObject* instance = nullptr;
  {
    // Declared outside the inner block so that it outlives the sword's own handle; from then on
    // the ring's component is what keeps the sword.
    Template ring;
    {
      const Template sword = Template::Build("Sword", [](GameObject& root) {
        root.scene().CreateGameObject("Blade", &root.transform());
      });
      ring = Template::Build("Ring", [&](GameObject& root) { root.AddComponent<TemplateHolder>().held = sword; });
    }
    // The sword's root, its blade and the ring's root make three.
    EXPECT_EQ(Template::storedObjectCount(), before + 3) << "the ring keeps its sword";
    instance = &engine.scene().Instantiate(ring);
    const Template& sword = instance->GetComponent<TemplateHolder>()->held;
    ASSERT_TRUE(sword.valid());
    EXPECT_EQ(sword.root().transform().children().size(), 1u);
  }
  // The ring's root has left with its last handle. The sword's two objects stay, held by the
  // component on the instance.
  EXPECT_EQ(Template::storedObjectCount(), before + 2) << "the instance's copy keeps the sword, not the ring";
  // Takes the instance apart at once, with no frame in between, so its handle is gone before the
  // next count.
  engine.scene().DestroyImmediate(instance);
  EXPECT_EQ(Template::storedObjectCount(), before);

  // A build that fails half-way leaves nothing behind.
  EXPECT_THROW(Template::Build("Broken", [](GameObject& root) {
                 root.scene().CreateGameObject("Part", &root.transform());
                 throw std::runtime_error("bad content");
               }),
               std::runtime_error);
  // The root and one part already existed when the callback threw; both must be gone and the
  // exception still reach the caller.
  EXPECT_EQ(Template::storedObjectCount(), before);
}

TEST_F(SceneTest, SceneLoadsKeepPersistentObjects) {
  int builds = 0;
  // The counter gives the recorder of each load its own id, level1 and then level2, so the journal
  // tells which level was destroyed.
  engine.scenes().Register("Game", [&](Scene& s) {
    ++builds;
    s.CreateGameObject("level").AddComponent<Recorder>().id = "level" + std::to_string(builds);
  });
  GameObject& keeper = engine.scene().CreateGameObject("keeper");
  engine.scene().DontDestroyOnLoad(keeper);
  ASSERT_TRUE(engine.scenes().LoadScene("Game"));
  // LoadScene does its work before it returns; no frame is needed to find the new objects.
  EXPECT_NE(engine.scene().Find("level"), nullptr);
  engine.Frame(0.01f);
  ASSERT_TRUE(engine.scenes().LoadScene("Game"));
  // The second load destroys the first level, while the keeper, which was marked as persistent,
  // goes through both loads.
  EXPECT_EQ(Count("level1.OnDestroy"), 1);
  EXPECT_EQ(builds, 2);
  EXPECT_NE(engine.scene().Find("keeper"), nullptr);
  // A name that was not registered is answered with false.
  EXPECT_FALSE(engine.scenes().LoadScene("Nowhere"));
}

TEST_F(SceneTest, AsyncLoadHoldsActivationBack) {
  engine.scenes().Register("Game", [](Scene& s) { s.CreateGameObject("level"); });
  auto op = engine.scenes().LoadSceneAsync("Game");
  // Set before the first frame, so the load cannot finish before the hold is in place.
  op->allowSceneActivation = false;
  float last = 0;
  for (int i = 0; i < 10; ++i) {
    engine.Frame(0.01f);
    EXPECT_GE(op->progress(), last);
    last = op->progress();
  }
  // While held back, progress climbs without ever falling and stops at 0.9; the scene's builder
  // has not put its objects in yet.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(engine.scene().Find("level"), nullptr);
  op->allowSceneActivation = true;
  // Once allowed, a single frame completes the load.
  engine.Frame(0.01f);
  EXPECT_TRUE(op->isDone());
  EXPECT_NE(engine.scene().Find("level"), nullptr);
}

TEST_F(SceneTest, TransformsComposeThroughParents) {
  GameObject& parent = engine.scene().CreateGameObject("parent");
  parent.transform().SetLocalPosition(Vec3(0, 0, 5));
  parent.transform().SetLocalRotation(math::Euler(0, 90, 0));
  GameObject& child = engine.scene().CreateGameObject("child", &parent.transform());
  child.transform().SetLocalPosition(Vec3(0, 0, 1));
  // The parent's yaw turns the child's local (0, 0, 1) into (1, 0, 0); adding the parent's (0, 0,
  // 5) gives (1, 0, 5).
  EXPECT_NEAR(child.transform().position().x, 1, 1e-5);
  EXPECT_NEAR(child.transform().position().z, 5, 1e-5);
  // Without a second argument the child keeps its place in the world. With no parent left, its
  // local position then equals its world position.
  child.transform().SetParent(nullptr);
  EXPECT_NEAR(child.transform().localPosition.x, 1, 1e-5);
  // The reverse trip: (1, 0, 5) less the parent's position is (1, 0, 0), and undoing the yaw gives
  // (0, 0, 1).
  const Vec3 p = parent.transform().InverseTransformPoint(Vec3(1, 0, 5));
  EXPECT_NEAR(p.z, 1, 1e-5);
}

TEST_F(SceneTest, SettingARotationAnswersTheWorldRotationToTheBit) {
  // What SetRotationAndGet answers is what rotation() reads after SetRotation, under turned
  // parents and at the root.
  GameObject& root = engine.scene().CreateGameObject("root");
  root.transform().SetLocalRotation(math::Euler(10, 33, -7));
  GameObject& middle = engine.scene().CreateGameObject("middle", &root.transform());
  middle.transform().SetLocalRotation(math::Euler(-48, 5, 61));
  GameObject& leaf = engine.scene().CreateGameObject("leaf", &middle.transform());
  // A twin of the leaf under the same parents: it takes the ordinary SetRotation, and its result
  // is what the leaf's is measured against.
  GameObject& plain = engine.scene().CreateGameObject("plain", &middle.transform());
  for (Transform* t : {&leaf.transform(), &root.transform()})
    for (const Vec3& degrees : {Vec3(0.0f), Vec3(12.5f, -170.0f, 3.0f), Vec3(89.9f, 45.0f, -90.0f)}) {
      const Quat world = math::Euler(degrees);
      const Quat answered = t->SetRotationAndGet(world);
      // Saved before the second call, because for the root both paths work on the same transform
      // and the next call writes over it.
      const Quat set = t->localRotation;
      Transform& same = t == &root.transform() ? root.transform() : plain.transform();
      same.SetRotation(world);
      EXPECT_EQ(set, same.localRotation) << degrees.x;
      // Compared exactly, with no tolerance, since the two paths must agree in their rounding too.
      for (int i = 0; i < 4; ++i) EXPECT_EQ(answered[i], same.rotation()[i]) << degrees.x << " part " << i;
    }
}

// Moves relative to where the object stands, so a step that is not zero gives a new value. Writing
// an absolute position could repeat the old one, which must leave the stamp as it is.
void Nudge(GameObject& object, const Vec3& by) {
  object.transform().SetLocalPosition(object.transform().localPosition + by);
}

TEST_F(SceneTest, PoseStampChangesWithAnyValueOnTheWayToTheRoot) {
  GameObject& root = engine.scene().CreateGameObject("root");
  GameObject& middle = engine.scene().CreateGameObject("middle", &root.transform());
  GameObject& leaf = engine.scene().CreateGameObject("leaf", &middle.transform());
  GameObject& sibling = engine.scene().CreateGameObject("sibling", &middle.transform());
  GameObject& elsewhere = engine.scene().CreateGameObject("elsewhere");
  struct Case {
    const char* what;
    std::function<void()> edit;
    bool changes;
  };
  // The cases run in this order on one tree and build on each other. After the new parent is set,
  // the leaf hangs under elsewhere, so moving elsewhere now counts and moving middle no longer
  // does, the opposite of the rows above. Moving a row changes what the later ones should expect.
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"a sibling moves", [&] { Nudge(sibling, Vec3(1.0f, 0, 0)); }, false},
      {"an unrelated object moves", [&] { Nudge(elsewhere, Vec3(0, 1.0f, 0)); }, false},
      {"a value is written back unchanged", [&] { leaf.transform().SetLocalScale(Vec3(leaf.transform().localScale)); }, false},
      {"its own position", [&] { Nudge(leaf, Vec3(0, 0, 0.5f)); }, true},
      {"its own rotation", [&] { leaf.transform().SetLocalRotation(math::Euler(0, 10, 0)); }, true},
      {"its own scale", [&] { leaf.transform().SetLocalScale(Vec3(-1, 1, 1)); }, true},
      {"the parent's rotation", [&] { middle.transform().SetLocalRotation(math::Euler(5, 0, 0)); }, true},
      {"the root's scale", [&] { root.transform().SetLocalScale(Vec3(2.0f)); }, true},
      {"the root's position, by a tiny step", [&] { Nudge(root, Vec3(1e-3f, 0, 0)); }, true},
      {"a new parent", [&] { leaf.transform().SetParent(&elsewhere.transform(), false); }, true},
      {"the new parent moves", [&] { Nudge(elsewhere, Vec3(0, 1.0f, 0)); }, true},
      {"the old parent moves", [&] { Nudge(middle, Vec3(0, 1.0f, 0)); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A stamp says nothing by itself; it is good for comparing with another stamp of the same
    // transform.
    const uint64_t before = leaf.transform().PoseStamp();
    EXPECT_EQ(leaf.transform().PoseStamp(), before);  // asking again changes nothing
    c.edit();
    EXPECT_EQ(leaf.transform().PoseStamp() != before, c.changes);
  }

  // A move right after a stamp was read shows in the very next one.
  const uint64_t before = leaf.transform().PoseStamp();
  Nudge(elsewhere, Vec3(0, 0, 1.0f));
  EXPECT_NE(leaf.transform().PoseStamp(), before);
}

// The world placement composed afresh from the local values up the chain, as the kept one must read.
Mat4 ComposedFromTheRoot(const Transform& t) {
  // Vectors stand on the right, so scale acts first, then rotation, then translation.
  const Mat4 local = glm::translate(Mat4(1.0f), t.localPosition) * glm::mat4_cast(t.localRotation) *
                     glm::scale(Mat4(1.0f), t.localScale);
  // Parents multiply from the left, and the recursion ends at a transform without a parent.
  return t.parent() ? ComposedFromTheRoot(*t.parent()) * local : local;
}

TEST_F(SceneTest, KeptWorldValuesFollowEveryChangeOnTheWayToTheRoot) {
  GameObject& root = engine.scene().CreateGameObject("root");
  GameObject& middle = engine.scene().CreateGameObject("middle", &root.transform());
  GameObject& leaf = engine.scene().CreateGameObject("leaf", &middle.transform());
  GameObject& elsewhere = engine.scene().CreateGameObject("elsewhere");
  root.transform().SetLocalPosition(Vec3(4, -2, 9));
  root.transform().SetLocalRotation(math::Euler(10, 33, -7));
  middle.transform().SetLocalPosition(Vec3(0, 1, 2));
  middle.transform().SetLocalScale(Vec3(2, 1, 0.5f));  // not uniform: a point must go through the full matrix
  leaf.transform().SetLocalPosition(Vec3(1, 0, -1));
  elsewhere.transform().SetLocalPosition(Vec3(-30, 0, 0));
  struct Case {
    const char* what;
    std::function<void()> edit;
  };
  // Edits add up from case to case: the root's scale of 3, for one, stays through the reparenting
  // cases. The flattening comes last because a scale of zero leaves the tree without an inverse.
  const Case cases[] = {
      {"as built", [] {}},
      {"the root moves", [&] { root.transform().SetLocalPosition(Vec3(5, -2, 9)); }},
      {"the root turns", [&] { root.transform().SetLocalRotation(math::Euler(-40, 12, 70)); }},
      {"the root grows", [&] { root.transform().SetLocalScale(Vec3(3)); }},
      {"the middle turns", [&] { middle.transform().Rotate(Vec3(0, 45, 0)); }},
      {"the middle is stretched", [&] { middle.transform().SetLocalScale(Vec3(1, 4, 1)); }},
      {"the leaf is placed in the world", [&] { leaf.transform().SetPositionAndRotation(Vec3(7, 7, 7), math::Euler(0, 90, 0)); }},
      {"the leaf's euler angles", [&] { leaf.transform().SetLocalEulerAngles(Vec3(5, 6, 7)); }},
      {"the middle's position and rotation at once",
       [&] { middle.transform().SetLocalPositionAndRotation(Vec3(1, 1, 1), math::Euler(20, 0, 0)); }},
      {"the leaf goes elsewhere, keeping its place", [&] { leaf.transform().SetParent(&elsewhere.transform()); }},
      {"its new parent moves", [&] { elsewhere.transform().SetLocalPosition(Vec3(-31, 2, 0)); }},
      {"its old parent moves", [&] { middle.transform().SetLocalPosition(Vec3(0, -5, 0)); }},
      {"it comes back, keeping its local values", [&] { leaf.transform().SetParent(&middle.transform(), false); }},
      {"the root turns again", [&] { root.transform().SetLocalRotation(math::Euler(0, -90, 0)); }},
      {"the root is flattened", [&] { root.transform().SetLocalScale(Vec3(1, 0, 1)); }},
  };
  // Three different values, none of them zero, so swapped axes or a dropped scale would show.
  const Vec3 point(0.5f, -1.5f, 2.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Read everything first, so every value is kept before the edit.
    (void)leaf.transform().localToWorldMatrix();
    (void)leaf.transform().worldToLocalMatrix();
    (void)middle.transform().rotation();
    c.edit();
    const Transform& t = leaf.transform();
    const Mat4 expected = ComposedFromTheRoot(t);
    const Mat4 kept = t.localToWorldMatrix();
    for (int col = 0; col < 4; ++col)
      for (int row = 0; row < 4; ++row) EXPECT_NEAR(kept[col][row], expected[col][row], 1e-4f) << col << "," << row;
    // The translation is the fourth column of the matrix, expected[3], so position() has to match
    // it.
    const Vec3 position = t.position();
    const Vec3 transformed = t.TransformPoint(point);
    const Vec3 expectedPoint = Vec3(expected * Vec4(point, 1.0f));
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(position[i], expected[3][i], 1e-4f) << i;
      EXPECT_NEAR(transformed[i], expectedPoint[i], 1e-4f) << i;
    }
    // Rotation and scale are gathered from the local values on the way up, not taken out of the
    // matrix, where uneven scale under rotation would shear them together. The product of the
    // scales ignores rotation, and lossyScale() must give the same.
    Quat expectedRotation = t.localRotation;
    Vec3 expectedScale = t.localScale;
    for (const Transform* p = t.parent(); p; p = p->parent()) {
      expectedRotation = p->localRotation * expectedRotation;
      expectedScale = p->localScale * expectedScale;
    }
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; its
    // absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), glm::normalize(expectedRotation))), 1.0f, 1e-5f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(t.lossyScale()[i], expectedScale[i], 1e-5f) << i;
    // A zero on any axis flattens the space, and a point cannot be brought back from it, so the
    // round trip is left out for the last case.
    if (expectedScale.x * expectedScale.y * expectedScale.z != 0.0f) {
      const Vec3 back = t.InverseTransformPoint(transformed);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], point[i], 1e-3f) << i;
    }
  }
}

#include "engine/render/camera.hpp"

TEST_F(SceneTest, CameraSeesPlusXOnTheRight) {
  GameObject& eye = engine.scene().CreateGameObject("eye");
  auto& camera = eye.AddComponent<Camera>();
  // The middle of the view is 0.5 on both axes, and z is the distance ahead of the camera, here
  // 10.
  const Vec3 right = camera.WorldToViewportPoint(Vec3(1, 0, 10));
  const Vec3 up = camera.WorldToViewportPoint(Vec3(0, 1, 10));
  EXPECT_GT(right.x, 0.5f);
  EXPECT_GT(up.y, 0.5f);
  EXPECT_NEAR(right.z, 10, 1e-4);
  eye.transform().SetLocalRotation(math::Euler(0, 90, 0));  // yaw right: +x is now straight ahead
  EXPECT_NEAR(camera.WorldToViewportPoint(Vec3(10, 0, 0)).x, 0.5f, 1e-4);
}

#include <cstdlib>

#include "engine/ui/canvas.hpp"

// A canvas kept in the template store, made before any other canvas existed, leaves with the
// store at exit after every static list of live objects was made: the list must still be there
// (a sanitizer build reports the freed list otherwise).
TEST(SceneExitTest, ATemplateHoldingTheFirstCanvasLeavesCleanlyAtExit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no canvas made before
  // The block runs in a child process. Its std::exit runs the static destructors, so a crash while
  // the store goes down ends the child with something other than exit code 0, and the test process
  // itself carries on.
  EXPECT_EXIT(
      {
        // Never released, so the canvas is still in the store when the store goes.
        static const Template* const kept =
            new Template(Template::Build("exit canvas", [](GameObject& root) { root.AddComponent<Canvas>(); }));
        (void)kept;
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}
