/*
 * Opens itself on Awake, waits for a short timer and then asks the director to load its data
 * before closing. The timer only raises a flag; UpdateLoop acts on it, and that runs only once the
 * screen accepts input, so both delays must have passed.
 */
#include "game/screens/PreloaderScreen.h"

#include "game/Instance.h"
#include "game/flow/GlobalClass.h"
#include "game/flow/MainDirector.h"
#include "game/services/WebLinks.h"

namespace game {
namespace {
eng::Ref<PreloaderScreen> g_found;
}

ENG_METHOD_TABLE(PreloaderScreen, ScreenBase, eng::Bind(PreloaderScreen::kLoadMainGame, &PreloaderScreen::loadMainGame))

PreloaderScreen* PreloaderScreen::Instance() { return FindInstance(g_found); }

void PreloaderScreen::Awake() {
  Invoke(kLoadMainGame, 0.1f);
  ScreenBase::Awake();
  InitScreen();
}

void PreloaderScreen::InitScreen() {
  ScreenBase::InitScreen(false);
  OnScreenLoadComplete();
}

void PreloaderScreen::UpdateLoop() {
  if (!isPreloaderTimeOut) return;
  // Lowering the flag first keeps later frames from repeating the hand-over.
  isPreloaderTimeOut = false;
  ++handOvers;
  if (MainDirector* d = MainDirector::instance()) d->LoadData();
  ExitScreen();
}

void PreloaderScreen::ButtonClick(const eng::GameObject& button) {
  ScreenBase::ButtonClick(button);
  if (button.name() == "More Games") WebLinks::Open(GlobalClass::moreGamesAndroid);
}

}  // namespace game
