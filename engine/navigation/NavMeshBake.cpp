/*
 * Turns the triangles and blocking volumes of one box into serialised Detour tile data. Triangles
 * touching the box are sorted into floor and solid sets and voxelised into a heightfield, which is
 * filtered, compacted, cut by the volumes and eroded, then traced into regions, contours, polygons
 * and a detail mesh. Each stage reads the result of the one before, so their order is fixed. A
 * bake ends as Failed with a reason, as Empty when there is nothing to walk on, or as Built with
 * the bytes. Smart pointers own the Recast objects, so an early return frees them.
 */
#include "engine/navigation/NavMeshBake.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace eng::navdetail {

namespace {

// A single tile keeps the mesh simple; past this many columns the box is too large for its
// cell size (the heightfield alone would take hundreds of megabytes).
constexpr long long kMaxCells = 4'000'000;
// Detour's default query filter passes a polygon only when its flags share a bit with the filter's
// include flags, so a polygon left at zero would never be found.
constexpr unsigned short kWalkFlag = 1;
constexpr unsigned char kGroundArea = 0;

// Gathers Recast's error messages during one bake, so that Failed can add them to its own reason.
class BakeContext final : public rcContext {
 public:
  BakeContext() : rcContext(true) { enableTimer(false); }
  std::string errors;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category != RC_LOG_ERROR) return;
    if (!errors.empty()) errors += "; ";
    errors.append(msg, static_cast<size_t>(len));
  }
};

// Recast objects come from its own allocator and must go back through the matching rcFree
// function, not through delete.
struct HeightfieldFree { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactFree { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContoursFree { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshFree { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailFree { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

BakeOutput Failed(std::string why, const BakeContext* ctx = nullptr) {
  BakeOutput out;
  out.status = NavBuildStatus::Failed;
  out.error = std::move(why);
  if (ctx && !ctx->errors.empty()) out.error += " (" + ctx->errors + ")";
  return out;
}

// Written as comparisons that must hold, so a NaN in a checked field fails too. A radius or climb
// of zero is allowed.
bool SettingsValid(const NavBuildSettings& s) {
  return s.cellSize > 0 && s.cellHeight > 0 && s.agentHeight > 0 && s.agentRadius >= 0 && s.agentMaxClimb >= 0 &&
         s.agentMaxSlope >= 0 && s.agentMaxSlope < 90;
}

// Compares the triangle's bounding box with the bake box, touching included. It may keep a
// triangle that only passes near a corner; rasterising clips that one away.
bool Overlaps(const float* bmin, const float* bmax, Vector3 a, Vector3 b, Vector3 c) {
  return std::max({a.x, b.x, c.x}) >= bmin[0] && std::min({a.x, b.x, c.x}) <= bmax[0] &&
         std::max({a.y, b.y, c.y}) >= bmin[1] && std::min({a.y, b.y, c.y}) <= bmax[1] &&
         std::max({a.z, b.z, c.z}) >= bmin[2] && std::min({a.z, b.z, c.z}) <= bmax[2];
}

}  // namespace

BakeOutput BakeTile(const NavMeshGeometry& geometry, const NavBuildBox& box, const NavBuildSettings& s) {
  if (!SettingsValid(s)) return Failed("invalid bake settings (cell sizes and agent height must be positive, slope below 90)");
  BakeOutput empty;
  if (!(box.size.x > 0 && box.size.y > 0 && box.size.z > 0)) return empty;

  const Vector3 lo = box.Min(), hi = box.Max();
  const float bmin[3] = {lo.x, lo.y, lo.z};
  const float bmax[3] = {hi.x, hi.y, hi.z};
  int width = 0, height = 0;
  rcCalcGridSize(bmin, bmax, s.cellSize, &width, &height);
  // Recast rounds the cell count to the nearest whole number, so a box narrower than half a cell
  // has no columns: 0.1 wide at cell size 0.3 gives 0.33 + 0.5, cut to 0.
  if (width <= 0 || height <= 0) return empty;
  // Multiplied as long long, since the product of two large int sides could overflow before the
  // comparison.
  if (static_cast<long long>(width) * height > kMaxCells)
    return Failed("build box of " + std::to_string(width) + " x " + std::to_string(height) +
                  " cells is too large for the cell size");
  // Recast keeps span heights in a few bits and clamps what lies above, which would flatten the
  // upper part of a taller box.
  if (box.size.y / s.cellHeight > static_cast<float>(RC_SPAN_MAX_HEIGHT))
    return Failed("build box is too tall for the cell height");

  // Walkable-flagged triangles first, then the solid ones: where spans of both meet at one
  // top, the later span's area wins only when it rises above, so solid faces never turn into
  // floor and floor never leaks onto a solid top.
  const auto& v = geometry.Vertices();
  const auto& idx = geometry.Indices();
  std::vector<float> verts;
  verts.reserve(v.size() * 3);
  for (Vector3 p : v) verts.insert(verts.end(), {p.x, p.y, p.z});
  std::vector<int> floorTris, solidTris;
  std::vector<unsigned char> floorAreas, solidAreas;
  // A normal's y is the cosine of its slope: with a limit of 45 degrees the threshold is about
  // 0.707, so a 30 degree face (0.866) passes and a 60 degree one (0.5) does not.
  const float walkableThr = std::cos(s.agentMaxSlope * kDeg2Rad);
  for (int t = 0; t < geometry.TriangleCount(); ++t) {
    const int* tri = &idx[static_cast<size_t>(t) * 3];
    Vector3 a = v[static_cast<size_t>(tri[0])], b = v[static_cast<size_t>(tri[1])], c = v[static_cast<size_t>(tri[2])];
    if (!Overlaps(bmin, bmax, a, b, c)) continue;
    if (geometry.IsWalkable(t)) {
      // The winding decides which way the normal points: a floor triangle wound to face down has a
      // negative y and is never walkable.
      Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
      floorTris.insert(floorTris.end(), tri, tri + 3);
      // A floor that is too steep is still rasterised, so it keeps filling its space and blocks
      // what is behind it.
      floorAreas.push_back(n.y > walkableThr ? RC_WALKABLE_AREA : RC_NULL_AREA);
    } else {
      solidTris.insert(solidTris.end(), tri, tri + 3);
      solidAreas.push_back(RC_NULL_AREA);
    }
  }
  if (floorTris.empty()) return empty;

  // Height and radius round up and climb rounds down, so the agent never gets less room than asked
  // for. At cell height 0.2, a height of 1.9 becomes 10 cells and a climb of 0.5 becomes 2.
  const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  const int walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  // Turns region areas into cell counts: an area of 2 at cell size 0.5 is 2 / 0.25 = 8 cells.
  const float cellArea = s.cellSize * s.cellSize;

  BakeContext ctx;
  std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, width, height, bmin, bmax, s.cellSize, s.cellHeight))
    return Failed("could not allocate the heightfield", &ctx);
  const int nverts = static_cast<int>(v.size());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, floorTris.data(), floorAreas.data(),
                            static_cast<int>(floorAreas.size()), *solid, walkableClimb))
    return Failed("could not rasterise the walkable triangles", &ctx);
  if (!solidTris.empty() &&
      !rcRasterizeTriangles(&ctx, verts.data(), nverts, solidTris.data(), solidAreas.data(),
                            static_cast<int>(solidAreas.size()), *solid, walkableClimb))
    return Failed("could not rasterise the solid triangles", &ctx);

