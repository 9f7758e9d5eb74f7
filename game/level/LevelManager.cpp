#include "game/level/LevelManager.h"

#include "game/Instance.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GlobalClass.h"

namespace game {
namespace {
eng::Ref<LevelManager> g_instance;
}

LevelManager* LevelManager::Instance() { return FindInstance(g_instance); }

void LevelManager::Awake() { g_instance = eng::Ref<LevelManager>(this); }

void LevelManager::Start() { StartCoroutine(InitializeLevelRoutine()); }

eng::Routine LevelManager::InitializeLevelRoutine() {
  co_await GlobalClass::update_FixedUpdate;
  InitializeLevelObjects();
  co_await GlobalClass::update_FixedUpdate;
  isReady = true;
  if (GamePlayManager* gm = GamePlayManager::Instance()) gm->OnLevelLoadComplete();
}

}  // namespace game
