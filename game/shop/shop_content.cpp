/*
 * Reads the shop's layout data and checks it while reading, so code that gets a ShopContent
 * needn't test these rules again. Parse starts from the struct's defaults, overwrites them field
 * by field and stops at the first bad one with an error naming file and field. Get runs the
 * shipped file through the same Parse and keeps the result.
 */
#include "game/shop/shop_content.hpp"

#include <nlohmann/json.hpp>

#include "engine/storage/content_node.hpp"
#include "game/racing/skins/inventory_item.hpp"

namespace velora {
namespace {

ShopContent::CategoryType ReadCategory(const ContentNode& node) {
  const std::string name = node.String("category");
  for (ShopContent::CategoryType t : {ShopContent::CategoryType::Vehicle, ShopContent::CategoryType::CharSkin,
                                      ShopContent::CategoryType::Emote})
    if (name == ShopContent::CategoryName(t)) return t;
  // No return follows, so this relies on Fail throwing.
  node.Fail("category", "should be Vehicle, CharSkin or Emote, not \"" + name + "\"");
}

// Each name has to match a known collection exactly. An empty list or a repeated name is not
// refused here.
std::vector<std::string> ReadCollections(const ContentNode& node, const char* key) {
  std::vector<std::string> names = node.Strings(key);
  for (const std::string& name : names) {
    bool known = false;
    for (int i = 0; i < InventoryItem::COLLECTION_COUNT; ++i)
      known = known || name == InventoryItem::CollectionName(static_cast<InventoryItem::CollectionType>(i));
    if (!known) node.Fail(key, "names no collection: \"" + name + "\"");
  }
  return names;
}

CameraOrientation ReadCamera(const ContentNode& node) {
  CameraOrientation c;
  // The present value is passed as the fallback, so an absent field keeps its default, and the
  // range checks below cover defaults as well.
  c.offset = node.Vector3("offset", c.offset);
  c.rotation = node.Vector3("rotation", c.rotation);
  c.distance = node.Float("distance", c.distance);
  c.fieldOfView = node.Float("fieldOfView", c.fieldOfView);
  if (c.distance <= 0.0f) node.Fail("distance", "should be above 0");
  // Both bounds are excluded: 1 and 170 themselves fail.
  if (c.fieldOfView <= 1.0f || c.fieldOfView >= 170.0f) node.Fail("fieldOfView", "should be between 1 and 170");
  return c;
}

Vec2 ReadSize(const ContentNode& node, const char* key, Vec2 fallback) {
  const Vec2 v = node.Vector2(key, fallback);
  if (v.x <= 0.0f || v.y <= 0.0f) node.Fail(key, "should be two sizes above 0");
  return v;
}

}  // namespace

const char* ShopContent::CategoryName(CategoryType type) {
  switch (type) {
    case CategoryType::Vehicle: return "Vehicle";
    case CategoryType::CharSkin: return "CharSkin";
    case CategoryType::Emote: return "Emote";
  }
  // Reached only by a value outside the enum.
  return "Vehicle";
}

ShopContent ShopContent::Parse(const std::string& file, const std::string& text) {
  // With exceptions turned off the parser returns a discarded value, which becomes an error that
  // names the file.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) throw ContentError(file + ": is not valid JSON");
  const ContentNode root(file, json);
  ShopContent out;
  out.vehicleCollectionOrder = ReadCollections(root, "vehicleCollectionOrder");
  out.skinCollectionOrder = ReadCollections(root, "skinCollectionOrder");
  out.tile = ReadSize(root, "tile", out.tile);
  out.emptySlot = ReadSize(root, "emptySlot", out.emptySlot);
  out.titleHeight = root.Float("titleHeight", out.titleHeight);
  out.gapOffset = root.Vector2("gapOffset", out.gapOffset);
  out.modelHeight = root.Float("modelHeight", out.modelHeight);
  // Has to follow the tile's size, as it is checked against it. With a tile 360 high, 190 passes
  // and 360 fails.
  if (out.modelHeight <= 0.0f || out.modelHeight >= out.tile.y) root.Fail("modelHeight", "should lie between 0 and the tile's height");
  for (const ContentNode& tab : root.Items("tabs")) {
    Tab t;
    t.category = ReadCategory(tab);
    t.icon = tab.String("icon", "");
    t.locked = tab.Bool("locked", false);
    // A tab without a camera keeps the default framing.
    if (tab.Has("camera")) t.camera = ReadCamera(tab.Child("camera"));
    out.tabs.push_back(t);
  }
  // Each category needs at least one tab; a second tab of the same category is let through.
  for (CategoryType needed : {CategoryType::Vehicle, CategoryType::CharSkin, CategoryType::Emote}) {
    bool found = false;
    for (const Tab& t : out.tabs) found = found || t.category == needed;
    if (!found) root.Fail("tabs", std::string("has no tab of category ") + CategoryName(needed));
  }
  out.emoteRiders = root.Strings("emoteRiders");
  out.itemTurnSpeed = root.Float("itemTurnSpeed", out.itemTurnSpeed);
  return out;
}

const ShopContent& ShopContent::Get() {
  // If reading throws, the static stays unset, so the next call tries the file again.
  static const ShopContent content = [] {
    const nlohmann::json json = ContentNode::LoadFile(FILE);
    return Parse(std::string("content/") + FILE, json.dump());
  }();
  return content;
}

}  // namespace velora
