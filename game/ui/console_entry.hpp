#pragma once
// The console's on-screen command line: a panel on the console's own canvas (so it stays open
// across the scene loads its commands cause) with a text field near the top, where a phone's
// keyboard leaves it visible, Run and Previous buttons and a view of the last lines run and
// their answers. It is opened only from the debug panel, which itself opens only in a
// development build or when the configuration allows it, so no player meets it by accident.
// Return or Run runs the line; Previous steps back through the saved history.
#include <string>
#include <vector>

#include "engine/scene/component.hpp"

namespace velora {

class Console;
class GameObject;
class RectTransform;
class UiInputField;
class UiText;

class ConsoleEntry : public ComponentOf<ConsoleEntry> {
 public:
  static constexpr size_t VIEW_LINES = 14;  // what the view shows, newest last

  GameObject* panel = nullptr;
  UiInputField* input = nullptr;
  UiText* view = nullptr;

  // Builds the hidden panel under `canvasRoot` (the console's canvas) and hands it to `console`.
  static ConsoleEntry& Build(RectTransform& canvasRoot, Console& console);
  // The entry of the run's console, or none.
  static ConsoleEntry* Find();

  // Shows the panel; the first time, the view starts with the saved history.
  void Open();
  void Close();
  bool isOpen() const;

  // Runs the field's line (nothing for an empty one), shows it and its answer, clears the field.
  void Submit();
  // Puts the line before the last one recalled (the newest first) into the field.
  void RecallPrevious();
  // Every line the view holds, oldest first (the view shows the last VIEW_LINES).
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  void Show(const std::string& line);
  void Refresh();

  std::vector<std::string> lines_;
  bool seeded_ = false;
  size_t recalled_ = 0;  // how many history lines back the field shows; 0: none
};

}  // namespace velora
