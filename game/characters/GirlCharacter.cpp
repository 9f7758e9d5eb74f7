/*
 * Runs the carried character from idling through the grab to a crash, a continue or the return to
 * the pool. Idle changes and cries are coroutine loops that stop through a flag or a newer
 * generation number, both read only when a loop wakes. StartSteal ends the idling, OnPickTrigger
 * starts the cries, and OnCrashDetect swaps the animator for the ragdoll, which OnRewardVideo
 * undoes.
 */
#include "game/characters/GirlCharacter.h"

#include "eng/animation/AnimatorHash.h"
#include "eng/core/Engine.h"
#include "eng/tween/Tweens.h"
#include "game/flow/GlobalClass.h"
#include "game/level/TemplatePool.h"

namespace game {
namespace {

constexpr int kIdle = eng::AnimatorHash("Idle");
constexpr int kLiftGirl = eng::AnimatorHash("LiftGirl");
constexpr int kProtest1 = eng::AnimatorHash("Protest1");
constexpr int kProtest2 = eng::AnimatorHash("Protest2");
constexpr float kPickUpLookOffset = 0.25f;

}  // namespace

std::function<eng::AudioClipPtr(int)> GirlCharacter::femaleDistressClip;

ENG_METHOD_TABLE(GirlCharacter, eng::Component, eng::Bind(TemplatePool::kOnPoolCreate, &GirlCharacter::OnPoolCreate))

void GirlCharacter::RemapRefs(eng::RefRemap& r) {
  r(notifGo);
  r(hairGo);
  r(radgollColldiers);
  r(radgollBody);
  r(thisAnim);
  r(initParent);
  r(thisAudioSource);
}

// The rest poses are taken before any fall can move the limbs; SetRagdoll passes them on at each
// switch.
void GirlCharacter::Awake() { limbRestPoses_ = eng::CaptureLimbPoses(radgollBody); }

void GirlCharacter::Start() {
  thisAnim = eng::Ref<eng::Animator>(gameObject().GetComponent<eng::Animator>());
  thisAudioSource = eng::Ref<eng::AudioSource>(gameObject().GetComponent<eng::AudioSource>());
  // Remembered because the carry changes her parent; a crash hands her back to this one.
  initParent = eng::Ref<eng::Transform>(transform().parent());
}

void GirlCharacter::OnPoolCreate(TemplatePool* pool) { _pool = eng::Ref<TemplatePool>(pool); }

void GirlCharacter::InitGirl() { StartCoroutine(IdleRoutine()); }

void GirlCharacter::SetHair(int hair) {
  for (size_t i = 0; i < hairGo.size(); ++i)
    if (eng::GameObject* h = hairGo[i].get()) h->SetActive(static_cast<int>(i) == hair);
}

int GirlCharacter::GetIndexForHair() const {
  for (size_t i = 0; i < hairGo.size(); ++i)
    if (const eng::GameObject* h = hairGo[i].get(); h && h->activeSelf()) return static_cast<int>(i);
  return -1;
}

eng::Routine GirlCharacter::IdleRoutine() {
  // A loop started again (the level's start-up and a builder's InitGirl both start one) replaces
  // the running one instead of doubling the idle changes.
  const int generation = ++idleGeneration_;
  isInIdle = true;
  while (isInIdle && generation == idleGeneration_) {
    if (eng::Animator* anim = thisAnim.get()) anim->SetInteger(kIdle, eng::Random::Range(1, 3));
    co_await GlobalClass::update_EOF;
    // Back to 0 after a short wait, so each idle change is a pulse and not a lasting value.
    if (eng::Animator* anim = thisAnim.get()) anim->SetInteger(kIdle, 0);
    co_await eng::WaitForSeconds(static_cast<float>(eng::Random::Range(5, 9)));
  }
}

void GirlCharacter::StartSteal(eng::Transform& playerTarget) {
  isInIdle = false;
  if (eng::GameObject* marker = notifGo.get()) marker->SetActive(false);
  StartCoroutine(TurnToPickUpPos(&playerTarget));
}

eng::Routine GirlCharacter::TurnToPickUpPos(eng::Transform* playerTarget) {
  // Held as a Ref because the player may be gone by the time the wait ends.
  eng::Ref<eng::Transform> player(playerTarget);
  co_await GlobalClass::update_EOF;
  if (eng::Transform* p = player.get()) {
    eng::Vector3 point = p->position() - p->right() * kPickUpLookOffset;
    point.y = transform().position().y;  // she turns, she does not lean
    // A point closer than 0.0001 units gives no usable direction, so she keeps her heading.
    if ((point - transform().position()).SqrMagnitude() > 1e-8f) transform().LookAt(point);
  }
}

void GirlCharacter::OnPickTrigger() {
  PlayClip(femaleDistressClip ? femaleDistressClip(0) : nullptr);
  if (eng::Animator* anim = thisAnim.get()) anim->SetTrigger(kLiftGirl);
  StartCoroutine(PlayDistressAnim());
}

eng::Routine GirlCharacter::PlayDistressAnim() {
  // Only the newest loop protests: one left over from before a crash, still asleep when a
  // continue starts the next, ends at its wake-up instead of doubling her cries.
  const int generation = ++protestGeneration_;
  isKidnapped = true;
  while (true) {
    co_await eng::WaitForSeconds(static_cast<float>(eng::Random::Range(3, 4)));
    // After a crash and a quick continue isKidnapped is true again, but the old loop holds 1 while
    // the counter is 2, so it ends here.
    if (!isKidnapped || generation != protestGeneration_) co_return;
    PlayClip(femaleDistressClip ? femaleDistressClip(-1) : nullptr);
    if (eng::Animator* anim = thisAnim.get()) anim->SetTrigger(eng::Random::value() > 0.5f ? kProtest1 : kProtest2);
  }
}

void GirlCharacter::OnCrashDetect() {
  isKidnapped = false;
  // The animator goes off before the ragdoll starts, so that the two do not both drive the limbs.
  if (eng::Animator* anim = thisAnim.get()) anim->SetEnabled(false);
  // The player's pick-up tweens may still be pulling her to his shoulder; left running, they would
  // drag her after the change of parent.
  eng::Tweens::Kill(transform());
  transform().SetParent(initParent.get(), true);
  SetRagdoll(true);
}

void GirlCharacter::OnPlayerEscape() { isKidnapped = false; }

void GirlCharacter::OnRewardVideo() {
  if (eng::Animator* anim = thisAnim.get()) anim->SetEnabled(true);
  SetRagdoll(false);
  StartCoroutine(PlayDistressAnim());
}

void GirlCharacter::ResetGirl() {
  isKidnapped = false;
  // A cry loop still asleep now holds an old number, so it ends even if isKidnapped is set again
  // before it wakes.
  ++protestGeneration_;
  if (eng::Animator* anim = thisAnim.get()) anim->SetEnabled(true);
  if (eng::GameObject* marker = notifGo.get()) marker->SetActive(true);
  SetRagdoll(false);
  // Released last, once the animator, marker and limbs are restored. Without a pool she simply
  // stays in the scene.
  if (TemplatePool* pool = _pool.get()) pool->ReleaseInstance(transform());
}

void GirlCharacter::SetRagdoll(bool fallen) {
  eng::SetRagdollFallen(fallen, radgollColldiers, radgollBody, limbRestPoses_);
}

void GirlCharacter::PlayClip(eng::AudioClipPtr clip) {
  eng::AudioSource* source = thisAudioSource.get();
  // Leaving before SetClip means an empty answer from the hook does not cut off a cry already
  // playing.
  if (!source || !clip) return;
  source->SetClip(std::move(clip));
  source->Play();
}

}  // namespace game
