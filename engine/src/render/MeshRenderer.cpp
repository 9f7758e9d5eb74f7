/*
 * Pairs a shared mesh with a list of materials by part and stays registered with the RenderWorld
 * while enabled. Lookups and edits of materials follow one rule: parts past the end of the list
 * look like its last entry.
 */
#include "eng/render/MeshRenderer.h"

#include <cassert>

#include "eng/core/Transform.h"
#include "render/RenderWorld.h"

namespace eng {

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, Material material)
    : mesh_(std::move(mesh)), materials_{material} {}

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::vector<Material> materials)
    : mesh_(std::move(mesh)), materials_(std::move(materials)) {}

// The copy shares the meshes but has its own materials, and world_ is left out, so it registers by
// itself.
MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Component(o),
      mesh_(o.mesh_),
      coarseMesh_(o.coarseMesh_),
      coarsePixels_(o.coarsePixels_),
      materials_(o.materials_),
      castShadows_(o.castShadows_),
      receiveShadows_(o.receiveShadows_) {}

MeshRenderer::~MeshRenderer() {
  if (world_) world_->Unregister(*this);
}

const Material& MeshRenderer::material(int part) const {
  // Static, so the returned reference outlives the call.
  static const Material kWhite{};
  if (materials_.empty()) return kWhite;
  if (part < 0) part = 0;
  return materials_[std::min(static_cast<size_t>(part), materials_.size() - 1)];
}

void MeshRenderer::SetMaterial(int part, const Material& m) {
  assert(part >= 0 && "material parts count from 0");
  // Fills the gap with what material() already returned for those parts: setting part 2 in a list
  // of only red gives red, red, new.
  const Material fill = materials_.empty() ? Material{} : materials_.back();
  if (materials_.size() <= static_cast<size_t>(part)) materials_.resize(static_cast<size_t>(part) + 1, fill);
  materials_[static_cast<size_t>(part)] = m;
}

void MeshRenderer::SetColor(Color c) {
  Material m = material(0);
  m.color = c;
  SetMaterial(0, m);
}

Bounds MeshRenderer::worldBounds() const {
  if (!mesh_ || mesh_->vertexCount() == 0) return Bounds{};
  const Bounds local = mesh_->bounds();
  const Matrix4 m = transform().localToWorldMatrix();
  Bounds out = Bounds::Empty();
  // The bits of i pick min or max on each axis. All eight corners are needed, since a rotation can
  // make any of them the outermost.
  for (int i = 0; i < 8; ++i) {
    Vector3 corner{(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                   (i & 4) ? local.max.z : local.min.z};
    out.Encapsulate(m.MultiplyPoint(corner));
  }
  return out;
}

void MeshRenderer::OnEnable() { RenderWorld::Get().Register(*this); }

void MeshRenderer::OnDisable() {
  if (world_) world_->Unregister(*this);
}

}  // namespace eng
