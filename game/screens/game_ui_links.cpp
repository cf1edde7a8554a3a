/*
 * Holds one pointer that is never null: SetCurrent swaps null for `none`, whose methods do
 * nothing.
 */
#include "game/screens/game_ui_links.hpp"

namespace velora {
namespace {
GameUILinks none;
GameUILinks* current = &none;
}  // namespace

GameUILinks& GameUILinks::Current() { return *current; }
void GameUILinks::SetCurrent(GameUILinks* links) { current = links ? links : &none; }

}  // namespace velora
