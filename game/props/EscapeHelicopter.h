#pragma once
// The goal of every level, one of its props. The player's first contact with its approach zone
// starts the lift-off; a later contact while he carries the carried character hands him the
// escape. It is also the reference point of the distance bar.
#include "eng/core/Component.h"
#include "eng/core/Math.h"
#include "eng/core/Transform.h"
#include "eng/physics/Collider.h"

namespace game {

class EscapeHelicopter : public eng::Component {
 public:
  ENG_COMPONENT(EscapeHelicopter)

  static constexpr int kPlayerLayer = 7;
  static constexpr float kLiftHeight = 3.f;
  static constexpr float kLiftSpeed = 2.f;  // units per second
  static constexpr float kArrivedSqrDistance = 0.02f;

  bool isTakeoffTrigger = false;
  bool isFinalTrigger = false;
  eng::Ref<eng::Collider> initCollider;  // the approach zone, a trigger volume
  eng::Ref<eng::Transform> thisTrans;

  // The first active helicopter under `root` (itself first, then depth first), or null.
  static EscapeHelicopter* FindUnder(eng::Transform& root);
  // The first active helicopter in the loaded scenes, or null.
  static EscapeHelicopter* FindInScene();

  void Start() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void RemapRefs(eng::RefRemap& r) override;

  // How far `point` stands outside the helicopter's drawn parts: each part's mesh bounds, a
  // spinning part (the rotor) as the disc it sweeps; 0 on or inside one. The escape view keeps
  // the camera more than its near distance away.
  float BodyClearance(eng::Vector3 point) const;

  void ResetHeli();
  eng::Routine MoveToPos(eng::Vector3 pos);
};

}  // namespace game
