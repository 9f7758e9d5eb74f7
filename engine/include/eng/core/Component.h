#pragma once
// A component: a piece of behaviour or data on a scene object, with the engine's steps.
//
// Steps, each called by the frame loop (order in engine/core/Engine.cpp):
//   Awake        once, the first time the object is active in the hierarchy
//   OnEnable     each time the component becomes active and enabled
//   Start        once, before the component's first Update
//   FixedUpdate  every physics step        Update  every frame       LateUpdate  after Update
//   OnDisable    each time it stops being active and enabled
//   OnDestroy    when it is destroyed (if it was awake)
//   OnApplicationQuit  when the application quits
// Within a step, components run in creation order.
#include <memory>
#include <string>
#include <string_view>

#include "eng/core/Methods.h"
#include "eng/core/Object.h"
#include "eng/core/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
struct Collision;
class RefRemap;
class Component;
void Destroy(Component* component);

class Component : public Object {
 public:
  Component() = default;
  // Copies configuration only; the copy belongs to no object until it is added to one.
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const { return live_; }

  // Steps to override.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  // Contacts, delivered after the physics step.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  // After the animator evaluated, when it applies root motion.
  virtual void OnAnimatorMove() {}

  // Timed routines owned by this component; all stop when its object is deactivated or destroyed.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Delayed calls of a named step (scaled time).
  void Invoke(std::string_view step, float delay);
  void InvokeRepeating(std::string_view step, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(std::string_view step);
  bool IsInvoking(std::string_view step) const;
  bool IsInvoking() const;

  // Runs a named step or message handler of this component now; false when it has none.
  bool CallMethod(std::string_view name, const MessageArg& arg = {});

  static const MethodTable& StaticMethods();
  virtual const MethodTable* Methods() const { return &StaticMethods(); }

  // Template copies: each concrete component clones itself (ENG_COMPONENT) and points the
  // references it holds into the copied tree (RemapRefs).
  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual void RemapRefs(RefRemap&) {}

 private:
  friend class GameObject;
  friend class Engine;
  friend void Destroy(Component*);

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // active in hierarchy, enabled, and OnEnable ran
  bool started_ = false;
  bool destroyed_ = false;
  size_t registryIndex_ = SIZE_MAX;
};

}  // namespace eng

// In a concrete component's class body.
#define ENG_COMPONENT(Class) \
  std::unique_ptr<::eng::Component> Clone() const override { return std::make_unique<Class>(*this); }
