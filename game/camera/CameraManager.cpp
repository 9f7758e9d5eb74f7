/*
 * LateUpdate moves the camera according to three flags: ride on the helicopter facing a remembered
 * point, orbit that point while facing the player, or keep a fixed offset from the player. The
 * other methods set the flags, targets and parent that it reads. During the orbit LateUpdate
 * itself watches the helicopter's height and hands over to the ride, so the escape needs just one
 * call from outside.
 */
#include "game/camera/CameraManager.h"

#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "game/Instance.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/EventBroker.h"

namespace game {
namespace {
eng::Ref<CameraManager> g_instance;
}

CameraManager* CameraManager::Instance() { return FindInstance(g_instance); }

void CameraManager::RemapRefs(eng::RefRemap& r) {
  r(thisTrans);
  r(followTrans);
  r(heliTrans);
  r(initParent);
}

void CameraManager::Awake() {
  g_instance = eng::Ref<CameraManager>(this);
  thisTrans = eng::Ref<eng::Transform>(transform());
  initParent = eng::Ref<eng::Transform>(transform().parent());
  EventBroker::Act_StartLevel.Subscribe(GameEvent::Bind(this, &CameraManager::OnStartLevel));
}

void CameraManager::OnStartLevel() {
  isFollowEnabled = true;
  // Without a level player the reference stays empty, and LateUpdate then leaves the camera where
  // it stands.
  PlayerControl* player = PlayerControl::LevelPlayer();
  followTrans = eng::Ref<eng::Transform>(player ? &player->transform() : nullptr);
}

void CameraManager::MoveToTrans(const eng::Transform& trans, bool setParent) {
  isLookAtEnabled = false;
  transform().SetPositionAndRotation(trans.position(), trans.rotation());
  if (setParent) transform().SetParent(const_cast<eng::Transform*>(&trans), true);
  else ReleaseParent();
}

void CameraManager::ResetCamera() {
  isLookAtEnabled = false;
  isFollowEnabled = false;
  isHeliCamEnabled = false;
  lookAtOffset = eng::Vector3::Zero();
  ReleaseParent();
}

void CameraManager::ReleaseParent() {
  transform().SetParent(initParent.get(), true);
  // A root camera that rode the level's helicopter is still an object of the level's scene and
  // would go with it at the next load; it goes back among the objects that survive loads.
  if (!transform().parent()) eng::Engine::Get().DontDestroyOnLoad(gameObject());
}

void CameraManager::OnPlayerEscape(eng::Vector3 playerPos, eng::Transform& heli) {
  const eng::Vector3 here = transform().position();
  transform().SetPosition({here.x, playerPos.y + kEscapeCameraOffset.y, playerPos.z + kEscapeCameraOffset.z});
  heliTrans = eng::Ref<eng::Transform>(heli);
  lookAtPos = playerPos;
  isLookAtEnabled = true;
  // LateUpdate applies the follow step last, so leaving it on would overwrite the orbit's position
  // every frame.
  isFollowEnabled = false;
  lookAtOffset.y = kEscapeLookAtOffsetY;
}

void CameraManager::SwitchToHeliCam() {
  isLookAtEnabled = false;
  isHeliCamEnabled = true;
  // With the helicopter gone the camera keeps its place and still turns to lookAtPos, the escape
  // point stored by OnPlayerEscape.
  if (eng::Transform* heli = heliTrans.get()) {
    transform().SetParent(heli, true);
    transform().SetLocalPosition(kHeliCamLocalPosition);
  }
  if (PlayerControl* player = PlayerControl::LevelPlayer()) player->PlayLaughSound();
}

void CameraManager::LateUpdate() {
  eng::Transform& cam = transform();
  if (isHeliCamEnabled) cam.LookAt(lookAtPos);
  if (isLookAtEnabled) {
    // The escape offset of -1.9 times -0.5 aims 0.95 above the player's position.
    if (eng::Transform* player = followTrans.get())
      cam.LookAt(player->position() + eng::Vector3::Up() * (-0.5f * lookAtOffset.y));
    if (eng::Transform* heli = heliTrans.get(); heli && heli->position().y > kHeliCamHeight) SwitchToHeliCam();
    cam.RotateAround(lookAtPos, eng::Vector3::Up(), kOrbitDegreesPerFrame);
  }
  if (isFollowEnabled)
    if (eng::Transform* player = followTrans.get()) cam.SetPosition(player->position() + followOffset);
}

}  // namespace game
