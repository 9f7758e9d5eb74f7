/*
 * Turns baked tile data into a Detour navigation mesh and answers nearest-point, path and ray
 * queries on it. Build bakes first, then drops the old mesh, copies the tiles into a new one and
 * publishes mesh and query together, so either both pointers are set or both are null. The point
 * queries first snap their start to a polygon through Impl::Snap, whose 0 also covers an empty
 * mesh; that check is what lets later code use the query pointer unguarded. The version rises on
 * each Build, failed ones included, and on each Clear, so a holder of the raw mesh pointer can
 * notice that it is stale.
 */
#include "eng/navigation/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>
#include <string>

#include "eng/core/Log.h"
#include "navigation/NavMeshAccess.h"
#include "navigation/NavMeshBake.h"

namespace eng {

namespace {

constexpr std::string_view kTag = "NavMesh: ";
// Node pool of one search. When it runs out, Detour still returns the best path found so far,
// which FindPath reports as Partial.
constexpr int kQueryNodes = 4096;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 1024;
constexpr int kMaxRayPolys = 256;

void ToArray(Vector3 v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
Vector3 FromArray(const float* a) { return {a[0], a[1], a[2]}; }

}  // namespace

struct NavMesh::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  NavBuildSettings settings;
  uint64_t version = 0;
  int polygons = 0;

