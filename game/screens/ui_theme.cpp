/*
 * Turns the theme JSON into a UiTheme by laying the file's values over the defaults compiled into
 * the struct. Read walks the sections and passes each key with its target field to ReadColor or
 * ReadSize, which leave the target alone when the key is absent. Get does this once per process
 * and falls back to a fresh default theme when loading or reading throws, so a half-read theme is
 * never handed out.
 */
#include "game/screens/ui_theme.hpp"

#include <cctype>

#include "engine/core/log.hpp"
#include "engine/storage/content_node.hpp"

namespace velora {
namespace {

// The cast to unsigned char matters because tolower is undefined for negative char values. 'F'
// becomes 'f' and gives 5 + 10 = 15; -1 marks a character that is no hex digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

void ReadColor(const ContentNode& colors, const char* key, Vec4& out) {
  if (!colors.Has(key)) return;
  if (!UiTheme::ParseHexColor(colors.String(key), out))
    colors.Fail(key, "should be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
}

// The minimum is inclusive: with min 36, a value of 36 passes and 35.5 fails. Without an explicit
// min, negative values are refused and zero is accepted.
void ReadSize(const ContentNode& node, const char* key, float& out, float min = 0.0f) {
  if (!node.Has(key)) return;
  out = node.Float(key);
  if (out < min) node.Fail(key, "should be at least " + std::to_string(static_cast<int>(min)));
}

}  // namespace

bool UiTheme::ParseHexColor(const std::string& text, Vec4& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Seven characters give three rounds and nine give four, so the short form keeps the alpha of 1
  // set above. "#FF8000" gives 255/255, 128/255 and 0/255, about 1.0, 0.502 and 0.0.
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int high = HexDigit(text[1 + i * 2]);
    const int low = HexDigit(text[2 + i * 2]);
    if (high < 0 || low < 0) return false;
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  // Written only after every digit has parsed, so a bad string leaves the caller's colour
  // unchanged.
  out = Vec4(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

UiTheme UiTheme::Read(const ContentNode& node) {
  UiTheme theme;
  if (node.Has("safeArea")) {
    const ContentNode s = node.Child("safeArea");
    ReadSize(s, "top", theme.safeArea.top);
    ReadSize(s, "bottom", theme.safeArea.bottom);
    ReadSize(s, "side", theme.safeArea.side);
  }
  if (node.Has("type")) {
    // Nothing a player must read is set under 36 on the reference canvas.
    const ContentNode t = node.Child("type");
    ReadSize(t, "title", theme.type.title, 36.0f);
    ReadSize(t, "bigNumber", theme.type.bigNumber, 36.0f);
    ReadSize(t, "heading", theme.type.heading, 36.0f);
    ReadSize(t, "button", theme.type.button, 36.0f);
    ReadSize(t, "body", theme.type.body, 36.0f);
    ReadSize(t, "small", theme.type.small, 36.0f);
    ReadSize(t, "outlineWidth", theme.type.outlineWidth);
    ReadSize(t, "shadowDistance", theme.type.shadowDistance);
  }
  if (node.Has("colors")) {
    const ContentNode c = node.Child("colors");
    Colors& k = theme.colors;
    // Pairs each JSON key with the address of its field in the local theme; a new colour needs an
    // entry here as well as a field, or the file cannot change it.
    const std::pair<const char*, Vec4*> fields[] = {
        {"panel", &k.panel},         {"panelRim", &k.panelRim},       {"primary", &k.primary},
        {"primaryEdge", &k.primaryEdge}, {"secondary", &k.secondary}, {"secondaryEdge", &k.secondaryEdge},
        {"rewarded", &k.rewarded},   {"rewardedEdge", &k.rewardedEdge}, {"warning", &k.warning},
        {"disabled", &k.disabled},   {"coins", &k.coins},             {"gems", &k.gems},
        {"gemsAccent", &k.gemsAccent}, {"keys", &k.keys},             {"text", &k.text},
        {"textOutline", &k.textOutline}, {"textShadow", &k.textShadow}, {"barBack", &k.barBack},
        {"barFill", &k.barFill},     {"fade", &k.fade}};
    for (const auto& [key, out] : fields) ReadColor(c, key, *out);
  }
  if (node.Has("panel")) {
    const ContentNode p = node.Child("panel");
    ReadSize(p, "cornerRadius", theme.panel.cornerRadius);
    ReadSize(p, "rimWidth", theme.panel.rimWidth);
    ReadSize(p, "padding", theme.panel.padding);
  }
  if (node.Has("button")) {
    // A thumb needs 144 reference pixels (48 dp) in the smaller side.
    const ContentNode b = node.Child("button");
    ReadSize(b, "cornerRadius", theme.button.cornerRadius);
    ReadSize(b, "edgeHeight", theme.button.edgeHeight);
    ReadSize(b, "minHeight", theme.button.minHeight, 144.0f);
    ReadSize(b, "minWidth", theme.button.minWidth, 144.0f);
    ReadSize(b, "iconButtonSize", theme.button.iconButtonSize, 144.0f);
    ReadSize(b, "pressedScale", theme.button.pressedScale);
    ReadSize(b, "pressedDarken", theme.button.pressedDarken);
    ReadSize(b, "releaseSeconds", theme.button.releaseSeconds);
  }
  return theme;
}

const UiTheme& UiTheme::Get() {
  static const UiTheme theme = [] {
    try {
      const nlohmann::json json = ContentNode::LoadFile(FILE);
      return Read(ContentNode(std::string("content/") + FILE, json));
    } catch (const std::exception& error) {
      Log::Error(std::string("UI theme: ") + error.what() + "; the built-in look is used");
      return UiTheme{};
    }
  }();
  return theme;
}

}  // namespace velora
