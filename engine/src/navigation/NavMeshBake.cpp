#include "navigation/NavMeshBake.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace eng::navdetail {

namespace {

// Past this many columns the box is too large for its cell size (its heightfields together
// would take hundreds of megabytes).
constexpr long long kMaxCells = 4'000'000;
constexpr unsigned short kWalkFlag = 1;
constexpr unsigned char kGroundArea = 0;
constexpr float kNoDetailSampling = 1e9f;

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

struct HeightfieldFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

BakeOutput Failed(std::string why) {
  BakeOutput out;
  out.status = NavBuildStatus::Failed;
  out.error = std::move(why);
  return out;
}

bool SettingsValid(const NavBuildSettings& s) {
  return s.cellSize > 0 && s.cellHeight > 0 && s.agentHeight > 0 && s.agentRadius >= 0 && s.agentMaxClimb >= 0 &&
         s.agentMaxSlope >= 0 && s.agentMaxSlope < 90;
}

// Rasterising. Boxes make up most of a course, and their faces are either level (every corner
// at one height: tops and undersides) or upright and square to an axis (every corner at one x or
// at one z: the sides). Those take short paths of our own that give each cell the span Recast's
// rasteriser gives it, clipping only in the two coordinates that vary; any other triangle goes to
// Recast as it is. Recast clips a triangle again for every cell it covers, in all three
// coordinates, and adds each span through an exported call: most of a flat course's bake.

// Adds a span to its column as Recast does: it absorbs every span it touches, and where their
// tops lie within `mergeThr` cells the higher area wins. Spans come from the heightfield's own
// pools, so Recast frees them with it.
bool AddSpan(rcHeightfield& hf, int x, int z, unsigned smin, unsigned smax, unsigned char area, int mergeThr) {
  if (!hf.freelist || !hf.freelist->next) {
    auto* pool = static_cast<rcSpanPool*>(rcAlloc(sizeof(rcSpanPool), RC_ALLOC_PERM));
    if (!pool) return false;
    pool->next = hf.pools;
    hf.pools = pool;
    rcSpan* free = hf.freelist;
    for (int i = RC_SPANS_PER_POOL - 1; i >= 0; --i) {
      pool->items[i].next = free;
      free = &pool->items[i];
    }
    hf.freelist = free;
  }
  rcSpan* s = hf.freelist;
  hf.freelist = s->next;
  s->smin = smin;
  s->smax = smax;
  s->area = area;
  rcSpan** link = &hf.spans[x + z * hf.width];
  while (rcSpan* cur = *link) {
    if (cur->smin > s->smax) break;
    if (cur->smax < s->smin) {
      link = &cur->next;
      continue;
    }
    if (cur->smin < s->smin) s->smin = cur->smin;
    if (cur->smax > s->smax) s->smax = cur->smax;
    if (std::abs(static_cast<int>(s->smax) - static_cast<int>(cur->smax)) <= mergeThr && cur->area > s->area)
      s->area = cur->area;
    *link = cur->next;
    cur->next = hf.freelist;
    hf.freelist = cur;
  }
  s->next = *link;
  *link = s;
  return true;
}

// The span cells from a lowest to a highest world height, clamped to the heightfield as Recast
// clamps them; false when the span lies wholly outside it.
bool SpanCells(const rcHeightfield& hf, float lo, float hi, float ich, unsigned* smin, unsigned* smax) {
  const float by = hf.bmax[1] - hf.bmin[1];
  lo -= hf.bmin[1];
  hi -= hf.bmin[1];
  if (hi < 0 || lo > by) return false;
  lo = std::max(lo, 0.f);
  hi = std::min(hi, by);
  *smin = static_cast<unsigned>(rcClamp(static_cast<int>(std::floor(lo * ich)), 0, RC_SPAN_MAX_HEIGHT));
  *smax = static_cast<unsigned>(
      rcClamp(static_cast<int>(std::ceil(hi * ich)), static_cast<int>(*smin) + 1, RC_SPAN_MAX_HEIGHT));
  return true;
}

// Splits a convex polygon of two-coordinate corners by the line `axis` = x into the part at or
// below it (out1) and the part at or above it (out2), as Recast's rasteriser splits its
// three-coordinate ones: corners on the line go to both, and the coordinates kept come out the same.
void DividePoly(const float* in, int nin, float* out1, int* nout1, float* out2, int* nout2, float x, int axis) {
  float d[12];
  for (int i = 0; i < nin; ++i) d[i] = x - in[i * 2 + axis];
  int m = 0, n = 0;
  for (int i = 0, j = nin - 1; i < nin; j = i, ++i) {
    const bool ina = d[j] >= 0, inb = d[i] >= 0;
    if (ina != inb) {
      const float s = d[j] / (d[j] - d[i]);
      for (int k = 0; k < 2; ++k)
        out1[m * 2 + k] = out2[n * 2 + k] = in[j * 2 + k] + (in[i * 2 + k] - in[j * 2 + k]) * s;
      ++m;
      ++n;
      if (d[i] > 0) {
        out1[m * 2] = in[i * 2];
        out1[m * 2 + 1] = in[i * 2 + 1];
        ++m;
      } else if (d[i] < 0) {
        out2[n * 2] = in[i * 2];
        out2[n * 2 + 1] = in[i * 2 + 1];
        ++n;
      }
    } else {
      if (d[i] >= 0) {
        out1[m * 2] = in[i * 2];
        out1[m * 2 + 1] = in[i * 2 + 1];
        ++m;
        if (d[i] != 0) continue;
      }
      out2[n * 2] = in[i * 2];
      out2[n * 2 + 1] = in[i * 2 + 1];
      ++n;
    }
  }
  *nout1 = m;
  *nout2 = n;
}

struct TriangleBox {
  float min[3], max[3];
  TriangleBox(const float* v0, const float* v1, const float* v2) {
    rcVcopy(min, v0);
    rcVcopy(max, v0);
    rcVmin(min, v1);
    rcVmin(min, v2);
    rcVmax(max, v1);
    rcVmax(max, v2);
  }
  bool Misses(const rcHeightfield& hf) const {
    return min[0] > hf.bmax[0] || max[0] < hf.bmin[0] || min[2] > hf.bmax[2] || max[2] < hf.bmin[2] ||
           min[1] > hf.bmax[1] || max[1] < hf.bmin[1];
  }
};

int Cell(float v, float origin, float ics, int count) {
  return rcClamp(static_cast<int>((v - origin) * ics), 0, count - 1);
}

// How many corners the part of a convex polygon (two coordinates a corner) at or below the line
// `axis` = x has when DividePoly splits it off, counted as DividePoly makes them: a crossing
// edge gives its crossing point, and then its end when that lies strictly below the line; any
// other edge gives its end when that lies at or below the line.
int CountBelow(const float* in, int nin, float x, int axis) {
  int m = 0;
  bool inj = x - in[(nin - 1) * 2 + axis] >= 0;
  for (int i = 0; i < nin; ++i) {
    const float d = x - in[i * 2 + axis];
    const bool ini = d >= 0;
    m += ini != inj ? 1 + (d > 0 ? 1 : 0) : (ini ? 1 : 0);
    inj = ini;
  }
  return m;
}

// A level triangle (corners as x, z), row by row as Recast clips it. Within a row the clipped
// polygon is convex and spans [minX, maxX]; every column strictly between the first and the last
// lies wholly inside that span, so it overlaps the polygon with positive area and gets the span
// without being clipped. The first and last columns are clipped to decide, as Recast decides: a
// column gets the span when its piece of the row keeps three corners.
bool RasterizeLevel(const float* v0, const float* v1, const float* v2, unsigned char area, rcHeightfield& hf,
                    int mergeThr) {
  const TriangleBox tb(v0, v1, v2);
  if (tb.Misses(hf)) return true;
  const float* bmin = hf.bmin;
  const float cs = hf.cs, ics = 1.f / hf.cs, ich = 1.f / hf.ch;
  const int w = hf.width, h = hf.height;
  unsigned smin = 0, smax = 0;
  if (!SpanCells(hf, v0[1], v0[1], ich, &smin, &smax)) return true;

  const int z0 = Cell(tb.min[2], bmin[2], ics, h), z1 = Cell(tb.max[2], bmin[2], ics, h);
  float buf[7 * 2 * 4];
  float *in = buf, *inrow = buf + 7 * 2, *p1 = inrow + 7 * 2, *p2 = p1 + 7 * 2;
  const float* corners[3] = {v0, v1, v2};
  for (int i = 0; i < 3; ++i) {
    in[i * 2] = corners[i][0];
    in[i * 2 + 1] = corners[i][2];
  }
  int nvrow = 0, nvIn = 3;
  for (int z = z0; z <= z1; ++z) {
    const float cz = bmin[2] + static_cast<float>(z) * cs;
    DividePoly(in, nvIn, inrow, &nvrow, p1, &nvIn, cz + cs, 1);
    std::swap(in, p1);
    if (nvrow < 3) continue;
    float minX = inrow[0], maxX = inrow[0];
    for (int i = 1; i < nvrow; ++i) {
      minX = std::min(minX, inrow[i * 2]);
      maxX = std::max(maxX, inrow[i * 2]);
    }
    const int x0 = Cell(minX, bmin[0], ics, w), x1 = Cell(maxX, bmin[0], ics, w);
    if (CountBelow(inrow, nvrow, bmin[0] + static_cast<float>(x0) * cs + cs, 0) >= 3 &&
        !AddSpan(hf, x0, z, smin, smax, area, mergeThr))
      return false;
    if (x1 == x0) continue;
    for (int x = x0 + 1; x < x1; ++x)
      if (!AddSpan(hf, x, z, smin, smax, area, mergeThr)) return false;
    // The last column: the row from its left edge on, clipped at its right edge.
    const float cx = bmin[0] + static_cast<float>(x1) * cs;
    int nleft = 0, nright = 0;
    DividePoly(inrow, nvrow, p1, &nleft, p2, &nright, cx, 0);
    if (CountBelow(p2, nright, cx + cs, 0) >= 3 && !AddSpan(hf, x1, z, smin, smax, area, mergeThr)) return false;
  }
  return true;
}

// An upright triangle in a plane square to x or to z: `fixed` (0 or 2) is the coordinate every
// corner shares, and the corners are taken as (the other horizontal coordinate, y). Every
// polygon clipped from it keeps that coordinate, so Recast gives it the one line of cells that
// holds the plane, and each piece whole, or nothing when the plane lies past that line's far
// edge; along the line it clips cell by cell, as this does, and each piece's height is its span.
bool RasterizeWall(const float* v0, const float* v1, const float* v2, unsigned char area, rcHeightfield& hf,
                   int mergeThr, int fixed) {
  const TriangleBox tb(v0, v1, v2);
  if (tb.Misses(hf)) return true;
  const int along = 2 - fixed;
  const int fixedCells = fixed == 0 ? hf.width : hf.height, alongCells = fixed == 0 ? hf.height : hf.width;
  const float* bmin = hf.bmin;
  const float cs = hf.cs, ics = 1.f / hf.cs, ich = 1.f / hf.ch;
  const float c = v0[fixed];
  const int line = Cell(c, bmin[fixed], ics, fixedCells);
  if ((bmin[fixed] + static_cast<float>(line) * cs + cs) - c < 0) return true;

  float buf[7 * 2 * 3];
  float *in = buf, *piece = buf + 7 * 2, *rest = piece + 7 * 2;
  const float* corners[3] = {v0, v1, v2};
  for (int i = 0; i < 3; ++i) {
    in[i * 2] = corners[i][along];
    in[i * 2 + 1] = corners[i][1];
  }
  const int k0 = Cell(tb.min[along], bmin[along], ics, alongCells),
            k1 = Cell(tb.max[along], bmin[along], ics, alongCells);
  int npiece = 0, nIn = 3;
  for (int k = k0; k <= k1; ++k) {
    DividePoly(in, nIn, piece, &npiece, rest, &nIn, bmin[along] + static_cast<float>(k) * cs + cs, 0);
    std::swap(in, rest);
    if (npiece < 3) continue;
    float lo = piece[1], hi = piece[1];
    for (int i = 1; i < npiece; ++i) {
      lo = std::min(lo, piece[i * 2 + 1]);
      hi = std::max(hi, piece[i * 2 + 1]);
    }
    unsigned smin = 0, smax = 0;
    const int x = fixed == 0 ? line : k, z = fixed == 0 ? k : line;
    if (SpanCells(hf, lo, hi, ich, &smin, &smax) && !AddSpan(hf, x, z, smin, smax, area, mergeThr)) return false;
  }
  return true;
}

// In order, as rcRasterizeTriangles does: `tris` holds three vertex indices per triangle.
bool RasterizeTriangles(rcContext& ctx, const float* verts, const int* tris, const unsigned char* areas, int ntris,
                        rcHeightfield& hf, int mergeThr) {
  for (int t = 0; t < ntris; ++t) {
    const float* a = &verts[tris[t * 3] * 3];
    const float* b = &verts[tris[t * 3 + 1] * 3];
    const float* c = &verts[tris[t * 3 + 2] * 3];
    bool ok = true;
    if (a[1] == b[1] && a[1] == c[1]) ok = RasterizeLevel(a, b, c, areas[t], hf, mergeThr);
    else if (a[0] == b[0] && a[0] == c[0]) ok = RasterizeWall(a, b, c, areas[t], hf, mergeThr, 0);
    else if (a[2] == b[2] && a[2] == c[2]) ok = RasterizeWall(a, b, c, areas[t], hf, mergeThr, 2);
    else ok = rcRasterizeTriangle(&ctx, a, b, c, areas[t], hf, mergeThr);
    if (!ok) {
      ctx.log(RC_LOG_ERROR, "out of memory for spans");
      return false;
    }
  }
  return true;
}

// The erosion by the agent radius as rcErodeWalkableArea works it out (a span beside a missing
// or unwalkable neighbour is at distance 0; a forward and a backward pass over the grid spread
// distances of 2 a side and 3 a diagonal, a diagonal reached through the side neighbour's own
// connection; spans nearer than twice the radius lose their area), for a compact heightfield
// with at most one span a column, as a course's is. There the spans lie as the grid of cells, and
// every neighbour is a fixed step away instead of a look-up through its column: the erosion was
// a fifth of the bake. False, and nothing changed, when some column holds more than one span.
bool ErodeSingleLayer(rcCompactHeightfield& chf, int radius) {
  const int w = chf.width, n = chf.width * chf.height;
  std::vector<int> span(static_cast<size_t>(n), -1);
  std::vector<unsigned> con(static_cast<size_t>(n), 0);
  std::vector<unsigned char> area(static_cast<size_t>(n), RC_NULL_AREA);
  for (int c = 0; c < n; ++c) {
    const rcCompactCell& cell = chf.cells[c];
    if (cell.count > 1) return false;
    if (cell.count == 0) continue;
    span[c] = static_cast<int>(cell.index);
    con[c] = chf.spans[cell.index].con;
    area[c] = chf.areas[cell.index];
  }
  // Directions as Recast numbers them: 0 is -x, 1 is +z, 2 is +x, 3 is -z.
  auto linked = [&](int c, int dir) { return ((con[c] >> (dir * 6)) & 0x3f) != RC_NOT_CONNECTED; };
  std::vector<unsigned char> dist(static_cast<size_t>(n), 0xff);
  for (int c = 0; c < n; ++c) {
    if (span[c] < 0) continue;
    const bool inside = area[c] != RC_NULL_AREA && linked(c, 0) && area[c - 1] != RC_NULL_AREA && linked(c, 1) &&
                        area[c + w] != RC_NULL_AREA && linked(c, 2) && area[c + 1] != RC_NULL_AREA && linked(c, 3) &&
                        area[c - w] != RC_NULL_AREA;
    if (!inside) dist[c] = 0;
  }
  auto relax = [&](int c, int from, int step) {
    const int d = std::min(dist[from] + step, 255);
    if (d < dist[c]) dist[c] = static_cast<unsigned char>(d);
  };
  for (int c = 0; c < n; ++c) {
    if (span[c] < 0) continue;
    if (linked(c, 0)) {
      relax(c, c - 1, 2);
      if (linked(c - 1, 3)) relax(c, c - 1 - w, 3);
    }
    if (linked(c, 3)) {
      relax(c, c - w, 2);
      if (linked(c - w, 2)) relax(c, c - w + 1, 3);
    }
  }
  for (int c = n - 1; c >= 0; --c) {
    if (span[c] < 0) continue;
    if (linked(c, 2)) {
      relax(c, c + 1, 2);
      if (linked(c + 1, 1)) relax(c, c + 1 + w, 3);
    }
    if (linked(c, 1)) {
      relax(c, c + w, 2);
      if (linked(c + w, 0)) relax(c, c + w - 1, 3);
    }
  }
  const int threshold = radius * 2;
  for (int c = 0; c < n; ++c)
    if (span[c] >= 0 && dist[c] < threshold) chf.areas[span[c]] = RC_NULL_AREA;
  return true;
}

struct Bounds {
  float min[3];
  float max[3];
  bool Overlaps(const Bounds& o) const {
    return max[0] >= o.min[0] && min[0] <= o.max[0] && max[1] >= o.min[1] && min[1] <= o.max[1] && max[2] >= o.min[2] &&
           min[2] <= o.max[2];
  }
};

// The geometry inside the box as Recast takes it, gathered once for all tiles: the triangles
// flagged walkable first, then the solid ones. Where spans of both meet at one top, the later
// span's area wins only when it rises above, so solid faces never turn into floor and floor
// never leaks onto a solid top.
struct Input {
  std::vector<float> verts;
  std::vector<int> tris;             // three vertex indices each
  std::vector<unsigned char> areas;  // one per triangle
  std::vector<Bounds> bounds;        // one per triangle
  size_t floorCount = 0;             // the first triangles are the walkable-flagged ones
};

Input Gather(const NavMeshGeometry& geometry, const Bounds& box, float walkableThr) {
  Input in;
  const auto& v = geometry.Vertices();
  const auto& idx = geometry.Indices();
  in.verts.reserve(v.size() * 3);
  for (Vector3 p : v) in.verts.insert(in.verts.end(), {p.x, p.y, p.z});
  std::vector<int> solidTris;
  std::vector<Bounds> solidBounds;
  for (int t = 0; t < geometry.TriangleCount(); ++t) {
    const int* tri = &idx[static_cast<size_t>(t) * 3];
    const Vector3 a = v[static_cast<size_t>(tri[0])], b = v[static_cast<size_t>(tri[1])],
                  c = v[static_cast<size_t>(tri[2])];
    const Bounds tb{{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::min({a.z, b.z, c.z})},
                    {std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}), std::max({a.z, b.z, c.z})}};
    if (!tb.Overlaps(box)) continue;
    const Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
    if (n.y < 0 && tb.max[1] <= box.min[1]) continue;
    if (geometry.IsWalkable(t)) {
      in.tris.insert(in.tris.end(), tri, tri + 3);
      in.areas.push_back(n.y > walkableThr ? RC_WALKABLE_AREA : RC_NULL_AREA);
      in.bounds.push_back(tb);
    } else {
      solidTris.insert(solidTris.end(), tri, tri + 3);
      solidBounds.push_back(tb);
    }
  }
  in.floorCount = in.bounds.size();
  in.tris.insert(in.tris.end(), solidTris.begin(), solidTris.end());
  in.areas.resize(in.areas.size() + solidBounds.size(), RC_NULL_AREA);
  in.bounds.insert(in.bounds.end(), solidBounds.begin(), solidBounds.end());
  return in;
}

