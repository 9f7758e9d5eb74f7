#pragma once
// Draws a shared mesh at its object's transform, part i with material i (the last material for
// parts beyond the list; white without any). Drawn while active and enabled by every camera
// whose culling mask holds the object's layer.
#include <memory>
#include <vector>

#include "eng/core/Component.h"
#include "eng/render/Material.h"
#include "eng/render/Mesh.h"

namespace eng {

class RenderWorld;

class MeshRenderer final : public Component {
 public:
  ENG_COMPONENT(MeshRenderer)
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<const Mesh> mesh, Material material);
  MeshRenderer(std::shared_ptr<const Mesh> mesh, std::vector<Material> materials);
  // Copies the settings; the copy shares the mesh.
  MeshRenderer(const MeshRenderer& o);
  ~MeshRenderer() override;

  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

  // A coarser copy of the mesh (the same shape and parts with fewer triangles, see
  // Mesh::CoarseScope), drawn instead while the object spans fewer than `pixels` pixels of the
  // picture: the diagonal of its bounds as seen from the camera, or in texels of the shadow map.
  // Null (the default) always draws the mesh. Copies share it.
  static constexpr float kCoarsePixels = 24.f;
  const std::shared_ptr<const Mesh>& coarseMesh() const { return coarseMesh_; }
  float coarsePixels() const { return coarsePixels_; }
  void SetCoarseMesh(std::shared_ptr<const Mesh> coarse, float pixels = kCoarsePixels) {
    coarseMesh_ = std::move(coarse);
    coarsePixels_ = pixels;
  }

  const std::vector<Material>& materials() const { return materials_; }
  void SetMaterials(std::vector<Material> m) { materials_ = std::move(m); }
  // The material drawn for `part`.
  const Material& material(int part = 0) const;
  // Sets the material of `part`, growing the list (with copies of the last one) as needed.
  void SetMaterial(int part, const Material& m);
  void SetMaterial(const Material& m) { SetMaterial(0, m); }
  // The colour of part 0's material; the usual tint of a one-part prop.
  Color color() const { return material(0).color; }
  void SetColor(Color c);

  bool castShadows() const { return castShadows_; }
  void SetCastShadows(bool on) { castShadows_ = on; }
  bool receiveShadows() const { return receiveShadows_; }
  void SetReceiveShadows(bool on) { receiveShadows_ = on; }

  // The mesh's bounds through the object's transform (empty without a mesh).
  Bounds worldBounds() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderWorld;
  std::shared_ptr<const Mesh> mesh_;
  std::shared_ptr<const Mesh> coarseMesh_;
  float coarsePixels_ = kCoarsePixels;
  std::vector<Material> materials_;
  bool castShadows_ = true;
  bool receiveShadows_ = true;
  RenderWorld* world_ = nullptr;  // while registered
};

}  // namespace eng
