#include "game/screens/SettingsScreen.h"

#include "engine/input/Keyboard.h"
#include "game/Instance.h"
#include "game/flow/GamePlayManager.h"
#include "game/input/TouchScript.h"

namespace game {
namespace {
eng::Ref<SettingsScreen> g_instance;
}

SettingsScreen* SettingsScreen::Instance() { return FindInstance(g_instance); }

void SettingsScreen::Awake() {
  ScreenBase::Awake();
  g_instance = eng::Ref<SettingsScreen>(this);
}

void SettingsScreen::InitScreen() {
  TouchScript::isPopupPresent = true;
  ScreenBase::InitScreen(false);
  OnScreenLoadComplete();
}

void SettingsScreen::UpdateLoop() {
  if (eng::Keyboard::GetKeyUp(eng::Key::Escape)) ExitScreen();
}

void SettingsScreen::ButtonClick(const eng::GameObject& button) {
  ScreenBase::ButtonClick(button);
  GamePlayManager::OnButtonClick();
  if (button.name() == "Back") ExitScreen();
}

}  // namespace game
