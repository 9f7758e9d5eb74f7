#pragma once
// The first-level tutorial's screen under the UI root.
namespace eng {
class Transform;
}
namespace game {
class TutorialScreen;
}

namespace content::ui {

// Also hands the player character the tutorial's two calls.
game::TutorialScreen& BuildTutorialScreen(eng::Transform& uiRoot);

}  // namespace content::ui
