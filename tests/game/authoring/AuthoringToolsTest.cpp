// The level-authoring aids: the ground-patch data, cube grids, prop placement, waypoints and the
// gizmo line list a renderer reads.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "eng/core/Engine.h"
#include "eng/physics/BoxCollider.h"
#include "game/authoring/AddWaypoint.h"
#include "game/authoring/DrawGizmoSelf.h"
#include "game/authoring/DrawWaypointGizmo.h"
#include "game/authoring/MeshCreator.h"
#include "game/authoring/PropsPlacer.h"
#include "game/authoring/RectMaker.h"
#include "game/authoring/Waypoint.h"

using namespace eng;
using namespace game;

namespace {

struct AuthoringToolsTest : ::testing::Test {
  Engine engine;
  void SetUp() override {
    engine.scenes().Register("Empty", [](Scene&) {});
    engine.scenes().LoadScene("Empty");
    engine.Frame();
  }
  // Made in the template scene, so the original does not appear among the objects under test. The
  // box collider is a mark by which a copy can be recognised later.
  GameObject& Template(const std::string& name) {
    GameObject& t = GameObject::Create(name, &engine.scenes().TemplateScene());
    t.AddComponent<BoxCollider>();
    return t;
  }
  // Turned directions and positions pass through float rotations, so they are compared by distance
  // and not for equality.
  static bool Near(Vector3 a, Vector3 b, float tol = 1e-4f) { return (a - b).Magnitude() < tol; }
};

}  // namespace

TEST_F(AuthoringToolsTest, MeshDataIsFilledOnceAndLaterCallsLeaveItAlone) {
  // The flag reads the other way round from its name: true means the data still has to be filled,
  // and Initialize clears it. Setting it here also lets the test run again in one process, after
  // the edit made below.
  MeshCreator::isInitialize = true;  // the data is shared; start as a fresh program would
  MeshCreator::Initialize();
  EXPECT_FALSE(MeshCreator::isInitialize);
  EXPECT_EQ(MeshCreator::meshVertices[0], (Vector3{-5, 0, -5}));
  EXPECT_EQ(MeshCreator::meshVertices[1], (Vector3{5, 0, -5}));
  EXPECT_EQ(MeshCreator::meshVertices[2], (Vector3{-5, 0, 5}));
  EXPECT_EQ(MeshCreator::meshVertices[3], (Vector3{5, 0, 5}));
  // Two triangles share the edge between corners 1 and 2 of a 10 by 10 square. The index order
  // sets the facing: for 0, 2, 1 the edges (0,0,10) and (10,0,0) have a cross product along +y,
  // which agrees with the upward normals.
  EXPECT_EQ(MeshCreator::meshTriangles, (std::array<int, 6>{0, 2, 1, 2, 3, 1}));
  for (Vector3 n : MeshCreator::meshNormals) EXPECT_EQ(n, Vector3::Up());
  for (Vector2 uv : MeshCreator::meshUV) EXPECT_EQ(uv, (Vector2{0, 0}));

  MeshCreator::meshVertices[0] = {1, 2, 3};  // a designer's edit
  MeshCreator::Initialize();
  EXPECT_EQ(MeshCreator::meshVertices[0], (Vector3{1, 2, 3})) << "a second call changes nothing";
}

TEST_F(AuthoringToolsTest, RectMakerBuildsANamedGridOfCubes) {
  GameObject& holder = GameObject::Create("Holder");
  // The holder stands away from the origin, so a local position of zero shows that the grid was
  // placed on its parent and not at the world's origin.
  holder.transform().SetPosition({10, 0, 0});
  RectMaker& maker = GameObject::Create("Maker").AddComponent<RectMaker>();
  maker.cubePrefab = Ref<GameObject>(Template("Cube"));
  maker.parent = Ref<Transform>(holder.transform());
  maker.cubeSize = 1.5f;

  // A zero in one dimension leaves no cubes to make, yet the named parent is still created and
  // returned.
  maker.dimension = {2, 1, 0};
  GameObject& flat = maker.MakeRect();
  EXPECT_EQ(flat.name(), "2x1x0");
  EXPECT_EQ(flat.layer(), RectMaker::kRectLayer);
  EXPECT_EQ(flat.transform().parent(), &holder.transform());
  EXPECT_EQ(flat.transform().localPosition(), Vector3::Zero());
  EXPECT_EQ(flat.transform().childCount(), 0) << "no depth: only the named parent";

  maker.dimension = {2, 2, 2};
  GameObject& grid = maker.MakeRect();
  EXPECT_EQ(grid.name(), "2x2x2");
  ASSERT_EQ(grid.transform().childCount(), 8);
  // Names are the column, row and depth counted from 1, while offsets count from 0: cube 2.1.2
  // sits at (1 * 1.5, 0 * 1.5, 1 * 1.5).
  std::set<std::string> names;
  for (Transform* c : grid.transform().children()) names.insert(c->gameObject().name());
  EXPECT_EQ(names, (std::set<std::string>{"1.1.1", "2.1.1", "1.2.1", "2.2.1", "1.1.2", "2.1.2", "1.2.2", "2.2.2"}));
  Transform* far = grid.transform().Find("2.1.2");
  ASSERT_TRUE(far);
  EXPECT_EQ(far->localPosition(), (Vector3{1.5f, 0, 1.5f})) << "i and k spaced by cubeSize";
  EXPECT_TRUE(far->gameObject().GetComponent<BoxCollider>()) << "a copy of the cube template";

  // Columns 0, 1 and 2 all lie below 2.5, so three cubes are made. The name keeps the fraction.
  maker.dimension = {2.5f, 1, 1};
  GameObject& odd = maker.MakeRect();
  EXPECT_EQ(odd.name(), "2.5x1x1");
  EXPECT_EQ(odd.transform().childCount(), 3) << "a fraction adds one more cube";
}

