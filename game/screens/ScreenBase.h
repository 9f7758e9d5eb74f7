#pragma once
// The life every screen shares: open (show the content and place its elements), settle for
// 0.1 s, accept input and run per-frame work, route button presses by the button's object name,
// and close.
//
// A screen object stays active so its component keeps running; showing or hiding the screen
// means activating or deactivating its first child, the content object. Buttons are told apart
// by their object names, compared exactly; a click that arrives while the screen is not yet (or
// no longer) accepting is logged and still routed by the screen's own handler.
#include <string>
#include <vector>

#include "eng/core/Component.h"
#include "eng/core/GameObject.h"

namespace eng {
class Canvas;
class Selectable;
}  // namespace eng

namespace game {

class GuiMove;

class ScreenBase : public eng::Component {
 public:
  ENG_METHODS()

  static constexpr const char* kStartUpdate = "StartUpdate";
  static constexpr float kSettleSeconds = 0.1f;

  virtual void InitScreen() { InitScreen(false); }
  virtual void InitScreen(bool isGUITween);
  virtual void InitScreen(const std::string& source);
  virtual void OnScreenLoadComplete();
  virtual void ExitScreen();
  virtual void UpdateLoop() {}
  virtual void ButtonTouchDown(const eng::GameObject& button);
  virtual void ButtonTouchUP(const eng::GameObject& button);
  virtual void ButtonClick(const eng::GameObject& button);
  void StartUpdate() { isUpdateInput = true; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void RemapRefs(eng::RefRemap& r) override;

  // The scene's wiring of a control to this screen: its click calls ButtonClick, its press and
  // release ButtonTouchDown and ButtonTouchUP, each with the control's object.
  void WireButton(eng::Selectable& control);
  // Wires every button under the screen object, shown or hidden.
  void WireButtons();

  bool isContentShown() const { return screenBaseObj && screenBaseObj->activeSelf(); }

  bool isUpdateInput = false;
  bool disableScreenOnAwake = true;
  bool isLogEnabled = false;
  std::vector<eng::Ref<GuiMove>> screenObjects;
  std::string callSource;
  eng::Ref<eng::Transform> trans;
  eng::Ref<eng::GameObject> screenBaseObj;
  int layer = 32;
  // The UI's view of the screen (the canvas the UI root carries).
  eng::Ref<eng::Canvas> thisCamera;

 protected:
  // The delayed exit: waits for the end of the frame, clears the popup flag, then exits.
  void DelayedExit();
  eng::Routine DelayedExitScreen();
  void LogInactive(const eng::GameObject& button) const;
};

}  // namespace game
