#pragma once
// The game's start-up steps. Before the game scene loads, the JSON texts of the configuration
// record become process-wide lists (content sets, tutorial levels, rhythms, the length rhythm,
// the chest game's random coin amounts). After it has loaded, the save data is read, the
// rhythm shuffle bags are filled, the daily multipliers refreshed, the low-graphics mode
// decided, and the game marked initialized.
//
// Bad remote data never stops start-up: each empty or unreadable text logs one upper-case
// error line and leaves its list empty (or as far as it got); the readers then fall back to
// the scene's own data or to built-in defaults.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "game/core/game_initializer.hpp"
#include "game/track/content_set.hpp"
#include "game/track/level.hpp"

namespace velora {

class VeloraInitializer : public ComponentOf<VeloraInitializer, GameInitializer> {
 public:
  // Key of the random currency array in randomCurrencyAmountJson.
  static constexpr const char* CURRENCY = "currencyAmount";
  // A device whose platform API level is at most this plays in low-graphics mode.
  static constexpr int LOW_GRAPHICS_MAX_API_LEVEL = 25;

  // Filled once per process by InitializeGameBeforeLoading; they survive every scene load.
  static inline std::vector<ContentSet> contentSets;
  static inline std::vector<Level> tutorialLevels;
  static inline std::vector<std::string> trackRhythms;
  static inline std::vector<std::string> bonusTrackRhythms;
  static inline std::vector<int> trackLengthRhythm;
  static inline std::vector<int> randomCurrency;
  // Low-graphics mode: no explosion, skid, water or currency-add effects, and the
  // low-graphics coin pickup effect.
  static inline bool badDevice = false;

  // The operating system's API level where the platform has one (phones); nothing elsewhere.
  static inline std::optional<int> platformApiLevel;
  // Low-graphics mode whatever the device (the --low-graphics option).
  static inline bool forceLowGraphics = false;

  void ApplyData() override {}
  void InitializeGameBeforeLoading() override;
  void InitializeGameAfterLoading() override;
  void GatherAllLevels() override {}

  // The gathering steps, in the order InitializeGameBeforeLoading runs them. Contents are
  // looked up in the registered resource registry (The::resources); without one the lookups
  // fail and are reported as parse errors.
  static void GatherAllContentSets();
  static void GatherAllTutorialLevels();
  static std::vector<std::string> GatherRhythms(const std::string& listJSONString);
  static void GatherTrackLengthRhythm();

  // `list` in a random order: every element draws one key in [0, 1) from the global generator,
  // in list order, and the list is stably sorted by its keys.
  static std::vector<std::string> Shuffled(const std::vector<std::string>& list);

 private:
  static void GatherRandomCurrency();
};

}  // namespace velora
