#pragma once
// Joystick input for the player character: reads the two virtual axes in every physics step and
// hands them to the locomotion component as a world-space move (the joystick steers in world
// directions, whatever the camera or the character's facing). Before the pick-up the axes are
// limited to half deflection, so the player walks; carrying, he runs. The player character owns
// both switches.
#include "eng/core/Component.h"
#include "eng/core/Math.h"

namespace game {

class ThirdPersonCharacter;

class ThirdPersonUserControl : public eng::Component {
 public:
  ENG_COMPONENT(ThirdPersonUserControl)

  static constexpr const char* kHorizontalAxis = "PlayerHorizontal";
  static constexpr const char* kVerticalAxis = "PlayerVertical";
  static constexpr float kWalkingRange = 0.5f;

  bool isEnabled = false;
  bool isCharPickedUp = false;
  eng::Ref<ThirdPersonCharacter> m_Character;
  eng::Vector3 m_Move;

  void Start() override;
  void FixedUpdate() override;
  void RemapRefs(eng::RefRemap& r) override;

  // Input off, locomotion stopped, "Forward" and "Turn" zeroed at once.
  void DisableControl();

 private:
  ThirdPersonCharacter* Character();
};

}  // namespace game
