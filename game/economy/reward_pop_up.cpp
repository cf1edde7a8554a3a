/*
 * Builds the reward pop-up, presents one reward and hands it over when the player claims it. Setup
 * clears what the previous reward left, fills in the new one and starts a sequence that brings out
 * the claim button after a delay. The button leads to ClaimReward, whose sequence grants what
 * Setup stored in reward_ and later closes the screen. Granting comes before the first wait of
 * that sequence, so the animation only shows what is already owned or paid. Build must have run
 * first, as it creates the widgets the other methods use.
 */
#include "game/economy/reward_pop_up.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_model_view.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "engine/anim/animator.hpp"
#include "engine/ui/ui_animator.hpp"
#include "game/screens/ui_animations.hpp"
#include "game/core/var.hpp"
#include "game/economy/economy_sound.hpp"
#include "game/economy/economy_catalog.hpp"
#include "game/economy/skin_change_feedback.hpp"
#include "game/economy/wallet.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/screens/ui_theme.hpp"
#include "game/services/orvanta.hpp"

namespace velora {
const int RewardPopUp::CLOSE_TRIGGER = Animator::StringToHash("Close");

// The callbacks below hold a plain pointer to the pop-up, so its animator and claim button must
// not outlive it. Both belong to the pop-up's own hierarchy.
RewardPopUp& RewardPopUp::Build(RectTransform& uiRoot) {
  RewardPopUp& popUp = ScreenWidgets::CreateScreen<RewardPopUp>(uiRoot, NAME);
  RectTransform& root = RectOf(popUp);
  // The screen's fade with the panel springing out of the middle, and a swish each way.
  if (UiAnimator* animator = popUp.gameObject().GetComponent<UiAnimator>()) {
    animator->SetController(UiAnimations::Get("RewardPopUp"));
    RewardPopUp* self = &popUp;
    animator->animator().AddEventListener([self](std::string_view name) {
      if (name == "FastSwishEvent") self->FastSwishEvent();
      if (name == "AwaySwishEvent") self->AwaySwishEvent();
    });
  }
  const UiTheme& theme = UiTheme::Get();
  ScreenWidgets::Rounded(root, "Shade", Vec4(theme.colors.fade.x, theme.colors.fade.y, theme.colors.fade.z, 0.5f), 0.0f);
  UiImage& panel = ScreenWidgets::Panel(root, "Panel");
  RectOf(panel).Pin(Vec2(0.5f), Vec2(880.0f, 1040.0f), Vec2(0.0f, 40.0f));
  RectTransform& body = RectOf(panel);
  ScreenWidgets::Label(body, "Title", Orvanta::getLocalizedString("newReward"), 96.0f)
      .gameObject().GetComponent<RectTransform>()->Pin(Vec2(0.5f, 1.0f), Vec2(820.0f, 140.0f), Vec2(0.0f, -60.0f));
  popUp.rewardObjectSpace = &ScreenWidgets::Pinned(body, "RewardObjectSpace", Vec2(0.5f), Vec2(520.0f), Vec2(0.0f, 60.0f));
  // The pivot carries both the item and the pouch, and LateUpdate moves it. Its parent
  // rewardObjectSpace stays still, and the claim passes that one to the currency animation.
  popUp.rewardPivot = &ScreenWidgets::Rect(*popUp.rewardObjectSpace, "RewardPivot");
  RectTransform& item = ScreenWidgets::Rect(*popUp.rewardPivot, "ItemRewardHolder");
  popUp.itemRewardHolder = &item.gameObject();
  UiImage& standIn = ScreenWidgets::Icon(item, "ItemIcon", "star", theme.colors.keys);
  RectOf(standIn).Pin(Vec2(0.5f, 0.58f), Vec2(300.0f));
  popUp.itemStandIn = &standIn.gameObject();
  RectTransform& modelSlot = ScreenWidgets::Pinned(item, "ItemModel", Vec2(0.5f, 0.6f), Vec2(760.0f, 560.0f));
  popUp.itemModelView = &modelSlot.gameObject().AddComponent<UiModelView>();
  popUp.itemNameText = &ScreenWidgets::Label(item, "ItemName", "", 64.0f);
  RectOf(*popUp.itemNameText).Pin(Vec2(0.5f, 0.0f), Vec2(800.0f, 100.0f), Vec2(0.0f, -20.0f));
  RectTransform& pouch = ScreenWidgets::Rect(*popUp.rewardPivot, "CurrencyRewardHolder");
  popUp.currencyRewardHolder = &pouch.gameObject();
  // The gem pouch: a round bag in the gems' colours with its gem on it.
  UiImage& bag = ScreenWidgets::Rounded(pouch, "Pouch", theme.colors.gemsAccent, 150.0f);
  RectOf(bag).Pin(Vec2(0.5f, 0.55f), Vec2(320.0f, 300.0f));
  UiImage& tie = ScreenWidgets::Rounded(pouch, "Tie", theme.colors.keys, 24.0f);
  RectOf(tie).Pin(Vec2(0.5f, 0.55f), Vec2(200.0f, 48.0f), Vec2(0.0f, 150.0f));
  RectOf(ScreenWidgets::Icon(RectOf(bag), "Gem", "gem")).Pin(Vec2(0.5f), Vec2(180.0f));
  popUp.currencyRewardObject = &bag.gameObject();
  RectTransform& amount = ScreenWidgets::Pinned(body, "CurrencyText", Vec2(0.5f, 0.0f), Vec2(600.0f, 120.0f),
                                                Vec2(0.0f, 290.0f));
  popUp.currencyTextHolder = &amount.gameObject();
  // A placeholder; Setup writes the configured count over it.
  popUp.currencyText = &ScreenWidgets::Label(amount, "Amount", "+100", 96.0f);
  RewardPopUp* self = &popUp;
  popUp.claimButton = &ScreenWidgets::Button(body, "ClaimButton", ScreenWidgets::Style::Primary,
                                             Orvanta::getLocalizedString("claim"), [self] { self->ClaimReward(); });
  RectOf(*popUp.claimButton).Pin(Vec2(0.5f, 0.0f), Vec2(640.0f, 180.0f), Vec2(0.0f, 70.0f));
  return popUp;
}

// A null button counts as not pressable. The claim button also fails here during the opening delay
// and after a claim, because it is hidden then.
bool RewardPopUp::Pressable(const UiButton* button) const {
  return open && button && button->interactable && button->gameObject().activeInHierarchy();
}

// Can be called again for another reward: each piece of state the last one changed is reset here,
// including the claimed flag that would otherwise block the new claim.
void RewardPopUp::Setup(const Reward& reward) {
  MenuScreen::Open(true, true);
  reward_ = reward;
  claimed = false;
  spinTime_ = 0.0f;
  // The last reward may have stopped in the middle of a bob. With the pivot back at zero and
  // spinTime_ at zero, the sine starts from rest without a jump.
  if (rewardPivot) {
    rewardPivot->anchoredPosition = Vec2(0.0f);
    rewardPivot->scale = 1.0f;
  }
  Show(claimButton, false);
  Show(currencyTextHolder, reward.type == RewardType::Currency);
  // The pointer must be cleared after the destroy: a currency reward assigns no new model, so the
  // next Setup would otherwise destroy the same object twice.
  if (instantiatedRewardObject) {
    instantiatedRewardObject->scene().Destroy(instantiatedRewardObject);
    instantiatedRewardObject = nullptr;
  }
  // Shown again before the new model is requested, so the state left by an earlier reward does not
  // carry over.
  if (itemStandIn) itemStandIn->SetActive(true);
  rewardType = reward.type;
  if (reward.type == RewardType::Currency) {
    Show(currencyRewardHolder, true);
    Show(itemRewardHolder, false);
    // Reward carries no amount. This text and the claim both read the same config value, so the
    // number shown is the number paid.
    if (currencyText) currencyText->text = "+" + std::to_string(Orvanta::gameConfig().menuAttentionButtonGemCount);
    rewardObjectAnimation = false;
  } else {
    Show(currencyRewardHolder, false);
    Show(itemRewardHolder, true);
    if (itemNameText) itemNameText->text = reward.name;
    // Vehicles turn on their pivot; a rider stands still and cheers.
    rewardObjectAnimation = !reward.characterSkin;
    if (itemModelView)
      instantiatedRewardObject =
          EconomyCatalog::Current().ShowUiModel(reward.name, *itemModelView, itemStandIn, rewardObjectAnimation);
  }
  SkinChangeFeedback::FaceSkinChange();
  StartSequence(OpeningSequence());
}

// Setup hid the claim button; it appears after CLAIM_DELAY, 0.7 seconds, together with the pop-up
// sound.
Sequence RewardPopUp::OpeningSequence() {
  co_await WaitSeconds{CLAIM_DELAY};
  Show(claimButton, true);
  EconomySound::Play(&Sounds::rewardPopup);
}

// Moves the pivot by 20 * sin(2t): it peaks at 20 units after about 0.79 seconds and repeats about
// every 3.14. Currency rewards and character skins leave the flag off and stay still.
void RewardPopUp::LateUpdate() {
  if (!rewardObjectAnimation || !rewardPivot) return;
  // The model bobs as it turns.
  spinTime_ += Time::deltaTime();
  // The model view turns it.
  rewardPivot->anchoredPosition = Vec2(0.0f, 20.0f * std::sin(2.0f * spinTime_));
}

// The flag is set before the sequence starts, so a second tap cannot grant the reward twice.
void RewardPopUp::ClaimReward() {
  if (claimed) return;
  claimed = true;
  GameUILinks::Current().ClickFeedback();
  StartSequence(ClaimRewardSequence());
}

// An item closes about 2.75 seconds after the claim (0.5 + 1.5 + 0.75), once the skin is on the
// player and the camera is back. Currency takes the second half of the method.
Sequence RewardPopUp::ClaimRewardSequence() {
  Show(claimButton, false);
  GameSaveData& save = Var::gameSaveData();
  if (reward_.type == RewardType::Item) {
    // The pop-up goes at once, so the skin is seen going on the vehicle behind it.
    if (animator) animator->animator().SetTrigger(CLOSE_TRIGGER);
    // Owned and worn in the save before anything moves.
    auto granted = std::find(save.unlockedAdSkins.begin(), save.unlockedAdSkins.end(), reward_.name);
    // The name may be absent from the list, and erasing the end iterator would be undefined
    // behaviour.
    if (granted != save.unlockedAdSkins.end()) save.unlockedAdSkins.erase(granted);
    // The same flag picks the list here and the worn name below, so a character skin cannot end up
    // among the vehicles. The search keeps a skin already owned from being listed twice.
    std::vector<std::string>& owned = reward_.characterSkin ? save.unlockedCharSkins : save.unlockedVehicles;
    if (std::find(owned.begin(), owned.end(), reward_.name) == owned.end()) owned.push_back(reward_.name);
    (reward_.characterSkin ? save.currentCharSkinName : save.currentSkinName) = reward_.name;
    // Written before the first wait, so quitting during the animation does not lose the skin.
    save.Save();
    Orvanta::trackItem(reward_.name);
    co_await WaitSeconds{0.5f};
    EconomyCatalog::Current().WearOnPlayer(reward_.name, reward_.characterSkin);
    SkinChangeFeedback::Play();
    co_await WaitSeconds{1.5f};
    SkinChangeFeedback::FaceGameState();
    co_await WaitSeconds{0.75f};
    // No animation here, as the close trigger was already set at the start of this branch.
    Close(false);
    co_return;
  }
  const int count = Orvanta::gameConfig().menuAttentionButtonGemCount;
  // The final true holds the paid units back on the counter until they are landed.
  Wallet::Pay(reward_.currencyType, count, true);
  co_await WaitSeconds{0.5f};
  // With no counter to fly the gems to, the whole held amount is landed at once; otherwise it
  // would stay held back.
  if (CurrencyUI* display = CurrencyUI::Current())
    display->PlayCurrencyAnimation(reward_.currencyType, count, rewardObjectSpace, false, -20.0f, false);
  else
    Wallet::Land(reward_.currencyType, count);
  // The icon count is clamped to 0..40: 10 gems give 1.7 seconds, 40 or more give 2.3.
  StartSequence(DelayedCloseSequence(1.5f + 0.02f * std::min(std::max(count, 0), 40)));
  co_await WaitSeconds{1.0f};
  SkinChangeFeedback::FaceGameState();
  co_await WaitSeconds{0.75f};
  Close(true);
}

Sequence RewardPopUp::DelayedCloseSequence(float seconds) {
  co_await WaitSeconds{seconds};
  Close(true);
}

void RewardPopUp::FastSwishEvent() { EconomySound::Play(&Sounds::fastSwish); }
void RewardPopUp::AwaySwishEvent() { EconomySound::Play(&Sounds::awaySwish); }

// Both the animated and the immediate close write the save before the screen goes.
void RewardPopUp::Close(bool useAnimation) {
  Var::gameSaveData().Save();
  MenuScreen::Close(useAnimation);
}

}  // namespace velora
