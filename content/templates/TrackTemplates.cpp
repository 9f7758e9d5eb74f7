// Track pieces: road slabs with solid side rails, in every shape and every place. A piece's origin
// is the middle of its start edge; it runs along +z. The rails keep runners on the course without
// crashing them. Everything beside the rails only draws.
#include "content/templates/TrackTemplates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "content/art/FigureArt.h"
#include "content/art/Palette.h"
#include "content/art/Places.h"
#include "eng/core/Engine.h"
#include "eng/physics/BoxCollider.h"
#include "eng/render/MeshRenderer.h"
#include "game/level/SettingLook.h"
#include "game/level/TrackPiece.h"

namespace content {
namespace {

using eng::Color;
using eng::Material;
using eng::Mesh;
using eng::Quaternion;
using eng::Vector3;

constexpr float kRailWidth = 0.4f;
constexpr float kRailHeight = 1.2f;
constexpr float kHalf = kTrackWidth * 0.5f + kRailWidth;  // the outer face of a straight piece's rails

// The same sequence for a piece every run: its dressing is part of the template.
class Dice {
 public:
  explicit Dice(std::string_view seed) {
    for (char ch : seed) state_ = (state_ ^ static_cast<uint8_t>(ch)) * 1099511628211ull;
  }
  float Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>((state_ >> 40) & 0xFFFFFF) / static_cast<float>(0x1000000);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
  int Pick(int n) { return std::min(n - 1, static_cast<int>(Next() * static_cast<float>(n))); }

