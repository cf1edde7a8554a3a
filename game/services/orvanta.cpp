#include "game/services/orvanta.hpp"

namespace velora {

OrvantaGameConfig& Orvanta::gameConfig() {
  static OrvantaGameConfig config;
  return config;
}

}  // namespace velora
