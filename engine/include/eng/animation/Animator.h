#pragma once
// The animator component: plays a shared controller on its object. It is evaluated once a frame in
// the animation phase (AnimationSystem): the state machine steps, animation events reach the
// object's components by name (like messages, through their method tables), and, when root motion
// is applied, the components get OnAnimatorMove with the frame's root displacement.
//
// Root displacement comes from the playing states' root-motion speeds (see RootMotionDef) and
// the playback speed; it is expressed in world space along the object's facing. If no live
// component of the object is a RootMotionHandler, the animator moves the transform by it itself.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "eng/animation/AnimatorRuntime.h"
#include "eng/core/Component.h"
#include "eng/core/Math.h"

namespace eng {

// Marks a component that takes root motion over (reads deltaPosition in OnAnimatorMove and
// moves the body itself). Derive from it beside Component; one OnAnimatorMove override serves both.
class RootMotionHandler {
 public:
  virtual ~RootMotionHandler() = default;
  virtual void OnAnimatorMove() = 0;
};

class Animator final : public Component {
 public:
  ENG_COMPONENT(Animator)

  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  Animator(const Animator&) = default;

  // A new controller starts from its defaults.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return run_ ? &run_->controller() : nullptr; }
  // The playing state, for anything the forwarding calls below do not cover; null without a controller.
  AnimatorRuntime* runtime() { return run_ ? &*run_ : nullptr; }
  const AnimatorRuntime* runtime() const { return run_ ? &*run_ : nullptr; }

  bool applyRootMotion() const { return applyRootMotion_; }
  void SetApplyRootMotion(bool on) { applyRootMotion_ = on; }
  float speed() const { return speed_; }
  void SetSpeed(float speed);

  // The last evaluation's root displacement (world space) and turn; zero when it moved nothing.
  Vector3 deltaPosition() const { return deltaPosition_; }
  Quaternion deltaRotation() const { return deltaRotation_; }
  Vector3 velocity() const { return lastDeltaTime_ > 0 ? deltaPosition_ / lastDeltaTime_ : Vector3{}; }

  // Parameters, by name hash or by name (see AnimatorRuntime). Without a controller they warn
  // once and do nothing.
  template <class Key>
  void SetFloat(Key key, float value) {
    if (AnimatorRuntime* r = Run()) r->SetFloat(key, value);
  }
  template <class Key>
  void SetFloat(Key key, float target, float dampTime, float deltaTime) {
    if (AnimatorRuntime* r = Run()) r->SetFloat(key, target, dampTime, deltaTime);
  }
  template <class Key>
  float GetFloat(Key key) const {
    const AnimatorRuntime* r = Run();
    return r ? r->GetFloat(key) : 0.f;
  }
  template <class Key>
  void SetInteger(Key key, int value) {
    if (AnimatorRuntime* r = Run()) r->SetInteger(key, value);
  }
  template <class Key>
  int GetInteger(Key key) const {
    const AnimatorRuntime* r = Run();
    return r ? r->GetInteger(key) : 0;
  }
  template <class Key>
  void SetBool(Key key, bool value) {
    if (AnimatorRuntime* r = Run()) r->SetBool(key, value);
  }
  template <class Key>
  bool GetBool(Key key) const {
    const AnimatorRuntime* r = Run();
    return r && r->GetBool(key);
  }
  template <class Key>
  void SetTrigger(Key key) {
    if (AnimatorRuntime* r = Run()) r->SetTrigger(key);
  }
  template <class Key>
  void ResetTrigger(Key key) {
    if (AnimatorRuntime* r = Run()) r->ResetTrigger(key);
  }

  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
  // Parameters, states and layer weights back to the controller's defaults.
  void Rebind();

  // One evaluation over `deltaTime` (scaled): the animation system's call.
  void Evaluate(float deltaTime);

  void Awake() override;

 private:
  AnimatorRuntime* Run();
  const AnimatorRuntime* Run() const;
  void DeliverEvents();
  void MoveRoot();

  std::optional<AnimatorRuntime> run_;
  bool applyRootMotion_ = true;
  float speed_ = 1;
  Vector3 deltaPosition_;
  Quaternion deltaRotation_;
  float lastDeltaTime_ = 0;
  mutable bool warnedNoController_ = false;
  std::set<std::string> warnedEvents_;
};

}  // namespace eng
