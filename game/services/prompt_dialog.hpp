#pragma once
// A small modal dialog over the game: a title, a message and up to two buttons, each of
// which closes it. Lives across scene loads until answered.
#include <functional>
#include <string>

#include "engine/scene/component.hpp"

namespace velora {

class Scene;
class UiButton;

class PromptDialog : public ComponentOf<PromptDialog> {
 public:
  static constexpr int SORTING_ORDER = 950;
  struct Choice {
    std::string caption;
    std::function<void()> onChosen;  // may be empty
  };

  static PromptDialog& Open(Scene& scene, const std::string& name, const std::string& title,
                            const std::string& message, const Choice& first, const Choice& second);

  UiButton* firstButton = nullptr;
  UiButton* secondButton = nullptr;  // null when there is one choice
  bool answered() const { return answered_; }

 private:
  void Choose(const std::function<void()>& onChosen);
  bool answered_ = false;
};

}  // namespace velora
