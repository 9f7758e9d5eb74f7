#include "content/ui/Screens.h"

#include "content/ui/ScreenLayouts.h"
#include "content/ui/TutorialLayout.h"
#include "eng/core/GameObject.h"
#include "eng/ui/Canvas.h"
#include "eng/ui/CanvasScaler.h"
#include "game/screens/CreditsScreen.h"
#include "game/screens/CrossPromotionScreen.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/GameplayScreen.h"
#include "game/screens/GuiController.h"
#include "game/screens/GuiMove.h"
#include "game/screens/LevelUpScreen.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MenuScreen.h"
#include "game/screens/PreloaderScreen.h"
#include "game/screens/ScreenFade.h"
#include "game/screens/SettingsScreen.h"
#include "game/screens/TutorialScreen.h"
#include "game/screens/WelcomeBackScreen.h"

namespace content {

game::ScreenFade& BuildScreens(eng::GameObject& uiRoot) {
  // The scaler and the controller (which turns the screen and fits the scaler) go on before the
  // canvas, whose first layout pass reads them.
  eng::CanvasScaler& scaler = uiRoot.AddComponent<eng::CanvasScaler>();
  scaler.SetScaleMode(eng::CanvasScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({1080, 1920});
  game::GuiController& controller = uiRoot.AddComponent<game::GuiController>();
  controller.FitCanvas();
  eng::Canvas& canvas = uiRoot.AddComponent<eng::Canvas>();

  eng::Transform& root = uiRoot.transform();
  std::vector<game::ScreenBase*> screens;
  game::MenuScreen& menu = ui::BuildMenuScreen(root);
  screens.push_back(&menu);
  // Under the heads-up screen, so the continue offer covers the tutorial's cards and blocker.
  screens.push_back(&ui::BuildTutorialScreen(root));
  screens.push_back(&ui::BuildGameplayScreen(root));
  screens.push_back(&ui::BuildGameOverScreen(root));
  screens.push_back(&ui::BuildSettingsScreen(root));
  screens.push_back(&ui::BuildWelcomeBackScreen(root));
  screens.push_back(&ui::BuildLevelUpScreen(root));
  screens.push_back(&ui::BuildCreditsScreen(root));
  game::ScreenBase& promotion = ui::BuildCrossPromotionScreen(root);
  screens.push_back(&ui::BuildLoadingScreen(root));
  screens.push_back(&ui::BuildPreloaderScreen(root));
  game::ScreenFade& fade = ui::BuildScreenFade(root);
  for (game::ScreenBase* s : screens) s->WireButtons();
  screens.push_back(&promotion);

  // Laid out once now, so each placed element's target is where the layout puts it.
  canvas.UpdateLayout();
  for (game::ScreenBase* s : screens)
    for (auto& m : s->screenObjects)
      if (game::GuiMove* g = m.get()) g->targetPos = g->transform().localPosition();

  // A root of its own: a viewpoint under the canvas would move with the canvas's layout.
  eng::GameObject& menuCam = eng::GameObject::Create("MenuCamPos");
  menuCam.transform().SetPosition({0, 4, -7});
  menuCam.transform().SetEulerAngles({15, 0, 0});
  menu.menuCamPos = eng::Ref<eng::Transform>(menuCam.transform());
  return fade;
}

}  // namespace content
