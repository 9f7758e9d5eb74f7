/*
 * Checks that the mesh builders, and the operations that join, move, colour and clear meshes, give
 * the expected counts, bounds, winding and normals. Two helpers carry much of the work: one walks
 * the triangles and compares their winding with their normals, the other rebuilds a mesh from its
 * recorded pieces and compares the two. The tests also follow the state a mesh carries beside its
 * triangles, namely its colours, revision, closed flag and pieces, through append, copy, move and
 * clear.
 */
#include <gtest/gtest.h>

#include <string>

#include "eng/render/Mesh.h"

namespace {

using namespace eng;

struct BuilderCase {
  std::string name;
  Mesh mesh;
  int vertices;
  int triangles;
  Vector3 min, max;
};

void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Every triangle's front (clockwise corners) must face the way its vertex normals point, and on
// a convex shape centred on the origin, away from the centre.
void ExpectOutwardFronts(const Mesh& m, const std::string& what, bool convexAboutOrigin) {
  const auto& p = m.positions();
  const auto& n = m.normals();
  for (int part = 0; part < m.partCount(); ++part) {
    const auto& idx = m.indices(part);
    ASSERT_EQ(idx.size() % 3, 0u) << what;
    for (size_t t = 0; t < idx.size(); t += 3) {
      const Vector3 a = p[idx[t]], b = p[idx[t + 1]], c = p[idx[t + 2]];
      // With clockwise corners this cross product points out of the front: (0,0,0), (0,0,1),
      // (1,0,0) give (0,1,0), which is up. Its length is zero for a collapsed triangle, which the
      // next check refuses.
      const Vector3 face = Vector3::Cross(b - a, c - a);
      ASSERT_GT(face.Magnitude(), 0) << what << ": triangle " << t / 3 << " has no area";
      const Vector3 vn = n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]];
      EXPECT_GT(Vector3::Dot(face, vn), 0) << what << ": triangle " << t / 3 << " faces against its normals";
      if (convexAboutOrigin) {
        EXPECT_GT(Vector3::Dot(face, (a + b + c) / 3.f), 0) << what << ": triangle " << t / 3 << " faces inward";
      }
    }
  }
}

TEST(MeshBuilders, CountsBoundsNormalsAndWinding) {
  std::vector<BuilderCase> cases;
  cases.push_back({"box", Mesh::Box({2, 4, 6}), 24, 12, {-1, -2, -3}, {1, 2, 3}});
  // The seam column is doubled, so 16 segments need 17 columns, and 12 rings need 13 rows. The
  // bands at the two poles have one triangle per segment instead of two: 2 * 16 * 12 - 2 * 16 =
  // 352.
  cases.push_back({"sphere", Mesh::Sphere(1, 16, 12), 13 * 17, 2 * 16 * 11, {-1, -1, -1}, {1, 1, 1}});
  // Each cap has 4 bands and the side adds one, so 9 bands lie between 10 rows. The two at the
  // poles have 16 triangles and the other seven 32: 32 + 224 = 256.
  cases.push_back({"capsule", Mesh::Capsule(0.5f, 2, 16, 4), 10 * 17, 16 * 4 * 4, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}});
  // As short as it can be: the two caps meet and no side band is left between them.
  cases.push_back({"capsule without side",
                   Mesh::Capsule(0.5f, 0.2f, 16, 4),
                   9 * 17,
                   2 * 16 + 6 * 32,
                   {-0.5f, -0.5f, -0.5f},
                   {0.5f, 0.5f, 0.5f}});
  cases.push_back({"cylinder", Mesh::Cylinder(1, 2, 16), 34 + 2 * 17, 32 + 2 * 16, {-1, -1, -1}, {1, 1, 1}});
  // With a top radius of 0 the side has one triangle per segment and there is no top cap, which
  // leaves 32 triangles where the cylinder has 64.
  cases.push_back({"cone", Mesh::Cylinder(1, 2, 16, 0), 34 + 17, 16 + 16, {-1, -1, -1}, {1, 1, 1}});
  cases.push_back({"plane", Mesh::Plane(4, 6, 2), 9, 8, {-2, 0, -3}, {2, 0, 3}});
  for (const BuilderCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.mesh.vertexCount(), c.vertices);
    EXPECT_EQ(c.mesh.triangleCount(), c.triangles);
    EXPECT_EQ(c.mesh.normals().size(), c.mesh.positions().size());
    for (Vector3 n : c.mesh.normals()) EXPECT_NEAR(n.Magnitude(), 1.f, 1e-4f) << c.name << ": normal not unit length";
    ExpectNear(c.mesh.bounds().min, c.min, c.name + " bounds min");
    ExpectNear(c.mesh.bounds().max, c.max, c.name + " bounds max");
    // The plane lies through the origin, so its normal is at right angles to the line from there
    // to each triangle's centre. The dot product would be 0 and fail the outward check.
    ExpectOutwardFronts(c.mesh, c.name, c.name != "plane");
  }
}

