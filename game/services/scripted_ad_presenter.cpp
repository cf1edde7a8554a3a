/*
 * Answers ad requests from a repeating list of outcomes, with one index for each ad kind.
 * IsAvailable and Present both read through Peek and step with Advance.
 */
#include "game/services/scripted_ad_presenter.hpp"

namespace velora {

ScriptedAdPresenter::ScriptedAdPresenter(std::vector<Outcome> script) : script_(std::move(script)) {}

AdPresenter::Outcome ScriptedAdPresenter::Peek(Kind kind) const {
  return script_.empty() ? Outcome::Unavailable : script_[next_[static_cast<int>(kind)]];
}

void ScriptedAdPresenter::Advance(Kind kind) {
  if (!script_.empty()) next_[static_cast<int>(kind)] = (next_[static_cast<int>(kind)] + 1) % script_.size();
}

bool ScriptedAdPresenter::IsAvailable(Kind kind, const std::string&) {
  // A playable step stays in place for Present to consume, so asking again gives the same answer.
  if (Peek(kind) != Outcome::Unavailable) return true;
  Advance(kind);
  return false;
}

void ScriptedAdPresenter::Present(Kind kind, const std::string&, Done done) {
  const Outcome outcome = Peek(kind);
  Advance(kind);
  if (outcome != Outcome::Unavailable) ++presented_;
  if (done) done(outcome);
}

}  // namespace velora