  // This filter can only add walkable spans (a low step within climbing reach of the floor under
  // it), while the next two only remove them, at drops and under low ceilings. Running it first
  // puts the added spans through both tests.
  rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *chf))
    return Failed("could not build the compact heightfield", &ctx);
  // The compact field holds all that the later stages need, so the large heightfield goes before
  // they allocate.
  solid.reset();

  // Blocking volumes before erosion, so the surface also keeps an agent radius away from them.
  // A cell height of slack at both ends: span tops are rounded up to whole cells, and a floor
  // flush with the block's bottom or top must still be caught.
  for (const auto& vol : geometry.Volumes()) {
    // The footprint lies in the ground plane, so its y becomes the world z. Recast tests cell
    // centres against x and z only; the height range is passed separately.
    std::vector<float> outline;
    outline.reserve(vol.footprint.size() * 3);
    for (Vector2 p : vol.footprint) outline.insert(outline.end(), {p.x, vol.minY, p.y});
    rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(vol.footprint.size()), vol.minY - s.cellHeight,
                         vol.maxY + s.cellHeight, RC_NULL_AREA, *chf);
  }
  // Pulls the surface back from walls, drops, volumes and the box's own edge, so that an agent's
  // centre may go right up to the border of the mesh.
  if (!rcErodeWalkableArea(&ctx, walkableRadius, *chf)) return Failed("could not erode the walkable area", &ctx);
  // Monotone partitioning: a fraction of the watershed's cost (no distance field), and courses
  // are open, mostly straight areas where its long thin regions do no harm.
  if (!rcBuildRegionsMonotone(&ctx, *chf, 0, static_cast<int>(s.minRegionArea / cellArea),
                              static_cast<int>(s.mergeRegionArea / cellArea)))
    return Failed("could not build the regions", &ctx);

  std::unique_ptr<rcContourSet, ContoursFree> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, s.maxEdgeError, static_cast<int>(s.maxEdgeLength / s.cellSize), *cset,
                                RC_CONTOUR_TESS_WALL_EDGES))
    return Failed("could not build the contours", &ctx);
  std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
  // Detour stores no more corners a polygon than this and refuses a mesh built with more.
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, DT_VERTS_PER_POLYGON, *pmesh))
    return Failed("could not build the polygon mesh", &ctx);
  if (pmesh->npolys == 0) return empty;
  // Detour indexes vertices with 16 bits and would refuse the mesh too, but without saying why.
  if (pmesh->nverts >= 0xffff) return Failed("the mesh has too many vertices for one tile");

  std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
  // Zero turns height sampling off. Otherwise the distance is counted in cells: 6 at cell size 0.5
  // samples every 3 units.
  const float sampleDist = s.detailSampleDistance < 0.9f ? 0.f : s.cellSize * s.detailSampleDistance;
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, sampleDist, s.cellHeight * s.detailSampleMaxError, *dmesh))
    return Failed("could not build the detail mesh", &ctx);

  for (int i = 0; i < pmesh->npolys; ++i) {
    pmesh->flags[i] = kWalkFlag;
    pmesh->areas[i] = kGroundArea;
  }

  // The parameters only point into pmesh and dmesh, so both must outlive the dtCreateNavMeshData
  // call. Zeroed fields mean tile 0, 0 and no off-mesh links.
  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Detour takes the agent's sizes in world units, not in the cell counts the Recast stages use.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = s.cellSize;
  params.ch = s.cellHeight;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return Failed("could not create the Detour mesh data");

  BakeOutput out;
  out.status = NavBuildStatus::Built;
  // Detour allocated the buffer, so the bytes are copied out and the buffer goes back through
  // dtFree.
  out.tileData.assign(data, data + size);
  dtFree(data);
  out.polygonCount = pmesh->npolys;
  out.vertexCount = pmesh->nverts;
  return out;
}

}  // namespace eng::navdetail
