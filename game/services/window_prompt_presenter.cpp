/*
 * Puts the two prompts into the active scene, as a dialog with two answers and as a toast; neither
 * keeps any state here.
 */
#include "game/services/window_prompt_presenter.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "game/services/prompt_dialog.hpp"
#include "game/services/toast.hpp"

namespace velora {

void WindowPromptPresenter::ShowRateAppPrompt() {
  Scene* scene = Scene::ActivePointer();
  // Without a scene the request is dropped, not queued, and the caller gets no sign that nothing
  // was shown.
  if (!scene) return;
  // There is no store behind the facade here: the answer is only logged.
  PromptDialog::Open(*scene, "RateAppPrompt", "Enjoying Velora?",
                     "Tell other riders in the store\nhow you like the ride.",
                     {"Rate", [] { Log::Info("publisher services: rating prompt answered: rate"); }},
                     {"Later", [] { Log::Info("publisher services: rating prompt answered: later"); }});
}

void WindowPromptPresenter::ShowConsentWithdrawn() {
  if (Scene* scene = Scene::ActivePointer()) Toast::Show(*scene, "Ad consent withdrawn");
}

}  // namespace velora
