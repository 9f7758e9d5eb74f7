#pragma once
// A member of the chasing crowd. Bystanders only idle; followers, once the player has grabbed the
// carried character, wait for him to come within range, shout, chase him over the navigation mesh
// and dive at him. A missed dive gets up three seconds later; a rewarded continue puts every diver
// back in its place. After the escape the chasers run up to the player and celebrate.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "eng/core/Component.h"
#include "eng/core/Math.h"
#include "eng/core/Routine.h"
#include "eng/physics/Ragdoll.h"

namespace eng {
class Animator;
class AudioSource;
class CapsuleCollider;
class NavMeshAgent;
class NavMeshObstacle;
class ParticleSystem;
class Rigidbody;
}  // namespace eng

namespace game {

class PlayerDetectTrigger;
class TemplatePool;
class ThirdPersonCharacter;

enum class AIType : int32_t { ByStander = 0, Follower = 1 };

class AICharacterControl : public eng::Component {
 public:
  ENG_COMPONENT(AICharacterControl)
  ENG_METHODS()

  // Animator parameters shared with the crowd's controller.
  static constexpr std::string_view kIdleAnimIndex = "IdleAnimIndex";
  static constexpr std::string_view kSetIdle = "SetIdle";
  static constexpr std::string_view kResetGroundIdle = "ResetGroundIdle";
  static constexpr std::string_view kDive = "Dive";
  static constexpr std::string_view kWinAnimIndex = "WinAnimIndex";
  static constexpr std::string_view kSetWin = "SetWin";
  static constexpr std::string_view kPoliceId = "Police";

  static constexpr float kStandingHeight = 1.6f;
  static constexpr float kStandingRadius = 0.3f;
  static constexpr float kDivingRadius = 0.05f;
  static constexpr float kInitDetectRange = 5.f;
  // A dive step must stay well under the 0.05 arrival distance times two, or the slide can hop
  // back and forth over its end point; diveSpeed is clamped at set-up to keep it so.
  static constexpr float kMaxDiveStep = 0.09f;

  void RemapRefs(eng::RefRemap& remap) override;

  // Pool message "OnPoolCreate".
  void OnPoolCreate(TemplatePool* pool);
  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;

  void SetHairAndHat(int hair, int hat);
  int GetIndexForHair() const;
  int GetIndexForHat() const;

  void InitChar();
  // Arms the chase. Started by the level lifecycle on its own component for every member; it ends
  // by itself if this member dies first.
  eng::Routine OnChaseTarget(eng::Transform& chaseTarget);
  void OnPlayerEscape();
  void OnRewardVideo();
  void ResetAi();

  eng::Routine IdleRoutine();
  eng::Routine PlayDistressSound();
  eng::Routine DiveToPlayer();
  eng::Routine RespawnAiChar(bool isOnRewardVideo);
  void StopCharAndPlayWinAnim();
  eng::Routine WinRoutine();

  // The dive speed actually used: a bad template value is clamped (and logged) at set-up.
  static float SafeDiveSpeed(float requested, float fixedStep, const std::string& who);

  // Configuration (template).
  std::string aiID;
  float targetDetectRange = kInitDetectRange;
  AIType thisType = AIType::ByStander;
  eng::Ref<eng::CapsuleCollider> mainCollider;
  std::vector<eng::Ref<eng::GameObject>> hairGo;
  std::vector<eng::Ref<eng::GameObject>> hatGo;
  std::vector<eng::Ref<eng::Collider>> radgollColldiers;
  std::vector<eng::Ref<eng::Rigidbody>> radgollBody;
  float diveSpeed = 1.f;
  float heightReductionSpeed = 0.1f;

  // Run-time state.
  eng::Ref<eng::NavMeshAgent> agent;
  eng::Ref<ThirdPersonCharacter> character;
  eng::Ref<eng::Transform> target;
  bool isPlayerEscaped = false;
  bool isAttacked = false;
  bool isCrashed = false;
  bool isChaseTarget = false;
  bool isWarningParticlePlayed = false;
  bool isPolice = false;
  bool waitForTargetInRange = false;
  eng::Vector3 initPos;
  eng::Vector3 initRot;
  eng::Ref<eng::Animator> thisAnim;
  eng::Ref<eng::AudioSource> thisAudioSource;
  eng::Ref<eng::ParticleSystem> warningParticle;
  eng::Ref<eng::Transform> thisTrans;
  eng::Ref<PlayerDetectTrigger> thisDetectTrigger;
  eng::Ref<eng::Rigidbody> mainBody;
  eng::Ref<eng::NavMeshObstacle> navObstacle;
  eng::Ref<TemplatePool> _pool;  // the pool this copy came from, if any

 private:
  void CacheComponents();
  void PlayDistressClip();
  // Limp: limb bodies simulated and limb colliders solid. Standing: the reverse, and every limb
  // back in its rest pose.
  void SetRagdoll(bool limp);
  void StandUpColliders();
  void MakeBodySimulated();

  bool cached_ = false;
  float templateStoppingDistance_ = 0;
  float templateSpeed_ = 0;
  bool templateKinematic_ = true;
  eng::LimbRestPoses limbRestPoses_;
  eng::RoutineHandle diveRoutine_;
  eng::RoutineHandle respawnRoutine_;
};

}  // namespace game
