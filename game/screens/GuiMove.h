#pragma once
// Places one GUI element when its screen opens or closes.
#include "eng/core/Component.h"
#include "eng/core/Math.h"

namespace game {

class GuiMove : public eng::Component {
 public:
  ENG_COMPONENT(GuiMove)

  void Awake() override;
  void InitialseCompement(bool shouldTween);
  void MoveToPos(bool shouldTween, eng::Vector3 pos);
  void Reset(bool shouldTween);

  eng::Vector3 targetPos;
  eng::Vector3 exitPos;
  bool ignoreTimeScale = true;
  bool isLocal = true;
  float tweenDuration = 0.5f;
  eng::Vector3 initPos;
};

}  // namespace game
