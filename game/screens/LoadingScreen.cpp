#include "game/screens/LoadingScreen.h"

#include "eng/core/Log.h"
#include "game/Instance.h"

namespace game {
namespace {
eng::Ref<LoadingScreen> g_instance;
}

LoadingScreen* LoadingScreen::Instance() { return FindInstance(g_instance); }

void LoadingScreen::Awake() {
  ScreenBase::Awake();
  g_instance = eng::Ref<LoadingScreen>(this);
}

void LoadingScreen::ExitScreen() {
  CancelInvoke();
  ScreenBase::ExitScreen();
  loadingScreenSource.clear();
}

void LoadingScreen::InitLoadingScreen(const std::string& source) {
  InitScreen();
  loadingScreenSource = source;
  OnScreenLoadComplete();
}

void LoadingScreen::OnLoadingComplete() {
  if (loadingScreenSource == "GamePlay" || loadingScreenSource == "Menu") ExitScreen();
  else eng::Log::Error("Unknown Call Source", &gameObject());
}

}  // namespace game
