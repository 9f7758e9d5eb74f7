/*
 * Stores triangles as parallel vertex arrays with one index list a part, and builds boxes,
 * spheres, capsules, cylinders and planes into them. Edits end in Changed(), whose revision count
 * tells bounds() that its cached box is stale. Beside the triangles a mesh can describe itself as
 * pieces, each a unit shape with a transform, which Append carries along while both sides still
 * have such a description. The builders add vertices and triangles first and only then set closed_
 * and the piece, since adding a triangle clears closed_ and both kinds of adding call
 * Decomposed().
 */
#include "eng/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace eng {

void Bounds::Encapsulate(Vector3 p) {
  min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
  max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

// An inside-out box: the first Encapsulate replaces both corners, so adding (1, 2, 3) gives min =
// max = (1, 2, 3). It is a starting value, not a box to hand on without points.
Bounds Bounds::Empty() {
  constexpr float big = 3.0e38f;
  return {{big, big, big}, {-big, -big, -big}};
}

// Atomic, so meshes made on different threads never draw the same number.
uint64_t Mesh::NextId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

// The revision and the cached box are not copied; the new mesh starts with its own.
Mesh::Mesh(const Mesh& o)
    : positions_(o.positions_),
      normals_(o.normals_),
      colors_(o.colors_),
      parts_(o.parts_),
      closed_(o.closed_),
      composed_(o.composed_),
      pieces_(o.pieces_) {}

Mesh::Mesh(Mesh&& o) noexcept
    : positions_(std::move(o.positions_)),
      normals_(std::move(o.normals_)),
      colors_(std::move(o.colors_)),
      parts_(std::move(o.parts_)),
      closed_(o.closed_),
      composed_(o.composed_),
      pieces_(std::move(o.pieces_)) {
  // The source stays usable as an empty mesh, with the same flags Clear() sets, and its new
  // revision keeps it from answering bounds() with the box of what it gave away.
  o.closed_ = o.composed_ = true;
  o.pieces_.clear();
  o.Changed();
}

Mesh& Mesh::operator=(const Mesh& o) {
  if (this == &o) return *this;
  positions_ = o.positions_;
  normals_ = o.normals_;
  colors_ = o.colors_;
  parts_ = o.parts_;
  closed_ = o.closed_;
  composed_ = o.composed_;
  pieces_ = o.pieces_;
  Changed();
  return *this;
}

Mesh& Mesh::operator=(Mesh&& o) noexcept {
  if (this == &o) return *this;
  positions_ = std::move(o.positions_);
  normals_ = std::move(o.normals_);
  colors_ = std::move(o.colors_);
  parts_ = std::move(o.parts_);
  closed_ = o.closed_;
  composed_ = o.composed_;
  pieces_ = std::move(o.pieces_);
  o.closed_ = o.composed_ = true;
  o.pieces_.clear();
  // Both meshes changed: this one has new geometry, the other has lost its own.
  Changed();
  o.Changed();
  return *this;
}

void Mesh::Changed() { ++revision_; }

// Divides part by part, so a list of 7 indices counts as 2 triangles and its leftover never
// combines with another part's.
int Mesh::triangleCount() const {
  size_t n = 0;
  for (const auto& p : parts_) n += p.size() / 3;
  return static_cast<int>(n);
}

Bounds Mesh::bounds() const {
  // Renderers ask every frame, so the box is kept until the mesh changes.
  if (boundsRevision_ == revision_) return bounds_;
  Bounds b = Bounds::Empty();
  for (Vector3 p : positions_) b.Encapsulate(p);
  // Without vertices the inside-out box must not escape, so a default one is returned.
  bounds_ = positions_.empty() ? Bounds{} : b;
  boundsRevision_ = revision_;
  return bounds_;
}

uint32_t Mesh::AddVertex(Vector3 position, Vector3 normal) {
  Decomposed();
  positions_.push_back(position);
  normals_.push_back(normal.Normalized());
  // colors_ is either empty or as long as positions_; a vertex without a colour keeps that true by
  // adding white.
  if (!colors_.empty()) colors_.push_back(Color::White());
  Changed();
  return static_cast<uint32_t>(positions_.size() - 1);
}

uint32_t Mesh::AddVertex(Vector3 position, Vector3 normal, Color color) {
  Decomposed();
  // The first coloured vertex gives the earlier ones white. This has to come before the push: with
  // 3 vertices present it makes 3 whites, and the new colour becomes the fourth.
  if (colors_.empty()) colors_.assign(positions_.size(), Color::White());
  positions_.push_back(position);
  normals_.push_back(normal.Normalized());
  colors_.push_back(color);
  Changed();
  return static_cast<uint32_t>(positions_.size() - 1);
}

// The corners must be added before the triangle. Naming part 2 in a mesh without parts also
// creates parts 0 and 1, empty.
void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c, int part) {
  assert(part >= 0 && "a triangle goes into a part numbered from 0");
  assert(a < positions_.size() && b < positions_.size() && c < positions_.size() && "triangle corner out of range");
  if (parts_.size() <= static_cast<size_t>(part)) parts_.resize(static_cast<size_t>(part) + 1);
  auto& list = parts_[static_cast<size_t>(part)];
  list.push_back(a);
  list.push_back(b);
  list.push_back(c);
  // A loose triangle says nothing about the surface being closed; a builder that knows it is sets
  // the flag again afterwards.
  closed_ = false;
  Decomposed();
  Changed();
}