TEST_F(AuthoringToolsTest, SinglePropWithRandomYawAndAFeatherScatter) {
  GameObject& props = GameObject::Create("Props");
  // The first click relies on the placer's defaults, a single prop with random yaw, which is why
  // neither is set here.
  PropsPlacer& placer = GameObject::Create("Placer").AddComponent<PropsPlacer>();
  placer.targetProp = Ref<GameObject>(Template("Cone"));
  placer.propParents = Ref<Transform>(props.transform());

  placer.MouseDown({3, 0, 4});
  ASSERT_EQ(props.transform().childCount(), 1);
  Transform& single = *props.transform().GetChild(0);
  EXPECT_TRUE(Near(single.position(), {3, 0, 4}));
  const Vector3 e = single.eulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-3f);
  EXPECT_NEAR(e.z, 0, 1e-3f);
  // The angle comes back out of a rotation, so it is whole only to within rounding.
  EXPECT_NEAR(e.y, std::round(e.y), 1e-2f) << "a whole number of degrees";
  EXPECT_FALSE(placer.currentObject) << "a randomly turned prop needs no aim";

  placer.propPlacerType = PlacerType::Feather;
  placer.featherRadius = 2;
  placer.featherPropCount = 10;
  placer.MouseDown({-5, 1, 0});
  ASSERT_EQ(props.transform().childCount(), 11);
  std::set<float> yaws;
  // Child 0 is the single prop from the first click; the scatter follows it as children 1 to 10.
  for (int i = 1; i < 11; ++i) {
    const Vector3 p = props.transform().GetChild(i)->position();
    EXPECT_FLOAT_EQ(p.y, 1) << "scattered on the clicked height";
    // The click was at x = -5, so adding 5 measures from its centre. The small excess over 2
    // allows for rounding at the rim.
    EXPECT_LE(std::hypot(p.x + 5, p.z), 2.0001f) << "inside the feather radius";
    yaws.insert(std::round(props.transform().GetChild(i)->eulerAngles().y));
  }
  EXPECT_GT(yaws.size(), 1u) << "each prop turned on its own";

  // The two refusals are tried apart: the placer is switched on again before the prop is taken
  // away, so the second click can be refused only for the missing prop.
  placer.enablePlacer = false;
  placer.MouseDown({0, 0, 0});
  placer.enablePlacer = true;
  placer.targetProp.reset();
  placer.MouseDown({0, 0, 0});
  EXPECT_EQ(props.transform().childCount(), 11) << "switched off or without a prop, nothing is placed";
}

// Without random yaw a click only starts the placing: the new prop stays in currentObject until
// MouseUp turns it and lets it go. No parent is set here, so placing has to work without one.
TEST_F(AuthoringToolsTest, SinglePropWithoutRandomYawIsAimedByTheRelease) {
  PropsPlacer& placer = GameObject::Create("Placer").AddComponent<PropsPlacer>();
  placer.targetProp = Ref<GameObject>(Template("Truck"));
  placer.isRandomRotation = false;
  placer.MouseDown({0, 0, 0});
  ASSERT_TRUE(placer.currentObject);
  // Taken before the release, which clears currentObject.
  Transform& prop = placer.currentObject->transform();
  EXPECT_EQ(prop.rotation(), Quaternion::Identity()) << "waits for its aim";
  placer.MouseUp({5, 0, 0});
  EXPECT_TRUE(Near(prop.forward(), {1, 0, 0})) << "turned towards the release point";
  EXPECT_FALSE(placer.currentObject);
  // Were the prop still held, this release would turn it to face (0, 0, -1).
  placer.MouseUp({0, 0, -5});
  EXPECT_TRUE(Near(prop.forward(), {1, 0, 0})) << "a second release does nothing";
}

