#pragma once
// The first screen: 0.1 s after the boot scene starts it hands over to the game director.
#include "game/screens/ScreenBase.h"

namespace game {

class PreloaderScreen : public ScreenBase {
 public:
  ENG_COMPONENT(PreloaderScreen)
  ENG_METHODS()

  static constexpr const char* kLoadMainGame = "loadMainGame";

  // Not registered: found in the scene.
  static PreloaderScreen* Instance();

  void Awake() override;
  using ScreenBase::InitScreen;
  void InitScreen() override;
  void loadMainGame() { isPreloaderTimeOut = true; }
  void UpdateLoop() override;
  void ExitScreen() override { ScreenBase::ExitScreen(); }
  void ButtonClick(const eng::GameObject& button) override;

  bool isPreloaderTimeOut = false;
  int handOvers = 0;  // read by tests: the hand-off happens once
};

}  // namespace game