namespace {
// Normals go through the inverse transpose, so they stay square to scaled surfaces.
Vector3 TransformNormal(const Matrix4& inverse, Vector3 n) {
  // Each sum runs down a column of the inverse, which multiplies by its transpose. With x scaled
  // by 2, i[0] is 0.5, so the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalized.
  const float* i = inverse.m;
  return Vector3{i[0] * n.x + i[1] * n.y + i[2] * n.z, i[4] * n.x + i[5] * n.y + i[6] * n.z,
                 i[8] * n.x + i[9] * n.y + i[10] * n.z}
      .Normalized();
}

// Determinant of the rotation and scale part, without the translation. It is negative when the
// transform mirrors, as -1 for the scale (-1, 1, 1), and near 0 when it flattens.
float Determinant3(const Matrix4& t) {
  const float* m = t.m;
  return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) + m[8] * (m[1] * m[6] - m[5] * m[2]);
}
}  // namespace

// Adds the other mesh as moved by the transform. A negative part keeps the other's part numbers;
// any other value gathers all its triangles in that one part.
Mesh& Mesh::Append(const Mesh& other, const Matrix4& transform, int part) {
  // The loops below read the other mesh while growing this one, so appending a mesh to itself
  // works from a copy.
  if (&other == this) {
    Mesh copy(other);
    return Append(copy, transform, part);
  }
  // Both flags are worked out before anything changes and stored at the end. The result counts as
  // closed only if both sides were.
  const bool closed = closed_ && other.closed_;
  // Colours on either side end the description by pieces (a piece has no colours of its own).
  const bool composed = composed_ && other.composed_ && !hasColors() && !other.hasColors();
  // A mesh is often built from hundreds of appends: everything grows in place (resize grows the
  // vectors geometrically), nothing already there is copied again.
  if (composed) {
    // The piece's own transform applies first and the append's after it, in step with the
    // vertices.
    for (const Piece& p : other.pieces_)
      pieces_.push_back({p.shape, transform * p.transform, part < 0 ? p.part : part});
  } else {
    pieces_.clear();
  }
  // Appended indices shift by the vertices already here: after 24 vertices, the other's index 5
  // becomes 29.
  const uint32_t base = static_cast<uint32_t>(positions_.size());
  const size_t count = other.positions_.size();
  const Matrix4 inverse = transform.Inverse();
  const bool mirrored = Determinant3(transform) < 0;
  if (other.hasColors() && colors_.empty()) colors_.assign(positions_.size(), Color::White());
  positions_.resize(base + count);
  normals_.resize(base + count);
  for (size_t i = 0; i < count; ++i) {
    positions_[base + i] = transform.MultiplyPoint(other.positions_[i]);
    normals_[base + i] = TransformNormal(inverse, other.normals_[i]);
  }
  if (!colors_.empty()) {
    colors_.resize(base + count, Color::White());
    if (other.hasColors()) std::copy(other.colors_.begin(), other.colors_.end(), colors_.begin() + base);
  }
  for (int p = 0; p < other.partCount(); ++p) {
    const int target = part < 0 ? p : part;
    if (parts_.size() <= static_cast<size_t>(target)) parts_.resize(static_cast<size_t>(target) + 1);
    auto& list = parts_[static_cast<size_t>(target)];
    const auto& src = other.parts_[static_cast<size_t>(p)];
    size_t at = list.size();
    // Rounds down to whole triangles, matching the loop below, which stops before an incomplete
    // one.
    list.resize(at + src.size() / 3 * 3);
    for (size_t t = 0; t + 2 < src.size(); t += 3, at += 3) {
      // A mirroring transform turns the fronts inward unless the corners swap.
      list[at] = base + src[t];
      // With base 24 and a mirroring transform, the corners 0, 1, 2 are written as 24, 26, 25.
      list[at + 1] = base + src[mirrored ? t + 2 : t + 1];
      list[at + 2] = base + src[mirrored ? t + 1 : t + 2];
    }
  }
  closed_ = closed;
  composed_ = composed;
  Changed();
  return *this;
}

