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
  void ExitScreen() override;
  void InitLoadingScreen(const std::string& source);
  void OnLoadingComplete();
  void HideLoadingScreen() { ExitScreen(); }

  std::string loadingScreenSource;
};

}  // namespace game
