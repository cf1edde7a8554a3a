#pragma once
// The resource registry's sound table: the game's sound groups by name and four timings.
// Entries point into the run's sound library (SoundLibrary); an entry the content does not
// provide stays none, and playing none plays nothing.
#include <string_view>

namespace velora {

class AudioGroup;

// Every named group, in the registry's order.
#define VELORA_SOUND_GROUPS(X)                                                                                  \
  X(mainMenuLoop) X(bonusTrackLoop) X(slowMotion) X(chargePower) X(raceWon) X(raceLost) X(raceStart)           \
  X(speedBoostCharge) X(speedBoostRamp) X(landingBoost) X(rampTakeOff) X(vehicleLandSoft) X(vehicleLandHard)   \
  X(vehicleKilled) X(vehicleCollsion) X(enterWater) X(enterWaterHard) X(leaveWater) X(driveGroundLoop)          \
  X(skiddingLoop) X(driveWaterLoop) X(midAirLoop) X(drawSwords) X(swordSwing) X(startCarEngine) X(carFlip)      \
  X(throwObject) X(grabObject) X(pawnFall) X(skinChange) X(currencyExplosion) X(collectCoin) X(currencyCount)   \
  X(collectMagnet) X(collectCoinWithMagnet) X(collectSwords) X(collectChestKey) X(countChestKey) X(getCrown)   \
  X(loseCrown) X(click) X(upgrade) X(notEnoughCoins) X(progressBarBleep) X(fastSwish) X(awaySwish)              \
  X(rewardPopup) X(gameCompRewardCountAppear) X(rewardProgressAppear) X(rewardZoomIn) X(rewardClaim)            \
  X(chestAttention) X(chestGameScreenOpen) X(chestGameGetBigReward) X(openChest) X(chestJump) X(chestLand)      \
  X(bigChestOpen) X(chestNoKeys) X(chestGridAppear) X(shopTabOpen) X(shopClose) X(shopSelect) X(shopEquip)      \
  X(shopBuy)

struct Sounds {
#define VELORA_SOUND_FIELD(name) const AudioGroup* name = nullptr;
  VELORA_SOUND_GROUPS(VELORA_SOUND_FIELD)
#undef VELORA_SOUND_FIELD

  // Seconds.
  float midAirFadeIn = 0.15f;
  float midAirFadeOut = 0.15f;
  float progressbarBleepCooldown = 0.1f;
  float currencyAnimationAudioCooldown = 0.0f;

  // The entry of that name; none for a name the table does not have.
  const AudioGroup* Find(std::string_view name) const;
  // The table's names in order, for checks over every entry.
  static const char* const* Names(int& count);
};

}  // namespace velora
