#pragma once
// The GPU copies of meshes and textures (internal to engine/render). Each copy follows its
// source's revision, and goes when its source has been freed. GL names are kept as plain
// integers so no GL type leaves the sources.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "eng/render/Mesh.h"
#include "eng/ui/Texture2D.h"

namespace eng::render_detail {

struct GpuMesh {
  uint32_t vao = 0, vbo = 0, ibo = 0;
  struct Part {
    uint32_t firstIndex = 0, indexCount = 0;
  };
  std::vector<Part> parts;
  uint64_t revision = 0;
};

class GpuCache {
 public:
  GpuCache() = default;
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // Uploads on first use and after a change; null for a mesh without triangles.
  const GpuMesh* Mesh(const std::shared_ptr<const eng::Mesh>& mesh);
  // The GL texture of a picture; `mipmaps` when it is drawn smaller than it is: its smaller
  // levels are made the first time that is asked (a picture only ever drawn at or above its own
  // size never gets them), and kept up to date from then on.
  // A `coverage` picture is white with its ink in alpha (the font atlas, an alpha picture on the
  // CPU too): the GPU keeps only the alpha, a quarter of the memory, and samples it as white.
  // Other pictures are looked at on each upload: an all-white one is kept the same way, a gray
  // one (red, green and blue equal in every pixel) as gray and alpha, half the memory; they
  // sample as the picture they are.
  uint32_t Texture(const std::shared_ptr<const Texture2D>& texture, bool mipmaps, bool coverage = false);
  // Frees the copies whose sources are gone.
  void Sweep();
  // Frees every copy (the context must be current).
  void Clear();
  size_t meshCount() const { return meshes_.size(); }
  size_t textureCount() const { return textures_.size(); }
  // Whether the picture's copy has its smaller levels (false for one never uploaded).
  bool mipmapped(const Texture2D& texture) const;

  // How the GPU keeps a picture: all four channels, alpha under white, or gray and alpha.
  enum class TextureLayout { Rgba, Alpha, GrayAlpha };
  static TextureLayout LayoutOf(const Texture2D& texture, bool coverage);
  // The layout a texture was last uploaded in; Rgba for one not uploaded.
  TextureLayout layout(const Texture2D& texture) const {
    auto it = textures_.find(&texture);
    return it == textures_.end() ? TextureLayout::Rgba : it->second.layout;
  }

 private:
  struct MeshEntry {
    std::weak_ptr<const eng::Mesh> source;
    GpuMesh gpu;
  };
  struct TextureEntry {
    std::weak_ptr<const Texture2D> source;
    uint32_t name = 0;
    uint64_t revision = 0;
    int width = 0, height = 0;
    bool coverage = false;
    bool mipmapped = false;
    TextureLayout layout = TextureLayout::Rgba;
  };
  void Upload(const eng::Mesh& mesh, GpuMesh& gpu);
  static void Free(GpuMesh& gpu);

  std::unordered_map<const eng::Mesh*, MeshEntry> meshes_;
  std::unordered_map<const Texture2D*, TextureEntry> textures_;
};

}  // namespace eng::render_detail
