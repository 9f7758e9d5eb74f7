/*
 * Carries a screen from opening to closing. InitScreen shows the content, and OnScreenLoadComplete
 * schedules StartUpdate, which sets isUpdateInput; from then on Update runs UpdateLoop until
 * ExitScreen clears the flag. Derived screens have to call OnScreenLoadComplete themselves after
 * opening. Buttons reach the virtual handlers through listeners that WireButton adds.
 */
#include "game/screens/ScreenBase.h"

#include "eng/core/Log.h"
#include "eng/ui/Button.h"
#include "eng/ui/Canvas.h"
#include "game/flow/GlobalClass.h"
#include "game/flow/MainDirector.h"
#include "game/input/TouchScript.h"
#include "game/screens/GuiController.h"
#include "game/screens/GuiMove.h"

namespace game {

// Binds the name that Invoke and CancelInvoke use to the method, so the two must stay in step.
ENG_METHOD_TABLE(ScreenBase, eng::Component, eng::Bind(ScreenBase::kStartUpdate, &ScreenBase::StartUpdate))

void ScreenBase::Awake() {
  trans = eng::Ref<eng::Transform>(transform());
  if (transform().childCount() > 0) screenBaseObj = eng::Ref<eng::GameObject>(transform().GetChild(0)->gameObject());
}

void ScreenBase::Start() {
  // A screen whose content should stay visible at startup needs disableScreenOnAwake off;
  // ExitScreen then leaves it visible too.
  if (disableScreenOnAwake && screenBaseObj) screenBaseObj->SetActive(false);
  thisCamera = eng::Ref<eng::Canvas>(GuiController::GetGuiCam());
}

void ScreenBase::RemapRefs(eng::RefRemap& r) {
  r(screenObjects);
  r(trans);
  r(screenBaseObj);
  r(thisCamera);
}

void ScreenBase::InitScreen(bool isGUITween) {
  if (screenBaseObj) screenBaseObj->SetActive(true);
  for (auto& m : screenObjects)
    if (GuiMove* g = m.get()) g->InitialseCompement(!isGUITween);
  MainDirector::SetCurrentScreen(this);
}

// Unlike the bool overload, this one neither places the elements nor makes this the current
// screen.
void ScreenBase::InitScreen(const std::string& source) {
  callSource = source;
  if (screenBaseObj) screenBaseObj->SetActive(true);
}

void ScreenBase::OnScreenLoadComplete() { Invoke(kStartUpdate, kSettleSeconds); }

void ScreenBase::ExitScreen() {
  // A screen closed while it settles must not start accepting 0.1 s after it opened.
  CancelInvoke(kStartUpdate);
  isUpdateInput = false;
  if (disableScreenOnAwake && screenBaseObj) screenBaseObj->SetActive(false);
  for (auto& m : screenObjects)
    if (GuiMove* g = m.get()) g->Reset(true);
}

void ScreenBase::Update() {
  if (isUpdateInput) UpdateLoop();
}

void ScreenBase::LogInactive(const eng::GameObject& button) const {
  eng::Log::Info(button.name() + " is not in active screen", &gameObject());
}

void ScreenBase::ButtonTouchDown(const eng::GameObject& button) {
  if (!isUpdateInput) LogInactive(button);
}

void ScreenBase::ButtonTouchUP(const eng::GameObject& button) {
  if (!isUpdateInput) LogInactive(button);
}

void ScreenBase::ButtonClick(const eng::GameObject& button) {
  if (!isUpdateInput) LogInactive(button);
  else if (isLogEnabled) eng::Log::Info("On Button Click: " + button.name(), &gameObject());
}

void ScreenBase::WireButton(eng::Selectable& control) {
  // References, not pointers: either side may be destroyed while the other lives on (the
  // preloader goes away at boot).
  eng::Ref<ScreenBase> self(this);
  eng::Ref<eng::GameObject> button(control.gameObject());
  // The handlers are virtual, so a call through the member pointer reaches the derived screen's
  // override, such as LevelUpScreen::ButtonClick.
  auto call = [self, button](void (ScreenBase::*step)(const eng::GameObject&)) {
    return [self, button, step] {
      ScreenBase* s = self.get();
      eng::GameObject* b = button.get();
      if (s && b) (s->*step)(*b);
    };
  };
  control.onClick.AddListener(call(&ScreenBase::ButtonClick));
  control.onPointerDown.AddListener(call(&ScreenBase::ButtonTouchDown));
  control.onPointerUp.AddListener(call(&ScreenBase::ButtonTouchUP));
}

void ScreenBase::WireButtons() {
  for (eng::Button* b : gameObject().GetComponentsInChildren<eng::Button>(true)) WireButton(*b);
}

void ScreenBase::DelayedExit() { StartCoroutine(DelayedExitScreen()); }

eng::Routine ScreenBase::DelayedExitScreen() {
  co_await GlobalClass::update_EOF;
  // Cleared only after the wait, so the popup still counts as present for the rest of the frame
  // that closed it.
  TouchScript::isPopupPresent = false;
  // The qualified name matters: screens such as MenuScreen override ExitScreen to call
  // DelayedExit, and a virtual call here would start this coroutine again instead of closing.
  ScreenBase::ExitScreen();
}

}  // namespace game
