/*
 * Watches the game after each drawn frame and saves a picture at two kinds of moment: the menu
 * coming back after a game over, and a chase that has lasted a second. AfterFrame keeps the state
 * between frames and decides, and Save picks a free name, writes the PNG and prints the draw
 * counts.
 */
#include "apps/brackwin/LevelShots.h"

#include <cstdio>

#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/GlobalClass.h"
#include "game/level/LevelManager.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MenuScreen.h"

namespace app {
namespace {

constexpr double kChaseSeconds = 1.0;  // of carrying her, before the level's picture

bool Accepting(const game::ScreenBase* s) { return s && s->isContentShown() && s->isUpdateInput; }

}  // namespace

LevelShots::LevelShots(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::error_code ec;
  // A failure is not reported at this point; it shows when Save cannot write its file.
  std::filesystem::create_directories(folder_, ec);
}

void LevelShots::AfterFrame(const eng::Renderer& renderer, int width, int height) {
  if (Accepting(game::GameOverScreen::Instance())) overSeen_ = true;
  game::LevelManager* level = game::LevelManager::Instance();
  const bool levelShown = level && level->isReady &&
                          !(game::LoadingScreen::Instance() && game::LoadingScreen::Instance()->isContentShown());
  // The game-over screen is remembered from an earlier frame, so the menu at program start gets no
  // picture.
  if (overSeen_ && levelShown && Accepting(game::MenuScreen::Instance())) {
    overSeen_ = false;
    Save("menu", "menu-" + std::to_string(++menus_), renderer, width, height);
  }

  game::PlayerControl* player = level ? level->playerControl.get() : nullptr;
  // The level comparison allows one picture per load of a level.
  const bool chased = player && level != shotLevel_.get() && player->isPickedUp && player->isLiftComplete() &&
                      !player->isCrashed && !player->isEscaped;
  if (!chased) {
    // A chase that breaks off starts its second anew.
    carryingSince_ = -1;
    return;
  }
  const double now = eng::Engine::Get().time().time;
  if (carryingSince_ < 0) carryingSince_ = now;
  if (now - carryingSince_ < kChaseSeconds) return;
  const int number = game::GlobalClass::currLevelIndex + 1;
  char name[32];
  std::snprintf(name, sizeof name, "level_%02d", number);
  Save("Level " + std::to_string(number), name, renderer, width, height);
  // Set even when the save failed, so a level is not tried again every frame.
  shotLevel_ = eng::Ref<game::LevelManager>(level);
  carryingSince_ = -1;
}

void LevelShots::Save(const std::string& what, const std::string& name, const eng::Renderer& renderer, int width,
                      int height) {
  // The first "level_03" becomes level_03.png, the second level_03-2.png.
  const int seen = ++names_[name];
  const std::filesystem::path file = folder_ / (seen == 1 ? name + ".png" : name + "-" + std::to_string(seen) + ".png");
  if (!renderer.SaveScreenshot(file.string(), width, height)) {
    eng::Log::Error("LevelShots: cannot save " + file.string());
    return;
  }
  std::printf("drawn world: %s %d %d\n", what.c_str(), renderer.stats().worldDraws, renderer.stats().worldTriangles);
  // Flushed so that a program reading through a pipe gets the line at once.
  std::fflush(stdout);
}

}  // namespace app
