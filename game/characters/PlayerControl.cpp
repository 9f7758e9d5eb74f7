#include "game/characters/PlayerControl.h"

#include <cmath>

#include "eng/animation/AnimatorHash.h"
#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/physics/Collision.h"
#include "eng/tween/Tweens.h"
#include "game/audio/AudioManager.h"
#include "game/camera/CameraManager.h"
#include "game/characters/GirlCharacter.h"
#include "game/characters/ThirdPersonCharacter.h"
#include "game/characters/ThirdPersonUserControl.h"
#include "game/flow/EventBroker.h"
#include "game/flow/GlobalClass.h"
#include "game/flow/MainDirector.h"
#include "game/level/LevelManager.h"
#include "game/level/TrackProps.h"
#include "game/props/EscapeHelicopter.h"
#include "game/screens/TutorialManager.h"
#include "game/services/AnalyticsManager.h"

namespace game {
namespace {

constexpr int kLiftGirl = eng::AnimatorHash(PlayerControl::kLiftGirlTrigger);
constexpr const char* kOnGameOver = "OnGameOver";
constexpr float kPickUpLookOffset = 0.125f;
constexpr float kCarryTweenTime = 0.2f;
const eng::Vector3 kCarryLocalRotation{0, 180, 0};
const eng::Vector3 kContinueLocalPosition{-0.1f, 0, -0.521f};
// Below this the grab distance is treated as none: the player grabbed her at the helicopter.
constexpr float kMinEscapeDistance = 1e-4f;

int TutorialState() {
  TutorialManager* tut = TutorialManager::Instance();
  return GlobalClass::isTutorialActive && tut ? tut->currState : -1;
}

void Call(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

PlayerControl::Hooks PlayerControl::hooks;

ENG_METHOD_TABLE(PlayerControl, eng::Component, eng::Bind(kOnGameOver, &PlayerControl::OnGameOver),
                 eng::Bind("PickGirlTrigger", &PlayerControl::PickGirlTrigger),
                 eng::Bind("PickGirlComplete", &PlayerControl::PickGirlComplete),
                 eng::Bind("PlayLaughSound", &PlayerControl::PlayLaughSound))

PlayerControl* PlayerControl::LevelPlayer() {
  if (LevelManager* level = LevelManager::Instance())
    if (PlayerControl* p = level->playerControl.get()) return p;
  // A scene without a level manager (a test, an authoring scene): the first active player.
  eng::Engine* e = eng::Engine::TryGet();
  return e ? e->FindObjectOfType<PlayerControl>() : nullptr;
}

void PlayerControl::RemapRefs(eng::RefRemap& r) {
  r(girlPickupPos);
  r(mainCollider);
  r(hairGo);
  r(radgollColldiers);
  r(radgollBody);
  r(playerMidSpine);
  r(thisTrans);
  r(thisAnim);
  r(currGirlChar);
  r(thisControl);
  r(thisPersonControl);
  r(mainBody);
  r(thisAudioSource);
}

void PlayerControl::Awake() {
  eng::GameObject& go = gameObject();
  thisAnim = eng::Ref<eng::Animator>(go.GetComponentInChildren<eng::Animator>(true));
  thisControl = eng::Ref<ThirdPersonUserControl>(go.GetComponent<ThirdPersonUserControl>());
  mainBody = eng::Ref<eng::Rigidbody>(go.GetComponent<eng::Rigidbody>());
  thisAudioSource = eng::Ref<eng::AudioSource>(go.GetComponent<eng::AudioSource>());
  thisPersonControl = eng::Ref<ThirdPersonCharacter>(go.GetComponent<ThirdPersonCharacter>());
  thisTrans = eng::Ref<eng::Transform>(go.transform());
  limbRestPoses_ = eng::CaptureLimbPoses(radgollBody);
  if (ThirdPersonUserControl* control = thisControl.get()) control->isEnabled = false;
  go.SetActive(false);
}

void PlayerControl::InitPlayer() {
  gameObject().SetActive(true);
  SetUserControl(true, false);
}

void PlayerControl::ResetPlayer() {
  CancelInvoke(kOnGameOver);
  StopAllCoroutines();
  isPickedUp = false;
  isCrashed = false;
  // A reset player is a fresh player for the next level: one continue offer per level, and no
  // carrying pose with empty arms.
  isRewardVideoShown = false;
  isEscaped = false;
  liftTriggered_ = false;
  liftComplete_ = false;
  fallCrash_ = false;
  obstacleCrash_ = false;
  groundedCount_ = 0;
  groundedHead_ = 0;
  reportedOutcome_.reset();
  currGirlChar.reset();
  if (eng::Rigidbody* body = mainBody.get()) body->SetIsKinematic(false);
  if (eng::Animator* anim = thisAnim.get()) {
    anim->SetEnabled(true);
    anim->SetLayerWeight(kCarryLayer, 0);
  }
  if (eng::Collider* c = mainCollider.get()) c->SetEnabled(true);
  SetRagdoll(false);
  if (ThirdPersonUserControl* control = thisControl.get()) control->isCharPickedUp = false;
}

void PlayerControl::SetHair(int hair) {
  for (size_t i = 0; i < hairGo.size(); ++i)
    if (eng::GameObject* h = hairGo[i].get()) h->SetActive(static_cast<int>(i) == hair);
}

int PlayerControl::GetIndexForHair() const {
  for (size_t i = 0; i < hairGo.size(); ++i)
    if (const eng::GameObject* h = hairGo[i].get(); h && h->activeSelf()) return static_cast<int>(i);
  return -1;
}

eng::Vector3 PlayerControl::GetDiveTarget() const {
  if (const eng::Transform* spine = playerMidSpine.get()) return spine->position();
  return transform().position() + eng::Vector3::Up();
}

void PlayerControl::FixedUpdate() {
  if (isCrashed || isEscaped) return;
  const eng::Vector3 p = transform().position();
  if (p.y < fallCrashHeight) {
    // Off the course: nothing below would ever catch him, so the run ends here.
    fallCrash_ = true;
    OnCrash();
    return;
  }
  if (const ThirdPersonCharacter* tpc = thisPersonControl.get(); tpc && tpc->m_IsGrounded) {
    groundedTrail_[(groundedHead_ + groundedCount_) % groundedTrail_.size()] = p;
    if (groundedCount_ < groundedTrail_.size()) ++groundedCount_;
    else groundedHead_ = (groundedHead_ + 1) % groundedTrail_.size();
  }
}

void PlayerControl::Update() {
  if (!isPickedUp) return;
  const float d = eng::Vector3::Distance(transform().position(), copterPos);
  const float progress = totalEscDist > kMinEscapeDistance ? 1.f - d / totalEscDist : 1.f;
  if (hooks.updateDist) hooks.updateDist(progress);
}

void PlayerControl::OnTriggerEnter(eng::Collider& other) {
  eng::GameObject& go = other.gameObject();
  if (!isPickedUp && !isCrashed && !isEscaped)
    if (GirlCharacter* girl = go.GetComponent<GirlCharacter>()) StartGrab(*girl);
  // The grab may have changed nothing about `other`, but a handler it reached may have.
  if (other.IsAlive()) CrashTest(go);
}

void PlayerControl::OnCollisionEnter(const eng::Collision& collision) {
  if (collision.collider) CrashTest(collision.collider->gameObject());
}

void PlayerControl::CrashTest(const eng::GameObject& other) {
  if (isCrashed || other.layer() != kCrashLayer) return;
  OnCrash();
  obstacleCrash_ = isCrashed;
  if (obstacleCrash_) {
    const TrackProps* prop = other.GetComponentInParent<TrackProps>();
    crashedInto_ = prop && !prop->propId.empty() ? prop->propId : other.name();
  }
}

void PlayerControl::StartGrab(GirlCharacter& girl) {
  isPickedUp = true;
  SetUserControl(false, false);
  if (eng::Animator* anim = thisAnim.get()) anim->SetTrigger(kLiftGirl);
  currGirlChar = eng::Ref<GirlCharacter>(girl);
  girl.StartSteal(transform());
  StartCoroutine(TurnToPickUpPos(&girl.transform()));

  eng::Vector3 heliPos = transform().position();
  if (LevelManager* level = LevelManager::Instance()) heliPos = level->EscapeCopterPos();
  else if (const EscapeHelicopter* heli = EscapeHelicopter::FindInScene()) heliPos = heli->transform().position();
  heliPos.y = transform().position().y;
  copterPos = heliPos;
  totalEscDist = eng::Vector3::Distance(transform().position(), copterPos);
}

eng::Routine PlayerControl::TurnToPickUpPos(eng::Transform* girlTarget) {
  eng::Ref<eng::Transform> girl(girlTarget);
  Call(hooks.fadeOutBg);
  co_await GlobalClass::update_EOF;
  if (eng::Transform* g = girl.get()) {
    eng::Vector3 point = g->position() - g->right() * kPickUpLookOffset;
    // He turns to face her, he does not lean: the look stays level.
    point.y = transform().position().y;
    if ((point - transform().position()).SqrMagnitude() > 1e-8f) transform().LookAt(point);
  }
  if (TutorialState() == 2) Call(hooks.setNextTutorials);
}

void PlayerControl::PickGirlTrigger() {
  GirlCharacter* girl = currGirlChar.get();
  if (!girl || liftTriggered_ || isCrashed) return;
  liftTriggered_ = true;
  girl->OnPickTrigger();
}

void PlayerControl::PickGirlComplete() {
  GirlCharacter* girl = currGirlChar.get();
  if (!girl || liftComplete_ || isCrashed) return;
  liftComplete_ = true;
  if (eng::Animator* anim = thisAnim.get()) anim->SetLayerWeight(kCarryLayer, 1);
  eng::Transform& g = girl->transform();
  g.SetParent(girlPickupPos.get(), true);
  eng::Tweens::LocalMove(g, eng::Vector3::Zero(), kCarryTweenTime);
  eng::Tweens::LocalRotate(g, kCarryLocalRotation, kCarryTweenTime);
  SetUserControl(true, true);
  Call(hooks.showDistBar);
  EventBroker::CallAct_PickGirl();
  if (AudioManager* audio = AudioManager::Instance()) audio->OnGamePlayLoad(true);
  PlayLaughSound();
  if (TutorialState() == 3) Call(hooks.setCurrTutorials);
}

void PlayerControl::PlayLaughSound() {
  if (eng::AudioSource* source = thisAudioSource.get()) source->Play();
}

void PlayerControl::OnCrash() {
  // A second chaser diving onto a player already down (or a truck reaching him at the
  // helicopter) changes nothing: one failure, one outcome two seconds after the first contact.
  if (isCrashed || isEscaped) return;
  eng::Log::Info("On Crash", &gameObject());
  isCrashed = true;
  crashedInto_.clear();
  if (GirlCharacter* girl = currGirlChar.get()) girl->OnCrashDetect();
  SetUserControl(false, thisControl && thisControl->isCharPickedUp);
  if (eng::Rigidbody* body = mainBody.get()) body->SetIsKinematic(true);
  if (eng::Animator* anim = thisAnim.get()) anim->SetEnabled(false);
  if (eng::Collider* c = mainCollider.get()) c->SetEnabled(false);
  SetRagdoll(true);
  Call(hooks.fadeOutBg);
  if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->LevelFail(GlobalClass::currLevelIndex);
  Invoke(kOnGameOver, kOutcomeDelay);
}

void PlayerControl::OnEscape(eng::Transform& heliTrans) {
  if (isEscaped || isCrashed) return;
  isEscaped = true;
  if (ThirdPersonUserControl* control = thisControl.get()) control->DisableControl();
  if (GirlCharacter* girl = currGirlChar.get()) girl->OnPlayerEscape();
  if (eng::Rigidbody* body = mainBody.get()) body->SetIsKinematic(true);
  if (CameraManager* cam = CameraManager::Instance()) cam->OnPlayerEscape(transform().position(), heliTrans);
  EventBroker::CallAct_PlayerEscape();
  Call(hooks.fadeOutBg);
  Invoke(kOnGameOver, kOutcomeDelay);
}

void PlayerControl::OnRewardVideo() {
  if (!isCrashed) return;
  CancelInvoke(kOnGameOver);
  GirlCharacter* girl = currGirlChar.get();
  // Revived into the state he crashed in: carrying her if he had grabbed her, else still free
  // to go and grab her (no distance bar, no escape without her).
  isPickedUp = girl != nullptr;
  isCrashed = false;

  // Standing up in the prop or truck he ran into would crash him again the moment his collider
  // comes back: like a fall, he stands where he stood a second before.
  if ((fallCrash_ || obstacleCrash_) && groundedCount_ > 0) transform().SetPosition(groundedTrail_[groundedHead_]);
  fallCrash_ = false;
  obstacleCrash_ = false;
  if (eng::Rigidbody* body = mainBody.get()) {
    body->SetIsKinematic(false);
    body->SetVelocity(eng::Vector3::Zero());
  }
  if (eng::Animator* anim = thisAnim.get()) anim->SetEnabled(true);
  if (eng::Collider* c = mainCollider.get()) c->SetEnabled(true);
  SetRagdoll(false);

  if (girl) {
    girl->OnRewardVideo();
    eng::Transform& g = girl->transform();
    eng::Tweens::Kill(g);
    g.SetParent(girlPickupPos.get(), false);
    g.SetLocalPosition(kContinueLocalPosition);
    g.SetLocalEulerAngles(kCarryLocalRotation);
    if (!liftComplete_) FinishLiftAfterContinue();
  }
  SetUserControl(true, girl != nullptr);
  if (LevelManager* level = LevelManager::Instance()) level->OnRewardVideo();
}

void PlayerControl::FinishLiftAfterContinue() {
  // He crashed in the middle of the lift: the rest of the lift is done now, and its animation,
  // whose events would come late, is left for the carrying locomotion.
  liftTriggered_ = true;
  liftComplete_ = true;
  if (eng::Animator* anim = thisAnim.get()) {
    anim->ResetTrigger(kLiftGirl);
    anim->Play(kLocomotionState, 0);
    anim->SetLayerWeight(kCarryLayer, 1);
  }
  Call(hooks.showDistBar);
  EventBroker::CallAct_PickGirl();
  if (AudioManager* audio = AudioManager::Instance()) audio->OnGamePlayLoad(true);
  // The pick-up completes here, so the tutorial hears of it as at the lift's own end.
  if (TutorialState() == 3) Call(hooks.setCurrTutorials);
}

void PlayerControl::OnGameOver() {
  if (TutorialState() == 3) Call(hooks.setNextTutorials);
  eng::Log::Info(" On Game Over ", &gameObject());
  // The offer's timeout and a video closed unpaid may both end the run: the director hears once.
  if (reportedOutcome_) return;
  // Without a screen to make the offer the run ends at once, as a declined offer would.
  if (!isCrashed || isRewardVideoShown || !hooks.showRewardVideoScreen) {
    reportedOutcome_ = !isCrashed;
    if (MainDirector* director = MainDirector::instance()) director->OnGameOver(!isCrashed);
    return;
  }
  isRewardVideoShown = true;
  hooks.showRewardVideoScreen();
}

void PlayerControl::SetRagdoll(bool fallen) {
  eng::SetRagdollFallen(fallen, radgollColldiers, radgollBody, limbRestPoses_);
}

void PlayerControl::SetUserControl(bool enabled, bool fullRange) {
  if (ThirdPersonUserControl* control = thisControl.get()) {
    control->isEnabled = enabled;
    control->isCharPickedUp = fullRange;
  }
}

}  // namespace game
