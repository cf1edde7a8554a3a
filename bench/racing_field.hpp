#pragma once
// A generated level with the player and more riders spread over its first pieces, started and
// racing: what the pawn and skin benchmarks time their steps on. The run is fixed (seeded
// generator, temporary data folder, quiet log), so every benchmark program sees the same field.
#include <memory>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/engine.hpp"
#include "engine/storage/storage.hpp"
#include "game/core/game_initializer.hpp"
#include "game/racing/physics_settings.hpp"
#include "game/racing/ride_pawn.hpp"
#include "game/scene/ride_session.hpp"
#include "game/track/resource_manager.hpp"
#include "game/track/track.hpp"

namespace velora::bench {

class RacingField {
 public:
  RacingField(int pawns, int level) {
    Log::SetEcho(false);
    Storage::UseTemporaryDataFolder();
    GameInitializer::initialized = true;
    Time::Reset();
    Random::Global().Seed(12345);
    PhysicsSettings::Apply();
    engine_ = std::make_unique<Engine>();
    ride_ = std::make_unique<RideSession>(*engine_, level);
    Track& track = *ride_->track();
    pawns_.push_back(ride_->player());
    for (int i = 1; i < pawns; ++i)
      if (Pawn* pawn = AsPawn(track.SpawnPawn(track.resources->templates.opponent, Vec3(0.0f)))) pawns_.push_back(pawn);
    ride_->Start();
    for (Pawn* pawn : pawns_) pawn->StartRacing();
  }
  ~RacingField() { GameInitializer::initialized = false; }
  RacingField(const RacingField&) = delete;
  RacingField& operator=(const RacingField&) = delete;

  Engine& engine() { return *engine_; }
  RideSession& ride() { return *ride_; }
  const std::vector<Pawn*>& pawns() const { return pawns_; }

 private:
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<RideSession> ride_;
  std::vector<Pawn*> pawns_;
};

}  // namespace velora::bench