TEST(MeshBuilders, ConeSideNormalsLeanUp) {
  // A cone's side faces partly upward; flat side normals would light it like a cylinder.
  Mesh cone = Mesh::Cylinder(1, 1, 8, 0);
  // Radius and height are both 1, so the side slopes at 45 degrees and its normal has y = sin 45,
  // about 0.707. Index 0 has to be a side vertex for this.
  EXPECT_NEAR(cone.normals()[0].y, std::sqrt(0.5f), 1e-4f);
}

TEST(MeshCompose, AppendPlacesPartsAndTurnsNormals) {
  Mesh body;
  body.Append(Mesh::Box({1, 1, 1}), Vector3{0, 1, 0}, {}, Vector3::One(), 0);
  body.Append(Mesh::Sphere(0.5f, 8, 6), Vector3{0, 2, 0}, {}, Vector3::One(), 2);
  EXPECT_EQ(body.partCount(), 3) << "parts up to the one named are made";
  EXPECT_EQ(body.indices(1).size(), 0u);
  EXPECT_EQ(body.triangleCount(), 12 + 2 * 8 * 5);
  ExpectNear(body.bounds().min, {-0.5f, 0.5f, -0.5f}, "composed min");
  ExpectNear(body.bounds().max, {0.5f, 2.5f, 0.5f}, "composed max");

  // A box turned a quarter about y: its +x face now looks along -z.
  Mesh turned;
  turned.Append(Mesh::Box({1, 1, 1}), Vector3{}, Quaternion::Euler(0, 90, 0));
  ExpectNear(turned.normals()[0], Quaternion::Euler(0, 90, 0) * Vector3::Right(), "turned normal");
  ExpectOutwardFronts(turned, "turned box", true);
}

TEST(MeshCompose, ScaledAndMirroredTransformsKeepFrontsOutward) {
  // A squashed sphere: normals follow the inverse transpose and stay unit length.
  Mesh squashed;
  // Scale (2, 0.5, 1) multiplies a normal by (0.5, 2, 1): (0.707, 0.707, 0) becomes (0.354, 1.414,
  // 0), which then has to be brought back to length 1.
  squashed.Append(Mesh::Sphere(1, 12, 8), Vector3{}, {}, Vector3{2, 0.5f, 1});
  for (Vector3 n : squashed.normals()) EXPECT_NEAR(n.Magnitude(), 1.f, 1e-4f);
  ExpectOutwardFronts(squashed, "squashed sphere", true);

  Mesh mirrored;
  // A negative scale on one axis mirrors the shape and reverses its winding, so the corner order
  // must be swapped back or the fronts would face inward.
  mirrored.Append(Mesh::Box({1, 2, 3}), Vector3{}, {}, Vector3{-1, 1, 1});
  ExpectOutwardFronts(mirrored, "mirrored box", true);
  Mesh moved = Mesh::Box({1, 1, 1});
  moved.ApplyTransform(Matrix4::TRS({0, 0, 0}, {}, {1, -1, 1}));
  ExpectOutwardFronts(moved, "box flipped in place", true);
}

TEST(MeshCompose, VertexColoursFillWhiteWhereMissing) {
  Mesh m = Mesh::Box({1, 1, 1});
  EXPECT_FALSE(m.hasColors());
  Mesh red = Mesh::Box({1, 1, 1});
  red.SetColor({1, 0, 0, 1});
  m.Append(red, Vector3{2, 0, 0});
  ASSERT_EQ(m.colors().size(), m.positions().size());
  EXPECT_EQ(m.colors().front(), Color::White()) << "the first box had no colours: white";
  EXPECT_EQ(m.colors().back(), (Color{1, 0, 0, 1}));
  // Once a mesh has colours, a vertex added without one gets white, which keeps the colour list as
  // long as the position list.
  m.AddVertex({}, Vector3::Up());
  EXPECT_EQ(m.colors().back(), Color::White());
}

TEST(MeshCompose, EveryChangeBumpsTheRevisionAndCopiesAreNewMeshes) {
  Mesh m = Mesh::Box({1, 1, 1});
  const uint64_t r = m.revision();
  const Bounds before = m.bounds();
  m.ApplyTransform(Matrix4::TRS({0, 5, 0}, {}, Vector3::One()));
  EXPECT_GT(m.revision(), r);
  EXPECT_NEAR(m.bounds().min.y, before.min.y + 5, 1e-5f) << "the cached bounds follow the change";
  Mesh copy = m;
  EXPECT_NE(copy.id(), m.id());
  // Source and target are the same object, so the append must cope with reading lists that it is
  // also growing: 12 + 12 = 24.
  m.Append(m);
  EXPECT_EQ(m.triangleCount(), 24) << "appending a mesh to itself doubles it";
}

