/*
 * Maps ad outcomes to their text names and back.
 */
#include "game/services/ad_presenter.hpp"

namespace velora {

const char* AdPresenter::OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Earned: return "earned";
    case Outcome::ClosedEarly: return "closedEarly";
    case Outcome::Unavailable: return "unavailable";
  }
  return "unavailable";
}

bool AdPresenter::ParseOutcome(const std::string& name, Outcome& outcome) {
  // Comparing with OutcomeName keeps the spellings in one place. The match is case-sensitive, and
  // `outcome` stays untouched when none fits.
  for (const Outcome candidate : {Outcome::Earned, Outcome::ClosedEarly, Outcome::Unavailable}) {
    if (name == OutcomeName(candidate)) {
      outcome = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace velora
