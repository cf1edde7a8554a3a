/*
 * Builds and runs the console's on-screen command line. Submit takes the field's text, hands it to
 * Console::Execute and stores the prompted line and its answer through Show; Refresh then copies
 * the newest stored lines into the view. Show only stores, so whoever calls it must call Refresh
 * afterwards. The stored lines are separate from the console's history, which is read here to fill
 * the view at first opening and to step back through earlier commands.
 */
#include "game/ui/console_entry.hpp"

#include <sstream>

#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_input_field.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/screens/localized_label.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/screens/ui_theme.hpp"
#include "game/ui/console.hpp"

namespace velora {
namespace {

using W = ScreenWidgets;
// Anchors are fractions of the parent with y growing upwards, so offsets that lead down from the
// top are negative.
const Vec2 TOP(0.5f, 1.0f);
const Vec2 TOP_RIGHT(1.0f, 1.0f);
constexpr float PANEL_WIDTH = 1000.0f;
constexpr float PANEL_HEIGHT = 1240.0f;
constexpr const char* PROMPT = "> ";


}  // namespace

// The component sits on the panel object itself and is added before the buttons, because their
// handlers keep a reference to it. Its input and view pointers may be set later, as the handlers
// read them only when pressed.
ConsoleEntry& ConsoleEntry::Build(RectTransform& canvasRoot, Console& console) {
  const UiTheme& theme = UiTheme::Get();
  UiImage& panelImage = W::Panel(canvasRoot, "ConsolePanel");
  RectTransform& panelRect = RectOf(panelImage);
  panelRect.Pin(TOP, Vec2(PANEL_WIDTH, PANEL_HEIGHT), Vec2(0.0f, -theme.safeArea.top - 24.0f));
  ConsoleEntry& entry = panelImage.gameObject().AddComponent<ConsoleEntry>();
  entry.panel = &panelImage.gameObject();

  LocalizedLabel::Attach(W::Label(W::Pinned(panelRect, "Title", TOP, Vec2(700.0f, 140.0f), Vec2(0.0f, -30.0f)), "Text",
                                  "", theme.type.title),
                         "debugConsole");
  RectOf(W::IconButton(panelRect, "CloseButton", W::Style::Secondary, "close", [&entry] {
           GameUILinks::Current().ClickFeedback();
           entry.Close();
         })).Pin(TOP_RIGHT, Vec2(144.0f, 144.0f), Vec2(-30.0f, -30.0f));

  // The field near the top: a phone's keyboard covers the lower half of the screen.
  UiImage& box = W::Rounded(panelRect, "ConsoleInput", theme.colors.barBack, theme.button.cornerRadius);
  RectOf(box).Pin(TOP, Vec2(PANEL_WIDTH - 80.0f, 150.0f), Vec2(0.0f, -200.0f));
  UiInputField& field = box.gameObject().AddComponent<UiInputField>();
  UiText& typed = W::Label(RectOf(box), "Text", "", theme.type.body, TextAnchor::MiddleLeft);
  typed.wrap = false;
  RectOf(typed.gameObject()).Stretch(28.0f);
  field.textComponent = &typed;
  UiText& hint = W::Label(RectOf(box), "Placeholder", "", theme.type.body, TextAnchor::MiddleCenter, W::Backdrop::Panel,
                          Vec4(1.0f, 1.0f, 1.0f, 0.45f));
  LocalizedLabel::Attach(hint, "consolePlaceholder");
  field.placeholder = &hint;
  field.onSubmit = [&entry](const std::string&) { entry.Submit(); };
  entry.input = &field;

  const Vec2 buttonSize(440.0f, 160.0f);
  // The two buttons stand 240 to either side of the centre, (440 + 40) / 2, which leaves a gap of
  // 40 between them.
  RectOf(W::LocalizedButton(panelRect, "ConsolePreviousButton", W::Style::Secondary, "consolePrevious",
                [&entry] { entry.RecallPrevious(); }))
      .Pin(TOP, buttonSize, Vec2(-(buttonSize.x + 40.0f) * 0.5f, -380.0f));
  RectOf(W::LocalizedButton(panelRect, "ConsoleRunButton", W::Style::Primary, "consoleRun", [&entry] { entry.Submit(); }))
      .Pin(TOP, buttonSize, Vec2((buttonSize.x + 40.0f) * 0.5f, -380.0f));

  UiImage& back = W::Rounded(panelRect, "ConsoleView", theme.colors.barBack, 24.0f);
  // The view is 1240 - 620 = 620 high and starts 580 down, so it ends at 1200 and keeps a margin
  // of 40 at the bottom, the same as at its sides.
  RectOf(back).Pin(TOP, Vec2(PANEL_WIDTH - 80.0f, PANEL_HEIGHT - 620.0f), Vec2(0.0f, -580.0f));
  UiText& view = W::Label(RectOf(back), "Text", "", theme.type.small, TextAnchor::UpperLeft);
  view.raycastTarget = false;
  RectOf(view.gameObject()).Stretch(24.0f);
  entry.view = &view;

  console.entry = &entry;
  entry.panel->SetActive(false);
  return entry;
}

ConsoleEntry* ConsoleEntry::Find() { return Console::instance ? Console::instance->entry : nullptr; }

void ConsoleEntry::Open() {
  // The history is copied in once only, since Submit adds later lines itself and a second copy
  // would show them twice. Without a console the flag stays false, so the next opening tries
  // again.
  if (!seeded_ && Console::instance) {
    seeded_ = true;
    for (const std::string& line : Console::instance->history()) Show(PROMPT + line);
  }
  recalled_ = 0;
  Refresh();
  panel->SetActive(true);
}

void ConsoleEntry::Close() {
  // Editing is ended before the panel, and the field on it, is switched off.
  if (input) input->EndEdit();
  panel->SetActive(false);
}

bool ConsoleEntry::isOpen() const { return panel && panel->activeInHierarchy(); }

void ConsoleEntry::Submit() {
  if (!input || !Console::instance) return;
  // The text is copied before the field is cleared, as the copy is what gets run. The recall
  // position also returns to 0, so the next Previous starts from the newest line again.
  const std::string line = input->text;
  input->text.clear();
  recalled_ = 0;
  // A line of nothing but spaces and tabs is dropped before Execute, so it gets no answer; the
  // field is still cleared.
  if (line.find_first_not_of(" \t") == std::string::npos) {
    Refresh();
    return;
  }
  Show(PROMPT + line);
  // The answer may reload the scene; the console, and this panel on its canvas, stay.
  std::istringstream answer(Console::instance->Execute(line));
  // An answer of several lines, such as the help text, is split so that each one counts separately
  // towards the view's limit. An empty answer adds nothing.
  for (std::string text; std::getline(answer, text);) Show(text);
  Refresh();
}

void ConsoleEntry::RecallPrevious() {
  if (!input || !Console::instance) return;
  const std::vector<std::string>& history = Console::instance->history();
  if (history.empty()) return;
  // Counts back from the end: with three history lines the first press gives history[2], the
  // newest, and the third gives history[0]. Further presses stay on that oldest line.
  if (recalled_ < history.size()) ++recalled_;
  input->text = history[history.size() - recalled_];
  Refresh();
}

void ConsoleEntry::Show(const std::string& line) {
  lines_.push_back(line);
  // Enough to scroll back a little in a test or a log; the view shows the tail.
  constexpr size_t KEPT = 4 * VIEW_LINES;
  // With VIEW_LINES at 14, 56 lines are kept; the 57th pushes out the oldest one.
  if (lines_.size() > KEPT) lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(lines_.size() - KEPT));
}

void ConsoleEntry::Refresh() {
  // Submit and RecallPrevious write the field's text directly, so its display is brought up to
  // date here.
  if (input) input->RefreshDisplay();
  if (!view) return;
  std::string text;
  // With 20 stored lines the view starts at index 6 and shows 6 to 19. The comparison comes first
  // because the sizes are unsigned, and 5 - 14 would wrap to a huge index.
  const size_t first = lines_.size() > VIEW_LINES ? lines_.size() - VIEW_LINES : 0;
  for (size_t i = first; i < lines_.size(); ++i) {
    if (!text.empty()) text += "\n";
    text += lines_[i];
  }
  view->text = text;
}

}  // namespace velora
