/*
 * Answers the credits screen's keys and buttons: it closes the screen, opens web links or wipes
 * the stored settings. Keys are polled in the update loop, while buttons arrive as click calls and
 * are told apart by object name.
 */
#include "game/screens/CreditsScreen.h"

#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/input/Keyboard.h"
#include "eng/settings/StoredSettings.h"
#include "game/Instance.h"
#include "game/flow/GlobalClass.h"
#include "game/services/WebLinks.h"

namespace game {
namespace {
eng::Ref<CreditsScreen> g_instance;
}  // namespace

CreditsScreen* CreditsScreen::Instance() { return FindInstance(g_instance); }

void CreditsScreen::Awake() {
  ScreenBase::Awake();
  g_instance = eng::Ref<CreditsScreen>(this);
}

void CreditsScreen::UpdateLoop() {
  using eng::Key;
  using eng::Keyboard;
  // Returning after the exit keeps an M pressed in the same frame from deleting the settings.
  if (Keyboard::GetKeyUp(Key::Escape)) {
    ExitScreen();
    return;
  }
  if (Keyboard::GetKey(Key::S) && Keyboard::GetKey(Key::K)) return;
  if (Keyboard::GetKeyDown(Key::Q)) eng::Log::Info("Log out", &gameObject());
  if (Keyboard::GetKeyDown(Key::M)) {
    eng::Log::Info("CreditsScreen: deleting every stored setting", &gameObject());
    eng::StoredSettings& stored = eng::Engine::Get().app().settings();
    stored.DeleteAll();
    // Written at once, like every save of the record: a crash after it must not bring them back.
    stored.Save();
  }
}

void CreditsScreen::ButtonClick(const eng::GameObject& button) {
  ScreenBase::ButtonClick(button);
  const std::string& name = button.name();
  // These strings must match the names of the button objects in the layout; a click on an object
  // with another name gets no action here.
  if (name == "Back") {
    ExitScreen();
  } else if (name == "More Games" || name == "Sponsor Logo") {
    WebLinks::Open(GlobalClass::moreGamesAndroid);
  } else if (name == "Velmor Logo") {
    WebLinks::Open(makerSite);
  }
}

}  // namespace game
