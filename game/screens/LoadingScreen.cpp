/*
 * Shows a cover for a named call source and measures how long it has been up. InitLoadingScreen
 * opens it, and OnLoadingComplete closes it for the two sources it knows.
 */
#include "game/screens/LoadingScreen.h"

#include "eng/core/Engine.h"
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

void LoadingScreen::InitScreen(bool isGUITween) {
  ScreenBase::InitScreen(isGUITween);
  // Opening it again while it is up keeps the first start time.
  if (shownSince < 0) shownSince = eng::Time::realtimeSinceStartup();
}

float LoadingScreen::ShownSeconds() const {
  return shownSince < 0 ? 0.f : eng::Time::realtimeSinceStartup() - shownSince;
}

void LoadingScreen::ExitScreen() {
  shownSince = -1;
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
  // ExitScreen clears the source, so a second completion ends in the error log.
  if (loadingScreenSource == "GamePlay" || loadingScreenSource == "Menu") ExitScreen();
  else eng::Log::Error("Unknown Call Source", &gameObject());
}

}  // namespace game
