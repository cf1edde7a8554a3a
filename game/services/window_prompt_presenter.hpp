#pragma once
// The facade's prompts in the window: the rating prompt as a small dialog, the consent
// withdrawal as a toast. Needs a running scene to put them in.
#include "game/services/prompt_presenter.hpp"

namespace velora {

class WindowPromptPresenter : public PromptPresenter {
 public:
  void ShowRateAppPrompt() override;
  void ShowConsentWithdrawn() override;
};

}  // namespace velora
