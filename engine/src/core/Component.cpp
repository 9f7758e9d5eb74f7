/*
 * Gives a component its link to the running engine: lookups go to its game object, while enabling,
 * coroutines and delayed calls are handed to the Engine, which keeps their state. Methods called
 * by name are resolved through the component's method table.
 */
#include "eng/core/Component.h"

#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "eng/core/Log.h"

namespace eng {

Component::~Component() = default;

const MethodTable& Component::StaticMethods() {
  static const MethodTable table;
  return table;
}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is stored first because Refresh reads it to choose between OnEnable and OnDisable.
  // Templates only keep the flag.
  if (gameObject_ && !gameObject_->isTemplate()) Engine::Get().Refresh(*this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) {
    Log::Error("Coroutine couldn't be started because the game object '" + (gameObject_ ? name() : std::string()) +
                   "' is inactive!",
               gameObject_);
    return {};
  }
  return Engine::Get().routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { Engine::Get().routines().Stop(handle); }
void Component::StopAllCoroutines() { Engine::Get().routines().StopAll(*this); }

// The rate of -1 marks a single call: RunInvokes reschedules only when the rate is above 0.
void Component::Invoke(std::string_view step, float delay) { Engine::Get().ScheduleInvoke(*this, step, delay, -1.f); }
void Component::InvokeRepeating(std::string_view step, float delay, float rate) {
  Engine::Get().ScheduleInvoke(*this, step, delay, rate);
}
void Component::CancelInvoke() { Engine::Get().CancelInvokes(*this); }
// An empty step matches every delayed call of this component.
void Component::CancelInvoke(std::string_view step) { Engine::Get().CancelInvokes(*this, step); }
bool Component::IsInvoking(std::string_view step) const { return Engine::Get().HasInvoke(*this, step); }
bool Component::IsInvoking() const { return Engine::Get().HasInvoke(*this); }

// An unknown name is reported as false, not logged, so SendMessage can try every component.
bool Component::CallMethod(std::string_view name, const MessageArg& arg) {
  const MethodTable::Fn* fn = Methods()->Find(name);
  if (!fn) return false;
  (*fn)(*this, arg);
  return true;
}

}  // namespace eng
