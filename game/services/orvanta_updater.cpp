/*
 * Hands each Update call straight to the Orvanta facade's static update.
 */
#include "game/services/orvanta_updater.hpp"

#include "game/services/orvanta.hpp"

namespace velora {

void OrvantaUpdater::Update() { Orvanta::update(); }

}  // namespace velora
