/*
 * Converts and blends rotations, builds, multiplies and inverts 4x4 matrices, and eases values
 * towards a target. Matrices are stored column by column, with row r and column c at m[c * 4 + r],
 * so translation sits in m[12] to m[14] and points multiply from the right. The rotation formulas
 * expect unit quaternions.
 */
#include "eng/core/Math.h"

namespace eng {

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler(): q = Ry * Rx * Rz.
  Quaternion q = Normalized();
  float sinX = 2.f * (q.w * q.x - q.y * q.z);
  // Rounding can push the sine slightly past 1, where asin returns NaN.
  sinX = std::clamp(sinX, -1.f, 1.f);
  float ex = std::asin(sinX);
  float ey, ez;
  // When x is within about 0.8 degrees of straight up or down, the y and z turns act about the
  // same axis and can't be told apart. The other branch gives the whole turn to y and sets z to 0.
  if (std::fabs(sinX) < 0.9999f) {
    ey = std::atan2(2.f * (q.x * q.z + q.w * q.y), 1.f - 2.f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.f * (q.x * q.y + q.w * q.z), 1.f - 2.f * (q.x * q.x + q.z * q.z));
  } else {
    ey = std::atan2(-2.f * (q.x * q.z - q.w * q.y), 1.f - 2.f * (q.y * q.y + q.z * q.z));
    ez = 0;
  }
  auto wrap = [](float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    // A tiny negative angle such as -0.000001 plus 360 rounds to exactly 360 in float, so it is
    // brought back to 0 to keep the result in [0, 360).
    if (r >= 360.f) r -= 360.f;
    return r;
  };
  return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  // Without a usable direction the result is a default-constructed Quaternion.
  if (f.SqrMagnitude() < 1e-10f) return {};
  Vector3 r = Vector3::Cross(up, f).Normalized();
  if (r.SqrMagnitude() < 1e-10f) {
    // Looking straight up or down: any right vector will do.
    r = Vector3::Cross(Vector3::Forward(), f).Normalized();
    // Reached when f lies along Forward() too, for example with up and forward both on that axis.
    if (r.SqrMagnitude() < 1e-10f) r = Vector3::Right();
  }
  Vector3 u = Vector3::Cross(f, r);
  // Rotation matrix columns r, u, f -> quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  // The trace equals 4w² - 1, so a positive one means w is large enough to divide by. Otherwise
  // the largest diagonal entry picks x, y or z as the divisor, which keeps s well away from zero.
  // A half turn about y has the diagonal -1, 1, -1: the trace is -1, the m11 branch gets s = 4,
  // and q.y becomes 1.
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.f) * 2.f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& bIn, float t) {
  t = std::clamp(t, 0.f, 1.f);
  Quaternion b = bIn;
  float d = Dot(a, b);
  // q and -q are the same rotation; flipping one when the dot product is negative makes the blend
  // take the shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Here the quaternions are under 2 degrees apart and sin(th) is close to zero, so the weights
  // below would lose precision. A normalized straight blend is nearly identical, and it also
  // catches a d rounded above 1, for which acos gives NaN.
  if (d > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Each rotation column is multiplied by one scale component, so a point is scaled first, then
// rotated, then moved.
Matrix4 Matrix4::TRS(Vector3 t, Quaternion r, Vector3 s) {
  Matrix4 o;
  float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
  float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
  float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
  o.m[0] = (1 - 2 * (yy + zz)) * s.x;
  o.m[1] = (2 * (xy + wz)) * s.x;
  o.m[2] = (2 * (xz - wy)) * s.x;
  o.m[3] = 0;
  o.m[4] = (2 * (xy - wz)) * s.y;
  o.m[5] = (1 - 2 * (xx + zz)) * s.y;
  o.m[6] = (2 * (yz + wx)) * s.y;
  o.m[7] = 0;
  o.m[8] = (2 * (xz + wy)) * s.z;
  o.m[9] = (2 * (yz - wx)) * s.z;
  o.m[10] = (1 - 2 * (xx + yy)) * s.z;
  o.m[11] = 0;
  o.m[12] = t.x;
  o.m[13] = t.y;
  o.m[14] = t.z;
  o.m[15] = 1;
  return o;
}

// The product applies b first and this matrix second, which is why Transform puts the parent's
// matrix on the left.
Matrix4 Matrix4::operator*(const Matrix4& b) const {
  Matrix4 o;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float v = 0;
      for (int k = 0; k < 4; ++k) v += m[k * 4 + r] * b.m[c * 4 + k];
      o.m[c * 4 + r] = v;
    }
  return o;
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
  float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
  float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
  float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
  float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  // Only a projective matrix gives a w other than 1. With w at 0 there is no finite point, and the
  // undivided coordinates are returned.
  if (w != 0 && w != 1) return {x / w, y / w, z / w};
  return {x, y, z};
}

// Leaves out m[12] to m[14], so directions and offsets turn and scale but don't move.
Vector3 Matrix4::MultiplyVector(Vector3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Fills o with the signed 3x3 minors, already transposed, then divides them by the determinant.
// The four entries used for det must therefore still be undivided when it is computed.
Matrix4 Matrix4::Inverse() const {
  const float* a = m;
  Matrix4 o;
  float* inv = o.m;
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // A singular matrix gives a default-constructed one. The limit is absolute, so very small scales
  // count as singular: a uniform 0.00005 has a determinant of about 1.25e-13.
  if (std::fabs(det) < 1e-12f) return Matrix4{};
  for (float& v : o.m) v /= det;
  return o;
}

namespace mathf {
// Follows a critically damped spring. The caller keeps velocity between calls, one variable for
// each value being eased, because it carries the motion from one step to the next.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x) by a polynomial that stays between 0 and 1 for x >= 0, so a long frame
  // can't make the spring blow up.
  float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  // Limits speed by pulling the target closer: with maxSpeed 10 and smoothTime 0.5 the spring sees
  // a distance of at most 5.
  change = std::clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Both sides agree when the step went past the real target. From 0 towards 10, an out of 10.2 is
  // set back to 10 and velocity ends at 0, which prevents swinging around the target.
  if ((original - current > 0.f) == (out > original)) {
    out = original;
    velocity = deltaTime > 0 ? (out - original) / deltaTime : 0.f;
  }
  return out;
}
// Each axis is eased separately, so maxSpeed limits each component and a diagonal move may be
// faster.
Vector3 SmoothDamp(Vector3 c, Vector3 t, Vector3& v, float smoothTime, float dt, float maxSpeed) {
  return {SmoothDamp(c.x, t.x, v.x, smoothTime, dt, maxSpeed), SmoothDamp(c.y, t.y, v.y, smoothTime, dt, maxSpeed),
          SmoothDamp(c.z, t.z, v.z, smoothTime, dt, maxSpeed)};
}
}  // namespace mathf

}  // namespace eng
