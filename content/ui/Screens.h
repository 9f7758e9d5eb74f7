#pragma once
// The game's screens, laid out in code on the UI root: the canvas (portrait, scaled from
// 1080 x 1920), the UI root's controller, every screen with its content object and named
// buttons wired to it, and the boot fade over all of them. Also places the menu's camera
// viewpoint. Returns the fade, which the game director holds.
namespace eng {
class GameObject;
}
namespace game {
class ScreenFade;
}

namespace content {

game::ScreenFade& BuildScreens(eng::GameObject& uiRoot);

}  // namespace content
