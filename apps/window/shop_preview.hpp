#pragma once
// --shop VIEW: once the main menu stands, opens the shop through the handlers its buttons call
// and shows one view of it, for pictures: "riders" (the shop as it opens), "vehicles",
// "emotes", "locked" (the vehicles scrolled to the first locked tile), "tryon" (a kart
// selected on the vehicles tab, worn by the parked pawn) or "offer" (the main menu's skin
// offer, made sure to show).
#include <string>

namespace velora {

class Engine;

struct ShopPreview {
  static constexpr const char* OPTION = "shop";
  // False (and a message in `error`) for a view it does not know. `openedAt` gets the
  // unscaled time the view opened.
  static bool Install(Engine& engine, const std::string& view, double& openedAt, std::string& error);
};

}  // namespace velora