TEST_F(AuthoringToolsTest, WaypointGetsATriggerOnItsLayerAndFacesTheNextOneLevel) {
  GameObject& first = GameObject::Create("wp");
  Waypoint& a = first.AddComponent<Waypoint>();
  a.InitWaypoint();
  EXPECT_EQ(a.thisTransform.get(), &first.transform());
  EXPECT_EQ(first.layer(), Waypoint::kWaypointLayer);
  BoxCollider* box = first.GetComponent<BoxCollider>();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->size(), (Vector3{2, 3, 1}));
  EXPECT_EQ(box->center(), (Vector3{0, 1, 0}));
  EXPECT_TRUE(box->isTrigger());
  // InitWaypoint may be called repeatedly on one object, so it has to look for a box before adding
  // one.
  a.InitWaypoint();
  EXPECT_EQ(first.GetComponents<BoxCollider>().size(), 1u) << "an existing box is kept, not doubled";

  GameObject& second = GameObject::Create("wp");
  // The next waypoint is 4 up and 6 back. Aimed straight at it, forward would be about (0, 0.55,
  // -0.83); with the height dropped it is (0, 0, -1).
  second.transform().SetPosition({0, 4, -6});
  a.nextWaypoint = Ref<Waypoint>(second.AddComponent<Waypoint>());
  a.SetUpWp(3);
  EXPECT_EQ(a.id, 3);
  EXPECT_EQ(first.name(), "Waypoint_3");
  EXPECT_TRUE(Near(first.transform().forward(), {0, 0, -1})) << "faces the next one without tilting up";

  Waypoint& last = second.AddComponent<Waypoint>();
  last.SetUpWp(4);
  EXPECT_EQ(second.transform().rotation(), Quaternion::Identity()) << "no next waypoint: no turn";
}

// Line counts are exact sums of circles, each kCircleSegments lines long, over all active markers.
// Each part therefore hides its marker before the next one counts, or the old lines would be added
// in.
TEST_F(AuthoringToolsTest, GizmoLinesFollowTheMarkersSettings) {
  GameObject& marker = GameObject::Create("Marker");
  marker.transform().SetPosition({1, 2, 3});
  DrawGizmoSelf& self = marker.AddComponent<DrawGizmoSelf>();
  self.radius = 2;
  self.gizmoColor = Color{1, 0, 0, 1};
  std::vector<GizmoLine> lines = GizmoDrawer::CollectGizmoLines();
  ASSERT_EQ(lines.size(), 3u * GizmoDrawer::kCircleSegments) << "a wire sphere of three circles";
  for (const GizmoLine& l : lines) {
    EXPECT_NEAR(Vector3::Distance(l.from, {1, 2, 3}), 2, 1e-4f);
    EXPECT_EQ(l.color, self.gizmoColor);
  }
  self.showGizmo = false;
  EXPECT_TRUE(GizmoDrawer::CollectGizmoLines().empty());

  GameObject& wpObject = GameObject::Create("wp");
  Waypoint& wp = wpObject.AddComponent<Waypoint>();
  DrawWaypointGizmo& drawing = wpObject.AddComponent<DrawWaypointGizmo>();
  GameObject& next = GameObject::Create("next");
  next.transform().SetPosition({0, 0, 10});
  wp.nextWaypoint = Ref<Waypoint>(next.AddComponent<Waypoint>());
  lines = GizmoDrawer::CollectGizmoLines();
  // Five circles: three for the marker's sphere, one for the radius and one for the distance
  // helper, plus a single line for the link. The next waypoint has no drawing component and adds
  // nothing.
  EXPECT_EQ(lines.size(), 5u * GizmoDrawer::kCircleSegments + 1) << "marker, link, radius and helper circles";
  bool linked = false;
  // The order of the lines is not fixed by the test, so it searches them all for the link.
  for (const GizmoLine& l : lines) linked |= l.from == Vector3::Zero() && l.to == (Vector3{0, 0, 10});
  EXPECT_TRUE(linked) << "a line to the next waypoint";
  drawing.showRadius = false;
  drawing.showDistHelper = false;
  // With both options off, the marker's three circles and the link remain.
  EXPECT_EQ(GizmoDrawer::CollectGizmoLines().size(), 3u * GizmoDrawer::kCircleSegments + 1);
  wpObject.SetActive(false);
  EXPECT_TRUE(GizmoDrawer::CollectGizmoLines().empty()) << "inactive markers draw nothing";

  // The tool's switch starts off, so adding the component asks for no waypoint by itself.
  EXPECT_FALSE(GameObject::Create("tool").AddComponent<AddWaypoint>().addWp);
}
