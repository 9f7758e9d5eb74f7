#pragma once
// The game camera. This first form places the camera at a viewpoint; following, orbiting and the
// escape view come with the characters.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

class CameraManager : public eng::Component {
 public:
  ENG_COMPONENT(CameraManager)
  static CameraManager* Instance();
  void Awake() override;

  void MoveToTrans(const eng::Transform& target, bool makeParent);
  void OnStartLevel() { isFollowing = true; }
  void ResetCamera() { isFollowing = false; }

  bool isFollowing = false;
};

}  // namespace game
