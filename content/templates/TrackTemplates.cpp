// Track pieces: a road slab with solid side rails. A piece's origin is the middle of its start
// edge; it runs along +z. The rails keep runners on the course without crashing them.
#include "content/templates/TrackTemplates.h"

#include "content/art/FigureArt.h"
#include "content/art/Palette.h"
#include "eng/core/Engine.h"
#include <algorithm>

#include "eng/physics/BoxCollider.h"
#include "eng/render/MeshRenderer.h"
#include "game/level/TrackPiece.h"

namespace content {
namespace {

constexpr float kRailWidth = 0.4f;
constexpr float kRailHeight = 1.2f;

eng::GameObject& AddBox(eng::GameObject& parent, const char* name, eng::Vector3 centre, eng::Vector3 size) {
  eng::GameObject& go = eng::GameObject::Create(name, parent.transform());
  go.transform().SetLocalPosition(centre);
  go.AddComponent<eng::BoxCollider>().SetSize(size);
  return go;
}

// Red and white kerb blocks a metre long along a rail or wall (its length along `along`).
eng::Mesh KerbMesh(eng::Vector3 size, bool alongZ) {
  eng::Mesh m;
  const float length = alongZ ? size.z : size.x;
  const int n = std::max(1, static_cast<int>(length + 0.5f));
  const float step = length / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    const float c = -length * 0.5f + step * (static_cast<float>(i) + 0.5f);
    const eng::Vector3 piece = alongZ ? eng::Vector3{size.x, size.y, step} : eng::Vector3{step, size.y, size.z};
    m.Append(eng::Mesh::Box(piece), alongZ ? eng::Vector3{0, 0, c} : eng::Vector3{c, 0, 0}, {}, eng::Vector3::One(), i % 2);
  }
  return m;
}

// Darker asphalt with white edge lines and dashed lane lines, grass beyond the kerbs.
void AddRoadLook(eng::GameObject& root, eng::GameObject& road, float length) {
  using namespace palette;
  using eng::Mesh;
  using eng::Vector3;
  const float w = kTrackWidth;
  // The road and the verges only ever shadow what lies under them: they stay out of the shadow map.
  art::AddRenderer(road, Mesh::Box({w + 2 * kRailWidth, 1, length}), {eng::Material(kAsphalt)}).SetCastShadows(false);
  Mesh lines;
  for (float x : {-(w * 0.5f - 0.3f), w * 0.5f - 0.3f})
    lines.Append(Mesh::Box({0.15f, 0.02f, length}), Vector3{x, 0.01f, length * 0.5f});
  for (float x : {-w / 6, w / 6})
    for (float z = 1.f; z + 1.5f <= length; z += 3.f) lines.Append(Mesh::Box({0.12f, 0.02f, 1.5f}), Vector3{x, 0.01f, z + 0.75f});
  art::AddVisual(root.transform(), "LaneMarkings", std::move(lines), {Unlit(kWhite)}).GetComponent<eng::MeshRenderer>()->SetCastShadows(false);
  Mesh grass;
  for (float x : {-1.f, 1.f}) grass.Append(Mesh::Box({40, 0.2f, length}), Vector3{x * (w * 0.5f + kRailWidth + 20), -0.3f, length * 0.5f});
  art::AddVisual(root.transform(), "Verge", std::move(grass), {eng::Material(kGrass)}).GetComponent<eng::MeshRenderer>()->SetCastShadows(false);
}

eng::GameObject& MakePiece(eng::Engine& engine, std::string_view id, float length, bool backWall, bool frontWall) {
  eng::GameObject& root = eng::GameObject::Create(std::string(id), &engine.scenes().TemplateScene());
  root.AddComponent<game::TrackPiece>().trackID = std::string(id);
  const float w = kTrackWidth;
  const std::vector<eng::Material> kerb = {palette::Shiny(palette::kKerbRed, 0.2f), palette::Shiny(palette::kKerbWhite, 0.2f)};
  AddRoadLook(root, AddBox(root, "Road", {0, -0.5f, length / 2}, {w + 2 * kRailWidth, 1, length}), length);
  const eng::Vector3 rail{kRailWidth, kRailHeight, length};
  art::AddRenderer(AddBox(root, "RailLeft", {-(w + kRailWidth) / 2, kRailHeight / 2, length / 2}, rail), KerbMesh(rail, true), kerb);
  art::AddRenderer(AddBox(root, "RailRight", {(w + kRailWidth) / 2, kRailHeight / 2, length / 2}, rail), KerbMesh(rail, true), kerb);
  const eng::Vector3 wall{w + 2 * kRailWidth, kRailHeight, kRailWidth};
  if (backWall)
    art::AddRenderer(AddBox(root, "WallBack", {0, kRailHeight / 2, -kRailWidth / 2}, wall), KerbMesh(wall, false), kerb);
  if (frontWall)
    art::AddRenderer(AddBox(root, "WallFront", {0, kRailHeight / 2, length + kRailWidth / 2}, wall), KerbMesh(wall, false), kerb);
  return root;
}

}  // namespace

std::vector<eng::GameObject*> MakeTrackTemplates(eng::Engine& engine) {
  return {&MakePiece(engine, kTrackStart, 10, true, false), &MakePiece(engine, kTrack10, 10, false, false),
          &MakePiece(engine, kTrack20, 20, false, false), &MakePiece(engine, kTrackEnd, 20, false, true)};
}

}  // namespace content
