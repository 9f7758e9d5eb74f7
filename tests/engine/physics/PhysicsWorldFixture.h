#pragma once
// A world with a few builders for the physics tests: a ground slab whose top is y = 0, bodies,
// and shapes attached to them, plus helpers that count the contact events of a step.
#include <gtest/gtest.h>

#include <vector>

#include "eng/physics/PhysicsWorld.h"

namespace physics_test {

using namespace eng;

inline constexpr float kDt = 0.02f;

class PhysicsWorldFixture : public ::testing::Test {
 protected:
  ColliderId Ground(int layer = 0) {
    ColliderDef d;
    d.halfExtents = {50, 0.5f, 50};
    d.localPosition = {0, -0.5f, 0};
    d.layer = layer;
    return world.CreateCollider(d);
  }

  BodyId Body(Vector3 position, bool kinematic = false, float mass = 1) {
    BodyDef d;
    d.position = position;
    d.kinematic = kinematic;
    d.mass = mass;
    return world.CreateBody(d);
  }

  ColliderId Sphere(BodyId body, float radius, bool trigger = false, int layer = 0, Vector3 offset = {}) {
    ColliderDef d;
    d.shape = ShapeType::Sphere;
    d.radius = radius;
    d.body = body;
    d.isTrigger = trigger;
    d.layer = layer;
    d.localPosition = offset;
    return world.CreateCollider(d);
  }

  ColliderId Box(BodyId body, Vector3 halfExtents, bool trigger = false, int layer = 0, Vector3 offset = {}) {
    ColliderDef d;
    d.halfExtents = halfExtents;
    d.body = body;
    d.isTrigger = trigger;
    d.layer = layer;
    d.localPosition = offset;
    return world.CreateCollider(d);
  }

  ColliderId Capsule(BodyId body, float radius, float height, bool trigger = false, int layer = 0,
                     Vector3 center = {}) {
    ColliderDef d;
    d.shape = ShapeType::Capsule;
    d.radius = radius;
    d.height = height;
    d.center = center;
    d.body = body;
    d.isTrigger = trigger;
    d.layer = layer;
    return world.CreateCollider(d);
  }

  void Run(int steps) {
    for (int i = 0; i < steps; ++i) world.Step(kDt);
  }

  // Every event of `steps` steps, in order.
  std::vector<ContactEvent> Record(int steps) {
    std::vector<ContactEvent> all;
    for (int i = 0; i < steps; ++i) {
      world.Step(kDt);
      all.insert(all.end(), world.ContactEvents().begin(), world.ContactEvents().end());
    }
    return all;
  }

  static bool Involves(const ContactEvent& e, ColliderId a, ColliderId b) {
    return (e.colliderA == a && e.colliderB == b) || (e.colliderA == b && e.colliderB == a);
  }

  static int Count(const std::vector<ContactEvent>& events, ContactKind kind, ColliderId a, ColliderId b) {
    int n = 0;
    for (const ContactEvent& e : events)
      if (e.kind == kind && Involves(e, a, b)) ++n;
    return n;
  }

  // Events of the last step about the pair.
  int CountNow(ContactKind kind, ColliderId a, ColliderId b) const { return Count(world.ContactEvents(), kind, a, b); }

  PhysicsWorld world;
};

}  // namespace physics_test
