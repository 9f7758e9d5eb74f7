/*
 * Answers the player's trigger contacts in two stages: the first switches off the approach
 * collider and starts a coroutine that raises the object, and a later one hands over the escape if
 * he is carrying. Two flags keep either stage from repeating until ResetHeli clears them. Start
 * registers the object with the play manager, which needs it for that reset.
 */
#include "game/characters/EscapeHelicopter.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/characters/PlayerControl.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GlobalClass.h"

namespace game {

void EscapeHelicopter::RemapRefs(eng::RefRemap& r) {
  r(initCollider);
  r(thisTrans);
}

EscapeHelicopter* EscapeHelicopter::FindUnder(eng::Transform& root) {
  // An inactive root rules out its whole branch, since nothing below it can be active in the
  // hierarchy.
  if (!root.gameObject().activeInHierarchy()) return nullptr;
  if (EscapeHelicopter* h = root.gameObject().GetComponent<EscapeHelicopter>(); h && h->enabled()) return h;
  for (eng::Transform* child : root.children())
    if (EscapeHelicopter* h = FindUnder(*child)) return h;
  return nullptr;
}

EscapeHelicopter* EscapeHelicopter::FindInScene() {
  eng::Engine* e = eng::Engine::TryGet();
  return e ? e->FindObjectOfType<EscapeHelicopter>() : nullptr;
}

void EscapeHelicopter::Start() {
  thisTrans = eng::Ref<eng::Transform>(transform());
  // The main-scene builder resets the helicopter it registered when it clears its level.
  if (GamePlayManager* gm = GamePlayManager::Instance()) gm->thisHeli = eng::Ref<EscapeHelicopter>(this);
}

void EscapeHelicopter::ResetHeli() {
  if (eng::Collider* c = initCollider.get()) c->SetEnabled(true);
  isTakeoffTrigger = false;
  isFinalTrigger = false;
}

void EscapeHelicopter::OnTriggerEnter(eng::Collider& other) {
  eng::GameObject& go = other.gameObject();
  PlayerControl* entering = go.GetComponent<PlayerControl>();
  if (go.layer() != kPlayerLayer || !entering) return;
  eng::Log::Info("Heli Trigger Enter", &gameObject());
  if (!isTakeoffTrigger) {
    isTakeoffTrigger = true;
    if (eng::Collider* c = initCollider.get()) c->SetEnabled(false);
    StartCoroutine(MoveToPos(transform().position() + eng::Vector3::Up() * kLiftHeight));
    // The contact that starts the lift-off does not also count as the escape, even when he is
    // already carrying her.
    return;
  }
  PlayerControl* player = PlayerControl::LevelPlayer();
  // The one who touched the trigger stands in when no level player is found.
  if (!player) player = entering;
  if (!isFinalTrigger && player->isPickedUp) {
    isFinalTrigger = true;
    player->OnEscape(transform());
  }
}

eng::Routine EscapeHelicopter::MoveToPos(eng::Vector3 pos) {
  // A squared distance of 0.02 is about 0.14 units, so the 3 unit climb at 2 units per second ends
  // after roughly 1.43 s, slightly short of the goal.
  while ((transform().position() - pos).SqrMagnitude() > kArrivedSqrDistance) {
    transform().SetPosition(eng::Vector3::MoveTowards(transform().position(), pos, kLiftSpeed * eng::Time::deltaTime()));
    co_await GlobalClass::update_EOF;
  }
}

}  // namespace game
