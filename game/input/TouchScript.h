#pragma once
// Touch interpretation. For now only the popup flag, which suspends touch and drag detection
// while a popup screen is open.
namespace game {

struct TouchScript {
  static bool isPopupPresent;
};

}  // namespace game
