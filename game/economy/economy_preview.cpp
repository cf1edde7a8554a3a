#include "game/economy/economy_preview.hpp"

#include "engine/scene/scene.hpp"
#include "game/core/game_logic.hpp"
#include "game/core/game_logic_links.hpp"
#include "game/core/the.hpp"
#include "game/core/var.hpp"
#include "game/economy/chest_game_screen.hpp"
#include "game/economy/level_complete_screen.hpp"
#include "game/economy/reward_pop_up.hpp"
#include "game/racing/player.hpp"
#include "game/screens/menu_screen.hpp"

namespace velora {
namespace {

const char* const NAMES[] = {"levelComplete", "levelLost",   "practice",   "bonusPayout",
                             "chestGame",     "rewardPopUp", "xpProgress"};

// The level complete screen on to its experience stage, as "No thanks" to the gem offer does.
Sequence OnToExperience() {
  LevelCompleteScreen* screen = MenuScreen::FindMenuScreen<LevelCompleteScreen>();
  co_await WaitUntil{[screen] { return !screen || screen->Pressable(screen->moreGemsNoThanksButton); }};
  if (screen) screen->NoThanksButton();
}

// The chest game's intro, then the grid with three chests opened.
Sequence PlayChests(ChestGameScreen* screen) {
  co_await WaitSeconds{1.6f};
  screen->GetRewardButton();
  co_await WaitUntil{[screen] { return screen->canOpenChests; }};
  for (const int index : {0, 4, 7}) {
    screen->OpenChest(*screen->chestButtons[static_cast<size_t>(index)]);
    co_await WaitSeconds{0.5f};
  }
}

}  // namespace

bool EconomyPreview::Knows(const std::string& name) {
  for (const char* known : NAMES)
    if (name == known) return true;
  return false;
}

const char* EconomyPreview::Names() {
  return "levelComplete, levelLost, practice, bonusPayout, chestGame, rewardPopUp, xpProgress";
}

bool EconomyPreview::Open(const std::string& name) {
  GameLogic* logic = The::gameLogic;
  if (!logic || !Knows(name)) return false;
  GameSaveData& save = Var::gameSaveData();
  if (name == "rewardPopUp") {
    RewardPopUp* popUp = MenuScreen::FindMenuScreen<RewardPopUp>();
    if (!popUp) return false;
    popUp->Setup({RewardPopUp::RewardType::Item, "Surfboard", false, CurrencyUI::CurrencyType::Gems});
    return true;
  }
  if (name == "chestGame") {
    ChestGameScreen* screen = MenuScreen::FindMenuScreen<ChestGameScreen>();
    if (!screen) return false;
    save.keyCount = ChestGame::KEYS_PER_TRY;
    GameLogic::links().ShowRaceDisplays();  // a level's race came before it
    logic->SetCurrentGameState(GameLogic::GameState::LevelComplete);
    MenuScreen::Open(screen, true);
    logic->StartSequence(PlayChests(screen));
    return true;
  }
  // A race just finished: the place the picture asks for, the finish window closed.
  if (name != "practice" && save.levelPack.tutorialLevel < 1) save.levelPack.tutorialLevel = 1;
  if (name == "bonusPayout") save.transitionLevelActive = true;
  if (Player* player = The::player) {
    player->racePosition = name == "levelLost" ? 4 : 1;
    if (name == "bonusPayout") player->coins = 250.0f;
  }
  logic->finishThrowTime = false;
  GameLogic::links().ShowRaceDisplays();  // as the race's start left them (the menu's progress display gone)
  if (name == "xpProgress") save.experience = 70;  // the bar part way; the race's points fill it on
  logic->SetCurrentGameState(GameLogic::GameState::LevelComplete);
  if (name == "xpProgress") logic->StartSequence(OnToExperience());
  return true;
}

}  // namespace velora
