/*
 * Builds the debug panel and the developer menu from the shared screen widgets. Register only
 * hands the two builder functions to the UI root's parts. Each builder adds its menu component
 * first, because the button handlers keep a reference to it, then lays out the widgets and stores
 * in the component pointers to those it has to change later.
 */
#include "game/ui/debug_panels.hpp"

#include <string>

#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/screens/localized_label.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/screens/ui_root_parts.hpp"
#include "game/screens/ui_theme.hpp"
#include "game/ui/debug_menu.hpp"
#include "game/ui/secret_menu.hpp"

namespace velora {
namespace {

using W = ScreenWidgets;
const Vec2 CENTER(0.5f, 0.5f);
const Vec2 TOP(0.5f, 1.0f);
const Vec2 TOP_RIGHT(1.0f, 1.0f);
const Vec2 BOTTOM(0.5f, 0.0f);



void BuildDebugMenu(RectTransform& root) {
  const UiTheme& theme = UiTheme::Get();
  // No open and close animation: the panel is only switched on and off, so it stands as built.
  RectTransform& rect = W::Rect(root, DebugMenu::NAME);
  rect.gameObject().AddComponent<CanvasGroup>();
  DebugMenu& menu = rect.gameObject().AddComponent<DebugMenu>();
  UiImage& panel = W::Panel(rect, "Panel");
  RectOf(panel).Pin(CENTER, Vec2(960.0f, 1440.0f));
  RectTransform& panelRect = RectOf(panel);
  LocalizedLabel::Attach(W::Label(W::Pinned(panelRect, "Title", TOP, Vec2(700.0f, 160.0f), Vec2(0.0f, -40.0f)), "Text",
                                  "", theme.type.title),
                         "debugMenu");
  RectOf(W::IconButton(panelRect, "CloseButton", W::Style::Secondary, "close", [&menu] {
           GameUILinks::Current().ClickFeedback();
           menu.Toggle();
         })).Pin(TOP_RIGHT, Vec2(144.0f, 144.0f), Vec2(-36.0f, -36.0f));

  // One row for each button: object name, text key, style and the panel method it runs. The
  // position follows from the row's index, so reordering the table moves the buttons.
  struct Action {
    const char* name;
    const char* key;
    W::Style style;
    void (DebugMenu::*run)();
  };
  const Action actions[] = {
      {"RestartButton", "debugRestart", W::Style::Secondary, &DebugMenu::Restart},
      {"ResetSaveButton", "debugResetSave", W::Style::Warning, &DebugMenu::ResetSaveData},
      {"SkipLevelButton", "debugSkipLevel", W::Style::Secondary, &DebugMenu::SkipLevel},
      {"AddCoinsButton", "debugAddCoins", W::Style::Primary, &DebugMenu::AddCoins},
      {"AddGemsButton", "debugAddGems", W::Style::Primary, &DebugMenu::AddGems},
      {"AddKeysButton", "debugAddKeys", W::Style::Primary, &DebugMenu::AddKeys},
      {"FpsButton", "debugFps", W::Style::Secondary, &DebugMenu::ToggleFPS},
      {"VehicleButton", "debugVehicle", W::Style::Rewarded, &DebugMenu::SwitchPlayerVehicle},
      {"ConsoleButton", "debugConsole", W::Style::Secondary, &DebugMenu::OpenConsole},
  };
  // Nine buttons fill five rows. The last row starts 240 + 4 * 210 = 1080 down and ends at 1250,
  // just above the vehicle label, which starts at 1280 in the 1440 high panel. A sixth row would
  // run into that label.
  const Vec2 size(420.0f, 170.0f);
  const float gap = 40.0f;
  for (size_t i = 0; i < std::size(actions); ++i) {
    const Action& action = actions[i];
    // Two columns; an odd last button stands alone in the middle.
    const bool alone = i + 1 == std::size(actions) && i % 2 == 0;
    // Half a step to each side: 0.5 * (420 + 40) = 230 from the centre. Index 8, the last of nine,
    // is even and alone, so it gets 0.
    const float column = alone ? 0.0f : (i % 2 == 0) ? -0.5f : 0.5f;
    const float row = static_cast<float>(i / 2);
    // The method pointer is copied into the handler, since the table is local and gone by the time
    // a button is pressed.
    UiButton& button = W::LocalizedButton(panelRect, action.name, action.style, action.key,
                                       [&menu, run = action.run] { (menu.*run)(); });
    // For index 3 this gives row 1 and the right column, so x = 230 and y = -240 - 210 = -450.
    RectOf(button).Pin(TOP, size, Vec2(column * (size.x + gap), -240.0f - row * (size.y + gap)));
  }
  // Starts empty; the vehicle action writes the name of the vehicle it put on here.
  menu.vehicleTypeText = &W::Label(W::Pinned(panelRect, "VehicleType", BOTTOM, Vec2(860.0f, 100.0f), Vec2(0.0f, 60.0f)),
                                   "Text", "", theme.type.body);
}

void BuildSecretMenu(RectTransform& root) {
  const UiTheme& theme = UiTheme::Get();
  RectTransform& holder = W::Rect(root, "SecretMenu");
  // The component goes on the holder, not on the panel, so it is unaffected when the panel is
  // closed.
  SecretMenu& menu = holder.gameObject().AddComponent<SecretMenu>();

  UiImage& panel = W::Panel(holder, "Panel");
  RectOf(panel).Pin(CENTER, Vec2(960.0f, 1000.0f));
  RectTransform& panelRect = RectOf(panel);
  LocalizedLabel::Attach(W::Label(W::Pinned(panelRect, "Title", TOP, Vec2(700.0f, 160.0f), Vec2(0.0f, -40.0f)), "Text",
                                  "", theme.type.title),
                         "developerMenu");
  // This is a reference to the panel's object, so the close handler that captures it still refers
  // to that object after this function has returned. Closing switches off the panel alone, because
  // the frame-rate counter hangs on the same holder and may stay visible without it.
  GameObject& panelObject = panel.gameObject();
  RectOf(W::IconButton(panelRect, "CloseButton", W::Style::Secondary, "close", [&panelObject] {
           GameUILinks::Current().ClickFeedback();
           panelObject.SetActive(false);
         })).Pin(TOP_RIGHT, Vec2(144.0f, 144.0f), Vec2(-36.0f, -36.0f));
  UiText& info = W::Label(W::Pinned(panelRect, "VersionText", TOP, Vec2(840.0f, 480.0f), Vec2(0.0f, -220.0f)), "Text",
                          "", theme.type.body, TextAnchor::UpperLeft);
  UiButton& counter = W::LocalizedButton(panelRect, "FpsCounterButton", W::Style::Secondary, "debugFpsCounter",
                                      [&menu] { menu.ToggleFpsCounter(); });
  // The button's top is 230 above the panel's bottom, which is 770 down in a panel 1000 high. The
  // version text ends at 700, so 70 stays free between them.
  RectOf(counter).Pin(BOTTOM, Vec2(600.0f, 170.0f), Vec2(0.0f, 60.0f));
  panelObject.SetActive(false);

  // In the top margin, where nothing is tapped and no screen puts anything; the console's own
  // read-out stands to its left.
  RectTransform& fps = W::Pinned(holder, "FpsCounter", Vec2(0.7f, 1.0f), Vec2(300.0f, theme.safeArea.top));
  UiText& fpsText = W::Label(fps, "Text", "", theme.type.body, TextAnchor::MiddleCenter, W::Backdrop::World);
  // The read-out is display only and must not catch taps.
  fpsText.raycastTarget = false;

  menu.secretMenu = &panelObject;
  menu.versionText = &info;
  menu.fpsObject = &fps.gameObject();
  menu.fpsCount = &fpsText;
  // The starting state comes from a static flag rather than from this menu, so a newly built menu
  // keeps the choice made earlier in the run.
  fps.gameObject().SetActive(SecretMenu::fpsCounterEnabled);
}

}  // namespace

void DebugPanels::Register() {
  // The developer menu gets the next higher order, 901 after 900, which places it after the debug
  // panel.
  UiRootParts::Add(DEBUG_MENU_PART, ORDER, BuildDebugMenu);
  UiRootParts::Add(SECRET_MENU_PART, ORDER + 1, BuildSecretMenu);
}

}  // namespace velora
