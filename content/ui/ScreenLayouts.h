#pragma once
// One builder a screen, each under the UI root; the order of the calls is the drawing order
// (later screens lie over earlier ones).
namespace eng {
class Transform;
}
namespace game {
class CreditsScreen;
class CrossPromotionScreen;
class GameOverScreen;
class GameplayScreen;
class LevelUpScreen;
class LoadingScreen;
class MenuScreen;
class PreloaderScreen;
class ScreenFade;
class SettingsScreen;
class WelcomeBackScreen;
}  // namespace game

namespace content::ui {

game::MenuScreen& BuildMenuScreen(eng::Transform& uiRoot);
game::GameplayScreen& BuildGameplayScreen(eng::Transform& uiRoot);
game::GameOverScreen& BuildGameOverScreen(eng::Transform& uiRoot);
game::SettingsScreen& BuildSettingsScreen(eng::Transform& uiRoot);
game::WelcomeBackScreen& BuildWelcomeBackScreen(eng::Transform& uiRoot);
game::LevelUpScreen& BuildLevelUpScreen(eng::Transform& uiRoot);
game::CreditsScreen& BuildCreditsScreen(eng::Transform& uiRoot);
// Its buttons are wired by the builder: the promotion panel inside it answers to its own client.
game::CrossPromotionScreen& BuildCrossPromotionScreen(eng::Transform& uiRoot);
game::LoadingScreen& BuildLoadingScreen(eng::Transform& uiRoot);
game::PreloaderScreen& BuildPreloaderScreen(eng::Transform& uiRoot);
game::ScreenFade& BuildScreenFade(eng::Transform& uiRoot);

}  // namespace content::ui
