#pragma once
// The level's navigation surface: bakes the engine's navigation mesh at run time from the scene's
// colliders inside a build box whose centre is relative to the surface's object.
//
// Every active, enabled, solid collider on a gathered layer counts, except those that move on
// their own (on a simulated, non-kinematic body: baking them would leave a hole where they
// happened to stand) and those of characters (an object or ancestor with a NavMeshAgent or
// NavMeshObstacle). Colliders on a not-walkable layer are solid blocks: the mesh leaves them
// out, with an agent radius of room, and agents walk around them.
#include <cstdint>

#include "eng/core/Component.h"
#include "eng/core/Math.h"
#include "eng/navigation/NavMeshGeometry.h"
#include "eng/navigation/NavMeshTypes.h"

namespace eng {

class NavMeshSurface final : public Component {
 public:
  ENG_COMPONENT(NavMeshSurface)
  NavMeshSurface() = default;
  // A copy takes the configuration; the mesh it may have baked stays the original's.
  NavMeshSurface(const NavMeshSurface& o)
      : Component(o),
        size_(o.size_),
        center_(o.center_),
        layerMask_(o.layerMask_),
        notWalkableLayers_(o.notWalkableLayers_),
        settings_(o.settings_) {}

  // Build box: full size in world units (not scaled by the object), centre in the object's frame.
  Vector3 size() const { return size_; }
  void SetSize(Vector3 size) { size_ = size; }
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center) { center_ = center; }
  // Layers whose colliders are gathered (bit n = layer n); all by default.
  uint32_t layerMask() const { return layerMask_; }
  void SetLayerMask(uint32_t mask) { layerMask_ = mask; }
  // Gathered layers whose colliders are never walked on; none by default.
  uint32_t notWalkableLayers() const { return notWalkableLayers_; }
  void SetNotWalkableLayers(uint32_t mask) { notWalkableLayers_ = mask; }
  const NavBuildSettings& buildSettings() const { return settings_; }
  void SetBuildSettings(const NavBuildSettings& s) { settings_ = s; }

  // The world box baked in: axis aligned, around the rotated box when the object is turned.
  NavBuildBox WorldBox() const;
  // Gathers the colliders and replaces the engine's mesh with the bake (see NavMesh::Build).
  NavBuildResult BuildNavMesh();
  // The bake input as BuildNavMesh would gather it now.
  NavMeshGeometry CollectGeometry() const;

  // A surface that is switched off takes its mesh away; switched on again it bakes anew.
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector3 size_;
  Vector3 center_;
  uint32_t layerMask_ = 0xffffffffu;
  uint32_t notWalkableLayers_ = 0;
  NavBuildSettings settings_;
  bool baked_ = false;
};

}  // namespace eng
