// Respawns in the running game: the game boots onto a generated level with the content it ships,
// and a player who falls just past two pieces in a row whose middle lane is a hole (a jump onto
// stepping stones) comes back on floor behind them, not over a hole to fall again at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/economy/economy_bot.hpp"
#include "game/racing/bot/bot.hpp"
#include "game/racing/player.hpp"
#include "game/scene/bot_session.hpp"
#include "game/scene/game.hpp"
#include "game/world/level_option.hpp"
#include "game/track/track.hpp"
#include "game/track/track_piece.hpp"
#include "support/bot_race_fixture.hpp"

namespace velora::test {
namespace {

using GameState = GameLogic::GameState;
GameState State() { return The::gameLogic ? The::gameLogic->CurrentGameState() : GameState::None; }

// An overall level whose track holds two pieces in a row without a middle lane.
constexpr int LEVEL = 11;

class RespawnRaceTest : public BotRaceFixture {
 protected:
  // The piece holding track position z.
  const TrackPiece* PieceAt(float z) const {
    for (const TrackPiece* piece : player_->track->allTrackPieces)
      if (piece && z >= piece->startTrackPosition && z < piece->endTrackPosition) return piece;
    return nullptr;
  }
};

TEST_F(RespawnRaceTest, AFallPastTwoPiecesWithoutAMiddleLaneRespawnsOnFloorBehindThem) {
  ASSERT_NO_FATAL_FAILURE(StartRace(LEVEL));
  // The first piece that follows two pieces a pawn cannot respawn on.
  TrackPiece* fallOn = nullptr;
  for (TrackPiece* piece : player_->track->allTrackPieces) {
    const TrackPiece* behind = piece ? piece->previousTrackPiece.get() : nullptr;
    const TrackPiece* further = behind ? behind->previousTrackPiece.get() : nullptr;
    if (further && !behind->canRespawnOn && !further->canRespawnOn && further->previousTrackPiece) {
      fallOn = piece;
      break;
    }
  }
  ASSERT_NE(fallOn, nullptr) << "the level's track has no two pieces in a row without a middle lane";

  // The player falls there (as a vehicle that missed the stones does, counted on the piece after).
  player_->currentTrackPiece = fallOn;
  player_->Death(Vec3(0.0f), Pawn::DeathType::Fallout);
  ASSERT_TRUE(player_->dead);
  int frames = 0;
  for (; frames < 5 * 60 && player_->dead; ++frames) ASSERT_TRUE(Frame());
  ASSERT_FALSE(player_->dead) << "the player came back";
  const TrackPiece* at = PieceAt(player_->position.z);
  ASSERT_NE(at, nullptr);
  EXPECT_TRUE(at->canRespawnOn) << "the player came back on a piece whose middle lane is a hole";
  EXPECT_LE(at->endTrackPosition, fallOn->previousTrackPiece->previousTrackPiece->startTrackPosition + 0.01f)
      << "the player came back on or past the pieces without a middle lane";
  // And stays alive on the floor there for a while, riding on.
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(Frame());
    ASSERT_FALSE(player_->dead) << "the player fell again right after coming back";
  }
}

}  // namespace
}  // namespace velora::test