TEST(MeshCompose, ClosedWhileEveryPieceIsAClosedShape) {
  // The renderer culls the backs of closed meshes in the shadow map, so an open piece anywhere
  // must make the whole mesh open, and a hand-made triangle counts as open.
  Mesh handMade;
  handMade.AddVertex({0, 0, 0}, Vector3::Up());
  handMade.AddVertex({1, 0, 0}, Vector3::Up());
  handMade.AddVertex({0, 0, 1}, Vector3::Up());
  handMade.AddTriangle(0, 2, 1);
  struct Case {
    std::string name;
    Mesh mesh;
    bool closed;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", Mesh{}, true});
  cases.push_back({"box", Mesh::Box({1, 2, 3}), true});
  cases.push_back({"sphere", Mesh::Sphere(1, 8, 6), true});
  cases.push_back({"capsule", Mesh::Capsule(0.3f, 1.8f, 8, 2), true});
  cases.push_back({"cone", Mesh::Cylinder(1, 1, 8, 0), true});
  cases.push_back({"plane", Mesh::Plane(1, 1, 2), false});
  cases.push_back({"hand-made triangle", handMade, false});
  Mesh composed;
  composed.Append(Mesh::Box({1, 1, 1}), Vector3{0, 1, 0})
      .Append(Mesh::Sphere(0.5f, 8, 6), Vector3{0, 2, 0}, {}, Vector3{-1, 1, 1}, 1);
  cases.push_back({"closed shapes composed, one mirrored", composed, true});
  Mesh withPlane = composed;
  withPlane.Append(Mesh::Plane(1, 1), Vector3{0, 3, 0});
  cases.push_back({"closed shapes and a plane", withPlane, false});
  // The move must carry the open state along and reset it in the source: withPlane is read again
  // below on purpose and has to act like a new, empty mesh, which counts as closed.
  Mesh moved = std::move(withPlane);
  cases.push_back({"moved from an open mesh", moved, false});
  cases.push_back({"the moved-from mesh, empty", withPlane, true});
  Mesh cleared = handMade;
  cleared.Clear();
  cases.push_back({"cleared", cleared, true});
  for (const Case& c : cases) EXPECT_EQ(c.mesh.closed(), c.closed) << c.name;
}

TEST(MeshCoarse, RoundShapesTakeAboutHalfTheSegmentsInsideTheScope) {
  struct Case {
    std::string name;
    Mesh (*make)();
    int coarseTriangles;
  };
  // A sphere has 2 * segments * (rings - 1) triangles. The 6 x 4 sphere already has the fewest
  // segments, but its rings still go from 4 to 3, so 36 triangles become 24. The capsule's caps go
  // from 2 rings to 1, which leaves two pole bands of 6 triangles and a side of 12.
  const std::vector<Case> cases = {
      // 12 x 8 -> 6 x 4; 8 x 6 -> 6 x 3 (never under 6 segments, 3 rings)
      {"sphere 12 x 8", [] { return Mesh::Sphere(0.2f, 12, 8); }, 2 * 6 * 3},
      {"sphere 8 x 6", [] { return Mesh::Sphere(0.2f, 8, 6); }, 2 * 6 * 2},
      {"sphere 6 x 4, already coarse", [] { return Mesh::Sphere(0.2f, 6, 4); }, 2 * 6 * 2},
      {"capsule 8 x 2", [] { return Mesh::Capsule(0.06f, 0.5f, 8, 2); }, 6 * 2 + 6 * 2},
      {"cylinder 10", [] { return Mesh::Cylinder(0.2f, 0.4f, 10); }, 6 * 2 + 2 * 6},
      {"box",
       [] {
         return Mesh::Box({1, 1, 1});
       },
       12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh full = c.make();
    Mesh coarse;
    {
      const Mesh::CoarseScope outer;
      // If the inner scope halved again, the 12 x 8 sphere would go past 6 x 4 to 6 x 3 and have
      // 24 triangles instead of 36.
      const Mesh::CoarseScope nested;  // scopes nest without halving twice
      coarse = c.make();
    }
    EXPECT_EQ(coarse.triangleCount(), c.coarseTriangles);
    EXPECT_LE(coarse.triangleCount(), full.triangleCount());
    EXPECT_EQ(c.make().triangleCount(), full.triangleCount()) << "after the scope the builders are as before";
    EXPECT_TRUE(coarse.closed());
    // The same extent along the axis, so a part does not jump when it switches.
    EXPECT_NEAR(coarse.bounds().min.y, full.bounds().min.y, 1e-4f);
    EXPECT_NEAR(coarse.bounds().max.y, full.bounds().max.y, 1e-4f);
    ExpectOutwardFronts(coarse, c.name, true);
  }
}

// The renderer draws a composed mesh as its pieces, each the unit shape at its transform, so
// together they must be the mesh: the same triangles, part for part.
void ExpectPiecesRebuildTheMesh(const Mesh& mesh, const std::string& what) {
  ASSERT_TRUE(mesh.composed()) << what;
  Mesh rebuilt;
  // Pieces are appended in their recorded order, because the checks below compare vertex i with
  // vertex i and the index lists exactly.
  for (const Mesh::Piece& p : mesh.pieces()) rebuilt.Append(Mesh::FromShape(p.shape), p.transform, p.part);
  ASSERT_EQ(rebuilt.partCount(), mesh.partCount()) << what;
  ASSERT_EQ(rebuilt.vertexCount(), mesh.vertexCount()) << what;
  for (int part = 0; part < mesh.partCount(); ++part) ASSERT_EQ(rebuilt.indices(part), mesh.indices(part)) << what;
  for (int i = 0; i < mesh.vertexCount(); ++i) {
    const size_t k = static_cast<size_t>(i);
    ASSERT_NEAR(Vector3::Distance(rebuilt.positions()[k], mesh.positions()[k]), 0.f, 1e-4f) << what << " vertex " << i;
    // For unit normals, a dot product above 0.9999 allows a turn of less than about 0.8 degrees.
    ASSERT_GT(Vector3::Dot(rebuilt.normals()[k], mesh.normals()[k]), 0.9999f) << what << " normal " << i;
  }
}

TEST(MeshPieces, EveryBuilderShapeIsItsUnitShapePlaced) {
  const std::vector<std::pair<std::string, Mesh>> shapes = {
      {"box", Mesh::Box({0.3f, 1.2f, 2})},          {"sphere", Mesh::Sphere(0.7f, 10, 6)},
      {"capsule", Mesh::Capsule(0.2f, 1.1f, 8, 2)}, {"short capsule", Mesh::Capsule(0.5f, 0.2f, 8, 3)},
      {"cylinder", Mesh::Cylinder(0.4f, 0.1f, 12)}, {"truncated cone", Mesh::Cylinder(0.5f, 0.8f, 10, 0.2f)},
      {"cone", Mesh::Cylinder(0.3f, 0.6f, 6, 0)},   {"plane", Mesh::Plane(3, 2, 2)},
  };
  for (const auto& [name, mesh] : shapes) ExpectPiecesRebuildTheMesh(mesh, name);
}

TEST(MeshPieces, CompositionsKeepTheirPiecesAndLoseThemWithColoursOrHandMadeTriangles) {
  // A limb: turned, scaled and mirrored pieces in two parts, then moved as a whole.
  Mesh limb;
  limb.Append(Mesh::Capsule(0.06f, 0.5f, 8, 2), Vector3{0, -0.25f, 0}, {}, Vector3::One(), 0);
  limb.Append(Mesh::Sphere(0.07f, 8, 6), Vector3{0.01f, -0.55f, 0}, Quaternion::Euler(0, 30, 10), {1, 1.1f, 1}, 1);
  limb.Append(Mesh::Cylinder(0.05f, 0.1f, 6, 0), Vector3{0, 0.1f, 0}, {}, {-1, 1, 1}, 1);
  // Moving the whole mesh has to change the transform of each of the three pieces as well as the
  // vertices, or the pieces would rebuild the limb at its old place.
  limb.ApplyTransform(Matrix4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), Vector3::One()));
  EXPECT_EQ(limb.pieces().size(), 3u);
  ExpectPiecesRebuildTheMesh(limb, "limb");
  Mesh copy = limb;
  ExpectPiecesRebuildTheMesh(copy, "a copy of the limb");

  Mesh coloured = limb;
  coloured.SetColor({1, 0, 0, 1});
  EXPECT_FALSE(coloured.composed()) << "a piece has no colours of its own";
  EXPECT_TRUE(coloured.pieces().empty());
  Mesh withColouredPart = limb;
  withColouredPart.Append(coloured);
  EXPECT_FALSE(withColouredPart.composed());

  Mesh handMade = limb;
  // One loose vertex is enough to end the description by pieces, even with no triangle using it.
  handMade.AddVertex({}, Vector3::Up());
  EXPECT_FALSE(handMade.composed());
  Mesh holding = Mesh::Box({1, 1, 1});
  holding.Append(handMade);
  EXPECT_FALSE(holding.composed()) << "appending a plain mesh ends the description by pieces";
  // Clearing brings back the state of a new mesh: no pieces describe an empty mesh exactly, so it
  // counts as composed again.
  holding.Clear();
  EXPECT_TRUE(holding.composed());
  EXPECT_TRUE(holding.pieces().empty());

  // A flattened shape has no inverse for its normals and stays a plain mesh.
  EXPECT_FALSE(Mesh::Box({1, 0, 1}).composed());
}

}  // namespace
