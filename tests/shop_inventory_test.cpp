// The inventory's items as the shop, the rewards and the pawns read them: the ad-unlock rule,
// the lookups by name and category over the content the game ships, the display preparation,
// team colours, and the fresh save that owns and wears the configured start vehicle.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "game/core/var.hpp"
#include "game/racing/pawn_skeleton.hpp"
#include "game/racing/wheel.hpp"
#include "game/scene/game_var_links.hpp"
#include "game/services/orvanta.hpp"
#include "game/racing/skins/char_skin.hpp"
#include "game/racing/skins/currency_inventory_item.hpp"
#include "game/racing/skins/pawn_skin.hpp"
#include "game/racing/skins/skin_content.hpp"
#include "game/racing/skins/team_skin.hpp"
#include "game/shop/ui_skin.hpp"
#include "support/var_fixture.hpp"

namespace velora::test {
namespace {

using Condition = InventoryItem::UnlockConditionType;
using Unlock = InventoryItem::UnlockType;

// Works on the shipped catalog and the save data without booting the game. The fixture supplies
// Var, and a bare scene is made active so that objects and copies can be created in it.
class InventoryTest : public VarFixture {
 protected:
  Scene scene_;
  void SetUp() override {
    VarFixture::SetUp();
    Scene::SetActive(&scene_);
  }
  void TearDown() override {
    // Taken down before scene_ itself is destroyed, so the global does not go on pointing at a
    // scene that is gone.
    Scene::SetActive(nullptr);
    VarFixture::TearDown();
  }
};

// Checks the rule twice per case, first as a plain function of its inputs and then through an item
// that reads the same values from the save data, so the two cannot drift apart.
TEST_F(InventoryTest, AnItemIsAdUnlockableOnlyByItsAdRule) {
  struct Case {
    const char* what;
    Condition condition;
    Unlock type;
    // Under AfterLevel this is the number of completed levels needed, not an amount to pay. The
    // bound is inclusive: with 5 here, four levels leave the item locked and five unlock it.
    int price;
    int overallLevel;
    bool granted;  // the name is among unlockedAdSkins
    bool unlocked;
  };
  // The last three rows pin down that this is the ad rule alone: an item that is always unlocked,
  // bought or free gets false, even when its name is among the granted ones.
  const Case cases[] = {
      {"after level 5, four completed", Condition::Ad, Unlock::AfterLevel, 5, 4, false, false},
      {"after level 5, five completed", Condition::Ad, Unlock::AfterLevel, 5, 5, false, true},
      {"after level 5, six completed", Condition::Ad, Unlock::AfterLevel, 5, 6, false, true},
      {"experience reward not granted", Condition::Ad, Unlock::AfterXpLevel, 0, 40, false, false},
      {"experience reward granted", Condition::Ad, Unlock::AfterXpLevel, 0, 0, true, true},
      {"ad, always unlocked", Condition::Ad, Unlock::AlwaysUnlocked, 0, 40, true, false},
      {"bought with coins", Condition::Currency, Unlock::AfterLevel, 0, 40, true, false},
      {"free", Condition::Free, Unlock::AfterXpLevel, 0, 40, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(InventoryItem::IsUnlockedBy(c.condition, c.type, c.price, c.overallLevel, c.granted), c.unlocked);
    // The same rule through the save data, on a real item.
    GameObject& object = scene_.CreateGameObject("Tester");
    PawnSkin& item = object.AddComponent<PawnSkin>();
    item.unlockCondition = c.condition;
    item.unlockType = c.type;
    item.price = c.price;
    Var::gameSaveData().levelPack.overallLevel = c.overallLevel;
    // The grant is found by the item's name, which comes from the object called Tester. Other is
    // in both lists, so a list that is merely not empty does not count as a grant.
    Var::gameSaveData().unlockedAdSkins = c.granted ? std::vector<std::string>{"Other", "Tester"} : std::vector<std::string>{"Other"};
    EXPECT_EQ(item.IsUnlocked(), c.unlocked);
    scene_.DestroyImmediate(&object);
  }
}

TEST_F(InventoryTest, TheShippedContentHasTheNamedItemsDistinctAndFindable) {
  const SkinCatalog& catalog = SkinContent::Get().catalog;
  ASSERT_GE(catalog.allSkins.size(), 12u);
  ASSERT_GE(catalog.allCharSkins.size(), 12u);
  for (const char* name : {"Wheel", "Skateboard", Orvanta::gameConfig().startVehicle.c_str()}) {
    const PawnSkin* skin = PawnSkin::GetPawnSkin(name);
    ASSERT_NE(skin, nullptr) << name;
    EXPECT_EQ(skin->itemName(), name);
  }
  ASSERT_NE(CharSkin::GetCharSkin("Stickman"), nullptr);
  EXPECT_EQ(CharSkin::AllCharSkins().front()->itemName(), "Stickman") << "the default rider comes first";
  EXPECT_EQ(PawnSkin::GetPawnSkin("NoSuchVehicle"), nullptr);
  EXPECT_EQ(CharSkin::GetCharSkin("wheel"), nullptr) << "names are case-sensitive";

  // One set serves the vehicles and the characters, so a name used twice is caught within either
  // kind and between the two.
  std::set<std::string> names;
  for (const PawnSkin* s : catalog.allSkins) {
    SCOPED_TRACE(s->itemName());
    EXPECT_TRUE(names.insert(s->itemName()).second);
    EXPECT_NE(s->centerPivot, nullptr);
    EXPECT_NE(s->flipPivot, nullptr);
    EXPECT_NE(s->trailPosition, nullptr);
    ASSERT_FALSE(s->charSkinHolders.empty()) << "every vehicle carries a rider";
    for (const auto& seat : s->charSkinHolders) EXPECT_NE(seat.transform, nullptr);
    for (const Wheel* w : s->wheels) EXPECT_NE(w->wheelTransform, nullptr);
    // A reward's price is its ad level, a bought item's a real amount.
    if (s->unlockCondition == Condition::Currency) EXPECT_GT(s->price, 0);
  }
  for (const CharSkin* c : catalog.allCharSkins) {
    SCOPED_TRACE(c->itemName());
    EXPECT_TRUE(names.insert(c->itemName()).second) << "a vehicle and a character share a name";
    EXPECT_NE(c->gameObject().GetComponent<PawnSkeleton>(), nullptr);
  }
  // Every category a random pick may ask for exists, and the pick keeps to its category.
  for (const PawnSkin* s : catalog.allSkins) {
    // The lookup by category may return any vehicle of that category, so the test compares the
    // category and not the vehicle it started from.
    const PawnSkin* pick = PawnSkin::GetPawnSkin(s->category);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->category, s->category);
  }
  EXPECT_EQ(PawnSkin::GetPawnSkin(PawnSkin::VehicleCategory::Generic), nullptr) << "no generic vehicle is authored";
  // The reward bar hands out ad-after-experience items, and the gem chest is there to show.
  ASSERT_FALSE(catalog.rewardItems.empty());
  for (const InventoryItem* r : catalog.rewardItems) {
    EXPECT_EQ(r->unlockCondition, Condition::Ad) << r->itemName();
    EXPECT_EQ(r->unlockType, Unlock::AfterXpLevel) << r->itemName();
  }
  ASSERT_NE(catalog.gemChest, nullptr);
  EXPECT_EQ(UISkin(catalog.allSkins.front(), "x", nullptr).GetCollectionName(),
            InventoryItem::CollectionName(catalog.allSkins.front()->collectionType));
}

TEST_F(InventoryTest, ADisplayCopyIsPreparedOnceAndFadesWithItsScreen) {
  const CharSkin* stickman = CharSkin::GetCharSkin("Stickman");
  ASSERT_NE(stickman, nullptr);
  GameObject& copy = scene_.Instantiate(stickman->gameObject());
  CharSkin& skin = *copy.GetComponent<CharSkin>();
  // The copy goes through Setup before it is prepared for display, as the other test that
  // instantiates a rider also does before using it.
  skin.Setup(nullptr);
  skin.SetupForUI(InventoryItem::UI_RENDER_QUEUE);
  // The number after the first preparation is the reference: if the second call collected the
  // materials again, the list would grow.
  const size_t materials = skin.meshMaterials.size();
  ASSERT_GT(materials, 0u);
  skin.SetupForUI(InventoryItem::UI_RENDER_QUEUE);
  EXPECT_EQ(skin.meshMaterials.size(), materials) << "a second preparation adds nothing";
  size_t lower = 0;
  for (const MeshRenderer* r : skin.renderers) {
    if (r->lodLevel == 1) ++lower;
    // Level 1 marks the lower detail and is the only one switched off here. Parts with a negative
    // level belong to no level and stay on as well.
    EXPECT_EQ(r->enabled(), r->lodLevel != 1) << "level 0 shows every fine part, the lower level stays off";
  }
  EXPECT_GT(lower, 0u) << "the rider has a lower level";
  skin.SetVisibility(0.25f);
  for (const Material* m : skin.meshMaterials) {
    EXPECT_EQ(m->renderQueue, InventoryItem::UI_RENDER_QUEUE);
    EXPECT_FLOAT_EQ(m->GetFloat(InventoryItem::VISIBILITY_FLOAT), 0.25f);
  }
  skin.ForceLod(1);
  // Parts with a negative level are skipped, because forcing a level says nothing about renderers
  // that belong to none.
  for (const MeshRenderer* r : skin.renderers)
    if (r->lodLevel >= 0) EXPECT_EQ(r->enabled(), r->lodLevel == 1) << "only the lower level";
  // The template itself is untouched: the race's copies still draw at the normal queue.
  std::vector<MeshRenderer*> own;
  stickman->gameObject().GetComponentsInChildren(own, true);
  // Fading and the UI queue are set on materials the copy owns. If the template had received one
  // of its own, every later copy would start from the display settings.
  for (const MeshRenderer* r : own) EXPECT_FALSE(r->hasOwnMaterial());
}

TEST_F(InventoryTest, ATeamSkinRecoloursOnlyTheTeamRenderers) {
  const SkinCatalog& catalog = SkinContent::Get().catalog;
  ASSERT_FALSE(catalog.teamSkins.empty());
  const TeamSkin& team = *catalog.teamSkins.front();
  GameObject& copy = scene_.Instantiate(CharSkin::GetCharSkin("Stickman")->gameObject());
  CharSkin& skin = *copy.GetComponent<CharSkin>();
  skin.Setup(nullptr);
  ASSERT_FALSE(skin.teamColorRenderers.empty());
  skin.SetTeamSkin(&team);
  std::vector<MeshRenderer*> all;
  copy.GetComponentsInChildren(all, true);
  int recoloured = 0;
  for (const MeshRenderer* r : all) {
    const bool isTeam = std::find(skin.teamColorRenderers.begin(), skin.teamColorRenderers.end(), r) != skin.teamColorRenderers.end();
    // Checks both directions by comparing material pointers: each team renderer carries the team's
    // material, and no other renderer does.
    EXPECT_EQ(r->sharedMaterial == team.material, isTeam);
    recoloured += isTeam;
  }
  // The two bounds keep the loop from passing on nothing: some renderers must have changed, but
  // not the whole rider.
  EXPECT_GT(recoloured, 0);
  EXPECT_LT(recoloured, static_cast<int>(all.size())) << "the rider keeps colours of its own";
}

// The migration of a fresh save finds the configured start vehicle through the game's own
// links and the shipped content: owned, equipped, alone in the list.
TEST_F(InventoryTest, AFreshSaveOwnsAndWearsTheStartVehicle) {
  GameVarLinks gameLinks;
  // Replaces the fixture's links with the game's own for this test. gameLinks is a local object,
  // so the fixture's links are put back at the end, before it goes out of scope.
  Var::SetLinks(&gameLinks);
  const std::string start = Orvanta::gameConfig().startVehicle;
  ASSERT_TRUE(gameLinks.FindVehicleSkin(start).has_value());
  EXPECT_FALSE(gameLinks.FindVehicleSkin("NoSuchVehicle").has_value());
  const auto reward = gameLinks.FindVehicleSkin("Surfboard");
  ASSERT_TRUE(reward.has_value());
  EXPECT_TRUE(reward->isRewardItem);
  EXPECT_FALSE(gameLinks.FindVehicleSkin(start)->isRewardItem);
  // Starts from a default save, so that whatever the lists hold afterwards was put there by the
  // call below.
  Var::gameSaveData() = GameSaveData();
  Var::AddDefaultsSkinToList();
  EXPECT_EQ(Var::gameSaveData().currentSkinName, start);
  // Compares the whole list, so a duplicate of the start vehicle or any extra vehicle fails just
  // as a missing one does.
  EXPECT_EQ(Var::gameSaveData().unlockedVehicles, std::vector<std::string>{start});
  EXPECT_EQ(Var::gameSaveData().currentCharSkinName, "Stickman");
  Var::SetLinks(&links_);
}

}  // namespace
}  // namespace velora::test
