// Track pieces: a road slab with solid side rails. A piece's origin is the middle of its start
// edge; it runs along +z. The rails keep runners on the course without crashing them.
#include "content/templates/TrackTemplates.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/level/TrackPiece.h"

namespace content {
namespace {

constexpr float kRailWidth = 0.4f;
constexpr float kRailHeight = 1.2f;

void AddBox(eng::GameObject& parent, const char* name, eng::Vector3 centre, eng::Vector3 size) {
  eng::GameObject& go = eng::GameObject::Create(name, parent.transform());
  go.transform().SetLocalPosition(centre);
  go.AddComponent<eng::BoxCollider>().SetSize(size);
}

eng::GameObject& MakePiece(eng::Engine& engine, std::string_view id, float length, bool backWall, bool frontWall) {
  eng::GameObject& root = eng::GameObject::Create(std::string(id), &engine.scenes().TemplateScene());
  root.AddComponent<game::TrackPiece>().trackID = std::string(id);
  const float w = kTrackWidth;
  AddBox(root, "Road", {0, -0.5f, length / 2}, {w + 2 * kRailWidth, 1, length});
  AddBox(root, "RailLeft", {-(w + kRailWidth) / 2, kRailHeight / 2, length / 2}, {kRailWidth, kRailHeight, length});
  AddBox(root, "RailRight", {(w + kRailWidth) / 2, kRailHeight / 2, length / 2}, {kRailWidth, kRailHeight, length});
  if (backWall) AddBox(root, "WallBack", {0, kRailHeight / 2, -kRailWidth / 2}, {w + 2 * kRailWidth, kRailHeight, kRailWidth});
  if (frontWall)
    AddBox(root, "WallFront", {0, kRailHeight / 2, length + kRailWidth / 2}, {w + 2 * kRailWidth, kRailHeight, kRailWidth});
  return root;
}

}  // namespace

std::vector<eng::GameObject*> MakeTrackTemplates(eng::Engine& engine) {
  return {&MakePiece(engine, kTrackStart, 10, true, false), &MakePiece(engine, kTrack10, 10, false, false),
          &MakePiece(engine, kTrack20, 20, false, false), &MakePiece(engine, kTrackEnd, 20, false, true)};
}

}  // namespace content
