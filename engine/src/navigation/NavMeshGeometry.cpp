/*
 * Collects bake input as one indexed triangle list plus convex prisms that block ground. Vertices
 * from successive calls are appended, so incoming indices are shifted by the count already stored,
 * and one walkable flag is kept per three indices. A box goes in as twelve triangles, and if it is
 * not walkable its corners also become a prism: a convex outline seen from above with a height
 * range.
 */
#include "eng/navigation/NavMeshGeometry.h"

#include <algorithm>
#include <cassert>

namespace eng {

namespace {

// Positive when o, a, b turn left, zero when they lie on one line: (0,0), (1,0), (1,1) gives 1.
float Cross2(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Andrew's monotone chain; counter-clockwise, without collinear points.
std::vector<Vector2> ConvexHull(std::vector<Vector2> pts) {
  std::sort(pts.begin(), pts.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Duplicates are adjacent after the sort, which also gives the chain its left-to-right order.
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return pts;
  std::vector<Vector2> hull(pts.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The way back adds the upper side. Starting t at k + 1 keeps the lower chain's last point from
  // being popped.
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross2(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  // The second pass ends on the starting point again, so that repeat is dropped.
  hull.resize(k - 1);
  return hull;
}

}  // namespace

void NavMeshGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c, bool walkable) {
  int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), {a, b, c});
  indices_.insert(indices_.end(), {base, base + 1, base + 2});
  walkable_.push_back(walkable ? 1 : 0);
}

void NavMeshGeometry::AddMesh(const std::vector<Vector3>& vertices, const std::vector<int>& indices, bool walkable) {
  assert(indices.size() % 3 == 0 && "NavMeshGeometry::AddMesh: indices must come in threes");
  // Taken before the insert: with 8 vertices stored, incoming index 3 becomes 11.
  int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  for (int i : indices) {
    assert(i >= 0 && static_cast<size_t>(i) < vertices.size() && "NavMeshGeometry::AddMesh: index out of range");
    indices_.push_back(base + i);
  }
  walkable_.insert(walkable_.end(), indices.size() / 3, walkable ? 1 : 0);
}

void NavMeshGeometry::AddBox(Vector3 center, Quaternion rotation, Vector3 halfExtents, bool walkable) {
  std::vector<Vector3> corners;
  corners.reserve(8);
  // Bits 0, 1 and 2 of i pick the sign of x, y and z, so corner 5 is (+x, -y, +z); kTris relies on
  // this numbering.
  for (int i = 0; i < 8; ++i) {
    Vector3 local{(i & 1) ? halfExtents.x : -halfExtents.x, (i & 2) ? halfExtents.y : -halfExtents.y,
                  (i & 4) ? halfExtents.z : -halfExtents.z};
    corners.push_back(center + rotation * local);
  }
  // Each face's triangles run so that Cross(b - a, c - a) points out of the box, the side the
  // bake takes a face to be walked on from.
  static const int kTris[36] = {0, 2, 3, 0, 3, 1,   // -z
                                4, 5, 7, 4, 7, 6,   // +z
                                0, 4, 6, 0, 6, 2,   // -x
                                1, 3, 7, 1, 7, 5,   // +x
                                2, 6, 7, 2, 7, 3,   // +y
                                0, 1, 5, 0, 5, 4};  // -y
  AddMesh(corners, std::vector<int>(std::begin(kTris), std::end(kTris)), walkable);
  if (!walkable) AddBlockingVolume(corners);
}

void NavMeshGeometry::AddBlockingVolume(const std::vector<Vector3>& points) {
  if (points.empty()) return;
  Volume v;
  v.minY = v.maxY = points.front().y;
  std::vector<Vector2> flat;
  flat.reserve(points.size());
  for (Vector3 p : points) {
    flat.push_back({p.x, p.z});
    v.minY = std::min(v.minY, p.y);
    v.maxY = std::max(v.maxY, p.y);
  }
  v.footprint = ConvexHull(std::move(flat));
  // Points in a vertical plane collapse to a line here, leaving two hull points.
  if (v.footprint.size() < 3) return;  // no area seen from above: nothing to block
  volumes_.push_back(std::move(v));
}

void NavMeshGeometry::Clear() {
  vertices_.clear();
  indices_.clear();
  walkable_.clear();
  volumes_.clear();
}

}  // namespace eng
