#include "game/screens/MenuScreen.h"

#include <charconv>

#include "engine/core/Log.h"
#include "game/Instance.h"
#include "game/characters/CameraManager.h"
#include "game/flow/EventBroker.h"
#include "game/flow/GamePlayManager.h"
#include "game/progress/LocalDataManager.h"

namespace game {
namespace {
eng::Ref<MenuScreen> g_instance;

// A whole number with optional blanks around it; nothing else.
std::optional<int> ParseWholeNumber(const std::string& text) {
  size_t b = text.find_first_not_of(" \t");
  size_t e = text.find_last_not_of(" \t");
  if (b == std::string::npos) return std::nullopt;
  const char* first = text.data() + b;
  const char* last = text.data() + e + 1;
  if (*first == '+') ++first;
  int value = 0;
  auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last) return std::nullopt;
  return value;
}
}  // namespace

MenuScreen* MenuScreen::Instance() { return FindInstance(g_instance); }

void MenuScreen::Awake() {
  ScreenBase::Awake();
  g_instance = eng::Ref<MenuScreen>(this);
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
    ExitScreen();
    EventBroker::CallAct_StartLevel();
  } else if (name == "Settings") {
    eng::Log::Info("MenuScreen: the settings screen opens here");
  } else if (name == "LoadLevel") {
    std::optional<int> n = ParseWholeNumber(levelInput);
    if (!n) return;
    GamePlayManager* gm = GamePlayManager::Instance();
    int count = gm ? static_cast<int>(gm->levelDefArray.size()) : 0;
    if (*n < 1 || *n > count) {
      eng::Log::Warning("MenuScreen: level " + std::to_string(*n) + " refused; levels run from 1 to " +
                        std::to_string(count));
      return;
    }
    if (LocalDataManager* data = LocalDataManager::Instance()) data->GetPlayerData().playerLevel = *n - 1;
    gm->InitializeLevel(false, *n - 1);
    eng::Log::Info(std::to_string(*n));
  }
}

}  // namespace game
