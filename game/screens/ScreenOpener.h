#pragma once
// Opens one of the screens no flow of the game opens (the welcome-back popup with a sample
// amount, the credits, the cross-promotion screen, the level-up popup) by a short name, once the
// boot has reached the menu: the program's --open-screen.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "eng/core/Component.h"

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace game {

inline constexpr std::array<std::string_view, 4> kOpenableScreens = {"welcome-back", "credits", "cross-promotion",
                                                                     "level-up"};
// The welcome-back popup's sample: what it shows and pays when opened by name.
inline constexpr int64_t kSampleOfflineCredits = 12500;

bool IsOpenableScreen(std::string_view name);
// The names, as "a, b, c or d".
std::string OpenableScreenList();
// Opens the screen now; false (with an error in the log) for an unknown name or a missing screen.
bool OpenScreen(std::string_view name);

// Waits for the menu to accept input with its level ready behind it, opens its screen, and
// removes itself.
class ScreenOpener : public eng::Component {
 public:
  ENG_COMPONENT(ScreenOpener)

  void Update() override;

  std::string screen;
};

// An opener for `name` in `scene` (the persistent scene, so a level load does not end it).
ScreenOpener& CreateScreenOpener(eng::Scene* scene, std::string name);

}  // namespace game
