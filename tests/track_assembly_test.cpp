// Track assembly from the authored content: rhythms, seeds, hand-made levels, long contents,
// power-up spacing, opponents and path queries.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/scene/game_object.hpp"
#include "game/core/game_initializer.hpp"
#include "game/core/game_logic.hpp"
#include "game/items/item.hpp"
#include "game/racing/opponent.hpp"
#include "game/services/orvanta.hpp"
#include "game/track/finish_track_piece.hpp"
#include "game/track/path_node.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/start_track_piece.hpp"
#include "game/track/track.hpp"
#include "game/track/track_piece_skin.hpp"
#include "support/game_fixture.hpp"
#include "support/track_fixture.hpp"

using namespace velora;

namespace {
using Shape = TrackPiece::TrackShapeType;
using ContentType = TrackPieceContent::TrackPieceContentType;
using Segment = TrackPieceContent::TrackPieceSegmentType;

// Lets a piece with no content compare as None, so the tests need no null check of their own.
ContentType TypeOf(const TrackPiece* piece) {
  return piece->trackPieceContent ? piece->trackPieceContent->type : ContentType::None;
}

// True only when every normal roof lane exists and is switched on; a single missing or hidden lane
// makes it false.
bool RoofShown(const TrackPiece* piece) {
  for (const auto& lane : piece->trackPieceSkin->normalRoofLanes)
    if (!lane || !lane->gameObject().activeSelf()) return false;
  return true;
}

// Walks the built track letter by letter and checks the content type, roof and span of each, then
// that only the outro and finish are left over.
TEST(TrackAssembly, DefaultNormalTrackFollowsTheBuiltInRhythmTwice) {
  TrackFixture f;
  f.GeneratedLevel(4);  // the level-3 set
  Track& track = *f.Build().track;
  EXPECT_EQ(track.rhythmString, "COOJVcoore");
  const std::vector<TrackPiece*>& pieces = track.allTrackPieces;
  ASSERT_GE(pieces.size(), 24u);  // start, intro, 20 letters, outro, finish at the least
  EXPECT_EQ(pieces.front()->shape, Shape::Start);
  EXPECT_EQ(pieces.back()->shape, Shape::Finish);
  EXPECT_EQ(pieces.back(), track.finishPiece);
  EXPECT_EQ(TypeOf(pieces[1]), ContentType::None);
  const std::string rhythm = "COOJVcoore";
  // One entry for each letter of the rhythm. Case does not change the type: C and c both give
  // Coins, O and o both give Obstacles. Only the closing e gives None.
  const ContentType expected[] = {ContentType::Coins, ContentType::Obstacles, ContentType::Obstacles, ContentType::BigJump,
                                  ContentType::Void, ContentType::Coins, ContentType::Obstacles, ContentType::Obstacles,
                                  ContentType::Ramps, ContentType::None};
  // Each letter lays one piece, and a content that spans more goes on over the pieces after it.
  size_t index = 2;
  // The ten-letter rhythm runs twice, hence 20 letters. The letter number k and the piece number
  // index drift apart after each big jump, so index is advanced separately.
  for (int k = 0; k < 20; ++k) {
    SCOPED_TRACE("letter " + std::to_string(k));
    ASSERT_LT(index, pieces.size() - 2);
    const TrackPiece* piece = pieces[index];
    EXPECT_EQ(piece->shape, Shape::WidePipe);
    EXPECT_EQ(TypeOf(piece), expected[k % 10]);
    if (TypeOf(piece) == ContentType::None) {  // upper case asks for the plain roof where nothing else rules
      // In this rhythm only the lower-case e at k = 9 and k = 19 gets here, so the roof is
      // expected to be hidden both times.
      EXPECT_EQ(RoofShown(piece), std::isupper(static_cast<unsigned char>(rhythm[static_cast<size_t>(k % 10)])) != 0);
    }
    const int span = piece->trackPieceContent ? piece->trackPieceContent->trackLength : 1;
    // In this set only the big jump spans more: it lands on a piece of its own.
    EXPECT_EQ(span > 1, expected[k % 10] == ContentType::BigJump);
    // The further pieces must point to the very same content object, not to a second copy of it.
    for (int further = 1; further < span; ++further) {
      ASSERT_LT(index + static_cast<size_t>(further), pieces.size() - 2);
      const TrackPiece* next = pieces[index + static_cast<size_t>(further)];
      EXPECT_EQ(next->shape, Shape::WidePipe);
      EXPECT_EQ(next->trackPieceContent.get(), piece->trackPieceContent.get());
    }
    // Skips the pieces already covered by this content, so the next letter is looked for behind
    // them.
    index += static_cast<size_t>(span);
  }
  // Then the outro and the finish, nothing else.
  ASSERT_EQ(pieces.size(), index + 2);
  EXPECT_EQ(TypeOf(pieces[index]), ContentType::None);
  EXPECT_GT(track.length, 2000.0f);
  // The track's length is the path position of its last node, so the two must agree for queries
  // near the end.
  EXPECT_FLOAT_EQ(track.length, track.pathNodes.back()->position);
}

// Builds each level twice in separate fixtures with equal inputs and compares the descriptions,
// which cover shape, content name and both mirroring flags. Two rhythms are offered, so the choice
// between them has to repeat as well.
TEST(TrackAssembly, TheSameOverallLevelGivesTheSamePiecesContentsAndMirroring) {
  for (int level : {5, 12, 25}) {
    std::vector<std::string> first, second;
    {
      TrackFixture f;
      f.GeneratedLevel(level);
      f.startUp.trackRhythms = {"TDSCOTJ", "dTsVRt"};
      first = Describe(*f.Build().track);
    }
    {
      TrackFixture f;
      f.GeneratedLevel(level);
      f.startUp.trackRhythms = {"TDSCOTJ", "dTsVRt"};
      second = Describe(*f.Build().track);
    }
    EXPECT_EQ(first, second) << "level " << level;
  }
  // Different levels draw differently.
  TrackFixture a, b;
  a.GeneratedLevel(5);
  b.GeneratedLevel(6);
  // Both tracks get the same single rhythm, so a difference in the text can't come from choosing
  // another one.
  a.startUp.trackRhythms = b.startUp.trackRhythms = {"TDTDTDTD"};
  EXPECT_NE(Describe(*a.Build().track), Describe(*b.Build().track));
}

// Checks the bonus level that an active transition level brings: 24 pieces, made of start, intro,
// 20 letters, outro and finish.
TEST(TrackAssembly, BonusTrackAlternatesCoinsAndPlainPiecesWithoutOpponents) {
  TrackFixture f;
  f.GeneratedLevel(8);
  f.links.counters.transitionLevelActive = true;
  const TrackLevel level = f.Build();
  const Track& track = *level.track;
  EXPECT_EQ(track.type, Track::TrackType::Bonus);
  ASSERT_EQ(track.allTrackPieces.size(), 24u);
  EXPECT_EQ(track.allTrackPieces.front()->shape, Shape::DownhillStart);
  EXPECT_EQ(track.allTrackPieces.back()->shape, Shape::DownhillFinish);
  int coins = 0, plain = 0;
  for (int k = 0; k < 20; ++k) {
    // The first two pieces are the start and the intro, so letter k lies at piece 2 + k. Even
    // letters carry coins and odd ones are plain, ten of each.
    const ContentType type = TypeOf(track.allTrackPieces[static_cast<size_t>(2 + k)]);
    EXPECT_EQ(type, k % 2 == 0 ? ContentType::Coins : ContentType::None);
    (type == ContentType::Coins ? coins : plain)++;
  }
  EXPECT_EQ(coins, 10);
  EXPECT_EQ(plain, 10);
  EXPECT_EQ(f.links.race.opponents.size(), 0u);
  EXPECT_EQ(f.links.race.pawns.size(), 1u);  // the player only
  EXPECT_EQ(track.finishLineContentSet, nullptr);
  ASSERT_NE(level.environment, nullptr);
  EXPECT_EQ(level.environment->name, "SunsetBonus");
}

// A rhythm of nothing but turns makes every neighbouring pair comparable, so two equal flags in a
// row would show at once.
TEST(TrackAssembly, ConsecutiveTurnsAlternateTheirMirroring) {
  TrackFixture f;
  f.GeneratedLevel(9);
  f.startUp.trackRhythms = {"TTTT"};
  const Track& track = *f.Build().track;
  // Pieces 2 to 21 come from the letters. The loop starts at 3 because each turn is compared with
  // the one before it, and it ends before the outro at 22.
  for (size_t i = 3; i < 22; ++i) {
    ASSERT_TRUE(Track::CheckTurnShapeGeometry(track.allTrackPieces[i]->shape));
    EXPECT_NE(track.allTrackPieces[i]->geometryFlipped, track.allTrackPieces[i - 1]->geometryFlipped) << i;
  }
}

// All four entries ask for a roof and the last asks for DownhillL, yet the built track must show
// no roof on the checked pipe and end in a Finish piece.
TEST(TrackAssembly, HandMadeLevelIgnoresTheLastEntryAndTheRoofFlags) {
  TrackFixture f;
  f.GeneratedLevel(30);
  Level debug;
  debug.trackPieces = {{Shape::Start, true, nullptr}, {Shape::WidePipe, true, nullptr}, {Shape::WidePipe, true, nullptr},
                       {Shape::DownhillL, true, nullptr}};
  // The link points to the local level, which therefore has to live until Build has returned.
  f.links.gameLogic.debugLevel = &debug;
  const Track& track = *f.Build().track;
  ASSERT_EQ(track.allTrackPieces.size(), 4u);
  EXPECT_EQ(track.allTrackPieces[0]->shape, Shape::Start);
  EXPECT_EQ(track.allTrackPieces[1]->shape, Shape::WidePipe);
  EXPECT_EQ(track.allTrackPieces[2]->shape, Shape::WidePipe);
  EXPECT_EQ(track.allTrackPieces[3]->shape, Shape::Finish);
  EXPECT_FALSE(RoofShown(track.allTrackPieces[1]));
  // A hand-made level is laid from its list of pieces, so no rhythm is recorded for it.
  EXPECT_TRUE(track.rhythmString.empty());
}

// Builds the first two tutorial levels. Level 0 must set the tutorial flag, have no opponents and
// begin with the steering gates; level 1 must have opponents and begin with the first ramp.
TEST(TrackAssembly, OnlyTheFirstTutorialLevelHasNoOpponents) {
  for (int tutorial : {0, 1}) {
    TrackFixture f;
    f.links.counters.overallLevel = tutorial;
    f.links.counters.tutorialLevel = tutorial;
    const Track& track = *f.Build().track;
    EXPECT_EQ(f.links.gameLogic.tutorial, tutorial == 0);
    EXPECT_EQ(track.canSpawnOpponents, tutorial != 0);
    EXPECT_EQ(f.links.race.opponents.empty(), tutorial == 0);
    EXPECT_EQ(track.allTrackPieces.front()->shape, Shape::Start);
    EXPECT_EQ(track.allTrackPieces.back()->shape, Shape::Finish);
    EXPECT_EQ(track.allTrackPieces[1]->trackPieceContent->gameObject().name,
              tutorial == 0 ? "TutorialSteerGates" : "TutorialFirstRamp");
  }
}

// Uses a content of three pieces followed by a plain letter to show that the letters after it
// shift back instead of being swallowed.
TEST(TrackAssembly, ALongContentOccupiesConsecutivePiecesAndTheRhythmGoesOnAfterIt) {
  TrackFixture f;
  f.GeneratedLevel(9);
  TrackPieceContent* longCoins = TrackFixture::MakeContent(
      {{"name", "LongCoinsForTest"}, {"type", "Coins"}, {"trackLength", 3},
       {"floor", {"Hole", "Normal", "Normal", "SpeedLane", "Normal"}},
       {"coinLines", {{{"from", {0, 2, 10}}, {"to", {0, 2, 350}}, {"count", 20}}}}});
  ContentSet set;
  set.Initialize(0, true, {longCoins});
  f.startUp.contentSets = {set};
  f.startUp.trackRhythms = {"CX"};
  // Limits the track to two letters, C and X. With C covering three pieces the total is 1 + 1 + 3
  // + 1 + 1 + 1 = 8.
  f.startUp.trackLengthRhythm = {2};
  const Track& track = *f.Build().track;
  // start, intro, C (three pieces), X, outro, finish
  ASSERT_EQ(track.allTrackPieces.size(), 8u);
  const TrackPiece* first = track.allTrackPieces[2];
  ASSERT_NE(first->trackPieceContent, nullptr);
  for (size_t i = 2; i <= 4; ++i) {
    EXPECT_EQ(track.allTrackPieces[i]->trackPieceContent.get(), first->trackPieceContent.get());
    // The further pieces follow the layout as placed (mirrored when the content is).
    EXPECT_EQ(track.allTrackPieces[i]->trackPieceSkin->floorSegmentTypes, first->trackPieceContent->floorSegmentTypes);
    EXPECT_EQ(track.allTrackPieces[i]->canRespawnOn, true);
  }
  // The content keeps a list of all the pieces it spans, which is what lets it stay on until the
  // last of them is switched off.
  EXPECT_EQ(first->trackPieceContent->ownerTrackpieces.size(), 3u);
  EXPECT_EQ(track.allTrackPieces[5]->trackPieceContent.get(), nullptr);
  EXPECT_TRUE(RoofShown(track.allTrackPieces[5]));  // the X after the long content
  // Switching off one owner keeps the shared content on while another owner is on.
  track.allTrackPieces[2]->SetActive(true);
  // Two owners are on before one is switched off, so the content must survive the first switch-off
  // and go with the second.
  track.allTrackPieces[3]->SetActive(true);
  track.allTrackPieces[2]->SetActive(false);
  EXPECT_TRUE(first->trackPieceContent->gameObject().activeSelf());
  track.allTrackPieces[3]->SetActive(false);
  EXPECT_FALSE(first->trackPieceContent->gameObject().activeSelf());
}

// Places a power-up on each of 12 letters, so which ones stay on depends on the spacing rule
// alone. With a gap of 4, the boxes at 0, 5 and 10 are kept.
TEST(TrackAssembly, PowerUpsAreSpacedByTheGap) {
  TrackFixture f;
  f.GeneratedLevel(9);
  TrackPieceContent* boxes = TrackFixture::MakeContent(
      {{"name", "PowerUpEveryPiece"}, {"type", "Coins"}, {"spawners", {{{"kind", "PowerUp"}, {"at", {0, 0, 60}}}}}});
  ContentSet set;
  set.Initialize(0, true, {boxes});
  f.startUp.contentSets = {set};
  f.startUp.trackRhythms = {"C"};
  f.startUp.trackLengthRhythm = {12};
  const Track& track = *f.Build().track;
  ASSERT_EQ(track.powerUps.size(), 12u);
  std::vector<bool> kept;
  for (const PowerupItem* item : track.powerUps) kept.push_back(item->gameObject().activeSelf());
  // Gap 4: kept, four removed, kept, four removed, kept, one removed.
  const std::vector<bool> expected = {true, false, false, false, false, true, false, false, false, false, true, false};
  EXPECT_EQ(kept, expected);
  // This is the number of the third kept box, counted from the first letter and not from the start
  // piece.
  EXPECT_EQ(track.lastPieceWithPowerUp, 10);
  // Every item knows the piece that placed it, so the cap spares only that piece's items.
  Track& mutableTrack = *f.links.race.pawns.front()->gameObject().scene().FindObjectOfType<Track>();
  const TrackPiece* own = track.powerUps[0]->parentTrackPiece;
  ASSERT_NE(own, nullptr);
  // The spacing has already hidden most boxes, so all are switched on first; otherwise hiding them
  // would prove nothing.
  for (PowerupItem* item : mutableTrack.powerUps) item->gameObject().SetActive(true);
  PowerupItem::HideAllOnTrack(mutableTrack, own);
  for (const PowerupItem* item : track.powerUps)
    EXPECT_EQ(item->gameObject().activeSelf(), item->parentTrackPiece.get() == own);
}

// Checks the hidden opponents laid out along the track, the four that start with the player, and
// what happens when a hidden one is woken.
TEST(TrackAssembly, OpponentsStandHiddenOnEverySecondPieceAndFourStartBehindThePlayer) {
  TrackFixture f;
  f.GeneratedLevel(4);
  const Track& track = *f.Build().track;
  const Pawn* player = AsPawn(track.player);
  ASSERT_NE(player, nullptr);
  EXPECT_FLOAT_EQ(player->position.z, track.startPiece->startPathNode->position);
  // The opponents list holds the hidden ones first and the four starters after them, which is why
  // the starters are read from hiddenOpponents.size() onwards.
  ASSERT_EQ(f.links.race.opponents.size(), f.links.race.hiddenOpponents.size() + 4);
  std::vector<int> pieces;
  for (size_t i = 0; i < track.allTrackPieces.size(); ++i)
    if (track.allTrackPieces[i]->hiddenOpponent) pieces.push_back(static_cast<int>(i));
  ASSERT_FALSE(pieces.empty());
  EXPECT_EQ(pieces.front(), 2);
  // Hidden opponents are on pieces 2, 4, 6 and so on, with no gap up to the last one.
  for (size_t i = 1; i < pieces.size(); ++i) EXPECT_EQ(pieces[i] - pieces[i - 1], 2);
  EXPECT_LT(pieces.back(), static_cast<int>(track.allTrackPieces.size()) - 8);  // the padding stays free
  for (const PawnView* view : f.links.race.hiddenOpponents) {
    const Pawn* hidden = AsPawn(view);
    EXPECT_FALSE(hidden->gameObject().activeSelf());
    EXPECT_FALSE(hidden->pawnName.empty());
  }
  const float offsets[] = {20, 30, 40, 50};
  for (int i = 0; i < 4; ++i) {
    const Pawn* starter = AsPawn(f.links.race.opponents[f.links.race.hiddenOpponents.size() + static_cast<size_t>(i)]);
    // The starters are further along the track than the player, by 20, 30, 40 and 50 units.
    EXPECT_FLOAT_EQ(starter->position.z, player->position.z + offsets[i]);
    // Starting opponents ramp their drag up from nothing.
    const Opponent* opponent = dynamic_cast<const Opponent*>(starter);
    ASSERT_NE(opponent, nullptr);
    EXPECT_EQ(opponent->zDamping, 0.0f);
  }
  // With every other pawn placed further on, the player begins in last position, which equals the
  // number of pawns.
  EXPECT_EQ(player->racePosition, static_cast<int>(f.links.race.pawns.size()));
  // Waking one removes it from the hidden list.
  Pawn* first = AsPawn(f.links.race.hiddenOpponents.front());
  // A woken opponent starts at once when a race runs.
  test::FakeGameLogicLinks logicLinks;
  // The links and the initialized flag are set before the GameLogic component is created and moved
  // to Gameplay. Both are static, so they are put back further down; the links object is local and
  // must not stay registered.
  GameLogic::SetLinks(&logicLinks);
  GameInitializer::initialized = true;
  f.engine->scene().CreateGameObject("GameLogic").AddComponent<GameLogic>().SetCurrentGameState(GameLogic::GameState::Gameplay);
  f.engine->scene().FindObjectOfType<Track>()->ShowHiddenOpponent(*first);
  GameInitializer::initialized = false;
  EXPECT_TRUE(first->gameObject().activeSelf());
  EXPECT_TRUE(first->driving);
  // The pointer was taken before waking, so it can still be searched for once it has left the
  // list.
  EXPECT_EQ(std::count(f.links.race.hiddenOpponents.begin(), f.links.race.hiddenOpponents.end(), first), 0);
  GameLogic::SetLinks(nullptr);
}

// Checks the state the finish content is left in after a build: its keys are flagged as finish
// keys, and its coins exist but are off until asked for.
TEST(TrackAssembly, FinishKeysAreMarkedAndFinishCoinsSwitchedOff) {
  TrackFixture f;
  f.GeneratedLevel(4);
  const Track& track = *f.Build().track;
  ASSERT_NE(track.finishPiece, nullptr);
  ASSERT_NE(track.finishPiece->trackPieceContent, nullptr);
  ASSERT_FALSE(track.finishKeys.empty());
  for (const ContentItem* key : track.finishKeys) {
    // The kind is asserted first because the static_cast below is valid only for a key.
    ASSERT_EQ(key->kind(), ContentItem::Kind::Key);
    EXPECT_TRUE(static_cast<const KeyPickup*>(key)->isFinishKey);
  }
  ASSERT_FALSE(track.finishPiece->coins.empty());
  EXPECT_FALSE(track.finishPiece->coinsActive);
  for (const ContentItem* coin : track.finishPiece->coins) EXPECT_FALSE(coin->gameObject().activeSelf());
  // One call has to switch every coin of the piece, not just the piece's own flag.
  track.finishPiece->SetCoinsActiveStatus(true);
  for (const ContentItem* coin : track.finishPiece->coins) EXPECT_TRUE(coin->gameObject().activeSelf());
}

// Queries a node, the middle between two nodes and both sides of the path's ends. Positions
// outside the path are held at the first or last node, so -50 gives the first node's place.
TEST(TrackAssembly, PointsAlongThePathInterpolateBetweenNodes) {
  TrackFixture f;
  f.GeneratedLevel(4);
  const Track& track = *f.Build().track;
  const PathNode* a = track.pathNodes[5];
  const PathNode* b = track.pathNodes[6];
  const Track::PathPoint atNode = track.GetPointAtPosition(b->position);
  EXPECT_NEAR(glm::length(atNode.position - b->WorldPosition()), 0.0f, 1e-3f);
  // Halfway by path position must also be halfway in world space, because the path runs straight
  // between neighbouring nodes.
  const Track::PathPoint half = track.GetPointAtPosition(0.5f * (a->position + b->position));
  EXPECT_NEAR(glm::length(half.position - 0.5f * (a->WorldPosition() + b->WorldPosition())), 0.0f, 1e-3f);
  const Track::PathPoint before = track.GetPointAtPosition(-50.0f);
  EXPECT_NEAR(glm::length(before.position - track.pathNodes.front()->WorldPosition()), 0.0f, 1e-4f);
  const Track::PathPoint past = track.GetPointAtPosition(track.length + 100.0f);
  EXPECT_NEAR(glm::length(past.position - track.pathNodes.back()->WorldPosition()), 0.0f, 1e-4f);
  for (size_t i = 1; i < track.pathNodes.size(); ++i) {
    ASSERT_EQ(track.pathNodes[i]->index, static_cast<int>(i));
    ASSERT_EQ(track.pathNodes[i]->previousNode.get(), track.pathNodes[i - 1]);
    // Positions must strictly increase, since two nodes at the same position would leave a span of
    // zero to interpolate over.
    ASSERT_GT(track.pathNodes[i]->position, track.pathNodes[i - 1]->position);
  }
  for (const TrackPiece* piece : track.allTrackPieces)
    for (const PathNode* node : piece->pathNodes) ASSERT_EQ(node->owner.get(), piece);
}

// Builds a complete level, then empties the default piece templates and asks for one: the lookup
// must return null and log a single error.
TEST(TrackAssembly, AMissingPieceTemplateIsLoggedAndTheChainStopsCleanly) {
  TrackFixture f;
  f.GeneratedLevel(4);
  // Errors are counted from here on, so the total of 1 also shows that the build itself did not
  // log this message.
  Log::Clear();
  TrackLevel level = BuildTrackLevel(f.engine->scene(), f.links);
  ResourceManager& resources = *level.resources;
  resources.defaultTrackPieces.clear();
  EXPECT_EQ(resources.GetTrackPiece(Shape::WidePipe), nullptr);
  EXPECT_EQ(Log::ErrorCount("No suitable track piece content was found for Resources"), 1);
}

}  // namespace
