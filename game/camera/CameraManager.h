#pragma once
// The game camera, on the boot scene's camera object. It stands at fixed viewpoints (the menu,
// a level's start), follows the player at a fixed offset during play without turning, and after
// the escape orbits the escape point looking at the player until the helicopter has risen high
// enough, then rides the helicopter looking down at the escape point. Everything moves after the
// frame's updates, so the camera sees the frame's final positions.
#include "eng/core/Component.h"
#include "eng/core/Math.h"
#include "eng/core/Transform.h"

namespace game {

class CameraManager : public eng::Component {
 public:
  ENG_COMPONENT(CameraManager)

  static constexpr float kOrbitDegreesPerFrame = 0.25f;
  static constexpr float kHeliCamHeight = 5.f;
  static constexpr float kEscapeLookAtOffsetY = -1.9f;
  static constexpr eng::Vector3 kEscapeCameraOffset{0, 5.25f, 4.75f};  // x is kept
  static constexpr eng::Vector3 kHeliCamLocalPosition{-1.5f, 0, 1.25f};

  static CameraManager* Instance();

  eng::Ref<eng::Transform> thisTrans;
  bool isLookAtEnabled = false;
  bool isFollowEnabled = false;
  bool isHeliCamEnabled = false;
  eng::Vector3 lookAtOffset;
  // Behind and above the player, as the boot scene's level camera point stands to a player at the
  // origin; that point also gives the rotation.
  eng::Vector3 followOffset{0, 9.f, -9.f};
  eng::Vector3 lookAtPos;
  eng::Ref<eng::Transform> followTrans;
  eng::Ref<eng::Transform> heliTrans;
  eng::Ref<eng::Transform> initParent;

  void Awake() override;
  void LateUpdate() override;
  void RemapRefs(eng::RefRemap& r) override;

  void OnStartLevel();
  void MoveToTrans(const eng::Transform& trans, bool setParent);
  void ResetCamera();
  // Back under `initParent`; without one the camera is a root among the objects that survive
  // level loads, wherever it rode meanwhile.
  void ReleaseParent();
  void OnPlayerEscape(eng::Vector3 playerPos, eng::Transform& heli);
  void SwitchToHeliCam();
};

}  // namespace game
