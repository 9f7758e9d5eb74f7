/*
 * Connects the physics components to the world and drives each physics step. A step pushes
 * component state into the world, advances it, writes the simulated poses back to the transforms
 * and then delivers contact events to the components. The lists decide what is synced, while the
 * id tables lead from the world's results back to components. Both hold bare pointers, so
 * components must unregister before they die.
 */
#include "eng/physics/PhysicsSystem.h"

#include <algorithm>

#include "eng/core/GameObject.h"
#include "eng/physics/Collider.h"
#include "eng/physics/Collision.h"
#include "eng/physics/Joint.h"
#include "eng/physics/Rigidbody.h"

namespace eng {

namespace {

int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

enum class Phase { Enter, Stay, Exit };

Phase PhaseOf(ContactKind k) {
  switch (k) {
    case ContactKind::TriggerEnter:
    case ContactKind::CollisionEnter: return Phase::Enter;
    case ContactKind::TriggerStay:
    case ContactKind::CollisionStay: return Phase::Stay;
    default: return Phase::Exit;
  }
}

// Calls one contact step on every component of the receiving collider's object and of its
// body's object, re-checking before each call that both colliders and the receiver still live.
void DeliverSide(Collider& self, Collider& other, const ContactEvent& e, bool flipped) {
  // Handlers may destroy either collider or the receiver, so these references are tested again
  // before each call instead of trusting the pointers.
  Ref<Collider> selfRef(&self), otherRef(&other);
  std::vector<Ref<GameObject>> receivers{Ref<GameObject>(&self.gameObject())};
  // A collider on the body's own object adds no second receiver, which would get each call twice.
  if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &self.gameObject())
    receivers.emplace_back(&body->gameObject());

  const Phase phase = PhaseOf(e.kind);
  const bool trigger = IsTriggerContact(e.kind);
  for (const Ref<GameObject>& object : receivers) {
    std::vector<Ref<Component>> components;
    // The components are copied to a list first, since a handler may add or remove some during the
    // loop.
    if (GameObject* go = object.get())
      for (const auto& c : go->components()) components.emplace_back(c.get());
    for (const Ref<Component>& ref : components) {
      // Losing either collider ends the whole delivery, whereas a lost or inactive receiver below
      // is only skipped.
      if (!selfRef || !otherRef) return;
      GameObject* go = object.get();
      Component* c = ref.get();
      if (!go || !c || !go->activeInHierarchy() || go->isDestroyed()) continue;
      if (trigger) {
        if (phase == Phase::Enter) c->OnTriggerEnter(*otherRef);
        else if (phase == Phase::Stay) c->OnTriggerStay(*otherRef);
        else c->OnTriggerExit(*otherRef);
        continue;
      }
      Collision hit;
      hit.collider = otherRef.get();
      hit.rigidbody = otherRef->attachedRigidbody();
      hit.gameObject = hit.rigidbody ? &hit.rigidbody->gameObject() : &otherRef->gameObject();
      hit.thisCollider = selfRef.get();
      hit.point = e.point;
      // Both sides share one event, so the second delivery reverses its directions: a normal of
      // (0, 1, 0) reaches the other collider as (0, -1, 0).
      hit.normal = flipped ? -e.normal : e.normal;
      hit.relativeVelocity = flipped ? -e.relativeVelocity : e.relativeVelocity;
      hit.pointCount = e.pointCount;
      if (phase == Phase::Enter) c->OnCollisionEnter(hit);
      else if (phase == Phase::Stay) c->OnCollisionStay(hit);
      else c->OnCollisionExit(hit);
    }
  }
}

}  // namespace

PhysicsSystem& PhysicsSystem::Get() { return Engine::Get().GetOrAddSystem<PhysicsSystem>(); }

PhysicsSystem* PhysicsSystem::Find() {
  Engine* e = Engine::TryGet();
  return e ? e->FindSystem<PhysicsSystem>() : nullptr;
}

