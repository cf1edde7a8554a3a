/*
 * Keeps the coin, gem and bonus counters in step with the wallet and plays rewards as flying
 * icons. PlayCurrencyAnimation builds one RewardBurst, and every sequence it starts shares
 * ownership of it, so the burst lives until the last icon or remainder is done. Those sequences
 * run on Host() and look the display up again after waiting, because it may have changed or gone.
 * Refresh copies the wallet's shown amounts into the texts, and LateUpdate calls it when they
 * differ from the cached ones. Pops and the bonus count run on the display itself and are
 * restarted through their handles.
 */
#include "game/economy/currency_ui.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/economy/economy_sound.hpp"
#include "game/economy/economy_random.hpp"
#include "game/economy/number_format.hpp"
#include "game/economy/reward_burst.hpp"
#include "game/economy/wallet.hpp"
#include "game/screens/game_ui_links.hpp"
#include "game/screens/screen_widgets.hpp"
#include "game/ui/game_ui.hpp"

namespace velora {
namespace {

// The last display to wake holds this. OnDestroy clears it only for its own instance, so a late
// destroy of an old display cannot wipe out a new one.
CurrencyUI* current = nullptr;

// The burst's easing: out fast, then settle; the flight's: slow start, fast arrival.
float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
// Eases at both ends: 0.25 gives about 0.16, 0.5 gives 0.5 and 0.75 gives about 0.84.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
// Grows from 0.6 at the start through about 1.02 halfway to 1.2 at the end.
float BurstScale(float t) { return 0.6f + 0.6f * std::sin(3.14159265f * std::min(t, 1.0f) * 0.5f); }

// A null rect yields the origin, so callers need no check of their own.
Vec2 CentreOf(const RectTransform* rect) {
  if (!rect) return Vec2(0.0f);
  const UiRect& r = rect->rect();
  return Vec2(r.x + 0.5f * r.width, r.y + 0.5f * r.height);
}

const char* IconName(CurrencyUI::CurrencyType type) { return type == CurrencyUI::CurrencyType::Gems ? "gem" : "coin"; }

}  // namespace

const int CurrencyUI::HIDE_TRIGGER = Animator::StringToHash("Hide");

CurrencyUI* CurrencyUI::Current() { return current; }

void CurrencyUI::Awake() {
  current = this;
  // The icons of the last scene died with it: nothing it held back is in flight any more.
  Wallet::ReleaseAll();
}

void CurrencyUI::Start() {
  // The UI root's currency display is this one: it shows, hides and refreshes these counters.
  if (GameUI* ui = The::gameUI) {
    // Skipped when the root already points here, as this object would otherwise switch itself off.
    if (ui->currencyObject && ui->currencyObject != &gameObject()) {
      // The main menu opens before this first frame and has shown or hidden the root's own
      // display by then: these counters keep its choice (none on a first launch).
      const bool shown = ui->currencyObject->activeSelf();
      // The old display's state has to be read before this call overwrites it.
      ui->currencyObject->SetActive(false);
      if (!shown) gameObject().SetActive(false);
    }
    ui->currencyObject = &gameObject();
    ui->currencyAnimator = animator;
    ui->currency = this;
  }
  Refresh();
}

void CurrencyUI::OnDestroy() {
  if (current == this) current = nullptr;
}

// Tries the sequence host, then the game logic; the display itself is only the last resort.
Component& CurrencyUI::Host() {
  // Bursts outlive the screen that started them: they run on the state machine's object.
  if (Component* host = GameUILinks::Current().SequenceHost()) return *host;
  if (The::gameLogic) return *The::gameLogic;
  return *this;
}

// The cached amounts are stored even when a text is missing. They start at -1, so a balance of
// zero or more counts as changed.
void CurrencyUI::Refresh() {
  shownCoins_ = Wallet::Shown(CurrencyType::Coins);
  shownGems_ = Wallet::Shown(CurrencyType::Gems);
  if (coinsText) coinsText->text = ShortNumber(shownCoins_);
  if (gemsText) gemsText->text = ShortNumber(shownGems_);
}

void CurrencyUI::OnEnable() { Refresh(); }

void CurrencyUI::LateUpdate() {
  if (Wallet::Shown(CurrencyType::Coins) != shownCoins_ || Wallet::Shown(CurrencyType::Gems) != shownGems_) Refresh();
}

void CurrencyUI::ShowCoins() {
  if (coinsObject) coinsObject->SetActive(true);
}
void CurrencyUI::HideCoins() {
  if (coinsObject) coinsObject->SetActive(false);
}
void CurrencyUI::ShowGems() {
  if (gemsObject) gemsObject->SetActive(true);
}
void CurrencyUI::HideGems() {
  if (gemsObject) gemsObject->SetActive(false);
}
bool CurrencyUI::GemsActive() const { return gemsObject && gemsObject->activeInHierarchy(); }

// Takes the place of both normal counters. HideBonusCurrency does not bring them back, so the
// caller has to show them again.
void CurrencyUI::ShowBonusCurrency() {
  HideCoins();
  HideGems();
  if (bonusCurrencyTransform) bonusCurrencyTransform->SetActive(true);
}

void CurrencyUI::HideBonusCurrency(bool useAnimation) {
  if (!useAnimation || !bonusCurrencyAnimator) {
    // The count is stopped before its counter goes, so it no longer writes the text or starts
    // pops.
    StopSequence(bonusAddHandle);
    if (bonusCurrencyTransform) bonusCurrencyTransform->SetActive(false);
    return;
  }
  bonusCurrencyAnimator->animator().SetTrigger(HIDE_TRIGGER);
  // The display is passed as a parameter, not captured: a coroutine copies its parameters into its
  // own frame, while captures would die with this temporary lambda at the end of the statement.
  StartSequence([](CurrencyUI* self) -> Sequence {
    co_await WaitSeconds{0.1f};
    self->StopSequence(self->bonusAddHandle);
    if (self->bonusCurrencyTransform) self->bonusCurrencyTransform->SetActive(false);
  }(this));
}

void CurrencyUI::PlayBonusCurrencyAnimation(float newValue) {
  StopSequence(bonusAddHandle);
  bonusAddHandle = StartSequence(BonusCountSequence(newValue));
}

Sequence CurrencyUI::BonusCountSequence(float newValue) {
  // Starting from the amount on screen lets a restarted count carry on without a jump.
  const float start = actualBonusCurrencyShown;
  // The floor of 0.01 keeps the division below away from zero. With a bonus of 1, counting from 0
  // to 300 takes 2 seconds; with a bonus of 2 it takes 1.
  const float rate = std::max(0.01f, Var::GetUpgradeValue(Var::UpgradeType::CoinBonus)) * BONUS_COUNT_RATE;
  const float duration = (newValue - start) / rate;
  float t = 0.0f;
  while (t < 1.0f) {
    // A count of nothing (or downward) lands at once.
    t = duration > 0.0f ? std::min(1.0f, t + Time::deltaTime() / duration) : 1.0f;
    actualBonusCurrencyShown = start + (newValue - start) * t;
    if (bonusCurrencyText) {
      bonusCurrencyText->text = ShortNumber(actualBonusCurrencyShown);
      // Restarted on each counting step; the new pop goes on from the current scale, so the text
      // swells up to the cap while the count runs.
      StopSequence(popHandle);
      popHandle = StartSequence(PopSequence(bonusCurrencyText, 0.15f));
    }
    if (t < 1.0f) co_await WaitFrame{};
  }
  bonusAddHandle = SequenceHandle{};
}

void CurrencyUI::PlayCurrencyAnimation(CurrencyType type, int value, RectTransform* startPoint, bool /*worldSpace*/,
                                       float /*posZ*/, bool saveValue) {
  GameUILinks::Current().UnhideCurrency(type == CurrencyType::Gems || GemsActive());
  // Built before the refresh and the sequences below, which all depend on what it has paid or held
  // back.
  auto burst = std::make_shared<RewardBurst>(type, value, saveValue);
  Refresh();
  Component& host = Host();
  if (burst->remainder() > 0) host.StartSequence(RemainderSequence(burst));
  const Vec2 start = CentreOf(startPoint);
  for (int i = 0; i < burst->icons(); ++i) host.StartSequence(IconSequence(burst, start, i));
  EconomySound::Play(&Sounds::currencyExplosion);
}

Sequence CurrencyUI::RemainderSequence(std::shared_ptr<RewardBurst> burst) {
  co_await WaitRealtime{RewardBurst::REMAINDER_DELAY};
  // Reported before the display is looked up, so the amount is released even when no display is
  // left.
  burst->RemainderArrived();
  if (CurrencyUI* display = Current()) display->Refresh();
}

Sequence CurrencyUI::IconSequence(std::shared_ptr<RewardBurst> burst, Vec2 start, int index) {
  co_await WaitRealtime{0.1f};
  // Staggers the icons: index 0 leaves after about 0.1 seconds, index 10 after about 0.3.
  co_await WaitRealtime{index * 0.02f};
  CurrencyUI* display = Current();
  RectTransform* layer = display ? display->iconLayer : nullptr;
  if (!layer) {
    // No display to fly into: the unit shows at once.
    burst->IconLanded();
    co_return;
  }
  const CurrencyType type = burst->type();
  UiImage& icon = ScreenWidgets::Icon(*layer, "FlyingIcon", IconName(type));
  icon.raycastTarget = false;
  RectTransform& rect = *icon.gameObject().GetComponent<RectTransform>();
  rect.Pin(Vec2(0.0f), Vec2(96.0f));
  rect.anchoredPosition = start;
  // Matched by the decrement after landing.
  ++display->iconsInFlight_;

  Random& random = EconomyRandom::Get();
  const Vec2 scatter = start + Vec2(static_cast<float>(random.Range(-200, 200)), static_cast<float>(random.Range(-200, 200)));
  const float burstSeconds = random.Range(0.1f, 0.2f);
  for (float t = 0.0f; t < 1.0f;) {
    // Clamping to 1 makes the last step end exactly on the scatter point, however long the frame
    // was.
    t = std::min(1.0f, t + Time::deltaTime() / burstSeconds);
    rect.anchoredPosition = start + (scatter - start) * EaseOut(t);
    rect.scale = BurstScale(t);
    co_await WaitFrame{};
  }

  const Vec2 from = rect.anchoredPosition;
  RectTransform* target = type == CurrencyType::Gems ? display->gemIconTransform : display->coinIconTransform;
  // Without a target the icon stays put: the distance and flight time are zero, and the loop below
  // finishes in one step.
  const Vec2 to = target ? CentreOf(target) : from;
  // Time grows with distance, so the average speed is 1875 to 2812.5 units a second. A 1000 unit
  // flight at a draw of 2 takes 0.4 seconds.
  const float flightSeconds = glm::distance(from, to) / random.Range(1.5f, 2.25f) * 0.0008f;
  const float side = random.Value01() < 0.5f ? 1.0f : -1.0f;
  const float up = random.Value01() < 0.5f ? 1.0f : -1.0f;
  const float sideways = 800.0f * random.Range(0.1f, 0.25f);
  const float vertical = 800.0f * random.Range(0.05f, 0.1f);
  for (float t = 0.0f; t < 1.0f;) {
    t = flightSeconds > 0.0f ? std::min(1.0f, t + Time::deltaTime() / flightSeconds) : 1.0f;
    // Zero at both ends and one midway, so the curve bends the path without moving its start or
    // its target.
    const float bow = std::sin(3.14159265f * t);
    // The vertical bend also scales with flight time, so short hops stay flatter: at 0.4 seconds
    // it is 16 to 32 units.
    rect.anchoredPosition = from + (to - from) * Smooth(t) + bow * Vec2(side * sideways, up * vertical * flightSeconds);
    rect.scale = 1.0f;
    co_await WaitFrame{};
  }

  icon.gameObject().scene().Destroy(&icon.gameObject());
  // Must come before Refresh, which would otherwise still show the amount without this icon's
  // unit.
  burst->IconLanded();
  display = Current();
  if (!display) co_return;
  --display->iconsInFlight_;
  display->PlayLandingSound();
  display->CurrencyPop(type, 1.0f);
  display->Refresh();
}

void CurrencyUI::PlayLandingSound() {
  const Sounds* sounds = EconomySound::Table();
  const float cooldown = sounds ? sounds->currencyAnimationAudioCooldown : currencyAnimationAudioCooldown;
  // Despite its name the field holds the time of the last sound. Silent landings do not move it:
  // with a cooldown of 0.05, landings at 0, 0.02, 0.04 and 0.06 sound at 0 and 0.06.
  if (Time::time() <= timeSinceCollectSound + cooldown) return;
  timeSinceCollectSound = Time::time();
  EconomySound::Play(&Sounds::currencyCount);
}

void CurrencyUI::CurrencyPop(CurrencyType type, float amount) {
  UiText* target = type == CurrencyType::Gems ? gemsText : coinsText;
  StopSequence(popHandle);
  popHandle = StartSequence(PopSequence(target, amount * 0.1f));
}

// Runs two legs of POP_SECONDS each: up by the strength, then back to 1. It starts from the
// current scale, so quick landings add up, 1.0 to 1.1 to 1.2, until the cap.
Sequence CurrencyUI::PopSequence(UiText* target, float strength) {
  RectTransform* rect = target ? target->gameObject().GetComponent<RectTransform>() : nullptr;
  if (!rect) co_return;
  while (true) {
    const float start = rect->scale;
    const float cap = Var::gameSaveData().transitionLevelActive ? BONUS_POP_CAP : POP_CAP;
    // From 1.45 a strength of 0.1 would reach 1.55 and is cut to 1.5 at the normal cap. Zero
    // strength aims for 1.
    const float end = std::max(1.0f, std::min(cap, strength > 0.0f ? start + strength : 1.0f));
    for (float t = 0.0f; t < 1.0f;) {
      t = std::min(1.0f, t + Time::deltaTime() / POP_SECONDS);
      rect->scale = start + (end - start) * t;
      co_await WaitFrame{};
    }
    if (rect->scale <= 1.0f) break;
    strength = 0.0f;  // settle back to 1
  }
  popHandle = SequenceHandle{};
}

}  // namespace velora
