#include "game/screens/GameplayScreen.h"

#include "game/Instance.h"

namespace game {
namespace {
eng::Ref<GameplayScreen> g_instance;
}
GameplayScreen* GameplayScreen::Instance() { return FindInstance(g_instance); }
void GameplayScreen::Awake() {
  ScreenBase::Awake();
  g_instance = eng::Ref<GameplayScreen>(this);
}
}  // namespace game