struct Grid {
  float bmin[3];  // the box's minimum corner
  float top = 0;  // the box's highest y
  int width = 0;  // the box in cells along x and z
  int height = 0;
};

// A span's top is rounded up to the next whole cell, and a floor lying exactly on a cell
// boundary still gets a cell of thickness, so the surface floats up to one cell above the floor:
// a fifth of a metre at the level's cell height, plainly visible under an agent's feet. The
// heightfield's floor is laid a hair above a multiple of the cell height (at or below the box's),
// so floors at world heights on those multiples, the flat road at y = 0 among them, round up
// onto themselves.
Grid LayGrid(const NavBuildBox& box, const NavBuildSettings& s) {
  const Vector3 lo = box.Min(), hi = box.Max();
  const float slack = s.cellHeight * 0.01f;
  const float floorY = std::floor((lo.y - slack) / s.cellHeight) * s.cellHeight + slack;
  Grid grid{{lo.x, floorY, lo.z}, hi.y, 0, 0};
  const float bmax[3] = {hi.x, hi.y, hi.z};
  rcCalcGridSize(grid.bmin, bmax, s.cellSize, &grid.width, &grid.height);
  return grid;
}

struct TileResult {
  std::string error;  // empty when the tile baked (with or without polygons)
  BakedTile tile;     // no data: nothing walkable in the tile
};

