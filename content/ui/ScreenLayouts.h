#pragma once
// One builder a screen, each under the UI root; the order of the calls is the drawing order
// (later screens lie over earlier ones).
namespace eng {
class Transform;
}
namespace game {
class GameOverScreen;
class GameplayScreen;
class LoadingScreen;
class MenuScreen;
class PreloaderScreen;
class ScreenFade;
class SettingsScreen;
}  // namespace game

namespace content::ui {

game::MenuScreen& BuildMenuScreen(eng::Transform& uiRoot);
game::GameplayScreen& BuildGameplayScreen(eng::Transform& uiRoot);
game::GameOverScreen& BuildGameOverScreen(eng::Transform& uiRoot);
game::SettingsScreen& BuildSettingsScreen(eng::Transform& uiRoot);
game::LoadingScreen& BuildLoadingScreen(eng::Transform& uiRoot);
game::PreloaderScreen& BuildPreloaderScreen(eng::Transform& uiRoot);
game::ScreenFade& BuildScreenFade(eng::Transform& uiRoot);

}  // namespace content::ui
