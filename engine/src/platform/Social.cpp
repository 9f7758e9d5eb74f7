/*
 * Imitates a social service: Init only stores its callbacks, and the next OnInput finishes the
 * start and reports back. App events go straight to ServiceEventLog and do not wait for Init.
 */
#include "eng/platform/Social.h"

#include "eng/core/Log.h"

namespace eng {
namespace {
// Read when the start completes, so it can still be changed after Init was called.
bool g_initFails = false;
}

Social& Social::Get() { return Engine::Get().GetOrAddSystem<Social>(); }

bool Social::IsInitialized() {
  Engine* e = Engine::TryGet();
  return e && e->GetOrAddSystem<Social>().initialized_;
}

// A second call before the next OnInput replaces the first, whose completion callback is then
// never run.
void Social::Init(std::function<void()> onInitComplete, std::function<void(bool)> onVisibility) {
  Social& s = Get();
  s.onVisibility_ = std::move(onVisibility);
  // A callback-less initialisation still has to finish, so it is kept as an empty step.
  s.pendingInit_ = onInitComplete ? std::move(onInitComplete) : [] {};
}

void Social::ActivateApp() { ServiceEventLog::Record(ServiceEvent{"social", kActivateAppEvent, std::nullopt, {}}); }

void Social::LogAppEvent(std::string_view eventName, std::optional<float> valueToSum, const ServiceParams& params) {
  std::optional<double> value;
  // Widening to double is exact, so 0.1f is logged as 0.10000000149011612.
  if (valueToSum) value = static_cast<double>(*valueToSum);
  ServiceEventLog::Record(ServiceEvent{"social", std::string(eventName), value, params});
}

void Social::SetGameShown(bool shown) {
  Social& s = Get();
  if (s.onVisibility_) s.onVisibility_(shown);
}

void Social::SetInitFails(bool fails) { g_initFails = fails; }

void Social::OnInput() {
  if (!pendingInit_) return;
  // Taken out before it runs, so the callback may call Init again without its new step being lost.
  std::function<void()> done = std::move(pendingInit_);
  pendingInit_ = nullptr;
  // Set before the callback, which also runs after a failed start and can ask IsInitialized for
  // the result.
  initialized_ = !g_initFails;
  if (!initialized_) Log::Warning("Social: the service did not start");
  done();
}

}  // namespace eng
