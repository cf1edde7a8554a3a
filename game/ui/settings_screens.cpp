/*
 * Builds the widget trees of four screens: options, exit dialog, rating and social pages. Each
 * builder takes the UI root, creates the screen component with a centred panel, pins the widgets
 * to that panel, then hands the screen pointers to the parts it works with. Presses travel back
 * through lambdas that hold references to the screen or to a component on the button, so those
 * objects have to live as long as the widgets. Label texts come from the text table by key, except
 * where a screen or component fills them itself. Register() passes the builders on to the UI root.
 */
#include "game/ui/settings_screens.hpp"

#include <string>

#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_atlas.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_input_field.hpp"
#include "engine/ui/ui_slider.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/screens/localized_label.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/screens/ui_animations.hpp"
#include "game/screens/ui_root_parts.hpp"
#include "game/screens/ui_theme.hpp"
#include "game/ui/duels_screen.hpp"
#include "game/ui/exit_game_screen.hpp"
#include "game/ui/game_ui.hpp"
#include "game/ui/name_input_field.hpp"
#include "game/ui/options_screen.hpp"
#include "game/ui/rate_us_screen.hpp"
#include "game/ui/settings_button.hpp"
#include "game/ui/social_button.hpp"

namespace velora {
namespace {

using W = ScreenWidgets;
// Anchors are fractions of the parent rect, with y = 1 at the top edge. Offsets count from the
// anchor, so widgets pinned to TOP use negative y to move down and those pinned to BOTTOM use
// positive y to move up.
const Vec2 TOP(0.5f, 1.0f);
const Vec2 BOTTOM(0.5f, 0.0f);
const Vec2 CENTER(0.5f, 0.5f);


// A label filled from the text table.
UiText& Text(RectTransform& parent, const std::string& name, const char* key, float size, const Vec2& anchor,
             const Vec2& box, const Vec2& offset, TextAnchor alignment = TextAnchor::MiddleCenter) {
  // Two objects are made: a holder named `name`, which carries the position and size, and inside
  // it the label "Text". Code that wants to move or hide the whole thing needs the holder, see
  // Holder(). With a null key the label stays empty.
  UiText& label = W::Label(W::Pinned(parent, name, anchor, box, offset), "Text", "", size, alignment);
  if (key) LocalizedLabel::Attach(label, key);
  return label;
}

// The rect a Text() label is pinned by (the label itself fills it).
RectTransform& Holder(UiText& label) { return *label.transform().parent()->gameObject().GetComponent<RectTransform>(); }

// Looks at direct children and not deeper. The first child with the name decides the result, and
// null comes back when there is none.
UiImage* ChildImage(RectTransform& parent, const std::string& name) {
  for (Transform* child : parent.transform().children())
    if (child->gameObject().name == name) return child->gameObject().GetComponent<UiImage>();
  return nullptr;
}

// The result is dereferenced without a check, so the button must have a text somewhere under its
// face.
UiText& ButtonLabel(UiButton& button) { return *W::Face(button).gameObject().GetComponentInChildren<UiText>(); }

// The navy panel of a dialog, centred, and the rect its contents go in.
RectTransform& DialogPanel(RectTransform& screen, const Vec2& size) {
  // The contents are anchored to this rect rather than to the screen, so a change of `size` moves
  // whatever hangs from the panel's edges.
  UiImage& panel = W::Panel(screen, "Panel");
  RectTransform& rect = RectOf(panel);
  rect.Pin(CENTER, size);
  return rect;
}

// Options ---------------------------------------------------------------------------------

void BuildOptions(RectTransform& root) {
  const UiTheme& theme = UiTheme::Get();
  auto& screen = W::CreateScreen<OptionsScreen>(root, GameUI::OPTIONS_SCREEN);
  RectTransform& panel = DialogPanel(RectOf(screen), Vec2(960.0f, 1580.0f));

  // 640 of the panel's 960 units leaves 160 free on each side, where the close and debug buttons
  // sit in the corners.
  UiText& title = Text(panel, "Title", "settings", theme.type.title, TOP, Vec2(640.0f, 150.0f), Vec2(0.0f, -60.0f));
  title.wrap = false;
  // The developer menu's hidden entry: taps on the title are counted.
  UiButton& secret = W::Rect(RectOf(title.gameObject()), "SecretButton").gameObject().AddComponent<UiButton>();
  // The image gives the button an area to hit; with all four colour components at 0 it shows
  // nothing.
  UiImage& secretArea = secret.gameObject().AddComponent<UiImage>();
  secretArea.color = Vec4(0.0f);
  secret.onClick = [&screen] { screen.SecretButton(); };

  const float icon = theme.button.iconButtonSize;
  UiButton& close = W::IconButton(panel, "CloseButton", W::Style::Secondary, "close", [&screen] { screen.BackButton(); });
  // Anchored to the top right corner, so both offsets are negative to move inwards. The debug
  // button mirrors this from the top left with a positive x.
  RectOf(close).Pin(Vec2(1.0f, 1.0f), Vec2(icon, icon), Vec2(-36.0f, -36.0f));
  UiButton& debug = W::IconButton(panel, "DebugButton", W::Style::Secondary, "gear", [&screen] { screen.DebugButton(); });
  RectOf(debug).Pin(Vec2(0.0f, 1.0f), Vec2(icon, icon), Vec2(36.0f, -36.0f));
  screen.debugButton = &debug;

  // The four toggles in a row, each with its caption.
  struct Toggle {
    SettingsButton::SettingType type;
    const char* name;
    const char* caption;
  };
  // The order here is the order on screen from left to right. It differs from the enum's order,
  // where vibration comes before music, so the type has to be named in each row.
  const Toggle toggles[] = {{SettingsButton::SettingType::Audio, "SoundButton", "sound"},
                            {SettingsButton::SettingType::Music, "MusicButton", "music"},
                            {SettingsButton::SettingType::Vibration, "VibrationButton", "vibration"},
                            {SettingsButton::SettingType::AutoThrottle, "AutoThrottleButton", "autoThrottle"}};
  const float toggleSize = 180.0f;
  // The count is written out and has to match the table: a row added there does not appear until
  // it is raised, and with fewer rows the loop would read past the end.
  for (int i = 0; i < 4; ++i) {
    const Toggle& toggle = toggles[i];
    // Gives -330, -110, 110 and 330, a row centred on the panel. The step of 220 is the 180 of a
    // button plus a gap of 40.
    const float x = -330.0f + 220.0f * static_cast<float>(i);
    // Built with the "on" icon and without a handler, because the handler needs the
    // SettingsButton, which can be added only once the button exists.
    UiButton& button = W::IconButton(panel, toggle.name, W::Style::Secondary,
                                     SettingsButton::IconName(toggle.type, true), {});
    RectOf(button).Pin(TOP, Vec2(toggleSize, toggleSize), Vec2(x, -250.0f));
    SettingsButton& setting = button.gameObject().AddComponent<SettingsButton>();
    setting.settingType = toggle.type;
    setting.backgroundImage = W::Face(button).gameObject().GetComponent<UiImage>();
    // Found by name, so "Icon" must match the name of the picture under the icon button's face;
    // otherwise the setting gets a null icon.
    setting.icon = ChildImage(W::Face(button), "Icon");
    button.onClick = [&setting] { setting.Click(); };
    screen.settingsButtons.push_back(&setting);
    // The caption is as wide as the step between toggles, so neighbouring captions meet but do not
    // overlap.
    Text(panel, std::string(toggle.name) + "Caption", toggle.caption, theme.type.small, TOP, Vec2(220.0f, 60.0f),
         Vec2(x, -450.0f));
  }

  // Steering sensitivity: the slider over its track, the configured default marked on it.
  Text(panel, "SensitivityHeading", "steering", theme.type.heading, TOP, Vec2(800.0f, 100.0f), Vec2(0.0f, -560.0f));
  // The area is 144 high while the bar inside it is 40, which makes the slider much easier to hit
  // than it looks.
  RectTransform& area = W::Pinned(panel, "SliderArea", TOP, Vec2(760.0f, 144.0f), Vec2(0.0f, -680.0f));
  UiImage& touch = area.gameObject().AddComponent<UiImage>();
  touch.color = Vec4(0.0f);  // the whole height takes the finger; the track is the thin bar
  UiSlider& slider = area.gameObject().AddComponent<UiSlider>();
  slider.targetGraphic = &touch;
  UiImage& track = W::Rounded(area, "Track", theme.colors.barBack, 20.0f);
  RectOf(track).Pin(CENTER, Vec2(760.0f, 40.0f));
  // These anchors replace the pinned point with a stretch across the area. The size delta then
  // means 0 units wider than the area, so 760, and a fixed height of 40.
  RectOf(track).anchorMin = Vec2(0.0f, 0.5f);
  RectOf(track).anchorMax = Vec2(1.0f, 0.5f);
  RectOf(track).sizeDelta = Vec2(0.0f, 40.0f);
  // The track, fill, marker and handle all refuse touches, so that the transparent area, which
  // carries the slider, receives them.
  track.raycastTarget = false;
  UiImage& fill = W::Rounded(RectOf(track), "Fill", theme.colors.secondary, 20.0f);
  // The fill starts over the left half of the track. Its pivot is on the left edge and its size
  // delta is 0, so the anchors alone give its extent: the right anchor at 0.5 means half the
  // track's width.
  RectOf(fill).anchorMin = Vec2(0.0f, 0.0f);
  RectOf(fill).anchorMax = Vec2(0.5f, 1.0f);
  RectOf(fill).pivot = Vec2(0.0f, 0.5f);
  RectOf(fill).sizeDelta = Vec2(0.0f);
  fill.raycastTarget = false;
  UiImage& marker = W::Rounded(area, "DefaultMarker", theme.colors.coins, 6.0f);
  RectOf(marker).Pin(Vec2(0.5f, 0.5f), Vec2(12.0f, 84.0f));
  marker.raycastTarget = false;
  UiImage& handle = W::Rounded(area, "Handle", theme.colors.text, 48.0f);
  RectOf(handle).Pin(Vec2(0.5f, 0.5f), Vec2(96.0f, 96.0f));
  handle.raycastTarget = false;
  slider.handle = &RectOf(handle);
  slider.fill = &RectOf(fill);
  // Changes go to UpdateSensitivity() while the finger moves, and SaveSensitivity() is called at
  // the end of a drag, so the save is not requested for each small step. Both ignore the value
  // passed in; the screen has the slider itself, set below.
  slider.onValueChanged = [&screen](float) { screen.UpdateSensitivity(); };
  slider.onEndDrag = [&screen](float) { screen.SaveSensitivity(); };
  screen.sliderArea = &area;
  screen.sensitivitySlider = &slider;
  screen.defaultsSensitivityMarker = &RectOf(marker);
  // The two captions end flush with the slider: a centre at -230 less half of 300 gives -380,
  // which is half of the slider's 760. The alignments push the words out to those ends.
  Text(panel, "SlowLabel", "steerLow", theme.type.small, TOP, Vec2(300.0f, 60.0f), Vec2(-230.0f, -770.0f),
       TextAnchor::MiddleLeft);
  Text(panel, "FastLabel", "steerHigh", theme.type.small, TOP, Vec2(300.0f, 60.0f), Vec2(230.0f, -770.0f),
       TextAnchor::MiddleRight);

  // The player's name.
  Text(panel, "NameHeading", "playerName", theme.type.heading, TOP, Vec2(800.0f, 100.0f), Vec2(0.0f, -860.0f));
  UiImage& box = W::Rounded(panel, "NameField", theme.colors.barBack, theme.button.cornerRadius);
  RectOf(box).Pin(TOP, Vec2(760.0f, 150.0f), Vec2(0.0f, -950.0f));
  UiInputField& field = box.gameObject().AddComponent<UiInputField>();
  // No key is attached here, because this label shows what the player types. It stays on one line.
  UiText& typed = W::Label(RectOf(box), "Text", "", theme.type.button);
  typed.wrap = false;
  RectOf(typed.gameObject()).Stretch(24.0f);
  field.textComponent = &typed;
  // White at 45 % opacity, so that the hint is not taken for a name already entered.
  UiText& hint = W::Label(RectOf(box), "Placeholder", "", theme.type.body, TextAnchor::MiddleCenter, W::Backdrop::Panel,
                          Vec4(1.0f, 1.0f, 1.0f, 0.45f));
  LocalizedLabel::Attach(hint, "namePlaceholder");
  field.placeholder = &hint;
  // Sits on the same object as the input field and works on it through this pointer.
  NameInputField& name = box.gameObject().AddComponent<NameInputField>();
  name.inputField = &field;

  UiButton& consent = W::Button(panel, "WithdrawConsentButton", W::Style::Secondary, "",
                                [&screen] { screen.WithdrawConsentButton(); });
  RectOf(consent).Pin(TOP, Vec2(760.0f, 160.0f), Vec2(0.0f, -1125.0f));
  // The button is created with an empty text, then its label is restyled and given its key. The
  // smaller body size suits a longer sentence than the other buttons carry.
  UiText& consentLabel = ButtonLabel(consent);
  consentLabel.fontSize = theme.type.body;
  // Moves the left edge of the text in by 16 % of its parent's width, which leaves room for the
  // shield icon.
  RectOf(consentLabel.gameObject()).anchorMin.x = 0.16f;
  LocalizedLabel::Attach(consentLabel, "withdrawConsent");
  W::Icon(W::Pinned(W::Face(consent), "Icon", Vec2(0.0f, 0.5f), Vec2(96.0f, 96.0f), Vec2(36.0f, 0.0f)), "Image",
          "shield");

  // Runs the same handler as the close button in the corner, so both ways out behave alike.
  UiButton& back = W::Button(panel, "BackButton", W::Style::Primary, "", [&screen] { screen.BackButton(); });
  RectOf(back).Pin(BOTTOM, Vec2(560.0f, 170.0f), Vec2(0.0f, 60.0f));
  LocalizedLabel::Attach(ButtonLabel(back), "done");
}

// Exit dialog ------------------------------------------------------------------------------

void BuildExit(RectTransform& root) {
  const UiTheme& theme = UiTheme::Get();
  auto& screen = W::CreateScreen<ExitGameScreen>(root, GameUI::EXIT_GAME_SCREEN);
  screen.closePreviousMenu = false;  // the race or the menu stays in view behind it
  // A dimmer over what stands still behind the dialog.
  UiImage& dim = W::Rect(RectOf(screen), "Dim").gameObject().AddComponent<UiImage>();
  // At 0.55 the fade colour covers a little over half of the picture, and what lies behind stays
  // recognisable. The dimmer is made before the panel so that it lies beneath it.
  dim.color = Vec4(Vec3(theme.colors.fade), 0.55f);
  RectTransform& panel = DialogPanel(RectOf(screen), Vec2(880.0f, 640.0f));
  // No text key is attached: the label starts empty and goes to the screen, which has to supply
  // the question. The text of the "yes" button below is handled the same way.
  UiText& title = W::Label(W::Pinned(panel, "Title", TOP, Vec2(780.0f, 260.0f), Vec2(0.0f, -60.0f)), "Text", "",
                           theme.type.heading);
  screen.exitTitleText = &title;
  UiButton& no = W::Button(panel, "NoButton", W::Style::Secondary, "", [&screen] { screen.No(); });
  // With centres at -200 and 200 and a width of 360, the buttons leave 40 units between them and
  // 60 to each side of the 880 wide panel.
  RectOf(no).Pin(BOTTOM, Vec2(360.0f, 170.0f), Vec2(-200.0f, 70.0f));
  LocalizedLabel::Attach(ButtonLabel(no), "no");
  UiButton& yes = W::Button(panel, "YesButton", W::Style::Warning, "", [&screen] { screen.Yes(); });
  RectOf(yes).Pin(BOTTOM, Vec2(360.0f, 170.0f), Vec2(200.0f, 70.0f));
  UiText& quit = ButtonLabel(yes);
  quit.wrap = false;
  screen.quitButtonText = &quit;
}

// Rating -----------------------------------------------------------------------------------

void BuildRateUs(RectTransform& root) {
  const UiTheme& theme = UiTheme::Get();
  auto& screen = W::CreateScreen<RateUsScreen>(root, GameUI::RATE_US_SCREEN);
  // The screen's own clips, with the thanks after "Rate us" ("CloseThankYou").
  if (UiAnimator* animator = screen.gameObject().GetComponent<UiAnimator>())
    animator->SetController(UiAnimations::Get("RateUsScreen"));
  RectTransform& panel = DialogPanel(RectOf(screen), Vec2(940.0f, 1000.0f));
  // Holds the heading, stars and buttons in one object, so that the rating can be hidden as a
  // whole. The thanks hang from the panel instead and are not affected by it.
  RectTransform& content = W::Rect(panel, "Rating");
  screen.ratingContent = &content.gameObject();

  UiText& heading = Text(content, "LoveTheGame", "loveTheGame", theme.type.title, TOP, Vec2(860.0f, 150.0f),
                         Vec2(0.0f, -70.0f));
  heading.wrap = false;
  // The screen receives the holder and not the label, so moving or scaling it takes the text
  // along.
  screen.loveTheGame = &Holder(heading);
  Text(content, "Hint", "rateUsHint", theme.type.body, TOP, Vec2(860.0f, 90.0f), Vec2(0.0f, -230.0f));

  // One controller serves all the stars. It owns the three pictures a star can show and is told
  // which star was pressed.
  StarController& stars = content.gameObject().AddComponent<StarController>();
  stars.fullStar = UiAtlas::Shared().Icon("star");
  stars.pressedStar = UiAtlas::Shared().Icon("star_pressed");
  stars.emptyStar = UiAtlas::Shared().Icon("star_empty");
  stars.screen = &screen;
  screen.starController = &stars;
  const float size = 150.0f;
  for (int i = 0; i < 5; ++i) {
    // The stars stand at -340, -170, 0, 170 and 340: 150 wide with gaps of 20, centred. Their
    // names count from 1, the lists from 0.
    RectTransform& place = W::Pinned(content, "Star" + std::to_string(i + 1), TOP, Vec2(size, size),
                                     Vec2(-340.0f + 170.0f * static_cast<float>(i), -400.0f));
    UiImage& hit = place.gameObject().AddComponent<UiImage>();
    hit.color = Vec4(0.0f);  // the whole square takes the tap, not only the star's points
    UiImage& picture = W::Icon(place, "Picture", "star_empty");
    Star& star = place.gameObject().AddComponent<Star>();
    star.myImage = &picture;
    // Added by hand and not through W::Button, so the theme's press effect has to be set here.
    UiButton& button = place.gameObject().AddComponent<UiButton>();
    button.pressedScale = theme.button.pressedScale;
    button.onClick = [&stars, &star] { stars.StarPressed(star); };
    // Both lists are filled from left to right, so the same index means the same star in each:
    // index 3 is the fourth star.
    stars.stars.push_back(&star);
    screen.stars.push_back(&place);
  }

  UiButton& rate = W::Button(content, "RateUsButton", W::Style::Primary, "", [&screen] { screen.RateButton(); });
  RectOf(rate).Pin(BOTTOM, Vec2(600.0f, 170.0f), Vec2(0.0f, 250.0f));
  LocalizedLabel::Attach(ButtonLabel(rate), "rateUs");
  screen.rateUsButton = &rate;
  UiButton& noThanks = W::Button(content, "NoThanksButton", W::Style::Secondary, "", [&screen] { screen.NoThanksButton(); });
  RectOf(noThanks).Pin(BOTTOM, Vec2(600.0f, 160.0f), Vec2(0.0f, 60.0f));
  LocalizedLabel::Attach(ButtonLabel(noThanks), "noThanks");
  // The screen gets a canvas group here rather than the button, so the face and its label can be
  // faded together.
  screen.noThanksButton = &noThanks.gameObject().AddComponent<CanvasGroup>();

  UiText& thanks = Text(panel, "ThankYou", "thankYou", theme.type.title, CENTER, Vec2(860.0f, 300.0f), Vec2(0.0f));
  screen.thankYou = &Holder(thanks).gameObject();
  // Starts hidden, since the thanks would otherwise lie over the rating.
  screen.thankYou->SetActive(false);
}

// Social -----------------------------------------------------------------------------------

void BuildDuels(RectTransform& root) {
  const UiTheme& theme = UiTheme::Get();
  auto& screen = W::CreateScreen<DuelsScreen>(root, GameUI::DUELS_SCREEN);
  RectTransform& panel = DialogPanel(RectOf(screen), Vec2(960.0f, 1500.0f));
  // Text() returns the label itself, so wrapping is switched off without keeping a variable.
  Text(panel, "Title", "followUs", theme.type.title, TOP, Vec2(860.0f, 150.0f), Vec2(0.0f, -60.0f)).wrap = false;
  Text(panel, "Hint", "socialHint", theme.type.body, TOP, Vec2(860.0f, 130.0f), Vec2(0.0f, -210.0f));

  struct Page {
    SocialButton::TypeOfSocial type;
    const char* name;
    const char* label;
    const char* icon;
  };
  // The type links a row to its address and its saved flag, so it must agree with the label. The
  // icon follows the network: "chat" for Facebook, "camera" for Instagram.
  const Page pages[] = {{SocialButton::TypeOfSocial::DrovikFacebook, "DrovikFacebookButton", "drovikFacebook", "chat"},
                        {SocialButton::TypeOfSocial::DrovikInstagram, "DrovikInstagramButton", "drovikInstagram", "camera"},
                        {SocialButton::TypeOfSocial::MellbrookFacebook, "MellbrookFacebookButton", "mellbrookFacebook", "chat"},
                        {SocialButton::TypeOfSocial::MellbrookInstagram, "MellbrookInstagramButton", "mellbrookInstagram",
                         "camera"}};
  for (int i = 0; i < 4; ++i) {
    const Page& page = pages[i];
    // The empty handler is a placeholder; the real one is set below, once the SocialButton it
    // calls exists.
    UiButton& button = W::Button(panel, page.name, W::Style::Secondary, "", [] {});
    // The rows start at -360, -565, -770 and -975: 180 for a button and 25 for the gap.
    RectOf(button).Pin(TOP, Vec2(840.0f, 180.0f), Vec2(0.0f, -360.0f - 205.0f * static_cast<float>(i)));
    RectTransform& face = W::Face(button);
    UiText& label = ButtonLabel(button);
    label.fontSize = theme.type.body;
    label.alignment = TextAnchor::MiddleLeft;
    label.wrap = true;  // the longer page names take two lines, clear of the reward
    // The text runs from 20 % to 68 % of its parent's width, between the network's icon on the
    // left and the reward on the right.
    RectOf(label.gameObject()).anchorMin.x = 0.2f;
    RectOf(label.gameObject()).anchorMax.x = 0.68f;
    LocalizedLabel::Attach(label, page.label);
    W::Icon(W::Pinned(face, "Network", Vec2(0.0f, 0.5f), Vec2(120.0f, 120.0f), Vec2(30.0f, 0.0f)), "Image", page.icon);
    // The first visit's reward, right: "+25" and the gem.
    RectTransform& reward = W::Pinned(face, "Reward", Vec2(1.0f, 0.5f), Vec2(220.0f, 120.0f), Vec2(-24.0f, 0.0f));
    UiText& amount = W::Label(reward, "Amount", "", theme.type.button, TextAnchor::MiddleRight);
    amount.wrap = false;
    // The amount ends at 62 % of 220, about 136 units, and the remainder is left to the gem.
    RectOf(amount.gameObject()).anchorMax.x = 0.62f;
    W::Icon(W::Pinned(reward, "Gem", Vec2(1.0f, 0.5f), Vec2(80.0f, 80.0f)), "Image", "gem");
    SocialButton& social = button.gameObject().AddComponent<SocialButton>();
    social.typeOfSocial = page.type;
    social.button = &button;
    // The whole reward rect is passed, so the amount and the gem disappear together after the
    // payout. The amount has no text until SocialButton::Initialize() writes it.
    social.coins = &reward.gameObject();
    social.coinsText = &amount;
    button.onClick = [&social] { social.VisitAndGetCoins(); };
    screen.socialButtons.push_back(&social);
  }

  UiButton& back = W::Button(panel, "BackButton", W::Style::Primary, "", [&screen] { screen.BackButton(); });
  RectOf(back).Pin(BOTTOM, Vec2(560.0f, 170.0f), Vec2(0.0f, 60.0f));
  LocalizedLabel::Attach(ButtonLabel(back), "done");
}

}  // namespace

// Nothing is built here: the builders are handed over and need the root they are called with. The
// numbers set the order of the parts.
void SettingsScreens::Register() {
  UiRootParts::Add(OPTIONS_PART, 300, BuildOptions);
  UiRootParts::Add(DUELS_PART, 310, BuildDuels);
  UiRootParts::Add(RATE_US_PART, 320, BuildRateUs);
  // Last, so the dialog draws over every other screen.
  UiRootParts::Add(EXIT_PART, 900, BuildExit);
}

}  // namespace velora
