#pragma once
// Poses a character's limb objects from its animator every frame, after the animation step: the
// clips are data without bone curves, so the look of breathing, running, carrying, the lift, the
// protests, the dive, the celebrations and holding a camera is made here from the playing states,
// the "Forward" amount and the second layer's weight. Limbs are found by name among the object's
// descendants ("Hips", "Spine", "Head", the arms and legs under their usual names); each turns
// about its joint, `armPivotAbove` / `legPivotAbove` above its origin. While any limb's body is
// simulated (the ragdoll) the pose keeps its hands off.
#include <array>

#include "eng/core/Component.h"
#include "eng/core/Math.h"

namespace eng {
class Animator;
class Rigidbody;
class Transform;
}  // namespace eng

namespace game {

class CharacterPose : public eng::Component {
 public:
  ENG_COMPONENT(CharacterPose)
  enum Bone { kHips, kSpine, kHead, kArmL, kArmR, kLegL, kLegR, kBoneCount };

  CharacterPose() = default;
  // Settings only: a copy finds its own limbs.
  CharacterPose(const CharacterPose& o);

  // Seconds of one stride at a forward amount of 1.
  float cycleLength = 0.8f;
  float armPivotAbove = 0;
  float legPivotAbove = 0;

  // The stride phase in radians (grows while the character moves).
  float phase() const { return phase_; }
  // The limb found for a role, or null.
  eng::Transform* bone(Bone b) const { return bones_[static_cast<size_t>(b)].t; }
  // True while a limb is simulated, so nothing was posed this frame.
  bool ragdolled() const { return ragdolled_; }

  void Awake() override;
  void LateUpdate() override;

 private:
  struct BoneState {
    eng::Transform* t = nullptr;
    eng::Rigidbody* body = nullptr;
    eng::Vector3 restPosition{};
    eng::Quaternion restRotation{};
    eng::Vector3 pivot{};  // the joint, in the parent's space at rest
  };
  struct Pose {
    std::array<eng::Vector3, kBoneCount> euler{};  // degrees about each bone's joint
    eng::Vector3 offset{};                         // the whole body, in the parent's space
  };

  void Bind();
  Pose Evaluate(const eng::Animator& animator, float dt);
  void Apply(const Pose& pose);

  std::array<BoneState, kBoneCount> bones_{};
  bool bound_ = false;
  bool ragdolled_ = false;
  float phase_ = 0;
  float clock_ = 0;
  // The base layer's state as last seen, and its entry in the table of state poses (-1: none).
  int stateHash_ = 0;
  int statePose_ = -1;
  int stateVariant_ = 0;
};

}  // namespace game
