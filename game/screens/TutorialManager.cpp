#include "game/screens/TutorialManager.h"

#include "game/Instance.h"

namespace game {
namespace {
eng::Ref<TutorialManager> g_instance;
}
TutorialManager* TutorialManager::Instance() { return FindInstance(g_instance); }
void TutorialManager::Awake() { g_instance = eng::Ref<TutorialManager>(this); }
}  // namespace game
