#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/template.hpp"
#include "game/track/content_set.hpp"

using namespace velora;
using Type = TrackPieceContent::TrackPieceContentType;

namespace {

// A content template named `name`, kept for the whole test program as the game keeps its
// content's templates.
TrackPieceContent* Content(const std::string& name, Type type) {
  static std::deque<Template> kept;
  kept.push_back(Template::Build(name, [type](GameObject& root) { root.AddComponent<TrackPieceContent>().type = type; }));
  return kept.back().root().GetComponent<TrackPieceContent>();
}

// The next draw of the global generator, without taking it.
uint32_t PeekNextDraw() {
  Random copy = Random::Global();
  return copy.NextUInt();
}

TEST(ContentSetTest, TheKeyFollowsTheStartLevel) {
  ContentSet fresh;
  EXPECT_EQ(fresh.key, "ContentSet0");
  ContentSet a, b, c;
  a.Initialize(12, false, {});
  b.Initialize(0, true, {});
  c.Initialize(12, true, {});
  EXPECT_EQ(a.key, "ContentSet12");
  EXPECT_EQ(a.availableFromLevel, 12);
  EXPECT_FALSE(a.useInRandomizedList);
  EXPECT_EQ(b.key, "ContentSet0");
  EXPECT_EQ(c.key, a.key);  // the same start level shares a key
}

TEST(ContentSetTest, NoneAndMissingTypesGiveNothingAndDrawNothing) {
  ContentSet set;
  set.Initialize(0, true, {Content("Coins1", Type::Coins), Content("Gate", Type::Obstacles)});
  Random::Global().Seed(5);
  const uint32_t next = PeekNextDraw();
  EXPECT_EQ(set.GetRandomByType(Type::None), nullptr);
  EXPECT_EQ(set.GetRandomByType(Type::Ramps), nullptr);
  EXPECT_EQ(PeekNextDraw(), next);
  EXPECT_EQ(set.GetRandomByType(Type::Obstacles)->gameObject().name, "Gate");
  EXPECT_NE(PeekNextDraw(), next);  // a match draws even when it is the only one
}

TEST(ContentSetTest, EachContentOfTheTypeIsEquallyLikely) {
  ContentSet set;
  TrackPieceContent* first = Content("CoinsA", Type::Coins);
  TrackPieceContent* second = Content("CoinsB", Type::Coins);
  set.Initialize(0, true, {first, Content("Ramp", Type::Ramps), second});
  Random::Global().Seed(77);
  int firstCount = 0;
  constexpr int DRAWS = 4000;
  for (int i = 0; i < DRAWS; ++i) {
    TrackPieceContent* drawn = set.GetRandomByType(Type::Coins);
    ASSERT_TRUE(drawn == first || drawn == second);
    firstCount += drawn == first;
  }
  EXPECT_NEAR(firstCount, DRAWS / 2, DRAWS / 20);
}

}  // namespace