TileResult TileFailed(std::string why, const BakeContext& ctx) {
  TileResult r;
  r.error = std::move(why);
  if (!ctx.errors.empty()) r.error += " (" + ctx.errors + ")";
  return r;
}

// One tile: its own cells plus a margin of `border` cells of its neighbours on every side, so
// erosion, regions and contours at its edges see what lies beyond and agree with the tile next
// to it. Columns outside the box are emptied after rasterising, so the box's edges are edges of
// the surface, as in a bake of the whole box at once.
TileResult BakeOne(const Input& in, const Grid& grid, const NavMeshGeometry& geometry, const NavBuildSettings& s,
                   int tx, int tz, BakeContext& ctx) {
  const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  const int walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  const int border = walkableRadius + 3;
  const float cs = s.cellSize;
  const float cellArea = cs * cs;

  const int x0 = tx * kNavTileCells, z0 = tz * kNavTileCells;  // the tile's first cell in the box
  const int width = std::min(kNavTileCells, grid.width - x0) + 2 * border;
  const int height = std::min(kNavTileCells, grid.height - z0) + 2 * border;
  const float bmin[3] = {grid.bmin[0] + static_cast<float>(x0 - border) * cs, grid.bmin[1],
                         grid.bmin[2] + static_cast<float>(z0 - border) * cs};
  const float bmax[3] = {bmin[0] + static_cast<float>(width) * cs, grid.top, bmin[2] + static_cast<float>(height) * cs};
  const Bounds area{{bmin[0], bmin[1], bmin[2]}, {bmax[0], bmax[1], bmax[2]}};

  TileResult result;
  result.tile.x = tx;
  result.tile.z = tz;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  size_t floorCount = 0;
  for (size_t t = 0; t < in.bounds.size(); ++t) {
    if (!in.bounds[t].Overlaps(area)) continue;
    tris.insert(tris.end(), &in.tris[t * 3], &in.tris[t * 3] + 3);
    areas.push_back(in.areas[t]);
    if (t < in.floorCount) ++floorCount;
  }
  if (floorCount == 0) return result;

  std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, width, height, bmin, bmax, cs, s.cellHeight))
    return TileFailed("could not allocate the heightfield", ctx);
  const int ntris = static_cast<int>(areas.size());
  const int nfloor = static_cast<int>(floorCount);
  if (!RasterizeTriangles(ctx, in.verts.data(), tris.data(), areas.data(), nfloor, *solid, walkableClimb))
    return TileFailed("could not rasterise the walkable triangles", ctx);
  if (ntris > nfloor && !RasterizeTriangles(ctx, in.verts.data(), tris.data() + nfloor * 3, areas.data() + nfloor,
                                            ntris - nfloor, *solid, walkableClimb))
    return TileFailed("could not rasterise the solid triangles", ctx);
  // The spans stay in the heightfield's pools and go with it.
  for (int z = 0; z < height; ++z)
    for (int x = 0; x < width; ++x) {
      const int gx = x0 - border + x, gz = z0 - border + z;
      if (gx < 0 || gz < 0 || gx >= grid.width || gz >= grid.height) solid->spans[x + z * width] = nullptr;
    }

  rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
  if (s.filterLedges) rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *chf))
    return TileFailed("could not build the compact heightfield", ctx);
  solid.reset();

  // Blocking volumes before erosion, so the surface also keeps an agent radius away from them.
  // A cell height of slack at both ends: span tops are rounded up to whole cells, and a floor
  // flush with the block's bottom or top must still be caught.
  for (const auto& vol : geometry.Volumes()) {
    std::vector<float> outline;
    outline.reserve(vol.footprint.size() * 3);
    for (Vector2 p : vol.footprint) outline.insert(outline.end(), {p.x, vol.minY, p.y});
    rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(vol.footprint.size()), vol.minY - s.cellHeight,
                         vol.maxY + s.cellHeight, RC_NULL_AREA, *chf);
  }
  if (!ErodeSingleLayer(*chf, walkableRadius) && !rcErodeWalkableArea(&ctx, walkableRadius, *chf))
    return TileFailed("could not erode the walkable area", ctx);
  // Monotone partitioning: a fraction of the watershed's cost (no distance field), and courses
  // are open, mostly straight areas where its long thin regions do no harm.
  if (!rcBuildRegionsMonotone(&ctx, *chf, border, static_cast<int>(s.minRegionArea / cellArea),
                              static_cast<int>(s.mergeRegionArea / cellArea)))
    return TileFailed("could not build the regions", ctx);

  std::unique_ptr<rcContourSet, ContoursFree> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, s.maxEdgeError, static_cast<int>(s.maxEdgeLength / cs), *cset,
                                RC_CONTOUR_TESS_WALL_EDGES))
    return TileFailed("could not build the contours", ctx);
  std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, DT_VERTS_PER_POLYGON, *pmesh))
    return TileFailed("could not build the polygon mesh", ctx);
  if (pmesh->npolys == 0) return result;
  if (pmesh->nverts >= 0xffff) return TileFailed("a tile has too many vertices", ctx);

  std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
  // Sampling off is a distance longer than any polygon: Recast builds no hull at a distance of
  // zero and triangulates garbage.
  const float sampleDist = s.detailSampleDistance < 0.9f ? kNoDetailSampling : cs * s.detailSampleDistance;
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, sampleDist, s.cellHeight * s.detailSampleMaxError, *dmesh))
    return TileFailed("could not build the detail mesh", ctx);

  for (int i = 0; i < pmesh->npolys; ++i) {
    pmesh->flags[i] = kWalkFlag;
    pmesh->areas[i] = kGroundArea;
  }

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
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  params.tileX = tx;
  params.tileY = tz;
  rcVcopy(params.bmin, pmesh->bmin);  // the tile's own cells, without the margin
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cs;
  params.ch = s.cellHeight;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return TileFailed("could not create the Detour mesh data", ctx);
  result.tile.data.assign(data, data + size);
  dtFree(data);
  result.tile.polygonCount = pmesh->npolys;
  result.tile.vertexCount = pmesh->nverts;
  return result;
}

}  // namespace