// Colours only the vertices present now. On an empty mesh it leaves no colour behind for later
// ones, and so the pieces can stay.
Mesh& Mesh::SetColor(Color c) {
  colors_.assign(positions_.size(), c);
  if (!positions_.empty()) Decomposed();
  Changed();
  return *this;
}

// Goes through Append onto an empty mesh, so normals, corner order and pieces follow the same
// rules there; -1 keeps the part numbers.
Mesh& Mesh::ApplyTransform(const Matrix4& transform) {
  Mesh moved;
  moved.Append(*this, transform, -1);
  positions_ = std::move(moved.positions_);
  normals_ = std::move(moved.normals_);
  colors_ = std::move(moved.colors_);
  parts_ = std::move(moved.parts_);
  closed_ = moved.closed_;
  composed_ = moved.composed_;
  pieces_ = std::move(moved.pieces_);
  Changed();
  return *this;
}

void Mesh::Clear() {
  positions_.clear();
  normals_.clear();
  colors_.clear();
  parts_.clear();
  // An empty mesh counts as closed and composed, so the flags after a later Append depend on the
  // appended mesh alone.
  closed_ = composed_ = true;
  pieces_.clear();
  Changed();
}

namespace {
// Adds a triangle with its corners ordered so its front faces the way its normals point; slivers
// without area (a cone's tip, a pole) are left out.
void OrientedTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  const auto& p = m.positions();
  const auto& n = m.normals();
  Vector3 face = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
  // The limit applies to the squared length of the cross product, so a right triangle with both
  // legs under about 0.0003 is dropped too.
  if (face.SqrMagnitude() < 1e-14f) return;
  Vector3 expected = n[a] + n[b] + n[c];
  // For a (0, 0, 0), b (1, 0, 0), c (0, 0, 1) with normals up, the cross product is (0, -1, 0),
  // against the normals, so b and c swap.
  if (Vector3::Dot(face, expected) < 0) std::swap(b, c);
  m.AddTriangle(a, b, c);
}

// Takes the corners in order around the outline, in either direction, and splits along a to c.
// Where two neighbours meet at a pole, one half has no area and only the other is added.
void Quad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  OrientedTriangle(m, a, b, c);
  OrientedTriangle(m, a, c, d);
}

Vector3 Ring(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }

// A depth rather than a flag, so the end of an inner scope leaves an outer one in force; each
// thread has its own.
thread_local int coarseDepth = 0;

// The segments (or rings) a builder uses for `asked`: about half inside a CoarseScope, never
// under `least` there, and never more than asked.
int Detail(int asked, int least) {
  // Inside a scope with least 6, asking for 32 gives 16, for 8 gives 6, and for 4 stays 4.
  if (coarseDepth == 0) return asked;
  return std::min(asked, std::max(least, (asked + 1) / 2));
}
}  // namespace

Mesh::CoarseScope::CoarseScope() { ++coarseDepth; }
Mesh::CoarseScope::~CoarseScope() { --coarseDepth; }

// Describes the whole mesh as one shape in part 0, replacing earlier pieces. Call it after the
// last vertex and triangle, whose adding calls Decomposed().
void Mesh::SetPiece(Shape shape, const Matrix4& transform) {
  // A flattened shape has no inverse for its normals: it stays a plain mesh.
  if (std::fabs(Determinant3(transform)) < 1e-12f) {
    Decomposed();
    return;
  }
  composed_ = true;
  pieces_ = {Piece{shape, transform, 0}};
}