  ~Impl() { Free(); }
  // Leaves version and settings alone; callers raise the version themselves. Detour's free
  // functions accept null, so calling this on an empty mesh does nothing.
  void Free() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    query = nullptr;
    mesh = nullptr;
    polygons = 0;
  }
  // Nearest polygon and point; ref 0 when nothing lies within the extents.
  dtPolyRef Snap(Vector3 p, Vector3 halfExtents, float* out) const {
    if (!query) return 0;
    float pos[3], ext[3];
    ToArray(p, pos);
    ToArray(halfExtents, ext);
    // Detour reports success even when no polygon is in reach and then gives a zero reference, so
    // a caller must test the result and not read `out` when it is 0.
    dtPolyRef ref = 0;
    if (dtStatusFailed(query->findNearestPoly(pos, ext, &filter, &ref, out))) return 0;
    return ref;
  }
  // Needs a live query, so call it only after Snap has returned a polygon. The lookup fails when
  // the position lies outside the polygon in x and z, and the fallback height is used then.
  float HeightAt(dtPolyRef ref, const float* pos, float fallback) const {
    float h = fallback;
    if (dtStatusFailed(query->getPolyHeight(ref, pos, &h))) return fallback;
    return h;
  }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

NavBuildResult NavMesh::Build(const NavMeshGeometry& geometry, const NavBuildBox& box,
                              const NavBuildSettings& settings) {
  navdetail::BakeOutput baked = navdetail::Bake(geometry, box, settings);
  // From here the old mesh is gone whatever the bake gave: a failed or empty build leaves an empty
  // mesh, not the previous one.
  impl_->Free();
  ++impl_->version;
  impl_->settings = settings;

  NavBuildResult result;
  result.status = baked.status;
  result.error = baked.error;
  if (baked.status == NavBuildStatus::Failed) {
    Log::Error(std::string(kTag) + "the bake failed: " + baked.error);
    return result;
  }
  if (baked.status == NavBuildStatus::Empty) {
    Log::Info(std::string(kTag) + "nothing walkable inside the build box; the mesh is empty");
    return result;
  }

  dtNavMeshParams params{};
  ToArray(baked.origin, params.orig);
  params.tileWidth = baked.tileSize;
  params.tileHeight = baked.tileSize;
  // Exactly as many slots as there are baked tiles, so no further tile could be added later. With
  // 32-bit references Detour shares the bits between tile, polygon and salt, and init refuses
  // counts that need too many: 100 tiles take 7 bits and 300 polygons 9, leaving 16 for the salt.
  params.maxTiles = static_cast<int>(baked.tiles.size());
  params.maxPolys = baked.maxTilePolygons;
  dtNavMesh* mesh = dtAllocNavMesh();
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  bool ok = mesh && query && dtStatusSucceed(mesh->init(&params));
  for (size_t i = 0; ok && i < baked.tiles.size(); ++i) {
    const auto& tile = baked.tiles[i].data;
    // The mesh releases its tiles with dtFree, so each needs its own dtAlloc block and cannot
    // borrow the baked vector's memory.
    auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
    ok = data != nullptr;
    if (!ok) break;
    std::memcpy(data, tile.data(), tile.size());
    ok = dtStatusSucceed(mesh->addTile(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr));
    if (!ok) dtFree(data);  // a tile that was not added is not the mesh's to free
  }
  if (ok) ok = dtStatusSucceed(query->init(mesh, kQueryNodes));
  if (!ok) {
    // Nothing has reached impl_ yet, so both are freed here; either may be null if its allocation
    // failed.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    result.status = NavBuildStatus::Failed;
    result.error = "could not load the baked tiles into a Detour mesh (too many tiles or polygons for the box?)";
    Log::Error(std::string(kTag) + "the bake failed: " + result.error);
    return result;
  }
  impl_->mesh = mesh;
  impl_->query = query;
  impl_->polygons = baked.polygonCount;
  result.polygonCount = baked.polygonCount;
  result.vertexCount = baked.vertexCount;
  return result;
}

void NavMesh::Clear() {
  impl_->Free();
  ++impl_->version;
}

bool NavMesh::IsEmpty() const { return impl_->mesh == nullptr; }
int NavMesh::PolygonCount() const { return impl_->polygons; }
uint64_t NavMesh::Version() const { return impl_->version; }
const NavBuildSettings& NavMesh::Settings() const { return impl_->settings; }
dtNavMesh* NavMeshAccess::Mesh(const NavMesh& mesh) { return mesh.impl_->mesh; }

std::optional<Vector3> NavMesh::FindNearest(Vector3 position, Vector3 halfExtents) const {
  float nearest[3];
  if (!impl_->Snap(position, halfExtents, nearest)) return std::nullopt;
  return FromArray(nearest);
}

NavPath NavMesh::FindPath(Vector3 start, Vector3 end, Vector3 halfExtents) const {
  NavPath path;
  float spos[3], epos[3];
  const dtPolyRef sref = impl_->Snap(start, halfExtents, spos);
  const dtPolyRef eref = impl_->Snap(end, halfExtents, epos);
  if (!sref || !eref) return path;

  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int npolys = 0;
  dtStatus st = impl_->query->findPath(sref, eref, spos, epos, &impl_->filter, polys.data(), &npolys, kMaxPathPolys);
  if (dtStatusFailed(st) || npolys == 0) return path;

  float target[3] = {epos[0], epos[1], epos[2]};
  // The search ends at the polygon closest to the goal when the goal cannot be reached, and a path
  // cut off at kMaxPathPolys also ends short. Either way the last polygon is not the goal's, and
  // the target moves to the nearest point on that last polygon.
  const bool partial = polys[static_cast<size_t>(npolys - 1)] != eref;
  if (partial) impl_->query->closestPointOnPoly(polys[static_cast<size_t>(npolys - 1)], epos, target, nullptr);

  std::vector<float> corners(kMaxCorners * 3);
  int ncorners = 0;
  st = impl_->query->findStraightPath(spos, target, polys.data(), npolys, corners.data(), nullptr, nullptr, &ncorners,
                                      kMaxCorners);
  if (dtStatusFailed(st) || ncorners == 0) return path;
  path.corners.reserve(static_cast<size_t>(ncorners));
  // Corners are packed as x, y, z, so corner 2 starts at float 6.
  for (int i = 0; i < ncorners; ++i) path.corners.push_back(FromArray(&corners[static_cast<size_t>(i) * 3]));
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return path;
}

NavRaycastHit NavMesh::Raycast(Vector3 start, Vector3 end, Vector3 halfExtents) const {
  NavRaycastHit hit;
  float spos[3];
  const dtPolyRef sref = impl_->Snap(start, halfExtents, spos);
  if (!sref) {  // off the mesh the ray cannot move at all
    hit.hit = true;
    hit.position = start;
    return hit;
  }
  float epos[3];
  ToArray(end, epos);
  float t = 0, normal[3] = {0, 0, 0};
  dtPolyRef visited[kMaxRayPolys];
  int nvisited = 0;
  impl_->query->raycast(sref, spos, epos, &impl_->filter, &t, normal, visited, &nvisited, kMaxRayPolys);
  // The polygon the ray ended in, needed for the height below; the start polygon stands in when
  // none was recorded.
  const dtPolyRef last = nvisited > 0 ? visited[nvisited - 1] : sref;
  const Vector3 s = FromArray(spos);
  float at[3];
  if (t > 1.f) {  // FLT_MAX: the ray reached its end point
    ToArray(end, at);
  } else {
    // t is a fraction of the way from the snapped start to the end: from x = 0 to x = 10 with t =
    // 0.25 the hit is at x = 2.5.
    ToArray(s + (end - s) * t, at);
    hit.hit = true;
    hit.normal = FromArray(normal);
  }
  // The ray runs in the xz plane, so the interpolated y is replaced by the surface height where
  // there is one. The distance below is horizontal too and ignores slopes.
  at[1] = impl_->HeightAt(last, at, at[1]);
  hit.position = FromArray(at);
  const float dx = at[0] - spos[0], dz = at[2] - spos[2];
  hit.distance = std::sqrt(dx * dx + dz * dz);
  return hit;
}

// Three consecutive points make one triangle; an empty mesh gives an empty list.
std::vector<Vector3> NavMesh::Triangles() const {
  std::vector<Vector3> out;
  const dtNavMesh* mesh = impl_->mesh;
  if (!mesh) return out;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    // A slot without a header holds no tile.
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      // Off-mesh connections have no detail mesh, so indexing detailMeshes with them would run
      // past its end.
      if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
      const dtPolyDetail& pd = tile->detailMeshes[p];
      for (int j = 0; j < pd.triCount; ++j) {
        // Four bytes a triangle: three corner indices and a byte of edge flags.
        const unsigned char* t = &tile->detailTris[(pd.triBase + static_cast<unsigned>(j)) * 4];
        for (int k = 0; k < 3; ++k) {
          // Indices below vertCount name the polygon's own corners, the rest its extra detail
          // vertices: with 4 corners, index 5 is the detail vertex at vertBase + 1.
          const float* v = t[k] < poly.vertCount ? &tile->verts[poly.verts[t[k]] * 3]
                                                 : &tile->detailVerts[(pd.vertBase + t[k] - poly.vertCount) * 3];
          out.push_back(FromArray(v));
        }
      }
    }
  }
  return out;
}

}  // namespace eng
