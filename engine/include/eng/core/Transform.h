/*
 * Stores a placement as three local values plus a parent link, and keeps no field for a world
 * value. Local setters therefore only write a field, while the direction vectors, Translate and
 * the world Euler calls all go through position(), rotation() and their setters. The parent
 * pointer and the child list describe the same link from both ends, so they have to change
 * together.
 */
#pragma once
// Placement of a scene object: local position, rotation and scale under an optional parent,
// with ordered children. World values are derived through the parent chain.
#include <string_view>
#include <vector>

#include "eng/core/Component.h"
#include "eng/core/Math.h"

namespace eng {

class Transform final : public Component {
 public:
  ENG_COMPONENT(Transform)

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  // Normalized so that products of many small turns, as Rotate builds up, do not drift away from
  // unit length.
  void SetLocalRotation(Quaternion q) { localRotation_ = q.Normalized(); }
  void SetLocalScale(Vector3 s) { localScale_ = s; }
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { localRotation_ = Quaternion::Euler(e); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
  }

  Vector3 forward() const { return rotation() * Vector3::Forward(); }
  Vector3 right() const { return rotation() * Vector3::Right(); }
  Vector3 up() const { return rotation() * Vector3::Up(); }

  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return rotation().Inverse() * d; }
  Matrix4 localToWorldMatrix() const;

  void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
  // The new turn is multiplied on the right, so it acts about the object's own axes, whereas
  // Translate moves along world axes.
  void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees)); }
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 worldPoint, Vector3 up = Vector3::Up());

  Transform* parent() const { return parent_; }
  Transform& root();
  // Keeping the world placement (the default) recomputes the local values under the new parent.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  // An index out of range throws std::out_of_range; -1 also does, since the cast turns it into a
  // huge value.
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  // The live list, not a copy: loop over a copy when the body reparents or reorders children.
  const std::vector<Transform*>& children() const { return children_; }
  // Child by name; a path "a/b" walks down.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);

 private:
  friend class GameObject;
  friend class Engine;
  void DetachFromParent();

  Vector3 localPosition_{};
  Quaternion localRotation_{};
  // Starts at one because a zero scale would collapse the object to a point.
  Vector3 localScale_ = Vector3::One();
  Transform* parent_ = nullptr;
  // Plain pointers that own nothing; scenes own the objects.
  std::vector<Transform*> children_;
};

}  // namespace eng
