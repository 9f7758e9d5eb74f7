/*
 * Hands each haptic to the registered listeners and drives no device itself; without listeners
 * Play has no effect.
 */
#include "eng/platform/Haptics.h"

#include <map>

namespace eng {
namespace {
std::map<int, std::function<void(HapticKind)>>& Listeners() {
  static std::map<int, std::function<void(HapticKind)>> listeners;
  return listeners;
}
int g_next = 1;
}  // namespace

void Haptics::Play(HapticKind kind) {
  // Copied so that a listener may add or remove listeners during the calls.
  auto copy = Listeners();
  for (auto& [id, fn] : copy) fn(kind);
}

// These words become event names in the service log, so changing one changes the recorded data.
const char* Haptics::Name(HapticKind kind) {
  switch (kind) {
    case HapticKind::Selection: return "selection";
    case HapticKind::LightImpact: return "light impact";
    case HapticKind::MediumImpact: return "medium impact";
    case HapticKind::Warning: return "warning";
    case HapticKind::Failure: return "failure";
  }
  return "none";
}

int Haptics::AddListener(std::function<void(HapticKind)> fn) {
  int id = g_next++;
  Listeners().emplace(id, std::move(fn));
  return id;
}

void Haptics::RemoveListener(int id) { Listeners().erase(id); }

}  // namespace eng
