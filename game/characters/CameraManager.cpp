/*
 * Places the camera at a viewpoint, either attached to it or as a one-time copy, and starts
 * following when the level-start event arrives.
 */
#include "game/characters/CameraManager.h"

#include "game/Instance.h"
#include "game/flow/EventBroker.h"

namespace game {
namespace {
eng::Ref<CameraManager> g_instance;
}

CameraManager* CameraManager::Instance() { return FindInstance(g_instance); }

void CameraManager::Awake() {
  g_instance = eng::Ref<CameraManager>(this);
  EventBroker::Act_StartLevel.Subscribe(GameEvent::Bind(this, &CameraManager::OnStartLevel));
}

void CameraManager::MoveToTrans(const eng::Transform& target, bool makeParent) {
  if (makeParent) {
    transform().SetParent(const_cast<eng::Transform*>(&target), false);
    // Clearing the local offset puts the camera exactly on its new parent.
    transform().SetLocalPosition({});
    transform().SetLocalRotation({});
  } else {
    // Copied once: later moves of the target are not followed.
    transform().SetPosition(target.position());
    transform().SetRotation(target.rotation());
  }
}

}  // namespace game
