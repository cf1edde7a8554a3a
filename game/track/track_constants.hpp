#pragma once
// The game constants track assembly reads. They are the save data's game-wide constants of the
// same names; they move there once the save data class carries them.
namespace velora {

struct TrackConstants {
  static constexpr const char* DEFAULT_TRACK_RYTHM = "COOJVcoore";
  static constexpr const char* DEFAULT_BONUS_TRACK_RYTHM = "ce";
  static constexpr int RANDOMIZED_CONTENT_SET_CHANGE_PERIOD = 3;
};

}  // namespace velora
