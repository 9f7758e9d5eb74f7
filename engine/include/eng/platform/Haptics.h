#pragma once
// Stand-in for the phone's haptics library: selection, light, medium, warning and failure
// feedback. Each played kind reaches the listeners (the events log; a game controller's rumble).
#include <functional>
#include <string>
#include <vector>

namespace eng {

enum class HapticKind { Selection, LightImpact, MediumImpact, Warning, Failure };

class Haptics {
 public:
  static void Play(HapticKind kind);
  static const char* Name(HapticKind kind);
  static int AddListener(std::function<void(HapticKind)> fn);
  static void RemoveListener(int id);
};

}  // namespace eng
