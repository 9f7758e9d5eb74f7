#pragma once
// The top of the game's control flow: keeps the boot scene alive across level loads, starts the
// loading of the player's record, brings up the menu with the stored level behind it, and turns
// the end of a run into the game-over screen and, on a win, a level-up.
#include "eng/core/Component.h"

namespace game {

class ScreenBase;
class ScreenFade;

class MainDirector : public eng::Component {
 public:
  ENG_COMPONENT(MainDirector)
  ENG_METHODS()

  static MainDirector* instance();

  void LoadData();
  void OnDataLoadComplete();
  void LoadMenuScreen();
  void OnGameOver(bool isWin);
  void WaitForGameOverEffect(bool isWin);
  void RemoveUnUsedAssets();
  static ScreenBase* GetCurrentScreen();
  static void SetCurrentScreen(ScreenBase* screen);

  void Awake() override;
  void RemapRefs(eng::RefRemap& r) override;

  eng::Ref<ScreenFade> screenFade;
  int assetSweeps = 0;  // how many times unreferenced assets were released (read by tests)
};

}  // namespace game