Mesh Mesh::FromShape(const Shape& shape) {
  // The shape's segments are final: a coarse scope around the call must not halve them again.
  const int depth = coarseDepth;
  coarseDepth = 0;
  Mesh m;
  // Builds at unit size, because the piece's transform holds the real one. A capsule of radius 0.5
  // and height 2 is kept as ratio 4 with scale 0.5: built here with radius 1 and height 4, it
  // scales back to height 2.
  switch (shape.kind) {
    case Shape::Kind::Box: m = Box({1, 1, 1}); break;
    case Shape::Kind::Sphere: m = Sphere(1, shape.segments, shape.rings); break;
    case Shape::Kind::Capsule: m = Capsule(1, shape.ratio, shape.segments, shape.rings); break;
    case Shape::Kind::Cylinder: m = Cylinder(1, 1, shape.segments, shape.ratio); break;
    case Shape::Kind::Plane: m = Plane(1, 1, shape.segments); break;
  }
  coarseDepth = depth;
  return m;
}

Mesh Mesh::Box(Vector3 size) {
  Mesh m;
  const Vector3 h = size * 0.5f;
  // Each face gets four vertices of its own with one flat normal, 24 in all. Its other two axes
  // follow in cyclic order, and Quad settles the corner order for the negative sides.
  const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
  for (int a = 0; a < 3; ++a)
    for (float sign : {1.f, -1.f}) {
      Vector3 n = axes[a] * sign;
      Vector3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
      Vector3 c = Vector3::Scale(n, h);
      Vector3 hu = Vector3::Scale(u, h), hv = Vector3::Scale(v, h);
      uint32_t i0 = m.AddVertex(c - hu - hv, n);
      uint32_t i1 = m.AddVertex(c + hu - hv, n);
      uint32_t i2 = m.AddVertex(c + hu + hv, n);
      uint32_t i3 = m.AddVertex(c - hu + hv, n);
      Quad(m, i0, i1, i2, i3);
    }
  m.closed_ = true;
  m.SetPiece({Shape::Kind::Box}, Matrix4::TRS({}, {}, size));
  return m;
}

Mesh Mesh::Sphere(float radius, int segments, int rings) {
  // The outer limits, 3 segments and 2 rings, hold even when fewer are asked for, since less would
  // enclose no volume.
  segments = std::max(Detail(segments, 6), 3);
  rings = std::max(Detail(rings, 3), 2);
  Mesh m;
  for (int r = 0; r <= rings; ++r) {
    float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
    // The last column repeats the first at a full turn, so column s + 1 below never wraps.
    for (int s = 0; s <= segments; ++s) {
      float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vector3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      m.AddVertex(n * radius, n);
    }
  }
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
      Quad(m, r * row + s, r * row + s + 1, (r + 1) * row + s + 1, (r + 1) * row + s);
  m.closed_ = true;
  // Records the counts after Detail and the limits, so FromShape builds the same grid again.
  m.SetPiece({Shape::Kind::Sphere, segments, rings}, Matrix4::TRS({}, {}, Vector3::One() * radius));
  return m;
}

Mesh Mesh::Capsule(float radius, float height, int segments, int rings) {
  segments = std::max(Detail(segments, 6), 3);
  rings = std::max(Detail(rings, 1), 1);
  // The height includes both caps. With radius 1, a height of 1 is raised to 2, which leaves no
  // side and gives a sphere.
  height = std::max(height, 2 * radius);
  const float half = height * 0.5f - radius;  // centre of each cap's sphere
  Mesh m;
  // Rows from the top pole to the bottom one; the band between the two equators is the side.
  std::vector<std::pair<float, float>> rows;  // (polar angle, y of the sphere centre)
  for (int r = 0; r <= rings; ++r)
    rows.emplace_back(0.5f * kPi * static_cast<float>(r) / static_cast<float>(rings), half);
  // With a side the equator appears twice, once at each end of it. Without one the second copy is
  // skipped: 4 rings give 10 rows with a side and 9 without.
  const bool side = half > 1e-6f;
  for (int r = side ? 0 : 1; r <= rings; ++r)
    rows.emplace_back(0.5f * kPi + 0.5f * kPi * static_cast<float>(r) / static_cast<float>(rings), -half);
  for (auto [phi, cy] : rows)
    for (int s = 0; s <= segments; ++s) {
      float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vector3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      m.AddVertex(n * radius + Vector3{0, cy, 0}, n);
    }
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r + 1 < rows.size(); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
      Quad(m, r * row + s, r * row + s + 1, (r + 1) * row + s + 1, (r + 1) * row + s);
  m.closed_ = true;
  // The ratio divides by the radius, so a capsule without one gets no piece.
  if (radius > 1e-6f)
    m.SetPiece({Shape::Kind::Capsule, segments, rings, height / radius}, Matrix4::TRS({}, {}, Vector3::One() * radius));
  else m.Decomposed();
  return m;
}

