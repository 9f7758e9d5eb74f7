#pragma once
// A camera man: stands in his place during the run and, after the escape, walks to his own spot
// near the player (the player's position plus offsetPos) and stops there.
#include <string>
#include <vector>

#include "eng/core/Component.h"
#include "eng/core/Math.h"

namespace eng {
class Animator;
class AudioSource;
class CapsuleCollider;
class NavMeshAgent;
class Rigidbody;
}  // namespace eng

namespace game {

class TemplatePool;
class ThirdPersonCharacter;

class CameraManControl : public eng::Component {
 public:
  ENG_COMPONENT(CameraManControl)
  ENG_METHODS()

  static constexpr int kCameraHoldLayer = 1;
  static constexpr float kSlowSpeed = 1.15f;
  static constexpr float kWalkSpeed = 2.25f;
  static constexpr float kSlowDistance = 1.3f;

  void RemapRefs(eng::RefRemap& remap) override;

  // Pool message "OnPoolCreate".
  void OnPoolCreate(TemplatePool* pool);
  void Start() override;
  void Update() override;

  void SetHairAndHat(int hair, int hat);
  int GetIndexForHair() const;
  int GetIndexForHat() const;
  void InitChar();
  void OnPlayerEscape(eng::Transform& playerTarget);

  // Configuration (template and level builder).
  std::string camID;
  eng::Ref<eng::CapsuleCollider> mainCollider;
  std::vector<eng::Ref<eng::GameObject>> hairGo;
  std::vector<eng::Ref<eng::GameObject>> hatGo;
  eng::Vector3 offsetPos;

  // Run-time state.
  eng::Ref<eng::NavMeshAgent> agent;
  eng::Ref<ThirdPersonCharacter> character;
  eng::Ref<eng::Transform> target;
  bool isGameWin = false;
  eng::Ref<eng::Animator> thisAnim;
  eng::Ref<eng::AudioSource> thisAudioSource;
  eng::Ref<eng::Transform> thisTrans;
  eng::Ref<eng::Rigidbody> mainBody;
  eng::Ref<TemplatePool> _pool;  // the pool this copy came from, if any

 private:
  void CacheComponents();
};

}  // namespace game