BakeOutput Bake(const NavMeshGeometry& geometry, const NavBuildBox& box, const NavBuildSettings& s) {
  if (!SettingsValid(s))
    return Failed("invalid bake settings (cell sizes and agent height must be positive, slope below 90)");
  BakeOutput empty;
  if (!(box.size.x > 0 && box.size.y > 0 && box.size.z > 0)) return empty;

  const Vector3 lo = box.Min(), hi = box.Max();
  const Grid grid = LayGrid(box, s);
  if (grid.width <= 0 || grid.height <= 0) return empty;
  if (static_cast<long long>(grid.width) * grid.height > kMaxCells)
    return Failed("build box of " + std::to_string(grid.width) + " x " + std::to_string(grid.height) +
                  " cells is too large for the cell size");
  if ((hi.y - grid.bmin[1]) / s.cellHeight > static_cast<float>(RC_SPAN_MAX_HEIGHT))
    return Failed("build box is too tall for the cell height");

  const Bounds boxBounds{{lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}};
  const Input in = Gather(geometry, boxBounds, std::cos(s.agentMaxSlope * kDeg2Rad));
  if (in.floorCount == 0) return empty;

  BakeOutput out;
  out.origin = lo;
  out.tileSize = static_cast<float>(kNavTileCells) * s.cellSize;
  const int tilesX = (grid.width + kNavTileCells - 1) / kNavTileCells;
  const int tilesZ = (grid.height + kNavTileCells - 1) / kNavTileCells;
  BakeContext ctx;
  for (int tz = 0; tz < tilesZ; ++tz)
    for (int tx = 0; tx < tilesX; ++tx) {
      TileResult r = BakeOne(in, grid, geometry, s, tx, tz, ctx);
      if (!r.error.empty()) return Failed(std::move(r.error));
      if (r.tile.data.empty()) continue;
      out.polygonCount += r.tile.polygonCount;
      out.vertexCount += r.tile.vertexCount;
      out.maxTilePolygons = std::max(out.maxTilePolygons, r.tile.polygonCount);
      out.tiles.push_back(std::move(r.tile));
    }
  if (out.tiles.empty()) return empty;
  out.status = NavBuildStatus::Built;
  return out;
}

