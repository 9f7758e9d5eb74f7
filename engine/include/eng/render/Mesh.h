#pragma once
// Triangle geometry made in code: positions, normals, optional per-vertex colours, and triangles
// grouped into parts (a renderer draws part i with its material i). Shared by pointer between the
// renderers that show it; the GL side uploads it once and again whenever the revision changes.
//
// Conventions: y is up, the geometry of a builder is centred on the origin, and a triangle's
// front is the side from which its corners a, b, c run clockwise, so its outward normal is
// cross(b - a, c - a) (the engine's world is left-handed: x right, y up, z forward).
#include <cstdint>
#include <memory>
#include <vector>

#include "eng/core/Math.h"

namespace eng {

struct Bounds {
  Vector3 min{}, max{};
  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 size() const { return max - min; }
  Vector3 extents() const { return (max - min) * 0.5f; }
  bool empty() const { return min.x > max.x; }
  void Encapsulate(Vector3 p);
  static Bounds Empty();  // min above max, so the first point encapsulated sets both
};

class Mesh {
 public:
  Mesh() = default;

  int vertexCount() const { return static_cast<int>(positions_.size()); }
  int triangleCount() const;
  int partCount() const { return static_cast<int>(parts_.size()); }
  const std::vector<Vector3>& positions() const { return positions_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  // Empty, or one colour per vertex (multiplied with the material's colour when drawn).
  const std::vector<Color>& colors() const { return colors_; }
  bool hasColors() const { return !colors_.empty(); }
  // Three indices a triangle.
  const std::vector<uint32_t>& indices(int part) const { return parts_.at(static_cast<size_t>(part)); }
  Bounds bounds() const;
  // Bumped by every change; the GPU copy follows it.
  uint64_t revision() const { return revision_; }
  // Identity of this mesh for caches (never reused within a run).
  uint64_t id() const { return id_; }
  // Whether every triangle belongs to a closed surface, so that from any side only its fronts
  // can be seen and the backs may be culled. True for the builders' shapes (the plane aside) and
  // for what is appended from them; a triangle added by hand makes it false.
  bool closed() const { return closed_; }

  // One of the builders' shapes at unit size: a box of side 1, a sphere of radius 1, a capsule of
  // radius 1 and length `ratio`, a cylinder of radius 1 and height 1 with top radius `ratio`, a
  // plane of side 1, each with its segments and rings (or subdivisions).
  struct Shape {
    enum class Kind : uint8_t { Box, Sphere, Capsule, Cylinder, Plane } kind = Kind::Box;
    int segments = 0, rings = 0;
    float ratio = 0;
    bool operator==(const Shape& o) const {
      return kind == o.kind && segments == o.segments && rings == o.rings && ratio == o.ratio;
    }
  };
  // A shape placed by `transform` into part `part`.
  struct Piece {
    Shape shape;
    Matrix4 transform;
    int part = 0;
  };
  // Whether the mesh is made of builders' shapes alone, placed, with no vertex colours or
  // hand-made vertices: then `pieces()` lists them and, each drawn at its transform, they are the
  // mesh. The renderer draws the pieces of one shape from every mesh in one go.
  bool composed() const { return composed_; }
  const std::vector<Piece>& pieces() const { return pieces_; }
  // The shape at unit size, as its builder makes it.
  static Mesh FromShape(const Shape& shape);

  // Building. A vertex without a colour is white once any vertex has one.
  uint32_t AddVertex(Vector3 position, Vector3 normal);
  uint32_t AddVertex(Vector3 position, Vector3 normal, Color color);
  // The triangle goes into `part`; parts up to it are created (empty) as needed.
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c, int part = 0);
  // Adds every triangle of `other`, placed by `transform` (normals follow it, non-uniform scale
  // included), into `part` of this mesh; part -1 puts other's part k into part k. Returns *this
  // so compositions chain.
  Mesh& Append(const Mesh& other, const Matrix4& transform = {}, int part = -1);
  Mesh& Append(const Mesh& other, Vector3 position, Quaternion rotation = {}, Vector3 scale = Vector3::One(),
               int part = -1) {
    return Append(other, Matrix4::TRS(position, rotation, scale), part);
  }
  // Colours every vertex (turns per-vertex colour on).
  Mesh& SetColor(Color c);
  // Moves every vertex by `transform` (normals follow).
  Mesh& ApplyTransform(const Matrix4& transform);
  void Clear();

  // Builders, each centred on the origin with outward unit normals and smooth or flat shading as
  // the shape wants (flat faces on boxes, smooth sides on round shapes).
  static Mesh Box(Vector3 size);
  // Along y; `height` is the whole length tip to tip (at least 2 * radius).
  static Mesh Capsule(float radius, float height, int segments = 16, int rings = 4);
  // Along y, capped at both ends; a different top radius makes a truncated cone (0: a cone).
  static Mesh Cylinder(float radius, float height, int segments = 16, float topRadius = -1);
  static Mesh Sphere(float radius, int segments = 16, int rings = 12);
  // In the xz plane facing up, `subdivisions` quads along each side.
  static Mesh Plane(float width, float depth, int subdivisions = 1);

  static std::shared_ptr<const Mesh> Share(Mesh m) { return std::make_shared<const Mesh>(std::move(m)); }

  // While one lives on a thread, the round builders there (Sphere, Capsule, Cylinder) use about
  // half the segments and rings they are asked for (at least 6 segments, 3 rings for a sphere):
  // the same shapes, coarser, for a copy drawn when the part covers few pixels. Scopes nest.
  class CoarseScope {
   public:
    CoarseScope();
    ~CoarseScope();
    CoarseScope(const CoarseScope&) = delete;
    CoarseScope& operator=(const CoarseScope&) = delete;
  };

  Mesh(const Mesh& o);
  Mesh(Mesh&& o) noexcept;
  Mesh& operator=(const Mesh& o);
  Mesh& operator=(Mesh&& o) noexcept;

 private:
  void Changed();

  std::vector<Vector3> positions_;
  std::vector<Vector3> normals_;
  std::vector<Color> colors_;
  std::vector<std::vector<uint32_t>> parts_;
  uint64_t revision_ = 0;
  uint64_t id_ = NextId();
  bool closed_ = true;
  bool composed_ = true;
  std::vector<Piece> pieces_;
  void Decomposed() {
    composed_ = false;
    pieces_.clear();
  }
  void SetPiece(Shape shape, const Matrix4& transform);
  mutable Bounds bounds_{};
  mutable uint64_t boundsRevision_ = ~uint64_t{0};
  static uint64_t NextId();
};

}  // namespace eng
