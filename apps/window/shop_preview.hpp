#pragma once
// --shop VIEW: once the main menu stands, opens the shop through the handlers its buttons call
// and shows one view of it, for pictures: "riders" (the shop as it opens), "vehicles",
// "emotes", "locked" (the vehicles scrolled to the first locked tile) or "tryon" (a kart
// selected on the vehicles tab, worn by the parked pawn).
#include <string>

namespace velora {

class Engine;

struct ShopPreview {
  static constexpr const char* OPTION = "shop";
  // False (and a message in `error`) for a view it does not know.
  static bool Install(Engine& engine, const std::string& view, std::string& error);
};

}  // namespace velora
