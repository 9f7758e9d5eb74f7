#pragma once
// Locomotion of every walking character (player, crowd, camera men). Its owner hands it a move
// vector in world space once per step; it turns the character about the vertical axis, drives the
// animator's locomotion parameters, probes for the ground and turns the animator's root motion
// into the rigid body's velocity, so a character's speed comes from its clips, not the vector.
//
// Callers in a physics step get the step's length as their step time, per-frame callers the frame
// time (Time::deltaTime() already answers that way).
#include "eng/animation/Animator.h"
#include "eng/core/Component.h"
#include "eng/core/Math.h"
#include "eng/physics/Rigidbody.h"

namespace game {

class ThirdPersonCharacter : public eng::Component, public eng::RootMotionHandler {
 public:
  ENG_COMPONENT(ThirdPersonCharacter)

  static constexpr float k_Half = 0.5f;
  // The player's clips play faster and carry him farther than the crowd's.
  static constexpr float kPlayerSpeedMultiplier = 1.3f;
  static constexpr float kAnimatorDampTime = 0.1f;
  // The probe starts this far above the feet, so a character standing on a slope still sees it.
  static constexpr float kProbeLift = 0.1f;
  static constexpr float kRisingProbeDistance = 0.01f;

  // Tuning, per template.
  float m_MovingTurnSpeed = 360;
  float m_StationaryTurnSpeed = 180;
  float m_GravityMultiplier = 2;
  float m_RunCycleLegOffset = 0.2f;
  float m_MoveSpeedMultiplier = 1;
  float m_AnimSpeedMultiplier = 1;
  float m_GroundCheckDistance = 0.1f;

  // Run-time state.
  eng::Ref<eng::Rigidbody> m_Rigidbody;
  eng::Ref<eng::Animator> m_Animator;
  bool m_IsGrounded = false;
  float m_OrigGroundCheckDistance = 0;
  float m_TurnAmount = 0;     // radians, positive to the right
  float m_ForwardAmount = 0;  // -1..1 in the character's own frame
  eng::Vector3 m_GroundNormal = eng::Vector3::Up();

  void Awake() override;

  // One locomotion step with a world-space move vector.
  void Move(eng::Vector3 move);
  // "Forward" and "Turn" to 0 at once, without damping.
  void DisableCharAnimator();
  // Root motion to velocity, while grounded.
  void OnAnimatorMove() override;

  void RemapRefs(eng::RefRemap& r) override;

 private:
  void CheckGroundStatus();
  void ApplyExtraTurnRotation(float dt);
  void HandleAirborneMovement();
  void UpdateAnimator(eng::Vector3 move, float dt);
};

}  // namespace game
