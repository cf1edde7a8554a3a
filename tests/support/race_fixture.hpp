#pragma once
// The whole game through its own wiring (the real scene's systems, not recording links), with the
// publisher services up, for tests that race a level of a played save.
#include "support/game_fixture.hpp"

namespace velora::test {

class RaceFixture : public GameFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the save of a player who won every race up to `overallLevel`, boots to the main menu
  // and starts the race; a failed step fails the test (check with ASSERT_NO_FATAL_FAILURE).
  void StartRaceOnLevel(int overallLevel);
};

}  // namespace velora::test
