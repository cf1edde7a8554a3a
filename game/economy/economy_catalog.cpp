#include "game/economy/economy_catalog.hpp"

namespace velora {
namespace {

EconomyCatalog& Empty() {
  static EconomyCatalog none;
  return none;
}
EconomyCatalog*& Installed() {
  static EconomyCatalog* catalog = &Empty();
  return catalog;
}

}  // namespace

EconomyCatalog& EconomyCatalog::Current() { return *Installed(); }
void EconomyCatalog::SetCurrent(EconomyCatalog* catalog) { Installed() = catalog ? catalog : &Empty(); }

}  // namespace velora
