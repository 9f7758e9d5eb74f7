#include "game/screens/ScreenBase.h"

#include "engine/core/Log.h"
#include "game/flow/GlobalClass.h"
#include "game/flow/MainDirector.h"
#include "game/input/TouchScript.h"
#include "game/screens/GuiMove.h"

namespace game {

ENG_METHOD_TABLE(ScreenBase, eng::Component, eng::Bind(ScreenBase::kStartUpdate, &ScreenBase::StartUpdate))

void ScreenBase::Awake() {
  trans = eng::Ref<eng::Transform>(transform());
  if (transform().childCount() > 0) screenBaseObj = eng::Ref<eng::GameObject>(transform().GetChild(0)->gameObject());
}

void ScreenBase::Start() {
  if (disableScreenOnAwake && screenBaseObj) screenBaseObj->SetActive(false);
}

void ScreenBase::RemapRefs(eng::RefRemap& r) {
  r(screenObjects);
  r(trans);
  r(screenBaseObj);
}

void ScreenBase::InitScreen(bool isGUITween) {
  if (screenBaseObj) screenBaseObj->SetActive(true);
  for (auto& m : screenObjects)
    if (GuiMove* g = m.get()) g->InitialseCompement(!isGUITween);
  MainDirector::SetCurrentScreen(this);
}

void ScreenBase::InitScreen(const std::string& source) {
  callSource = source;
  if (screenBaseObj) screenBaseObj->SetActive(true);
}

void ScreenBase::OnScreenLoadComplete() { Invoke(kStartUpdate, 0.1f); }

void ScreenBase::ExitScreen() {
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

void ScreenBase::DelayedExit() { StartCoroutine(DelayedExitScreen()); }

eng::Routine ScreenBase::DelayedExitScreen() {
  co_await GlobalClass::update_EOF;
  TouchScript::isPopupPresent = false;
  ScreenBase::ExitScreen();
}

}  // namespace game
