#pragma once
// Shows the facade's own prompts to the player: the store-rating prompt and the notice that
// advertising consent was withdrawn. The facade records both whether or not a presenter shows
// them; the window puts up a dialog and a toast.
namespace velora {

class PromptPresenter {
 public:
  virtual ~PromptPresenter() = default;
  virtual void ShowRateAppPrompt() = 0;
  virtual void ShowConsentWithdrawn() = 0;
};

}  // namespace velora