Mesh Mesh::Cylinder(float radius, float height, int segments, float topRadius) {
  segments = std::max(Detail(segments, 6), 3);
  // A negative top radius means a straight cylinder; 0 makes a cone.
  if (topRadius < 0) topRadius = radius;
  const float h = height * 0.5f;
  Mesh m;
  // The side leans by the difference of the radii, and its normals with it.
  const float slope = height > 1e-6f ? (radius - topRadius) / height : 0.f;
  const uint32_t sideStart = 0;
  for (int s = 0; s <= segments; ++s) {
    float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    // With radius 1, top radius 0 and height 2 the slope is 0.5: the normal (1, 0.5) is square to
    // the side's direction (-1, 2).
    Vector3 n = Vector3{std::cos(theta), slope, std::sin(theta)}.Normalized();
    m.AddVertex(Ring(theta, radius, -h), n);
    m.AddVertex(Ring(theta, topRadius, h), n);
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
    // Vertices alternate bottom and top, so column s starts at 2 * s and the next column two
    // further on.
    uint32_t b0 = sideStart + 2 * s, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    Quad(m, b0, b1, t1, t0);
  }
  // The caps have vertices of their own, since their normals point straight up or down and not
  // outward like the side's. An end that narrows to a point gets no cap.
  for (float sign : {1.f, -1.f}) {
    const float r = sign > 0 ? topRadius : radius;
    if (r <= 1e-6f) continue;
    const Vector3 n{0, sign, 0};
    const uint32_t centre = m.AddVertex({0, sign * h, 0}, n);
    for (int s = 0; s < segments; ++s) {
      float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      m.AddVertex(Ring(theta, r, sign * h), n);
    }
    // A cap's ring has no repeated last vertex, so its final triangle wraps back to the first.
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
      OrientedTriangle(m, centre, centre + 1 + s, centre + 1 + (s + 1) % static_cast<uint32_t>(segments));
  }
  m.closed_ = true;
  if (radius > 1e-6f)
    m.SetPiece({Shape::Kind::Cylinder, segments, 0, topRadius / radius},
               Matrix4::TRS({}, {}, {radius, height, radius}));
  else m.Decomposed();
  return m;
}

// Lies flat around the origin; 4 subdivisions make 25 vertices and 32 triangles. The count does
// not go through Detail, so a CoarseScope leaves it alone.
Mesh Mesh::Plane(float width, float depth, int subdivisions) {
  subdivisions = std::max(subdivisions, 1);
  Mesh m;
  const int n = subdivisions;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) {
      float fx = static_cast<float>(x) / static_cast<float>(n) - 0.5f;
      float fz = static_cast<float>(z) / static_cast<float>(n) - 0.5f;
      m.AddVertex({fx * width, 0, fz * depth}, Vector3::Up());
    }
  const uint32_t row = static_cast<uint32_t>(n + 1);
  for (uint32_t z = 0; z < static_cast<uint32_t>(n); ++z)
    for (uint32_t x = 0; x < static_cast<uint32_t>(n); ++x)
      Quad(m, z * row + x, z * row + x + 1, (z + 1) * row + x + 1, (z + 1) * row + x);
  m.closed_ = false;  // one-sided: seen from below it has no front
  // The scale in y is 1, not 0: a flat transform would have determinant 0 and SetPiece would
  // refuse it.
  m.SetPiece({Shape::Kind::Plane, subdivisions}, Matrix4::TRS({}, {}, {width, 1, depth}));
  return m;
}

}  // namespace eng
