/*
 * A crowd member's state lives in a few booleans that Update reads and the routines change.
 * InitChar starts the idling, OnChaseTarget arms followers, and Update then detects the player,
 * steers the agent after him and starts either a dive or the celebration. A dive switches from
 * agent to scripted slide to limp body, and RespawnAiChar undoes that and resumes the chase.
 * ResetAi clears the state and hands the member back to its pool. CacheComponents has to run
 * before the cached references and template values are used.
 */
#include "game/characters/AICharacterControl.h"

#include <algorithm>
#include <cmath>

#include "eng/animation/Animator.h"
#include "eng/animation/AnimatorHash.h"
#include "eng/audio/AudioSource.h"
#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "eng/core/Log.h"
#include "eng/navigation/NavMeshAgent.h"
#include "eng/navigation/NavMeshObstacle.h"
#include "eng/particles/ParticleSystem.h"
#include "eng/physics/CapsuleCollider.h"
#include "eng/physics/Rigidbody.h"
#include "game/audio/AudioManager.h"
#include "game/characters/PlayerControl.h"
#include "game/characters/PlayerDetectTrigger.h"
#include "game/characters/ThirdPersonCharacter.h"
#include "game/flow/GlobalClass.h"
#include "game/level/TemplatePool.h"

namespace game {
namespace {

// Hashed at compile time, so the routines set parameters without hashing names at each call.
constexpr int kIdleAnimIndexHash = eng::AnimatorHash(AICharacterControl::kIdleAnimIndex);
constexpr int kSetIdleHash = eng::AnimatorHash(AICharacterControl::kSetIdle);
constexpr int kResetGroundIdleHash = eng::AnimatorHash(AICharacterControl::kResetGroundIdle);
constexpr int kDiveHash = eng::AnimatorHash(AICharacterControl::kDive);
constexpr int kWinAnimIndexHash = eng::AnimatorHash(AICharacterControl::kWinAnimIndex);
constexpr int kSetWinHash = eng::AnimatorHash(AICharacterControl::kSetWin);

// Past the steps the slide needs by distance, a slide held back by something solid gives up.
constexpr int kDiveStepMargin = 25;
constexpr float kDiveArrival = 0.05f;
// Added to the detection range: at the standard range of 5 the warning particle plays from within
// 7.
constexpr float kWarningMargin = 2.f;
constexpr float kMaxColliderHeight = 2.f;

template <class T>
eng::Ref<T> FirstInChildren(const eng::GameObject& go) {
  return eng::Ref<T>(go.GetComponentInChildren<T>(true));
}

template <class T>
eng::Ref<T> OnObject(const eng::GameObject& go) {
  return eng::Ref<T>(go.GetComponent<T>());
}

// Measured on the ground, as the dive slides: the agent holds a member up to a mesh cell above
// the ground, and counting that height would leave a chaser that stopped at its stopping distance
// standing in front of a player who keeps still, never diving.
float FlatDistance(eng::Vector3 a, eng::Vector3 b) {
  a.y = b.y;
  return eng::Vector3::Distance(a, b);
}

// Gives -1 when no variant is active. ShowOnly takes the same value to mean that all are hidden,
// so a look read here can be passed on unchanged.
int FirstActive(const std::vector<eng::Ref<eng::GameObject>>& variants) {
  for (size_t i = 0; i < variants.size(); ++i)
    if (variants[i] && variants[i]->activeSelf()) return static_cast<int>(i);
  return -1;
}

void ShowOnly(const std::vector<eng::Ref<eng::GameObject>>& variants, int index) {
  for (size_t i = 0; i < variants.size(); ++i)
    if (variants[i]) variants[i]->SetActive(static_cast<int>(i) == index);
}

}  // namespace

ENG_METHOD_TABLE(AICharacterControl, eng::Component,
                 eng::Bind(TemplatePool::kOnPoolCreate, &AICharacterControl::OnPoolCreate))

void AICharacterControl::RemapRefs(eng::RefRemap& remap) {
  remap(mainCollider);
  remap(hairGo);
  remap(hatGo);
  remap(radgollColldiers);
  remap(radgollBody);
  remap(agent);
  remap(character);
  remap(thisAnim);
  remap(thisAudioSource);
  remap(warningParticle);
  remap(thisTrans);
  remap(thisDetectTrigger);
  remap(mainBody);
  remap(navObstacle);
}

void AICharacterControl::OnPoolCreate(TemplatePool* pool) { _pool = eng::Ref<TemplatePool>(pool); }

// The first test is written as a negation so that NaN fails it too, along with zero and negative
// speeds. The upper limit depends on the physics step: at 0.02 seconds it is 0.09 / 0.02 = 4.5, so
// a requested 6 becomes 4.5 and a requested 3 passes unchanged.
float AICharacterControl::SafeDiveSpeed(float requested, float fixedStep, const std::string& who) {
  constexpr float kDefault = 1.f;
  if (!(requested > 0) || !std::isfinite(requested)) {
    eng::Log::Warning("Crowd: " + who + " diveSpeed " + std::to_string(requested) +
                      " would never reach its dive point; using " + std::to_string(kDefault));
    return kDefault;
  }
  if (fixedStep > 0 && requested * fixedStep > kMaxDiveStep) {
    const float clamped = kMaxDiveStep / fixedStep;
    eng::Log::Warning("Crowd: " + who + " diveSpeed " + std::to_string(requested) +
                      " overshoots its dive point at this physics step; clamped to " + std::to_string(clamped));
    return clamped;
  }
  return requested;
}

// Runs once per object, from whichever of Start, InitChar or ResetAi comes first. The guard
// matters beyond cost: a later pass would record as template values a stopping distance already
// widened by OnPlayerEscape, a speed set during a chase, or limbs that have fallen.
void AICharacterControl::CacheComponents() {
  if (cached_) return;
  cached_ = true;
  const eng::GameObject& go = gameObject();
  warningParticle = FirstInChildren<eng::ParticleSystem>(go);
  agent = FirstInChildren<eng::NavMeshAgent>(go);
  thisAnim = FirstInChildren<eng::Animator>(go);
  thisDetectTrigger = FirstInChildren<PlayerDetectTrigger>(go);
  thisAudioSource = FirstInChildren<eng::AudioSource>(go);
  character = OnObject<ThirdPersonCharacter>(go);
  mainBody = OnObject<eng::Rigidbody>(go);
  navObstacle = OnObject<eng::NavMeshObstacle>(go);
  thisTrans = eng::Ref<eng::Transform>(transform());
  // A collider assigned in the template wins over the one found on the object.
  if (!mainCollider) mainCollider = OnObject<eng::CapsuleCollider>(go);

  diveSpeed = SafeDiveSpeed(diveSpeed, eng::Time::fixedDeltaTime(), go.name());
  // A negative value would make the collider grow during the dive instead of shrinking.
  heightReductionSpeed = std::max(heightReductionSpeed, 0.f);

  // What a reset puts back: the template's navigation settings and body mode, and the limbs'
  // rest pose (nothing else poses the limbs once they have fallen: there is no skinned skeleton).
  if (eng::NavMeshAgent* a = agent.get()) {
    templateStoppingDistance_ = a->stoppingDistance();
    templateSpeed_ = a->speed();
  }
  templateKinematic_ = mainBody && mainBody->isKinematic();
  limbRestPoses_ = eng::CaptureLimbPoses(radgollBody);
}

void AICharacterControl::Start() {
  isPolice = aiID == kPoliceId;
  CacheComponents();
}

void AICharacterControl::SetHairAndHat(int hair, int hat) {
  ShowOnly(hairGo, hair);
  ShowOnly(hatGo, hat);
}

int AICharacterControl::GetIndexForHair() const { return FirstActive(hairGo); }
int AICharacterControl::GetIndexForHat() const { return FirstActive(hatGo); }

// Call it once the member stands in its place for the level: the local position and rotation
// recorded here are where a rewarded continue puts it back.
void AICharacterControl::InitChar() {
  isPolice = aiID == kPoliceId;
  CacheComponents();
  if (eng::NavMeshAgent* a = agent.get()) a->SetEnabled(true);
  // The level definition's range wins; a member without one (or with a useless one) detects at
  // the standard range.
  if (!(targetDetectRange > 0)) targetDetectRange = kInitDetectRange;
  initPos = transform().localPosition();
  initRot = transform().localEulerAngles();
  StartCoroutine(IdleRoutine());
}

// The flags are tested only after each wait, so the routine may outlive the arming by a few
// seconds, but it asks for no further idle. A bystander is never armed and keeps idling.
eng::Routine AICharacterControl::IdleRoutine() {
  while (!isChaseTarget && !waitForTargetInRange) {
    if (eng::Animator* anim = thisAnim.get()) {
      anim->SetFloat(kIdleAnimIndexHash, static_cast<float>(eng::Random::Range(1, 9)));
      anim->SetTrigger(kSetIdleHash);
    }
    co_await GlobalClass::update_EOF;
    co_await eng::WaitForSeconds(static_cast<float>(eng::Random::Range(3, 6)));
  }
}

// The target is stored at once for both types, but after the one-second delay only a follower
// starts watching for it. Until then Update ignores the target, because both of its branches
// depend on flags that are still false.
eng::Routine AICharacterControl::OnChaseTarget(eng::Transform& chaseTarget) {
  target = eng::Ref<eng::Transform>(chaseTarget);
  co_await eng::WaitForSeconds(1.f);
  // A member put back into its pool meanwhile is not armed for its next level.
  if (!gameObject().activeInHierarchy()) co_return;
  if (thisType == AIType::Follower) {
    MakeBodySimulated();
    waitForTargetInRange = true;
  }
}

// If the source, the audio manager or the clip is missing, it returns before touching what the
// source is playing.
void AICharacterControl::PlayDistressClip() {
  eng::AudioSource* source = thisAudioSource.get();
  AudioManager* audio = AudioManager::Instance();
  if (!source || !audio) return;
  eng::AudioClipPtr clip = isPolice ? audio->GetCopDistressClip() : audio->GetMaleDistressClip();
  if (!clip) return;
  source->SetClip(std::move(clip));
  source->Play();
}

// Two stages run in order: an armed member checks its range, then a chasing one steers. Because
// detection sets isChaseTarget before the second stage, the chase can begin in the same frame.
// While the member is still running the method returns early; otherwise it ends by giving the legs
// a zero move.
void AICharacterControl::Update() {
  eng::Transform* self = thisTrans.get();
  if (!self) return;
  eng::Transform* tgt = target.get();

  if (waitForTargetInRange && tgt) {
    const float d = eng::Vector3::Distance(self->position(), tgt->position());
    // The flag lets the particle play once, although the player may cross this wider ring several
    // times before he is detected.
    if (!isWarningParticlePlayed && d < targetDetectRange + kWarningMargin) {
      isWarningParticlePlayed = true;
      if (eng::ParticleSystem* ps = warningParticle.get()) ps->Play();
    }
    if (d < targetDetectRange) {
      PlayDistressClip();
      StartCoroutine(PlayDistressSound());
      isChaseTarget = true;
      // Clearing this closes the detection branch, so the shout and its repeating routine start
      // once per arming.
      waitForTargetInRange = false;
      if (eng::Animator* anim = thisAnim.get()) {
        // An idle asked for just before the chase must not play once the member runs.
        anim->ResetTrigger(kSetIdleHash);
        anim->SetTrigger(kResetGroundIdleHash);
      }
    }
  }

  eng::NavMeshAgent* nav = agent.get();
  ThirdPersonCharacter* legs = character.get();
  if (isChaseTarget && !isAttacked && nav) {
    if (tgt) nav->SetDestination(tgt->position());
    const float r = nav->remainingDistance();
    // Speed falls in steps as the path shortens: 3.5 beyond 5, 2.5 beyond 3 up to 5, and 1.15
    // below 1.4. Between 1.4 and 3 no case applies and the last speed stays, so a chaser closing
    // in from 4 keeps 2.5 until it is nearly there, and one that slowed down keeps 1.15 until the
    // gap exceeds 3.
    if (r < 1.4f) nav->SetSpeed(1.15f);
    else if (r > 5.f) nav->SetSpeed(3.5f);
    else if (r > 3.f) nav->SetSpeed(2.5f);

    if (r > nav->stoppingDistance()) {
      if (legs) legs->Move(nav->desiredVelocity());
      return;
    }
    if (isPlayerEscaped) {
      StopCharAndPlayWinAnim();
    } else if (tgt && FlatDistance(self->position(), tgt->position()) < nav->stoppingDistance()) {
      diveRoutine_ = StartCoroutine(DiveToPlayer());
    }
  }
  if (legs) legs->Move(eng::Vector3::Zero());
}

// The first shout comes from Update, so this waits before repeating it. The loop ends at the first
// check that finds the chase over.
eng::Routine AICharacterControl::PlayDistressSound() {
  co_await eng::WaitForSeconds(static_cast<float>(eng::Random::Range(3, 6)));
  while (isChaseTarget) {
    PlayDistressClip();
    co_await eng::WaitForSeconds(static_cast<float>(eng::Random::Range(3, 6)));
  }
}

void AICharacterControl::SetRagdoll(bool limp) {
  eng::SetRagdollFallen(limp, radgollColldiers, radgollBody, limbRestPoses_);
}

void AICharacterControl::MakeBodySimulated() {
  eng::Rigidbody* body = mainBody.get();
  if (!body) return;
  body->SetIsKinematic(false);
  // A kinematic body that was just carried to its place (a placement, the jump back at a
  // continue) would keep that move's speed and fly off.
  body->SetVelocity(eng::Vector3::Zero());
}

// Reverses what a dive does to the main collider and the animator: the narrowed radius, the
// shrunken height and both being disabled.
void AICharacterControl::StandUpColliders() {
  if (eng::Animator* anim = thisAnim.get()) anim->SetEnabled(true);
  if (eng::CapsuleCollider* col = mainCollider.get()) {
    col->SetEnabled(true);
    col->SetHeight(kStandingHeight);
    col->SetRadius(kStandingRadius);
  }
}

// Slides the member to the dive point, lets it go limp, and after three seconds has it get up
// unless the player has crashed. The flags are set before the first wait: isAttacked and the
// cleared isChaseTarget keep Update from steering or starting a second dive, and isCrashed marks
// the member for OnRewardVideo.
eng::Routine AICharacterControl::DiveToPlayer() {
  if (PlayerDetectTrigger* trigger = thisDetectTrigger.get()) trigger->isAttacked = true;
  isAttacked = true;
  isCrashed = true;
  isChaseTarget = false;
  if (eng::AudioSource* source = thisAudioSource.get()) source->Stop();
  // An enabled agent moves the transform itself and would work against the slide.
  if (eng::NavMeshAgent* nav = agent.get()) nav->SetEnabled(false);
  if (eng::Animator* anim = thisAnim.get()) anim->SetTrigger(kDiveHash);

  eng::Transform& self = transform();
  eng::Vector3 divePoint = self.position();
  if (eng::Transform* tgt = target.get()) {
    const PlayerControl* player = tgt->gameObject().GetComponent<PlayerControl>();
    divePoint = player ? player->GetDiveTarget() : tgt->position();
  }
  // Levelled to the member's own height, so the slide runs along the ground.
  divePoint.y = self.position().y;

  if (eng::CapsuleCollider* col = mainCollider.get()) col->SetRadius(kDivingRadius);

  const float step = diveSpeed * eng::Time::fixedDeltaTime();
  float remaining = eng::Vector3::Distance(self.position(), divePoint);
  // The budget is the steps the distance needs plus the margin: 1.21 units at 0.02 a step need 61,
  // so at most 86 are taken. A zero step gives no budget and the slide is skipped.
  int stepsLeft = step > 0 ? static_cast<int>(std::ceil(remaining / step)) + kDiveStepMargin : 0;
  while (remaining > kDiveArrival && stepsLeft-- > 0) {
    self.SetPosition(eng::Vector3::MoveTowards(self.position(), divePoint, step));
    // The body's height can change while it slides. Without following it, the height difference
    // would count as remaining distance and could keep the loop from seeing its arrival.
    divePoint.y = self.position().y;
    remaining = eng::Vector3::Distance(self.position(), divePoint);
    co_await GlobalClass::update_FixedUpdate;
    // Shrinks once per physics step: from 1.6 at the default 0.1 the height reaches zero after
    // about 16 steps, and the clamp holds it there.
    if (eng::CapsuleCollider* col = mainCollider.get())
      col->SetHeight(std::clamp(col->height() - heightReductionSpeed, 0.f, kMaxColliderHeight));
  }

  SetRagdoll(true);
  co_await GlobalClass::update_FixedUpdate;

  if (eng::Animator* anim = thisAnim.get()) anim->SetEnabled(false);
  if (eng::CapsuleCollider* col = mainCollider.get()) col->SetEnabled(false);
  // The limbs are simulated from here on, so the main body is taken out of the simulation.
  if (eng::Rigidbody* body = mainBody.get()) body->SetIsKinematic(true);

  co_await eng::WaitForSeconds(3.f);

  const PlayerControl* player = target ? target->gameObject().GetComponent<PlayerControl>() : nullptr;
  // If the player has crashed, the member stays down with isCrashed still set until a continue or
  // a reset. If the target is gone, it gets up.
  if (!player || !player->isCrashed) respawnRoutine_ = StartCoroutine(RespawnAiChar(false));
}

// With true the member first returns to the pose recorded by InitChar; with false it gets up where
// it lies. The work is spread over several frames, and the flags change last, so Update cannot
// steer before the agent is enabled again. Both ways resume the chase directly, without waiting
// for the player to come into range.
eng::Routine AICharacterControl::RespawnAiChar(bool isOnRewardVideo) {
  if (isOnRewardVideo) {
    transform().SetLocalPosition(initPos);
    transform().SetLocalEulerAngles(initRot);
  }
  // Standing up reverses every step of the fall, the limbs included, whichever way it comes.
  SetRagdoll(false);
  co_await GlobalClass::update_EOF;

  MakeBodySimulated();
  StandUpColliders();
  co_await GlobalClass::update_EOF;

  if (eng::Animator* anim = thisAnim.get()) anim->SetTrigger(kResetGroundIdleHash);
  if (eng::NavMeshAgent* nav = agent.get()) nav->SetEnabled(true);
  co_await GlobalClass::update_EOF;

  isChaseTarget = true;
  isAttacked = false;
  isCrashed = false;
  if (PlayerDetectTrigger* trigger = thisDetectTrigger.get()) {
    // DiveToPlayer set the trigger's isAttacked; it is cleared together with the member's own flag
    // so that the two agree.
    trigger->isAttacked = false;
    trigger->isPlayerDetected = false;
  }
}

// Clearing isChaseTarget stops Update's steering and lets the shouting routine run out. The agent
// gives way to the obstacle, and the kinematic body cannot be pushed out of its place by others.
void AICharacterControl::StopCharAndPlayWinAnim() {
  isChaseTarget = false;
  if (eng::AudioSource* source = thisAudioSource.get()) source->Stop();
  if (ThirdPersonCharacter* legs = character.get()) legs->Move(eng::Vector3::Zero());
  StartCoroutine(WinRoutine());
  if (eng::NavMeshObstacle* obstacle = navObstacle.get()) obstacle->SetEnabled(true);
  if (eng::NavMeshAgent* nav = agent.get()) nav->SetEnabled(false);
  if (eng::Rigidbody* body = mainBody.get()) body->SetIsKinematic(true);
}

eng::Routine AICharacterControl::WinRoutine() {
  for (;;) {
    if (eng::Animator* anim = thisAnim.get()) {
      anim->SetFloat(kWinAnimIndexHash, static_cast<float>(eng::Random::Range(1, 8)));
      anim->SetTrigger(kSetWinHash);
    }
    co_await GlobalClass::update_EOF;
    co_await eng::WaitForSeconds(static_cast<float>(eng::Random::Range(3, 6)));
  }
}

// The random extra makes the chasers halt at different distances instead of on one ring: a
// stopping distance of 1 becomes something between 1.5 and 3. Update begins the celebration only
// when a chaser gets that close. ResetAi restores the template's distance.
void AICharacterControl::OnPlayerEscape() {
  isPlayerEscaped = true;
  if (eng::NavMeshAgent* nav = agent.get())
    nav->SetStoppingDistance(nav->stoppingDistance() + eng::Random::Range(0.5f, 2.f));
}

// isCrashed stays set from the start of a dive to the very end of getting up, so this also catches
// members that are halfway through either. Members that have not dived go on undisturbed.
void AICharacterControl::OnRewardVideo() {
  if (!isCrashed) return;
  // The continue supersedes a slide or a get-up still under way.
  StopCoroutine(diveRoutine_);
  StopCoroutine(respawnRoutine_);
  diveRoutine_ = {};
  respawnRoutine_ = StartCoroutine(RespawnAiChar(true));
}

// Caching comes first because a member may be reset before its Start, and the values restored
// below would otherwise still be the defaults. The release to the pool comes last, once the body,
// agent and limbs are back in their template state.
void AICharacterControl::ResetAi() {
  CacheComponents();
  isPlayerEscaped = false;
  isAttacked = false;
  isCrashed = false;
  isChaseTarget = false;
  isWarningParticlePlayed = false;
  waitForTargetInRange = false;
  if (PlayerDetectTrigger* trigger = thisDetectTrigger.get()) {
    trigger->isAttacked = false;
    trigger->isPlayerDetected = false;
  }
  StandUpColliders();
  if (eng::NavMeshAgent* nav = agent.get()) {
    nav->SetEnabled(false);
    // A member drawn again starts like a fresh one, not at its last celebration's distance.
    nav->SetStoppingDistance(templateStoppingDistance_);
    nav->SetSpeed(templateSpeed_);
  }
  if (eng::NavMeshObstacle* obstacle = navObstacle.get()) obstacle->SetEnabled(false);
  if (eng::Rigidbody* body = mainBody.get()) body->SetIsKinematic(templateKinematic_);
  SetRagdoll(false);
  target.reset();

  TemplatePool* pool = _pool.get();
  // A member that did not come from a pool is still fully reset; it just stays where it is.
  if (!pool) {
    eng::Log::Warning("Crowd: " + gameObject().name() + " has no pool to go back to", &gameObject());
    return;
  }
  pool->ReleaseInstance(transform());
}

// Only logs what a diving or fallen member touches; no state changes here.
void AICharacterControl::OnTriggerEnter(eng::Collider& other) {
  if (isAttacked) eng::Log::Info(other.gameObject().name(), &gameObject());
}

}  // namespace game