 private:
  uint64_t state_ = 1469598103934665603ull;
};

// ---- what a shape is made of ------------------------------------------------------------------

struct Solid {
  Vector3 centre, size;
  float yaw = 0;
};

enum class Shape { Start, Straight10, Straight20, End, Square, Narrow, ShiftLeft, ShiftRight, Split };

struct ShapePlan {
  std::string_view suffix;
  float length = 10;
  float shift = 0;        // where the course's middle ends up across, at the far edge
  float halfWidth = 6.f;  // the road's half width between the rails
  bool backWall = false, frontWall = false, pad = false, narrow = false, island = false;
};

ShapePlan PlanOf(Shape s) {
  switch (s) {
    case Shape::Start: return {"Start", 10, 0, 6, true};
    case Shape::Straight10: return {"10", 10};
    case Shape::Straight20: return {"20", 20};
    case Shape::End: return {"End", 20, 0, 6, false, true, true};
    case Shape::Square: return {"Square", 20, 0, 12};
    case Shape::Narrow: return {"Narrow", 10, 0, 3, false, false, false, true};
    case Shape::ShiftLeft: return {"ShiftLeft", 20, -kShiftWidth};
    case Shape::ShiftRight: return {"ShiftRight", 20, kShiftWidth};
    case Shape::Split: return {"Split", 20, 0, 10, false, false, false, false, true};
  }
  return {};
}

eng::GameObject& AddBox(eng::GameObject& parent, const char* name, const Solid& s) {
  eng::GameObject& go = eng::GameObject::Create(name, parent.transform());
  go.transform().SetLocalPosition(s.centre);
  go.transform().SetLocalRotation(Quaternion::Euler(0, s.yaw, 0));
  go.AddComponent<eng::BoxCollider>().SetSize(s.size);
  return go;
}

// Kerb blocks a metre long along a rail or wall (its length along z, or along x).
Mesh KerbMesh(Vector3 size, bool alongZ) {
  Mesh m;
  const float length = alongZ ? size.z : size.x;
  const int n = std::max(1, static_cast<int>(length + 0.5f));
  const float step = length / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    const float c = -length * 0.5f + step * (static_cast<float>(i) + 0.5f);
    const Vector3 piece = alongZ ? Vector3{size.x, size.y, step} : Vector3{step, size.y, size.z};
    m.Append(Mesh::Box(piece), alongZ ? Vector3{0, 0, c} : Vector3{c, 0, 0}, {}, Vector3::One(), i % 2);
  }
  return m;
}

// A rail along z from (x0, 0) to (x1, length): turned when the course shifts.
Solid RailAlong(float x0, float x1, float z0, float z1, float height = kRailHeight) {
  const float dx = x1 - x0, dz = z1 - z0;
  const float len = std::sqrt(dx * dx + dz * dz) + (dx != 0 ? kRailWidth : 0.f);
  return {{(x0 + x1) * 0.5f, height * 0.5f, (z0 + z1) * 0.5f},
          {kRailWidth, height, len},
          std::atan2(dx, dz) * eng::kRad2Deg};
}

// A wall across the course between x0 and x1 at z.
Solid WallAcross(float x0, float x1, float z, float height = kRailHeight) {
  return {{(x0 + x1) * 0.5f, height * 0.5f, z}, {std::fabs(x1 - x0), height, kRailWidth}};
}

// The course's left and right outer edges at z along a piece.
struct Edges {
  float left0, right0, left1, right1, length;
  float Left(float z) const { return left0 + (left1 - left0) * z / length; }
  float Right(float z) const { return right0 + (right1 - right0) * z / length; }
  float Yaw() const { return std::atan2(left1 - left0, length) * eng::kRad2Deg; }
};

// ---- the roadside ---------------------------------------------------------------------------

// Parts of the roadside mesh, drawn with Dressing's materials.
enum Part {
  kVergePart,
  kWallPart,
  kWallDarkPart,
  kWindowPart,
  kPolePart,
  kLampPart,
  kGreenPart,
  kTrunkPart,
  kWaterPart,
  kAccentA,
  kAccentB,
  kAccentC,
  kGlowPart,
  kPartCount
};

std::vector<Material> DressingMaterials(const Place& place) {
  using namespace palette;
  const bool night = place.dressing == Dressing::NightStreet;
  const bool dusk = place.dressing == Dressing::Harbour;
  std::vector<Material> m(kPartCount);
  m[kVergePart] = Material(place.verge);
  m[kWallPart] = Material(night ? Rgb(70, 66, 88) : dusk ? Rgb(170, 120, 96) : Rgb(214, 180, 140));
  m[kWallDarkPart] = Material(night ? Rgb(44, 44, 60) : dusk ? Rgb(120, 90, 80) : Rgb(150, 160, 176));
  m[kWindowPart] = night ? Unlit(Rgb(255, 214, 120)) : Shiny(Rgb(120, 170, 210), 0.6f);
  m[kPolePart] = Shiny(night ? Rgb(60, 62, 70) : Rgb(80, 86, 96), 0.3f);
  m[kLampPart] = night || dusk ? Unlit(Rgb(255, 226, 150)) : Shiny(Rgb(240, 240, 230), 0.5f);
  m[kGreenPart] = Material(place.dressing == Dressing::Park ? Rgb(50, 140, 60) : Rgb(60, 120, 60));
  m[kTrunkPart] = Material(Rgb(120, 80, 50));
  m[kWaterPart] = Shiny(dusk ? Rgb(40, 70, 110) : Rgb(60, 150, 200), 0.8f);
  m[kAccentA] = Shiny(dusk ? Rgb(200, 60, 40) : Rgb(230, 80, 90), 0.2f);
  m[kAccentB] = Shiny(dusk ? Rgb(40, 110, 180) : Rgb(250, 200, 60), 0.2f);
  m[kAccentC] = Shiny(dusk ? Rgb(60, 150, 90) : Rgb(170, 100, 220), 0.2f);
  m[kGlowPart] = Unlit(Rgb(112, 100, 74));
  return m;
}

// A box of the roadside, turned by `yaw` degrees.
void Put(Mesh& m, Part part, Vector3 centre, Vector3 size, float yaw = 0) {
  m.Append(Mesh::Box(size), centre, Quaternion::Euler(0, yaw, 0), Vector3::One(), part);
}

void Lamp(Mesh& m, Vector3 foot, float side, bool glowPool) {
  m.Append(Mesh::Cylinder(0.09f, 4.6f, 8), foot + Vector3{0, 2.3f, 0}, {}, Vector3::One(), kPolePart);
  Put(m, kPolePart, foot + Vector3{-side * 0.6f, 4.55f, 0}, {1.3f, 0.1f, 0.1f});
  Put(m, kLampPart, foot + Vector3{-side * 1.15f, 4.42f, 0}, {0.5f, 0.18f, 0.3f});
  if (glowPool)
    m.Append(Mesh::Cylinder(2.2f, 0.02f, 16), {foot.x - side * 2.2f, 0.012f, foot.z}, {}, Vector3::One(), kGlowPart);
}

void Building(Mesh& m, Dice& dice, float innerX, float side, float z0, float z1, bool night) {
  const float depth = dice.Range(7, 10), height = dice.Range(7, 15);
  const float cx = innerX + side * depth * 0.5f;
  const Part wall = dice.Next() < 0.5f ? kWallPart : kWallDarkPart;
  Put(m, wall, {cx, height * 0.5f - 0.2f, (z0 + z1) * 0.5f}, {depth, height, z1 - z0 - 0.4f});
  // Window rows on the face towards the road.
  for (float y = 2.2f; y + 1.2f < height; y += 2.6f)
    for (float z = z0 + 1.2f; z + 1.0f < z1; z += 2.2f) {
      if (night && dice.Next() < 0.45f) continue;  // dark rooms
      Put(m, kWindowPart, {innerX - side * 0.02f, y, z + 0.5f}, {0.08f, 1.2f, 1.0f});
    }
}

void Tree(Mesh& m, Dice& dice, Vector3 at) {
  const float h = dice.Range(2.4f, 3.6f), r = dice.Range(1.2f, 1.9f);
  m.Append(Mesh::Cylinder(0.18f, h, 8), at + Vector3{0, h * 0.5f - 0.2f, 0}, {}, Vector3::One(), kTrunkPart);
  m.Append(Mesh::Sphere(r, 10, 7), at + Vector3{0, h + r * 0.6f, 0}, {}, Vector3{1, 0.85f, 1}, kGreenPart);
}

// The roadside of one side (-1 left, +1 right) of a piece of the given edges.
void DressSide(Mesh& m, const Place& place, const Edges& e, float side, Dice& dice, bool bridge) {
  const float len = e.length;
  const float yaw = e.Yaw();
  auto edge = [&](float z) { return side < 0 ? e.Left(z) : e.Right(z); };
  // The verge strip beside the rails, in metre steps so it follows a shift.
  const float verge = place.dressing == Dressing::Park ? 0.f : 4.f;
  if (verge > 0 && !bridge)
    for (float z = 0; z < len; z += 2.f)
      Put(m, kVergePart, {edge(z + 1) + side * verge * 0.5f, -0.05f, z + 1}, {verge, 0.3f, 2.02f}, yaw);
  if (bridge) return;
  switch (place.dressing) {
    case Dressing::CityStreet:
    case Dressing::NightStreet: {
      const bool night = place.dressing == Dressing::NightStreet;
      for (float z = 0; z < len - 0.1f;) {
        const float l = std::min(len - z, dice.Range(6, 10) < len - z - 4 ? dice.Range(6, 10) : len - z);
        Building(m, dice, edge(z + l * 0.5f) + side * (verge + 0.6f), side, z, z + l, night);
        z += l;
      }
      for (float z = 5; z < len; z += 10) Lamp(m, {edge(z) + side * 1.0f, 0, z}, side, night);
      break;
    }
    case Dressing::Harbour:
      if (side < 0) {
        // The quay's edge, bollards, and the water beyond.
        for (float z = 2.5f; z < len; z += 5)
          m.Append(Mesh::Cylinder(0.25f, 0.7f, 10), {edge(z) - 3.2f, 0.45f, z}, {}, Vector3::One(), kPolePart);
        Put(m, kWaterPart, {edge(len * 0.5f) - verge - 30, -1.0f, len * 0.5f}, {60, 0.2f, len + 0.02f});
        Put(m, kWallDarkPart, {edge(len * 0.5f) - verge - 0.15f, -0.6f, len * 0.5f}, {0.3f, 1.0f, len + 0.02f}, yaw);
      } else {
        for (float z = 0.5f; z + 6 < len + 0.6f; z += 6.6f) {
          const float x = edge(z + 3) + side * (verge + 2.0f);
          const Part colour = static_cast<Part>(kAccentA + dice.Pick(3));
          Put(m, colour, {x, 1.2f, z + 3}, {2.4f, 2.6f, 6.f}, yaw);
          if (dice.Next() < 0.6f)
            Put(m, static_cast<Part>(kAccentA + dice.Pick(3)), {x, 3.8f, z + 3}, {2.4f, 2.6f, 6.f}, yaw);
          Put(m, colour, {x + side * 2.6f, 1.2f, z + 3}, {2.4f, 2.6f, 6.f}, yaw);
        }
      }
      if (side > 0)
        for (float z = 10; z < len; z += 20) Lamp(m, {edge(z) + side * 1.0f, 0, z}, side, false);
      break;
    case Dressing::Park:
      // A low hedge along the rails, trees and flower beds beyond, a bench now and then.
      for (float z = 0; z < len; z += 2.f)
        Put(m, kGreenPart, {edge(z + 1) + side * 0.5f, 0.2f, z + 1}, {0.8f, 0.8f, 2.02f}, yaw);
      for (float z = dice.Range(1, 4); z < len; z += dice.Range(4, 7))
        Tree(m, dice, {edge(z) + side * dice.Range(3, 9), 0, z});
      for (float z = dice.Range(2, 5); z < len; z += dice.Range(5, 8))
        m.Append(Mesh::Sphere(0.45f, 8, 6), {edge(z) + side * dice.Range(1.6f, 2.6f), 0.05f, z}, {},
                 Vector3{1, 0.6f, 1}, static_cast<Part>(kAccentA + dice.Pick(3)));
      if (len >= 20) {
        const float z = dice.Range(6, 14);
        Put(m, kTrunkPart, {edge(z) + side * 1.6f, 0.45f, z}, {0.5f, 0.1f, 1.8f}, yaw);
        Put(m, kTrunkPart, {edge(z) + side * 1.85f, 0.75f, z}, {0.08f, 0.5f, 1.8f}, yaw);
      }
      break;
  }
}

// ---- a piece ----------------------------------------------------------------------------------

void AddLaneLines(eng::GameObject& root, const Place& place, const ShapePlan& plan, const Edges& e) {
  Mesh lines;
  const float len = plan.length;
  const float yaw = e.Yaw();
  const float slant = std::sqrt(1 + std::pow((e.left1 - e.left0) / len, 2.f));
  const float inner = plan.halfWidth - 0.3f;
  auto middle = [&](float z) { return (e.Left(z) + e.Right(z)) * 0.5f; };
  // Edge lines, one segment a metre or two so they follow a shift; dashes between lanes.
  for (float z = 0; z < len - 0.01f; z += 2.f)
    for (float x : {-inner, inner})
      lines.Append(Mesh::Box({0.15f, 0.02f, 2.f * slant}), Vector3{middle(z + 1) + x, 0.01f, z + 1},
                   Quaternion::Euler(0, yaw, 0));
  if (!plan.narrow && plan.halfWidth <= 6.f) {
    for (float x : {-kTrackWidth / 6, kTrackWidth / 6})
      for (float z = 1.f; z + 1.5f <= len; z += 3.f)
        lines.Append(Mesh::Box({0.12f, 0.02f, 1.5f * slant}), Vector3{middle(z + 0.75f) + x, 0.01f, z + 0.75f},
                     Quaternion::Euler(0, yaw, 0));
  }
  if (plan.pad) {
    // The helicopter's pad: a ring with an H, where the end piece's helicopter stands.
    const Vector3 c{0, 0.012f, kPadZ};
    lines.Append(Mesh::Cylinder(3.2f, 0.02f, 24), c, {}, Vector3::One(), 1);
    lines.Append(Mesh::Cylinder(2.7f, 0.024f, 24), c + Vector3{0, 0.002f, 0}, {}, Vector3::One(), 2);
    for (float x : {-0.8f, 0.8f})
      lines.Append(Mesh::Box({0.35f, 0.03f, 2.4f}), c + Vector3{x, 0.004f, 0}, {}, Vector3::One(), 1);
    lines.Append(Mesh::Box({1.6f, 0.03f, 0.35f}), c + Vector3{0, 0.004f, 0}, {}, Vector3::One(), 1);
  }
  eng::GameObject& go = art::AddVisual(
      root.transform(), "LaneMarkings", std::move(lines),
      {palette::Unlit(place.roadLines), palette::Unlit(palette::kPadYellow), palette::Unlit(place.road)});
  go.GetComponent<eng::MeshRenderer>()->SetCastShadows(false);
}

eng::GameObject& MakePiece(eng::Engine& engine, const Place& place, Shape shape, std::string id) {
  const ShapePlan plan = PlanOf(shape);
  const float len = plan.length;
  const float hw = plan.halfWidth;
  eng::GameObject& root = eng::GameObject::Create(id, &engine.scenes().TemplateScene());
  root.AddComponent<game::TrackPiece>().trackID = id;
  auto& look = root.AddComponent<game::SettingLook>();
  look.settingName = std::string(place.name);
  look.look = place.look;

  const std::vector<Material> kerb = {palette::Shiny(place.kerbA, 0.2f), palette::Shiny(place.kerbB, 0.2f)};
  const bool bridge = plan.narrow && (place.dressing == Dressing::Harbour || place.dressing == Dressing::Park);
  // A narrow piece's edges are those of the road it joins: its walls or bridge fill the rest.
  const float outer = plan.narrow ? kHalf : hw + kRailWidth;
  const Edges edges{-outer, outer, -outer + plan.shift, outer + plan.shift, len};
  const float floorLeft = std::min(edges.left0, edges.left1), floorRight = std::max(edges.right0, edges.right1);

  // The floor: the widest collider, under the whole piece (a shift's floor also under the corners
  // its rails keep runners out of). A bridge's floor is its deck alone.
  const float floorHalf = bridge ? hw + kRailWidth : (plan.narrow ? kHalf : (floorRight - floorLeft) * 0.5f);
  const float floorMid = bridge || plan.narrow ? 0.f : (floorRight + floorLeft) * 0.5f;
  eng::GameObject& road =
      AddBox(root, "Road", {{floorMid, -0.5f, len / 2}, {floorHalf * 2, 1, plan.shift == 0 ? len : 2.f}});
  if (plan.shift == 0) {
    art::AddRenderer(road, Mesh::Box({floorHalf * 2, 1, len}), {Material(bridge ? palette::kWood : place.road)})
        .SetCastShadows(false);
  } else {
    // A shift's floor is a run of slices 2 m long, each as wide as the road between the turned
    // rails over its length, so no floor reaches past the rails; the road is drawn on their tops.
    road.transform().SetLocalPosition({(edges.Left(1) + edges.Right(1)) * 0.5f, -0.5f, 1.f});
    road.GetComponent<eng::BoxCollider>()->SetSize(
        {std::max(edges.Right(2), edges.Right(0)) - std::min(edges.Left(0), edges.Left(2)), 1, 2.f});
    for (float z = 2; z < len - 0.01f; z += 2) {
      const float l = std::min(edges.Left(z), edges.Left(z + 2)), r = std::max(edges.Right(z), edges.Right(z + 2));
      AddBox(root, "RoadSlice", {{(l + r) * 0.5f, -0.5f, z + 1}, {r - l, 1, 2.f}});
    }
    Mesh top;
    const Vector3 up = Vector3::Up();
    const Vector3 o = road.transform().localPosition();
    const uint32_t a = top.AddVertex(Vector3{edges.left0, 0.5f, 0} - Vector3{o.x, 0, o.z}, up),
                   b = top.AddVertex(Vector3{edges.right0, 0.5f, 0} - Vector3{o.x, 0, o.z}, up);
    const uint32_t c = top.AddVertex(Vector3{edges.right1, 0.5f, len} - Vector3{o.x, 0, o.z}, up),
                   d = top.AddVertex(Vector3{edges.left1, 0.5f, len} - Vector3{o.x, 0, o.z}, up);
    top.AddTriangle(a, d, c);
    top.AddTriangle(a, c, b);
    art::AddRenderer(road, std::move(top), {Material(place.road)}).SetCastShadows(false);
  }
  AddLaneLines(root, place, plan, edges);

  // Rails, walls and, in a split, the island between the two ways.
  std::vector<Solid> rails;
  // A bridge's rails stand at the deck's edges; everyone else's at the piece's.
  const float inset = bridge ? kHalf - hw - kRailWidth : 0.f;
  const float railL0 = edges.left0 + inset + kRailWidth * 0.5f, railL1 = edges.left1 + inset + kRailWidth * 0.5f;
  const float railR0 = edges.right0 - inset - kRailWidth * 0.5f, railR1 = edges.right1 - inset - kRailWidth * 0.5f;
  std::vector<Solid> walls;
  if (plan.narrow && !bridge) {
    // An alley between two buildings: their fronts close the road down to its middle.
    const float depth = kHalf - hw;
    for (float s : {-1.f, 1.f}) walls.push_back({{s * (hw + depth * 0.5f), 3.f, len / 2}, {depth, 6.f, len}});
  } else {
    rails.push_back(RailAlong(railL0, railL1, 0, len));
    rails.push_back(RailAlong(railR0, railR1, 0, len));
  }
  if (hw > 6.f || bridge) {
    // Where a wider or narrower piece meets the 12 m road: walls across from one rail to the other.
    const float from = bridge ? hw : kTrackWidth * 0.5f, to = bridge ? kHalf : hw + kRailWidth;
    for (float s : {-1.f, 1.f})
      for (float z : {kRailWidth * 0.5f, len - kRailWidth * 0.5f}) rails.push_back(WallAcross(s * from, s * to, z));
  }
  const Vector3 back{kTrackWidth + 2 * kRailWidth, kRailHeight, kRailWidth};
  if (plan.backWall) rails.push_back({{0, kRailHeight / 2, -kRailWidth / 2}, back});
  if (plan.frontWall) rails.push_back({{0, kRailHeight / 2, len + kRailWidth / 2}, back});
  int n = 0;
  for (const Solid& s : rails) {
    const bool alongZ = s.size.z >= s.size.x;
    const std::string name = "Rail" + std::to_string(n++);
    art::AddRenderer(AddBox(root, name.c_str(), s), KerbMesh(s.size, alongZ), kerb);
  }
  const std::vector<Material> dressing = DressingMaterials(place);
  for (const Solid& s : walls) {
    eng::GameObject& wall = AddBox(root, "AlleyWall", s);
    Mesh m;
    Put(m, kWallPart, {}, s.size);
    for (float y = -1.0f; y < 2.6f; y += 2.6f)
      for (float z = -len / 2 + 1; z + 1 < len / 2; z += 2.2f)
        Put(m, kWindowPart, {s.centre.x > 0 ? -s.size.x / 2 - 0.02f : s.size.x / 2 + 0.02f, y, z + 0.5f},
            {0.08f, 1.2f, 1.0f});
    art::AddRenderer(wall, std::move(m), dressing);
  }
  if (plan.island) {
    // The island the two ways go round: a raised bed or a kiosk, solid but not a crash part.
    const Solid island{{0, 0.6f, len / 2}, {5.f, 1.2f, 12.f}};
    eng::GameObject& go = AddBox(root, "Island", island);
    Mesh m;
    Put(m, kWallDarkPart, {}, island.size);
    if (place.dressing == Dressing::Park || place.dressing == Dressing::Harbour) {
      Put(m, kGreenPart, {0, 0.65f, 0}, {4.4f, 0.2f, 11.4f});
      Dice d(id);
      for (float z = -4; z <= 4; z += 4) Tree(m, d, {0, 0.6f, z});
    } else {
      Put(m, kWallPart, {0, 1.6f, 0}, {3.f, 2.0f, 5.f});
      Put(m, kWindowPart, {0, 1.8f, -2.52f}, {2.2f, 0.9f, 0.05f});
      Put(m, kWindowPart, {0, 1.8f, 2.52f}, {2.2f, 0.9f, 0.05f});
    }
    art::AddRenderer(go, std::move(m), dressing);
  }

  // The ground beyond, and the place's roadside on both sides.
  Mesh side;
  Dice dice(id);
  if (bridge) {
    Put(side, kWaterPart, {0, -1.0f, len / 2}, {120, 0.2f, len + 0.02f});
    for (float s : {-1.f, 1.f})
      Put(side, kWallDarkPart, {s * (hw + kRailWidth + 0.2f), -0.6f, len / 2}, {0.4f, 1.0f, len});
  }
  if (!(plan.narrow && !bridge)) {
    DressSide(side, place, edges, -1, dice, bridge);
    DressSide(side, place, edges, 1, dice, bridge);
  } else {
    // An alley's roadside is its buildings; lamps hang at its ends.
    for (float s : {-1.f, 1.f}) Lamp(side, {s * (hw + 0.1f), 0, 1.f}, s, place.dressing == Dressing::NightStreet);
  }
  std::vector<Material> groundMaterials = dressing;
  groundMaterials[kVergePart] = Material(place.ground);
  // The verge strips beside the rails keep the verge colour; the ground slab is part of it too, so
  // the slab goes into a mesh of its own.
  Mesh ground;
  if (!bridge) {
    const float groundLeft = place.dressing == Dressing::Harbour ? floorLeft - 4.f : -60.f;
    Put(ground, kVergePart, {(groundLeft + 60) * 0.5f, -0.3f, len / 2}, {60 - groundLeft, 0.2f, len + 0.02f});
  }
  if (!ground.positions().empty())
    art::AddVisual(root.transform(), "Ground", std::move(ground), groundMaterials)
        .GetComponent<eng::MeshRenderer>()
        ->SetCastShadows(false);
  art::AddVisual(root.transform(), "Roadside", std::move(side), dressing);
  return root;
}

}  // namespace

std::string TrackPieceId(const Place& place, std::string_view shape) {
  return std::string(place.name) + std::string(shape);
}

std::vector<eng::GameObject*> MakeTrackTemplates(eng::Engine& engine) {
  std::vector<eng::GameObject*> out;
  // The first pieces the game had: a city street.
  out.push_back(&MakePiece(engine, places::kCity, Shape::Start, kTrackStart));
  out.push_back(&MakePiece(engine, places::kCity, Shape::Straight10, kTrack10));
  out.push_back(&MakePiece(engine, places::kCity, Shape::Straight20, kTrack20));
  out.push_back(&MakePiece(engine, places::kCity, Shape::End, kTrackEnd));
  for (const Place* place : places::kAll)
    for (Shape s : {Shape::Start, Shape::Straight10, Shape::Straight20, Shape::End, Shape::Square, Shape::Narrow,
                    Shape::ShiftLeft, Shape::ShiftRight, Shape::Split})
      out.push_back(&MakePiece(engine, *place, s, TrackPieceId(*place, PlanOf(s).suffix)));
  return out;
}

}  // namespace content
