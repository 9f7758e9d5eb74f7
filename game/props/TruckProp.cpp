/*
 * Keeps a truck body parked to one side and, on activation, drives it back to the position it had
 * in the template while its engine sound plays. Awake records that position, and a reset parks the
 * body again so the drive can be repeated.
 */
#include "game/props/TruckProp.h"

#include <cmath>

#include "eng/audio/AudioSource.h"
#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "eng/core/Log.h"
#include "game/flow/GlobalClass.h"

namespace game {
namespace {
constexpr float kDefaultMoveSpeed = 10.f;
}

void TruckProp::RemapRefs(eng::RefRemap& remap) {
  DynamicPropBase::RemapRefs(remap);
  remap(moveTarget);
  remap(thisAudio);
}

void TruckProp::ParkAside() {
  eng::Transform* body = moveTarget.get();
  if (!body) return;
  // Along the body's own right within the prop, so a prop placed at any heading parks (and
  // drives in) from its side.
  body->SetLocalPosition(body->localRotation() * eng::Vector3::Right() * kParkDistance);
}

void TruckProp::Awake() {
  DynamicPropBase::Awake();
  // The negated test also catches NaN, for which every comparison is false; infinity needs the
  // separate check.
  if (!(moveSpeed > 0) || !std::isfinite(moveSpeed)) {
    eng::Log::Warning("Props: " + gameObject().name() + " moveSpeed " + std::to_string(moveSpeed) +
                      " would never arrive; using " + std::to_string(kDefaultMoveSpeed));
    moveSpeed = kDefaultMoveSpeed;
  }
  // Read before parking, which overwrites the local position that the drive later aims for.
  if (eng::Transform* body = moveTarget.get()) initPos = body->localPosition();
  ParkAside();
  thisAudio = eng::Ref<eng::AudioSource>(gameObject().GetComponentInChildren<eng::AudioSource>(true));
}

void TruckProp::ActivateProp() {
  DynamicPropBase::ActivateProp();
  StartCoroutine(MoveToPos(initPos));
}

void TruckProp::ResetProp() {
  ParkAside();
  DynamicPropBase::ResetProp();
}

eng::Routine TruckProp::MoveToPos(eng::Vector3 pos) {
  if (eng::AudioSource* engine = thisAudio.get()) engine->Play();
  while (moveTarget && (moveTarget->localPosition() - pos).SqrMagnitude() > kArriveSqrDistance) {
    moveTarget->SetLocalPosition(
        eng::Vector3::MoveTowards(moveTarget->localPosition(), pos, moveSpeed * eng::Time::deltaTime()));
    co_await GlobalClass::update_EOF;
  }
  if (eng::AudioSource* engine = thisAudio.get()) engine->Stop();
  // The loop stops within about 0.14 units of the target, the square root of 0.02, so the last gap
  // is closed by setting the position outright.
  if (eng::Transform* body = moveTarget.get()) body->SetLocalPosition(pos);
}

}  // namespace game
