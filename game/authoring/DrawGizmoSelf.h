#pragma once
// Scene-view drawings of level-authoring markers. Nothing draws them in play; a renderer (or a
// designer's tool) gathers the line list with GizmoDrawer::CollectGizmoLines() and draws it.
//
// DrawGizmoSelf marks its object with a wire sphere of `radius` in `gizmoColor`.
#include <vector>

#include "eng/core/Component.h"
#include "eng/core/Math.h"

namespace game {

struct GizmoLine {
  eng::Vector3 from;
  eng::Vector3 to;
  eng::Color color;
};

// A component that has a scene-view drawing.
class GizmoDrawer {
 public:
  static constexpr int kCircleSegments = 24;

  virtual ~GizmoDrawer() = default;
  // Appends the drawing's lines in world space; nothing when the drawing is switched off.
  virtual void AppendGizmoLines(std::vector<GizmoLine>& out) const = 0;

  // The lines of every drawer on an active object and enabled, in the loaded scenes.
  static std::vector<GizmoLine> CollectGizmoLines();
  // A level circle (in the x-z plane) around a centre.
  static void AppendWireCircle(std::vector<GizmoLine>& out, eng::Vector3 centre, float radius, eng::Color color);
  // Three circles, one in each axis plane.
  static void AppendWireSphere(std::vector<GizmoLine>& out, eng::Vector3 centre, float radius, eng::Color color);
};

class DrawGizmoSelf : public eng::Component, public GizmoDrawer {
 public:
  ENG_COMPONENT(DrawGizmoSelf)

  bool showGizmo = true;
  float radius = 1;
  eng::Color gizmoColor = eng::Color::White();

  void AppendGizmoLines(std::vector<GizmoLine>& out) const override;
};

}  // namespace game
