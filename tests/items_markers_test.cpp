// A content's one-of-several arrangements (SpawnRandomObjects) and the leader's crown marker,
// with the templates and content the game ships.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator_component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "engine/storage/content_node.hpp"
#include "game/items/item.hpp"
#include "game/items/reward_object.hpp"
#include "game/track/spawn_random_objects.hpp"
#include "game/world/track_content.hpp"

using namespace velora;

namespace {

// The active children of `group`, by name.
std::vector<std::string> Shown(const GameObject& group) {
  std::vector<std::string> names;
  // Reads each child's own active flag, so the answer does not depend on whether the group itself
  // is active.
  for (const Transform* child : group.transform().children())
    if (child->gameObject().activeSelf()) names.push_back(child->gameObject().name);
  return names;
}

TEST(SpawnRandomObjectsTest, ShowsExactlyOneOfItsObjectsAndEachComesUpInTurn) {
  Engine engine;
  Scene& scene = engine.scene();
  std::set<std::string> seen;
  // Fixed seeds make the draws repeatable. Each seed must show one object, and over the forty of
  // them all three must turn up.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    Random::Global().Seed(seed);
    GameObject& group = scene.CreateGameObject("Group");
    // The group stays inactive until its children and the component are in place, because the
    // choice is made at waking. No list is set, so the component has to draw from the children.
    group.SetActive(false);
    for (const char* name : {"A", "B", "C"}) scene.CreateGameObject(name, &group.transform());
    group.AddComponent<SpawnRandomObjects>();
    group.SetActive(true);  // created: it chooses as it wakes
    const std::vector<std::string> shown = Shown(group);
    ASSERT_EQ(shown.size(), 1u) << "seed " << seed;
    seen.insert(shown[0]);
    scene.DestroyImmediate(&group);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"A", "B", "C"}));
}

TEST(SpawnRandomObjectsTest, MissingEntriesAreSkippedAndAnEmptyListIsReported) {
  Engine engine;
  Scene& scene = engine.scene();
  Log::Clear();
  GameObject& holder = scene.CreateGameObject("Holder");
  holder.SetActive(false);
  GameObject& only = scene.CreateGameObject("Only");
  // Switched off beforehand, so it can only be found active below if the component turned it on.
  only.SetActive(false);
  SpawnRandomObjects& random = holder.AddComponent<SpawnRandomObjects>();
  // A missing entry (an object gone from the list) and a real one: a draw that lands on the
  // gap is drawn again.
  random.objects = std::vector<GameObject*>{nullptr, &only};
  Random::Global().Seed(3);
  holder.SetActive(true);
  EXPECT_TRUE(only.activeSelf());
  EXPECT_EQ(Log::ErrorCount(), 0);

  GameObject& empty = scene.CreateGameObject("Empty");
  empty.SetActive(false);
  // Neither a list nor children here, so there is nothing to draw from: waking must log an error,
  // not draw again without end.
  empty.AddComponent<SpawnRandomObjects>();
  empty.SetActive(true);
  EXPECT_EQ(Log::ErrorCount("has no objects to choose from"), 1);
}

TEST(SpawnRandomObjectsTest, AContentsOneOfLaysOutOneArrangementAndRefusesSpawnersInside) {
  const nlohmann::json content = nlohmann::json::parse(R"({
    "name": "Choice", "type": "Coins",
    "oneOf": [{"coinLines": [{"from": [0, 2, 10], "to": [0, 2, 50], "count": 5}]},
              {"coinLines": [{"from": [-7, 2, 10], "to": [-7, 2, 50], "count": 5}]}]})");
  // Declared before the engine and so destroyed after it: the template outlives the object made
  // from it.
  std::vector<Template> kept;
  kept.push_back(TrackContent::Get().contentBuilder().Build(ContentNode("test", content)));
  Engine engine;
  GameObject& placed = engine.scene().Instantiate(kept.back());
  int coinsShown = 0;
  for (Coin* coin : placed.GetComponentsInChildren<Coin>()) coinsShown += coin->gameObject().activeInHierarchy() ? 1 : 0;
  EXPECT_EQ(coinsShown, 5) << "one line of five";
  // Passing true counts inactive coins too: both arrangements of five are built into the object,
  // and only one of them is shown.
  EXPECT_EQ(placed.GetComponentsInChildren<Coin>(true).size(), 10u);

  const nlohmann::json bad = nlohmann::json::parse(R"({
    "name": "Bad", "type": "Coins", "oneOf": [{"spawners": [{"kind": "Coin", "at": [0, 0, 10]}]}]})");
  try {
    TrackContent::Get().contentBuilder().Build(ContentNode("test", bad));
    // Reached only if Build returns normally. A ContentError is expected instead, and its text
    // must name the offending key.
    ADD_FAILURE() << "a spawner inside an arrangement was accepted";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("spawners"), std::string::npos) << e.what();
  }
}

TEST(CrownMarkerTest, TheShippedCrownPopsInOnEnableAndShrinksAwayOnDisable) {
  Engine engine;
  GameObject& crown = engine.scene().Instantiate(TrackContent::Get().crown);
  RewardObject* marker = crown.GetComponent<RewardObject>();
  ASSERT_NE(marker, nullptr);
  ASSERT_NE(marker->stateMachine(), nullptr) << "the crown names its state machine";
  // The scale is read after a frame has run, not straight after Instantiate, so that the animation
  // has had its chance to set it.
  engine.Frame(1.0f / 60.0f);
  EXPECT_NEAR(crown.transform().localScale.x, 0.0f, 1e-4f) << "hidden until enabled";
  marker->stateMachine()->SetTrigger(RewardObject::ENABLE_TRIGGER);
  // The peak is tracked over half a second because the pop is an overshoot: the scale passes 1.1
  // on the way and has settled at 1 by the end, where a single reading would miss it.
  float largest = 0.0f;
  for (int i = 0; i < 30; ++i) {
    engine.Frame(1.0f / 60.0f);
    largest = std::max(largest, crown.transform().localScale.x);
  }
  EXPECT_GT(largest, 1.1f) << "it pops";
  EXPECT_NEAR(crown.transform().localScale.x, 1.0f, 1e-3f);
  marker->stateMachine()->SetTrigger(RewardObject::DISABLE_TRIGGER);
  // Twenty frames are a third of a second, by which time the shrink must be complete.
  for (int i = 0; i < 20; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_NEAR(crown.transform().localScale.x, 0.0f, 1e-3f);
}

}  // namespace
