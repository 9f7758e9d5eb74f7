/*
 * Builds the matrices of a camera or light view and tests boxes against the volume they enclose.
 * Matrices are column-major: an element sits at m[column * 4 + row], and projection * view applies
 * the view first. FitDirectionalShadow joins the pieces: it wraps the camera's slice in a sphere,
 * turns the centre with ViewMatrix and surrounds it with OrthographicMatrix.
 */
#include "render/ViewMath.h"

#include <cassert>

namespace eng {

Matrix4 PerspectiveMatrix(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
  assert(aspect > 0 && nearPlane > 0 && farPlane > nearPlane && "a perspective needs 0 < near < far");
  const float f = 1.f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
  Matrix4 o;
  for (float& v : o.m) v = 0;
  o.m[0] = f / aspect;
  o.m[5] = f;
  // With m[11] = -1 the clip w is the distance ahead. For near 1 and far 3, m[10] is -2 and m[14]
  // is -3: a point at z = -1 gets depth -1, one at z = -3 gets 3 / 3 = 1.
  o.m[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
  o.m[11] = -1;
  o.m[14] = 2 * farPlane * nearPlane / (nearPlane - farPlane);
  return o;
}

// Sets six elements and takes the others from a fresh Matrix4, which must therefore start as the
// identity. Opposite sides may not be equal, as their difference is a divisor.
Matrix4 OrthographicMatrix(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
  Matrix4 o;
  o.m[0] = 2 / (right - left);
  o.m[5] = 2 / (top - bottom);
  o.m[10] = -2 / (farPlane - nearPlane);
  o.m[12] = -(right + left) / (right - left);
  o.m[13] = -(top + bottom) / (top - bottom);
  o.m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
  return o;
}

Matrix4 ViewMatrix(Vector3 position, Quaternion rotation) {
  Matrix4 o = Matrix4::TRS({}, rotation.Normalized().Inverse(), Vector3::One());
  // The translation must be stored before the z row is negated below, so that m[14] is flipped
  // too.
  Vector3 t = o.MultiplyVector(-position);
  o.m[12] = t.x;
  o.m[13] = t.y;
  o.m[14] = t.z;
  // Looking along +z in the world is looking along -z in eye space.
  for (int c = 0; c < 4; ++c) o.m[c * 4 + 2] = -o.m[c * 4 + 2];
  return o;
}

Matrix4 Transpose(const Matrix4& m) {
  Matrix4 o;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) o.m[c * 4 + r] = m.m[r * 4 + c];
  return o;
}

Vector4 Multiply(const Matrix4& m, Vector4 v) {
  const float* a = m.m;
  return {a[0] * v.x + a[4] * v.y + a[8] * v.z + a[12] * v.w, a[1] * v.x + a[5] * v.y + a[9] * v.z + a[13] * v.w,
          a[2] * v.x + a[6] * v.y + a[10] * v.z + a[14] * v.w, a[3] * v.x + a[7] * v.y + a[11] * v.z + a[15] * v.w};
}

}  // namespace eng

namespace eng {

Frustum Frustum::FromMatrix(const Matrix4& vp) {
  // Rows of the matrix combine into the planes (Gribb and Hartmann).
  auto row = [&](int r) { return Vector4{vp.m[r], vp.m[4 + r], vp.m[8 + r], vp.m[12 + r]}; };
  const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  auto add = [](Vector4 a, Vector4 b, float s) {
    return Vector4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w};
  };
  Frustum f;
  // From -w <= x <= w come w + x >= 0 and w - x >= 0, likewise for y and z. The planes are not
  // normalised, so a result's sign has meaning but its size is no distance.
  f.planes[0] = add(r3, r0, 1);
  f.planes[1] = add(r3, r0, -1);
  f.planes[2] = add(r3, r1, 1);
  f.planes[3] = add(r3, r1, -1);
  f.planes[4] = add(r3, r2, 1);
  f.planes[5] = add(r3, r2, -1);
  return f;
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const Vector4& p : planes) {
    // The corner furthest along the plane's normal.
    Vector3 v{p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y, p.z >= 0 ? box.max.z : box.min.z};
    if (p.x * v.x + p.y * v.y + p.z * v.z + p.w < 0) return false;
  }
  return true;
}

ShadowView FitDirectionalShadow(Vector3 cameraPosition, Quaternion cameraRotation, float fovYDegrees, float aspect,
                                float nearPlane, float distance, Vector3 lightDirection, int mapSize,
                                float casterReach) {
  const float tanHalf = std::tan(fovYDegrees * kDeg2Rad * 0.5f);
  Vector3 corners[8];
  int n = 0;
  for (float d : {nearPlane, distance}) {
    const float hh = d * tanHalf, hw = hh * aspect;
    for (float sx : {-1.f, 1.f})
      for (float sy : {-1.f, 1.f}) corners[n++] = cameraPosition + cameraRotation * Vector3{sx * hw, sy * hh, d};
  }
  // The sphere around the slice depends only on the lens and the distance, never on where the
  // camera looks, so the covered square keeps its size.
  const float farHalfDiag = distance * tanHalf * std::sqrt(1 + aspect * aspect);
  const float nearHalfDiag = nearPlane * tanHalf * std::sqrt(1 + aspect * aspect);
  // The centre on the view axis that is equally far from the near and far corners.
  float t = (distance * distance + farHalfDiag * farHalfDiag - nearPlane * nearPlane - nearHalfDiag * nearHalfDiag) /
            (2 * (distance - nearPlane));
  // A wide lens can put that point past the far plane. At 90 degrees, aspect 1, near 1 and
  // distance 3, t is 24 / 4 = 6 and is held at 3; the radius of 4.24 then rounds up to 5.
  t = std::clamp(t, nearPlane, distance);
  const Vector3 centre = cameraPosition + cameraRotation * Vector3{0, 0, t};
  float radius = 0;
  for (const Vector3& c : corners) radius = std::max(radius, Vector3::Distance(c, centre));
  radius = std::ceil(radius);

  const Vector3 dir = lightDirection.Normalized().SqrMagnitude() > 0 ? lightDirection.Normalized() : Vector3{0, -1, 0};
  const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
  const Matrix4 view = ViewMatrix({}, Quaternion::LookRotation(dir, up));
  Vector3 c = view.MultiplyPoint(centre);
  const float texel = 2 * radius / static_cast<float>(std::max(mapSize, 1));
  // The light view has no translation, so for a given light direction this grid stays fixed in the
  // world: with texels of 0.5, both 3.7 and 3.9 become 3.5.
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const float nearZ = -c.z - radius - casterReach, farZ = -c.z + radius;
  ShadowView out;
  out.viewProjection = OrthographicMatrix(c.x - radius, c.x + radius, c.y - radius, c.y + radius, nearZ, farZ) * view;
  out.worldTexel = texel;
  out.depthRange = farZ - nearZ;
  return out;
}

}  // namespace eng