void PhysicsSystem::OnPhysicsStep(float dt) {
  SyncTransforms();
  world_.Step(dt);
  WriteBackBodies();
  // Contacts come last, so handlers see transforms that already hold this step's poses.
  DeliverContacts();
}

void PhysicsSystem::SyncTransforms() {
  // Bodies go first because joints and colliders look up body ids while they sync.
  for (Rigidbody* b : bodies_) b->SyncToWorld(world_);
  for (Joint* j : joints_) j->SyncToWorld(world_);
  for (Collider* c : colliders_) c->SyncToWorld(world_);
}

void PhysicsSystem::WriteBackBodies() {
  // A child's world pose is written through its parent's, so parents go first.
  std::vector<std::pair<int, Rigidbody*>> moving;
  for (Rigidbody* b : bodies_)
    if (b->isActiveAndEnabled() && !b->isKinematic()) moving.emplace_back(Depth(b->transform()), b);
  // Only depth is compared, and the stable sort keeps registration order among equals. A body at
  // depth 0 is written before one at depth 2, whose world pose would otherwise shift when its
  // ancestor moved.
  std::stable_sort(moving.begin(), moving.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [depth, body] : moving) body->SyncFromWorld(world_);
}

void PhysicsSystem::DeliverContacts() {
  // The event list stays as it is until the next step, whatever the handlers do.
  const std::vector<ContactEvent>& events = world_.ContactEvents();
  for (const ContactEvent& e : events) {
    Collider* a = FindCollider(e.colliderA);
    Collider* b = FindCollider(e.colliderB);
    // Skips events whose collider has no registered component, such as one destroyed by an earlier
    // handler.
    if (!a || !b) continue;
    DeliverSide(*a, *b, e, false);
    // Looked up afresh, because the handlers of the first side may have destroyed either collider.
    a = FindCollider(e.colliderA);
    b = FindCollider(e.colliderB);
    if (!a || !b) continue;
    DeliverSide(*b, *a, e, true);
  }
}

void PhysicsSystem::Register(Rigidbody& body) {
  // Registering again adds no second entry to the list but files the body under its current id.
  if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.push_back(&body);
  bodyById_[body.bodyId()] = &body;
}

// A body or collider is registered under the id it keeps until it leaves: found by it, not by a
// walk over the whole table (a scene's teardown unregisters thousands).
void PhysicsSystem::Unregister(Rigidbody& body) {
  std::erase(bodies_, &body);
  // The entry goes only if it still points to this body, so another one filed under the same id
  // stays.
  if (auto it = bodyById_.find(body.bodyId()); it != bodyById_.end() && it->second == &body) bodyById_.erase(it);
}

void PhysicsSystem::Register(Collider& collider) {
  if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) colliders_.push_back(&collider);
  // Contacts and ray hits find the component through this table, so the collider needs its world
  // id before it registers.
  colliderById_[collider.colliderId()] = &collider;
}

void PhysicsSystem::Unregister(Collider& collider) {
  std::erase(colliders_, &collider);
  if (auto it = colliderById_.find(collider.colliderId()); it != colliderById_.end() && it->second == &collider)
    colliderById_.erase(it);
}

void PhysicsSystem::Register(Joint& joint) {
  // Joints have no id table, since no lookup here leads from a joint id back to its component.
  if (std::find(joints_.begin(), joints_.end(), &joint) == joints_.end()) joints_.push_back(&joint);
}

void PhysicsSystem::Unregister(Joint& joint) { std::erase(joints_, &joint); }

Collider* PhysicsSystem::FindCollider(ColliderId id) const {
  auto it = colliderById_.find(id);
  return it == colliderById_.end() ? nullptr : it->second;
}

Rigidbody* PhysicsSystem::FindRigidbody(BodyId id) const {
  auto it = bodyById_.find(id);
  return it == bodyById_.end() ? nullptr : it->second;
}

}  // namespace eng
