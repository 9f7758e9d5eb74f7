/*
 * Keeps a pooled character still until the escape, then has a navigation agent plan its route
 * while ThirdPersonCharacter does the moving. The component references are looked up in Start, or
 * earlier if InitChar or OnPlayerEscape is called first. OnPlayerEscape stores the target and
 * raises isGameWin, the flag Update waits for; InitChar lowers it and enables the agent again.
 */
#include "game/characters/CameraManControl.h"

#include "eng/animation/Animator.h"
#include "eng/audio/AudioSource.h"
#include "eng/core/GameObject.h"
#include "eng/navigation/NavMeshAgent.h"
#include "eng/physics/CapsuleCollider.h"
#include "eng/physics/Rigidbody.h"
#include "game/characters/ThirdPersonCharacter.h"
#include "game/level/TemplatePool.h"

namespace game {
namespace {

// An index that matches no entry, such as -1, hides every variant. Null entries are skipped but
// still hold their place in the numbering.
void ShowOnly(const std::vector<eng::Ref<eng::GameObject>>& variants, int index) {
  for (size_t i = 0; i < variants.size(); ++i)
    if (variants[i]) variants[i]->SetActive(static_cast<int>(i) == index);
}

int FirstActive(const std::vector<eng::Ref<eng::GameObject>>& variants) {
  for (size_t i = 0; i < variants.size(); ++i)
    if (variants[i] && variants[i]->activeSelf()) return static_cast<int>(i);
  // Nothing is shown; given back to ShowOnly, -1 hides them all again.
  return -1;
}

}  // namespace

ENG_METHOD_TABLE(CameraManControl, eng::Component,
                 eng::Bind(TemplatePool::kOnPoolCreate, &CameraManControl::OnPoolCreate))

void CameraManControl::RemapRefs(eng::RefRemap& remap) {
  remap(mainCollider);
  remap(hairGo);
  remap(hatGo);
  remap(agent);
  remap(character);
  remap(thisAnim);
  remap(thisAudioSource);
  remap(thisTrans);
  remap(mainBody);
}

void CameraManControl::OnPoolCreate(TemplatePool* pool) { _pool = eng::Ref<TemplatePool>(pool); }

void CameraManControl::CacheComponents() {
  const eng::GameObject& go = gameObject();
  agent = eng::Ref<eng::NavMeshAgent>(go.GetComponentInChildren<eng::NavMeshAgent>(true));
  thisAnim = eng::Ref<eng::Animator>(go.GetComponentInChildren<eng::Animator>(true));
  thisAudioSource = eng::Ref<eng::AudioSource>(go.GetComponentInChildren<eng::AudioSource>(true));
  character = eng::Ref<ThirdPersonCharacter>(go.GetComponent<ThirdPersonCharacter>());
  mainBody = eng::Ref<eng::Rigidbody>(go.GetComponent<eng::Rigidbody>());
  // Set last, thisTrans doubles as the sign that the lookup has run.
  thisTrans = eng::Ref<eng::Transform>(transform());
}

void CameraManControl::Start() { CacheComponents(); }

void CameraManControl::SetHairAndHat(int hair, int hat) {
  ShowOnly(hairGo, hair);
  ShowOnly(hatGo, hat);
}

int CameraManControl::GetIndexForHair() const { return FirstActive(hairGo); }
int CameraManControl::GetIndexForHat() const { return FirstActive(hatGo); }

void CameraManControl::InitChar() {
  if (!thisTrans) CacheComponents();
  if (eng::Animator* anim = thisAnim.get()) anim->SetLayerWeight(kCameraHoldLayer, 1.f);
  isGameWin = false;
  if (eng::NavMeshAgent* nav = agent.get()) nav->SetEnabled(true);
}

void CameraManControl::OnPlayerEscape(eng::Transform& playerTarget) {
  if (!thisTrans) CacheComponents();
  target = eng::Ref<eng::Transform>(playerTarget);
  isGameWin = true;
  if (eng::AudioSource* source = thisAudioSource.get()) source->Stop();
  if (ThirdPersonCharacter* legs = character.get()) legs->Move(eng::Vector3::Zero());
}

void CameraManControl::Update() {
  if (!isGameWin) return;
  eng::NavMeshAgent* nav = agent.get();
  ThirdPersonCharacter* legs = character.get();
  if (!nav) return;
  // Asked for again each frame, so a moving target is followed. The offset is added along world
  // axes and does not turn with the target.
  if (eng::Transform* tgt = target.get()) nav->SetDestination(tgt->position() + offsetPos);
  const float r = nav->remainingDistance();
  // With 1.0 left he slows to 1.15; at 1.3 or more he walks at 2.25.
  nav->SetSpeed(r < kSlowDistance ? kSlowSpeed : kWalkSpeed);
  if (!legs) return;
  legs->Move(r > nav->stoppingDistance() ? nav->desiredVelocity() : eng::Vector3::Zero());
}

}  // namespace game
