#include "eng/animation/Animator.h"

#include <array>
#include <span>
#include <typeinfo>
#include <utility>
#include <vector>

#include "eng/animation/AnimationSystem.h"
#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "eng/core/Log.h"

namespace eng {
namespace {

// The object's components as they are now; handlers may add or destroy some. Root motion is
// delivered to every animated character every frame, so the usual handful stays on the stack.
class Snapshot {
 public:
  explicit Snapshot(const GameObject& go) {
    const auto& all = go.components();
    if (all.size() > few_.size()) many_.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
      if (all.size() <= few_.size()) few_[i] = Ref<Component>(all[i].get());
      else many_.emplace_back(all[i].get());
    }
    refs_ = all.size() <= few_.size() ? std::span<Ref<Component>>(few_.data(), all.size()) : std::span(many_);
  }
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;
  auto begin() { return refs_.begin(); }
  auto end() { return refs_.end(); }

 private:
  std::array<Ref<Component>, 8> few_;
  std::vector<Ref<Component>> many_;
  std::span<Ref<Component>> refs_;
};

// Whether a component handles root motion depends on its class alone; the cross-cast that
// tells compares type names, so each class is asked once.
bool HandlesRootMotion(Component& c) {
  thread_local std::vector<std::pair<const std::type_info*, bool>> known;
  const std::type_info* type = &typeid(c);
  for (const auto& [t, handles] : known)
    if (t == type) return handles;
  const bool handles = dynamic_cast<RootMotionHandler*>(&c) != nullptr;
  known.emplace_back(type, handles);
  return handles;
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  if (!controller) {
    run_.reset();
    return;
  }
  run_.emplace(std::move(controller));
  run_->SetSpeed(speed_);
}

void Animator::SetSpeed(float speed) {
  speed_ = speed < 0 ? 0 : speed;
  if (run_) run_->SetSpeed(speed_);
}

AnimatorRuntime* Animator::Run() {
  if (!run_ && !warnedNoController_) {
    warnedNoController_ = true;
    Log::Warning("Animator: no controller to play", &gameObject());
  }
  return run_ ? &*run_ : nullptr;
}

const AnimatorRuntime* Animator::Run() const { return const_cast<Animator*>(this)->Run(); }

float Animator::GetLayerWeight(int layer) const {
  const AnimatorRuntime* r = Run();
  return r ? r->GetLayerWeight(layer) : 0.f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (AnimatorRuntime* r = Run()) r->SetLayerWeight(layer, weight);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  const AnimatorRuntime* r = Run();
  return r ? r->GetCurrentStateInfo(layer) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
  const AnimatorRuntime* r = Run();
  return r && r->IsInTransition(layer);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (AnimatorRuntime* r = Run()) r->Play(state, layer, normalizedTime);
}

void Animator::Rebind() {
  if (AnimatorRuntime* r = Run()) r->Reset();
}

void Animator::Awake() { Engine::Get().GetOrAddSystem<AnimationSystem>().Add(*this); }

void Animator::Evaluate(float deltaTime) {
  deltaPosition_ = {};
  deltaRotation_ = Quaternion::Identity();
  lastDeltaTime_ = deltaTime;
  if (!run_) return;
  run_->Update(deltaTime);
  RootMotionStep step = run_->rootMotion();
  deltaPosition_ = transform().rotation() * Vector3(0, 0, step.forward);
  if (step.turnDegrees != 0) deltaRotation_ = Quaternion::AngleAxis(step.turnDegrees, Vector3::Up());

  Ref<Animator> self(this);
  DeliverEvents();
  // A handler may have destroyed the object or switched the animator off (a character going limp).
  if (!self || !isActiveAndEnabled()) return;
  if (applyRootMotion_) MoveRoot();
}

void Animator::DeliverEvents() {
  if (run_->firedEvents().empty()) return;
  // Handlers may step, replace or destroy this animator: work from copies.
  std::shared_ptr<const AnimatorController> keep = run_->sharedController();
  std::vector<FiredAnimationEvent> events = run_->firedEvents();
  Ref<Animator> self(this);
  GameObject& go = gameObject();
  for (const FiredAnimationEvent& e : events) {
    Snapshot receivers(go);
    bool handled = false;
    for (Ref<Component>& r : receivers)
      if (Component* c = r.get()) handled = c->CallMethod(e.event->name) || handled;
    if (!self) return;
    if (!handled && warnedEvents_.insert(e.event->name).second)
      Log::Warning("Animator: animation event '" + e.event->name + "' has no receiver", &go);
  }
}

void Animator::MoveRoot() {
  Ref<Animator> self(this);
  GameObject& go = gameObject();
  // The components as they are now, by address: none of them is freed while this animator
  // lives (a component's memory goes at the end of the frame, or with its whole object, which
  // takes this animator with it), so `self` is the one reference to check. One destroyed in
  // between is no longer active and enabled and is skipped; one added in between is not called.
  const auto& all = go.components();
  const size_t count = all.size();
  std::array<Component*, 8> few;
  std::vector<Component*> many;
  Component** list = few.data();
  if (count > few.size()) {
    many.resize(count);
    list = many.data();
  }
  for (size_t i = 0; i < count; ++i) list[i] = all[i].get();
  bool handled = false;
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c->isActiveAndEnabled()) continue;
    handled = handled || HandlesRootMotion(*c);
    c->OnAnimatorMove();
    if (!self) return;
  }
  if (handled) return;
  Transform& t = go.transform();
  t.SetPosition(t.position() + deltaPosition_);
  t.SetRotation(deltaRotation_ * t.rotation());
}

}  // namespace eng