namespace {

// The heightfield of the whole box with the geometry rasterised into it, by Recast's rasteriser or
// the bake's own; null when the settings or the box give none.
std::unique_ptr<rcHeightfield, HeightfieldFree> RasterizedField(BakeContext& ctx, const NavMeshGeometry& geometry,
                                                                const NavBuildBox& box, const NavBuildSettings& s,
                                                                bool recastOnly, Grid& grid) {
  grid = LayGrid(box, s);
  if (!SettingsValid(s) || grid.width <= 0 || grid.height <= 0) return nullptr;
  const Vector3 lo = box.Min(), hi = box.Max();
  const Input in = Gather(geometry, {{lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}}, std::cos(s.agentMaxSlope * kDeg2Rad));
  const float bmax[3] = {hi.x, grid.top, hi.z};
  std::unique_ptr<rcHeightfield, HeightfieldFree> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, grid.width, grid.height, grid.bmin, bmax, s.cellSize, s.cellHeight))
    return nullptr;
  const int climb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  const int ntris = static_cast<int>(in.areas.size());
  const bool done = recastOnly
                        ? rcRasterizeTriangles(&ctx, in.verts.data(), static_cast<int>(in.verts.size() / 3),
                                               in.tris.data(), in.areas.data(), ntris, *hf, climb)
                        : RasterizeTriangles(ctx, in.verts.data(), in.tris.data(), in.areas.data(), ntris, *hf, climb);
  if (!done) return nullptr;
  return hf;
}

}  // namespace

