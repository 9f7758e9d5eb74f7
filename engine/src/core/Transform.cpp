/*
 * Places objects in a tree. Each Transform stores position, rotation and scale relative to its
 * parent, and world values are worked out on request by walking up the parents, so moving a parent
 * needs no update of its children. World setters convert back to local values. SetParent keeps
 * parent_ and children_ in step and refuses cycles, which would make the upward walks endless.
 */
#include "eng/core/Transform.h"

#include <algorithm>

#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "eng/core/Log.h"

namespace eng {

Vector3 Transform::position() const {
  Vector3 p = localPosition_;
  // Each step takes p from one parent's space to the next by scaling, rotating, then moving it. A
  // local (1, 0, 0) under an unrotated root at (5, 0, 0) with scale 2 becomes (7, 0, 0).
  for (const Transform* t = parent_; t; t = t->parent_)
    p = t->localPosition_ + t->localRotation_ * Vector3::Scale(t->localScale_, p);
  return p;
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
  return q;
}

// Multiplies the scales axis by axis and ignores rotation, so the result is only approximate under
// a rotated chain with uneven scales.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(t->localScale_, s);
  return s;
}

void Transform::SetPosition(Vector3 p) { localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p; }

void Transform::SetRotation(Quaternion q) {
  localRotation_ = (parent_ ? parent_->rotation().Inverse() * q : q).Normalized();
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  Vector3 w = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
  return parent_ ? parent_->TransformPoint(w) : w;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  // Undoes the outermost parent first, then this transform's own move, rotation and scale, the
  // reverse of TransformPoint.
  Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vector3 d = localRotation_.Inverse() * (local - localPosition_);
  // A scale near zero has flattened its axis and can't be undone; 0 avoids an infinite coordinate.
  auto inv = [](float s) { return std::fabs(s) > 1e-8f ? 1.f / s : 0.f; };
  return {d.x * inv(localScale_.x), d.y * inv(localScale_.y), d.z * inv(localScale_.z)};
}

Matrix4 Transform::localToWorldMatrix() const {
  Matrix4 m = Matrix4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * m : m;
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
  Vector3 d = worldPoint - position();
  // A point at the transform's own position gives no direction, so the rotation stays.
  if (d.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, up));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
    Log::Error("Transform: cannot parent an object under itself or its own child", &gameObject());
    return;
  }
  // Read before the parent changes, because they are computed through the current chain.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = newParent ? newParent->lossyScale() : Vector3::One();
    // A world scale of 2 under a parent of scale 4 becomes a local 0.5. With a parent scale near
    // zero the world number is kept undivided.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  gameObject().OnParentChanged();
}

Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject().name() == head) {
      if (slash == std::string_view::npos) return c;
      // If the rest of the path isn't found here, the search goes on to later siblings of the same
      // name.
      if (Transform* r = c->Find(path.substr(slash + 1))) return r;
    }
  }
  return nullptr;
}

// A transform counts as its own child here.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // The index applies to the list without this transform: in A, B, C, moving A to 1 gives B, A, C.
  // Larger values put it last.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

}  // namespace eng
