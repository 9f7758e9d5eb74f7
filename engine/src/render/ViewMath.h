#pragma once
// The matrices of a view, as pure math (GL conventions: clip-space depth -1 at the near plane,
// +1 at the far plane; window depth 0..1). The engine's world is left-handed with the camera
// looking along its +z; eye space is right-handed looking along -z, so the view matrix mirrors z.
#include "eng/core/Math.h"
#include "eng/render/Mesh.h"

namespace eng {

// Vertical field of view in degrees; aspect = width / height (below 1 on a portrait screen).
Matrix4 PerspectiveMatrix(float fovYDegrees, float aspect, float nearPlane, float farPlane);
Matrix4 OrthographicMatrix(float left, float right, float bottom, float top, float nearPlane, float farPlane);
// World to eye space of a viewer at `position` turned by `rotation` (looking along rotation * +z).
Matrix4 ViewMatrix(Vector3 position, Quaternion rotation);
Matrix4 Transpose(const Matrix4& m);
// The full 4-component product; .w is kept for clip-space tests.
struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
};
Vector4 Multiply(const Matrix4& m, Vector4 v);

// The six planes of a view-projection's volume, each kept as a x + b y + c z + d >= 0 inside.
struct Frustum {
  Vector4 planes[6];
  static Frustum FromMatrix(const Matrix4& viewProjection);
  // False only when the box lies wholly outside one plane (boxes near corners may pass).
  bool Intersects(const Bounds& box) const;
};

// A directional light's view-projection for a shadow map of `mapSize` texels that covers what a
// camera sees from its near plane up to `distance`, plus `casterReach` towards the light (for
// casters outside the view that throw shadows into it). The covered square moves in whole
// texels and keeps its size while the camera turns, so shadow edges do not crawl.
struct ShadowView {
  Matrix4 viewProjection;
  float worldTexel = 0;  // world units per texel
  float depthRange = 0;  // world units from the near to the far side of the map
};
ShadowView FitDirectionalShadow(Vector3 cameraPosition, Quaternion cameraRotation, float fovYDegrees, float aspect,
                                float nearPlane, float distance, Vector3 lightDirection, int mapSize,
                                float casterReach);

}  // namespace eng