std::vector<RasterSpan> Rasterize(const NavMeshGeometry& geometry, const NavBuildBox& box, const NavBuildSettings& s,
                                  bool recastOnly) {
  std::vector<RasterSpan> spans;
  BakeContext ctx;
  Grid grid;
  const auto hf = RasterizedField(ctx, geometry, box, s, recastOnly, grid);
  if (!hf) return spans;
  for (int z = 0; z < grid.height; ++z)
    for (int x = 0; x < grid.width; ++x)
      for (const rcSpan* sp = hf->spans[x + z * grid.width]; sp; sp = sp->next)
        spans.push_back({x, z, static_cast<int>(sp->smin), static_cast<int>(sp->smax), static_cast<int>(sp->area)});
  return spans;
}

// The erosion is what is compared: the heightfield is always rasterised by the bake's own paths.
std::vector<int> ErodedAreas(const NavMeshGeometry& geometry, const NavBuildBox& box, const NavBuildSettings& s,
                             bool recastOnly) {
  std::vector<int> areas;
  BakeContext ctx;
  Grid grid;
  const auto hf = RasterizedField(ctx, geometry, box, s, false, grid);
  if (!hf) return areas;
  const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  const int climb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  const int radius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  rcFilterLowHangingWalkableObstacles(&ctx, climb, *hf);
  if (s.filterLedges) rcFilterLedgeSpans(&ctx, walkableHeight, climb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *hf);
  std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, climb, *hf, *chf)) return areas;
  for (const auto& vol : geometry.Volumes()) {
    std::vector<float> outline;
    for (Vector2 p : vol.footprint) outline.insert(outline.end(), {p.x, vol.minY, p.y});
    rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(vol.footprint.size()), vol.minY - s.cellHeight,
                         vol.maxY + s.cellHeight, RC_NULL_AREA, *chf);
  }
  const bool eroded = recastOnly ? rcErodeWalkableArea(&ctx, radius, *chf) : ErodeSingleLayer(*chf, radius);
  if (!eroded) return areas;
  areas.assign(chf->areas, chf->areas + chf->spanCount);
  return areas;
}

}  // namespace eng::navdetail
