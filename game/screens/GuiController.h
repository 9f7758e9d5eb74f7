#pragma once
// The UI root: keeps the screen in portrait, fits the canvas's scale so the whole reference
// layout shows on any screen, and supplies the UI's view, the canvas on the same object, to the
// screens. It goes on the root before the canvas, so the canvas's first layout sees both.
#include "eng/core/Component.h"

namespace eng {
class Canvas;
}

namespace game {

class GuiController : public eng::Component {
 public:
  ENG_COMPONENT(GuiController)

  static GuiController* Instance();
  // The canvas on the UI root, looked up on first use and again once the cached one is gone.
  static eng::Canvas* GetGuiCam();

  void Awake() override;
  // Chooses the canvas scaler's match for the current screen shape, and has the scaler keep the
  // whole layout on the screen (pillar-boxed when the screen is squatter than the layout) through
  // every later change of the screen's size.
  void FitCanvas();
  void Reset() { isEnabled = false; }
  void InitGame() { isEnabled = true; }

  bool isEnabled = false;
  eng::Ref<eng::Transform> thisTrans;
};

}  // namespace game
