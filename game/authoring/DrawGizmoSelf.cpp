/*
 * Turns markers into plain line segments. CollectGizmoLines walks the components of the loaded
 * scenes and lets each active drawer append to one shared list through AppendGizmoLines. The wire
 * shapes all come down to AppendCircle, which is given a different pair of axes for each plane.
 */
#include "game/authoring/DrawGizmoSelf.h"

#include <cmath>

#include "eng/core/Engine.h"

namespace game {
namespace {

// A circle of line segments spanned by two unit axes.
void AppendCircle(std::vector<GizmoLine>& out, eng::Vector3 centre, eng::Vector3 a, eng::Vector3 b, float radius,
                  eng::Color color) {
  const int n = GizmoDrawer::kCircleSegments;
  auto point = [&](int i) {
    const float angle = 2.f * eng::kPi * static_cast<float>(i) / static_cast<float>(n);
    return centre + a * (std::cos(angle) * radius) + b * (std::sin(angle) * radius);
  };
  // With 24 segments each spans 15 degrees; the last runs from 345 to 360 degrees and so closes
  // the ring.
  for (int i = 0; i < n; ++i) out.push_back({point(i), point(i + 1), color});
}

}  // namespace

std::vector<GizmoLine> GizmoDrawer::CollectGizmoLines() {
  std::vector<GizmoLine> lines;
  eng::Engine* e = eng::Engine::TryGet();
  if (!e) return lines;
  for (eng::Component* c : e->FindObjectsOfType<eng::Component>()) {
    if (!c->isActiveAndEnabled()) continue;
    // GizmoDrawer is not itself a component type, so the search covers all components and the cast
    // picks out those that also draw; the others give null.
    if (const auto* drawer = dynamic_cast<const GizmoDrawer*>(c)) drawer->AppendGizmoLines(lines);
  }
  return lines;
}

void GizmoDrawer::AppendWireCircle(std::vector<GizmoLine>& out, eng::Vector3 centre, float radius, eng::Color color) {
  AppendCircle(out, centre, eng::Vector3::Right(), eng::Vector3::Forward(), radius, color);
}

void GizmoDrawer::AppendWireSphere(std::vector<GizmoLine>& out, eng::Vector3 centre, float radius, eng::Color color) {
  AppendCircle(out, centre, eng::Vector3::Right(), eng::Vector3::Forward(), radius, color);
  AppendCircle(out, centre, eng::Vector3::Right(), eng::Vector3::Up(), radius, color);
  AppendCircle(out, centre, eng::Vector3::Up(), eng::Vector3::Forward(), radius, color);
}

void DrawGizmoSelf::AppendGizmoLines(std::vector<GizmoLine>& out) const {
  if (!showGizmo) return;
  AppendWireSphere(out, transform().position(), radius, gizmoColor);
}

}  // namespace game
