/*
 * Keeps a smoothed frame time for as long as the menu exists and, between StartFpsCount and
 * StopFpsCount, adds up frames, game time and slow frames. The race figures are static while the
 * smoothed time belongs to the instance, so a new menu starts its smoothing from zero and still
 * shows the last race.
 */
#include "game/ui/secret_menu.hpp"

#include <cstdio>

#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/ui_text.hpp"

namespace velora {
namespace {
constexpr float SMOOTHING = 0.1f;

std::string Fixed(float value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.*f", decimals, static_cast<double>(value));
  return text;
}
}  // namespace

void SecretMenu::Awake() {
  instance = this;
  clickCount = 0;
  // A counter switched on stays on across scene loads.
  if (fpsObject) fpsObject->SetActive(fpsCounterEnabled);
}

void SecretMenu::OnDestroy() {
  // Another menu may have registered itself since; its entry must stay.
  if (instance == this) instance = nullptr;
}

void SecretMenu::Click() {
  if (!instance) return;
  SecretMenu& menu = *instance;
  // With clicksNeeded at 10, eleven taps raise the count to 11 and the twelfth opens the panel;
  // the count stays there, so each later tap opens it too.
  if (menu.clickCount > menu.clicksNeeded) {
    if (menu.secretMenu) menu.secretMenu->SetActive(true);
    if (menu.versionText) menu.versionText->text = menu.InformationText();
  } else {
    ++menu.clickCount;
  }
}

void SecretMenu::ToggleFpsCounter() {
  fpsCounterEnabled = !fpsCounterEnabled;
  if (fpsObject) fpsObject->SetActive(fpsCounterEnabled);
}

void SecretMenu::StartFpsCount() {
  inRun = true;
  frameCount = 0.0f;
  time = 0.0f;
  lastRunFps = 0.0f;
  criticalFPSCount = 0;
}

void SecretMenu::StopFpsCount() {
  inRun = false;
  // A race that took no game time (finished while paused) has no rate, not a division by zero.
  lastRunFps = time > 0.0f ? frameCount / time : 0.0f;
}

float SecretMenu::fps() const { return deltaTime > 0.0f ? 1.0f / deltaTime : 0.0f; }

std::string SecretMenu::InformationText() const {
  return "Version:\nDate: " + versionInfo.buildDate + " " + versionInfo.buildTime +
         "\nBuild device:" + versionInfo.buildDevice + "\nBuild number:" + versionInfo.buildCount +
         "\nSettings version: " + std::to_string(settingsVersion) + "\nLast run fps: " + Fixed(lastRunFps, 2) +
         "\nLast run critical fps: " + std::to_string(criticalFPSCount);
}

void SecretMenu::Update() {
  // Moves a tenth of the way to the new frame: from 0.020 a frame of 0.030 gives 0.021. Unscaled
  // time keeps the rate real while the game is paused.
  deltaTime += (Time::unscaledDeltaTime() - deltaTime) * SMOOTHING;
  const float rate = fps();
  if (inRun) {
    frameCount += 1.0f;
    time += Time::deltaTime();
    if (deltaTime > 0.0f && rate < criticalFpsTreshold) ++criticalFPSCount;
  }
  if (fpsCount && fpsObject && fpsObject->activeSelf()) fpsCount->text = Fixed(rate, 1);
}

}  // namespace velora
