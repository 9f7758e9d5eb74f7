/*
 * Turns the menu's button presses into calls on the level flow, the settings and the level loader.
 * InitScreen shows the content, starts the settle time and moves the camera to the menu's
 * position. The typed level passes through ParseWholeNumber and a range check before the player
 * data is touched.
 */
#include "game/screens/MenuScreen.h"

#include <charconv>

#include "eng/core/Log.h"
#include "eng/ui/InputField.h"
#include "game/Instance.h"
#include "game/camera/CameraManager.h"
#include "game/flow/EventBroker.h"
#include "game/flow/GamePlayManager.h"
#include "game/level/LevelManager.h"
#include "game/progress/LocalDataManager.h"
#include "game/screens/SettingsScreen.h"

namespace game {
namespace {
eng::Ref<MenuScreen> g_instance;
}  // namespace

MenuScreen* MenuScreen::Instance() { return FindInstance(g_instance); }

std::optional<int> MenuScreen::ParseWholeNumber(const std::string& text) {
  size_t b = text.find_first_not_of(" \t");
  size_t e = text.find_last_not_of(" \t");
  if (b == std::string::npos) return std::nullopt;
  const char* first = text.data() + b;
  const char* last = text.data() + e + 1;
  // from_chars accepts a minus sign but no plus, so the plus is stepped over here.
  if (*first == '+') ++first;
  int value = 0;
  auto [end, ec] = std::from_chars(first, last, value);
  // " +12 " gives 12; "12a" stops before the end and gives nothing, as does a number too large for
  // int.
  if (ec != std::errc() || end != last) return std::nullopt;
  return value;
}

void MenuScreen::Awake() {
  ScreenBase::Awake();
  g_instance = eng::Ref<MenuScreen>(this);
}

void MenuScreen::RemapRefs(eng::RefRemap& r) {
  ScreenBase::RemapRefs(r);
  r(menuCamPos);
  r(levelInput);
}

void MenuScreen::InitScreen() {
  ScreenBase::InitScreen(false);
  OnScreenLoadComplete();
  if (CameraManager* cam = CameraManager::Instance(); cam && menuCamPos) cam->MoveToTrans(*menuCamPos, false);
}

void MenuScreen::ButtonClick(const eng::GameObject& button) {
  ScreenBase::ButtonClick(button);
  GamePlayManager::OnButtonClick();
  const std::string& name = button.name();
  if (name == "Play") {
    // The exit waits for the end of the frame, so the level's start is announced while the menu is
    // still shown.
    ExitScreen();
    EventBroker::CallAct_StartLevel();
  } else if (name == "Settings") {
    if (SettingsScreen* settings = SettingsScreen::Instance()) settings->InitScreen();
  } else if (name == "LoadLevel") {
    OnLoadLevel();
  }
}

void MenuScreen::OnLoadLevel() {
  std::optional<int> n = ParseWholeNumber(levelInput ? levelInput->text() : std::string());
  if (!n) return;
  GamePlayManager* gm = GamePlayManager::Instance();
  // Without a manager the count is 0 and every number is refused, which is why gm can be used
  // unchecked below.
  int count = gm ? static_cast<int>(gm->levelDefArray.size()) : 0;
  if (*n < 1 || *n > count) {
    // Only the shipped levels can be loaded; anything else would leave the game without a level.
    eng::Log::Warning("MenuScreen: level " + std::to_string(*n) + " refused; levels run from 1 to " +
                      std::to_string(count));
    return;
  }
  // The typed number is 1-based and the stored level 0-based: 5 is stored and loaded as 4.
  if (LocalDataManager* data = LocalDataManager::Instance()) data->GetPlayerData().playerLevel = *n - 1;
  gm->InitializeLevel(false, *n - 1);
  eng::Log::Info("MenuScreen: level " + std::to_string(*n), &gameObject());
}

bool BootedToMenu() {
  MenuScreen* menu = MenuScreen::Instance();
  LevelManager* level = LevelManager::Instance();
  // isUpdateInput turns true only after the settle time, so an open menu alone is not enough.
  return menu && menu->isUpdateInput && level && level->isReady;
}

}  // namespace game
