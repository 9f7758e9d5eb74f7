#pragma once
// The character the player grabs and carries to the helicopter. She idles with a marker until
// the player touches her, turns to him, is lifted in step with his lift, then struggles and cries
// out at random intervals. A crash drops her as a ragdoll where the player fell; a continue puts
// her back on his shoulder. She has no locomotion: once grabbed she rides the player's anchor.
#include <functional>
#include <string>
#include <vector>

#include "eng/animation/Animator.h"
#include "eng/audio/AudioClip.h"
#include "eng/audio/AudioSource.h"
#include "eng/core/Component.h"
#include "eng/core/GameObject.h"
#include "eng/core/Transform.h"
#include "eng/physics/Collider.h"
#include "eng/physics/Ragdoll.h"
#include "eng/physics/Rigidbody.h"

namespace game {

class TemplatePool;

class GirlCharacter : public eng::Component {
 public:
  ENG_COMPONENT(GirlCharacter)
  ENG_METHODS()

  // Her voice comes from the audio manager's female distress clips; until it offers them they
  // are reached through this hook (index 0 is the first cry at the lift; -1 asks for a random
  // one). An empty hook, or an empty answer, leaves her silent.
  static std::function<eng::AudioClipPtr(int index)> femaleDistressClip;

  // Configuration (set on the template).
  std::string girlId;
  eng::Ref<eng::GameObject> notifGo;
  std::vector<eng::Ref<eng::GameObject>> hairGo;
  std::vector<eng::Ref<eng::Collider>> radgollColldiers;
  std::vector<eng::Ref<eng::Rigidbody>> radgollBody;

  // Run state.
  bool isInIdle = false;
  bool isKidnapped = false;

  // Cached before the first frame.
  eng::Ref<eng::Animator> thisAnim;
  eng::Ref<eng::Transform> initParent;
  eng::Ref<eng::AudioSource> thisAudioSource;
  eng::Ref<TemplatePool> _pool;

  void Awake() override;
  void Start() override;
  void RemapRefs(eng::RefRemap& r) override;

  void OnPoolCreate(TemplatePool* pool);
  void InitGirl();
  void SetHair(int hair);
  int GetIndexForHair() const;
  void StartSteal(eng::Transform& playerTarget);
  void OnPickTrigger();
  void OnCrashDetect();
  void OnPlayerEscape();
  void OnRewardVideo();
  void ResetGirl();

  eng::Routine IdleRoutine();
  eng::Routine TurnToPickUpPos(eng::Transform* playerTarget);
  eng::Routine PlayDistressAnim();

 private:
  void SetRagdoll(bool fallen);
  void PlayClip(eng::AudioClipPtr clip);

  int idleGeneration_ = 0;
  int protestGeneration_ = 0;
  eng::LimbRestPoses limbRestPoses_;
};

}  // namespace game
