/*
 * Splits a walking character's step into two halves. Move steers: it probes for the ground, yaws
 * the transform directly and feeds damped animator parameters, adding extra gravity when airborne.
 * OnAnimatorMove then supplies the speed from the clip's displacement. Both rely on m_IsGrounded,
 * which only the probe in Move refreshes.
 */
#include "game/characters/ThirdPersonCharacter.h"

#include <cmath>

#include "eng/animation/AnimatorHash.h"
#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "eng/physics/Physics.h"
#include "game/characters/PlayerControl.h"

namespace game {
namespace {

constexpr int kForward = eng::AnimatorHash("Forward");
constexpr int kTurn = eng::AnimatorHash("Turn");
constexpr int kCrouch = eng::AnimatorHash("Crouch");
constexpr int kOnGround = eng::AnimatorHash("OnGround");
constexpr int kJump = eng::AnimatorHash("Jump");
constexpr int kJumpLeg = eng::AnimatorHash("JumpLeg");

}  // namespace

void ThirdPersonCharacter::RemapRefs(eng::RefRemap& r) {
  r(m_Rigidbody);
  r(m_Animator);
}

void ThirdPersonCharacter::Awake() {
  m_Animator = eng::Ref<eng::Animator>(gameObject().GetComponent<eng::Animator>());
  m_Rigidbody = eng::Ref<eng::Rigidbody>(gameObject().GetComponent<eng::Rigidbody>());
  if (gameObject().GetComponent<PlayerControl>()) {
    // Overwrites whatever the player's template holds for both multipliers, so tuning them there
    // has no effect.
    m_MoveSpeedMultiplier = kPlayerSpeedMultiplier;
    m_AnimSpeedMultiplier = kPlayerSpeedMultiplier;
  }
  if (eng::Rigidbody* body = m_Rigidbody.get()) body->SetFreezeRotation(eng::AxisLock::All());
  // HandleAirborneMovement shortens the working distance during a rise and needs this tuned value
  // to restore it.
  m_OrigGroundCheckDistance = m_GroundCheckDistance;
}

void ThirdPersonCharacter::Move(eng::Vector3 move) {
  const float dt = eng::Time::deltaTime();
  // Only longer vectors are shortened; a half push stays 0.5 and so reaches the animator as a
  // walk.
  if (move.SqrMagnitude() > 1.f) move = move.Normalized();
  move = transform().InverseTransformDirection(move);
  CheckGroundStatus();
  move = eng::Vector3::ProjectOnPlane(move, m_GroundNormal);
  // The move is in the character's own frame here: straight ahead gives 0, right gives about 1.57,
  // and a zero move gives 0, so he does not turn.
  m_TurnAmount = std::atan2(move.x, move.z);
  m_ForwardAmount = move.z;

  ApplyExtraTurnRotation(dt);
  if (!m_IsGrounded) HandleAirborneMovement();
  UpdateAnimator(move, dt);
}

void ThirdPersonCharacter::DisableCharAnimator() {
  if (eng::Animator* anim = m_Animator.get()) {
    anim->SetFloat(kForward, 0.f);
    anim->SetFloat(kTurn, 0.f);
  }
}

void ThirdPersonCharacter::CheckGroundStatus() {
  const eng::Vector3 origin = transform().position() + eng::Vector3::Up() * kProbeLift;
  const bool hit = eng::Physics::Raycast(origin, -eng::Vector3::Up(), m_GroundCheckDistance);
  m_IsGrounded = hit;
  if (eng::Animator* anim = m_Animator.get()) anim->SetApplyRootMotion(hit);
  m_GroundNormal = eng::Vector3::Up();
}

void ThirdPersonCharacter::ApplyExtraTurnRotation(float dt) {
  const float turnSpeed = eng::mathf::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
  // A full push to the right has forward 0 and turn 1.57, so with the default 180 he turns at
  // about 283 degrees per second.
  const float degrees = m_TurnAmount * turnSpeed * dt;
  if (degrees != 0) transform().Rotate({0, degrees, 0});
}

void ThirdPersonCharacter::HandleAirborneMovement() {
  eng::Rigidbody* body = m_Rigidbody.get();
  if (!body) return;
  const eng::Vector3 g = eng::Physics::gravity();
  // As an acceleration, so the multiplier is a gravity factor whatever the character weighs.
  body->AddForce(g * m_GravityMultiplier - g, eng::ForceMode::Acceleration);
  // The ray starts kProbeLift (0.1) above the feet, so a 0.01 probe cannot reach them and a rising
  // character is not grounded again at take-off.
  m_GroundCheckDistance = body->velocity().y < 0 ? m_OrigGroundCheckDistance : kRisingProbeDistance;
}

void ThirdPersonCharacter::UpdateAnimator(eng::Vector3 move, float dt) {
  eng::Animator* anim = m_Animator.get();
  if (!anim) return;
  anim->SetFloat(kForward, m_ForwardAmount, kAnimatorDampTime, dt);
  anim->SetFloat(kTurn, m_TurnAmount, kAnimatorDampTime, dt);
  anim->SetBool(kCrouch, false);
  anim->SetBool(kOnGround, m_IsGrounded);
  if (!m_IsGrounded) {
    eng::Rigidbody* body = m_Rigidbody.get();
    anim->SetFloat(kJump, body ? body->velocity().y : 0.f);
  }

  // Picks the leading leg: a normalized time of 2.45 plus the 0.2 offset wraps to 0.65, the second
  // half, so the sign is negative.
  const float cycle =
      eng::mathf::Repeat(anim->GetCurrentAnimatorStateInfo(0).normalizedTime + m_RunCycleLegOffset, 1.f);
  const float jumpLeg = (cycle < k_Half ? 1.f : -1.f) * m_ForwardAmount;
  if (m_IsGrounded) anim->SetFloat(kJumpLeg, jumpLeg);

  const bool moving = move.SqrMagnitude() > 0;
  anim->SetSpeed(m_IsGrounded && moving ? m_AnimSpeedMultiplier : 1.f);
}

void ThirdPersonCharacter::OnAnimatorMove() {
  const float dt = eng::Time::deltaTime();
  if (!m_IsGrounded || dt <= 0) return;
  eng::Animator* anim = m_Animator.get();
  eng::Rigidbody* body = m_Rigidbody.get();
  if (!anim || !body) return;
  eng::Vector3 v = anim->deltaPosition() * m_MoveSpeedMultiplier / dt;
  // Root motion sets only the horizontal speed; the body keeps its own vertical speed.
  v.y = body->velocity().y;
  body->SetVelocity(v);
}

}  // namespace game
