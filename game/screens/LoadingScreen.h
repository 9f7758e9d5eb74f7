#pragma once
// Covers the screen while a level scene loads.
#include <string>

#include "game/screens/ScreenBase.h"

namespace game {

class LoadingScreen : public ScreenBase {
 public:
  ENG_COMPONENT(LoadingScreen)

  static LoadingScreen* Instance();

  void Awake() override;
  using ScreenBase::InitScreen;
  void InitScreen(bool isGUITween) override;
  void ExitScreen() override;
  // Real seconds since the cover went up; 0 while it is down.
  float ShownSeconds() const;
  void InitLoadingScreen(const std::string& source);
  void OnLoadingComplete();
  void HideLoadingScreen() { ExitScreen(); }

  std::string loadingScreenSource;
  float shownSince = -1;  // real time the cover went up, -1 while down
};

}  // namespace game
