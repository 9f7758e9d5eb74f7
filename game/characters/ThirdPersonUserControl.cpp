/*
 * Passes the joystick to the locomotion component on each physics step while enabled; switching it
 * off sends one last zero move.
 */
#include "game/characters/ThirdPersonUserControl.h"

#include <algorithm>

#include "eng/core/GameObject.h"
#include "eng/input/VirtualAxes.h"
#include "game/characters/ThirdPersonCharacter.h"

namespace game {

void ThirdPersonUserControl::Start() {
  m_Character = eng::Ref<ThirdPersonCharacter>(gameObject().GetComponent<ThirdPersonCharacter>());
}

void ThirdPersonUserControl::RemapRefs(eng::RefRemap& r) { r(m_Character); }

ThirdPersonCharacter* ThirdPersonUserControl::Character() {
  // DisableControl may come before the first frame (an escape in the frame the level starts).
  if (!m_Character) m_Character = eng::Ref<ThirdPersonCharacter>(gameObject().GetComponent<ThirdPersonCharacter>());
  return m_Character.get();
}

void ThirdPersonUserControl::FixedUpdate() {
  if (!isEnabled) return;
  float h = eng::VirtualAxes::Get(kHorizontalAxis);
  float v = eng::VirtualAxes::Get(kVerticalAxis);
  // Each axis is clamped by itself, so a full diagonal (1, 1) becomes (0.5, 0.5) with length 0.71.
  if (!isCharPickedUp) {
    h = std::clamp(h, -kWalkingRange, kWalkingRange);
    v = std::clamp(v, -kWalkingRange, kWalkingRange);
  }
  m_Move = eng::Vector3::Forward() * v + eng::Vector3::Right() * h;
  if (ThirdPersonCharacter* c = Character()) c->Move(m_Move);
}

void ThirdPersonUserControl::DisableControl() {
  isEnabled = false;
  if (ThirdPersonCharacter* c = Character()) {
    // Must come before the zeroing below: Move writes damped values, which would otherwise leave
    // "Forward" and "Turn" fading instead of at 0.
    c->Move(eng::Vector3::Zero());
    c->DisableCharAnimator();
  }
}

}  // namespace game
