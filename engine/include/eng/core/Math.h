/*
 * Small structs passed by value, and free scalar helpers, with no state shared between them.
 * Rotations are built from an axis and angle or from Euler angles, chained by multiplication, then
 * applied to a Vector3 with the same operator. Code that divides by a vector's length first tests
 * for a near-zero one and returns a fixed fallback. The stepping helpers take a non-negative step
 * and land exactly on the target, so they can be called every frame without overshooting.
 */
#pragma once
// Value types shared by every engine module: vectors, quaternions, colours, matrices.
// Angles are degrees at the API, radians inside.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  // Exact comparison, component by component; for computed values mathf::Approximately gives a
  // tolerance.
  constexpr bool operator==(const Vector2&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  Vector2 Normalized() const {
    float m = Magnitude();
    // A length of 1e-5 or less gives the zero vector, so the result is not always of unit length.
    return m > 1e-5f ? *this / m : Vector2{};
  }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vector3&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Vector3{};
  }
  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, since swapping the arguments flips the sign: Cross(Right, Up) is Forward.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }
  // From (0,0,0) to (10,0,0) with maxDelta 3 this gives (3,0,0). A negative maxDelta moves away
  // from the target, and then the 1e-6 test is what keeps d / m from dividing by zero.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.Magnitude();
    if (m <= maxDelta || m < 1e-6f) return target;
    return current + d / m * maxDelta;
  }
  // Dividing by the squared length means n need not be a unit vector: v (1,2,3) with n (0,2,0)
  // gives (1,0,3). A near-zero n defines no plane, so v comes back unchanged.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 n) {
    float sq = n.SqrMagnitude();
    if (sq < 1e-12f) return v;
    return v - n * (Dot(v, n) / sq);
  }
  // Unsigned angle in degrees between two directions.
  static float Angle(Vector3 a, Vector3 b) {
    float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (d < 1e-12f) return 0;
    // Rounding can push the cosine slightly past 1, where acos would return NaN, hence the clamp.
    return std::acos(std::clamp(Dot(a, b) / d, -1.f, 1.f)) * kRad2Deg;
  }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Color {
  // The default colour is fully transparent, while the constructor taking three channels makes an
  // opaque one.
  float r = 0, g = 0, b = 0, a = 0;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Rotation as a unit quaternion. Euler angles (degrees) apply z, then x, then y,
// so that yaw (y) is the outermost turn, as a character's heading wants.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quaternion&) const = default;
  static constexpr Quaternion Identity() { return {}; }

  // The product applies q first and then this rotation, so the factors cannot be swapped.
  constexpr Quaternion operator*(const Quaternion& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Rotates v with two cross products instead of building a matrix; correct only for a unit
  // quaternion. A 90 degree turn about Up takes (0,0,1) to (1,0,0).
  Vector3 operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.f;
    return v + t * w + Vector3::Cross(u, t);
  }
  // The conjugate, which equals the inverse only at unit length.
  constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
  Quaternion Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-9f) return {};
    return {x / m, y / m, z / m, w / m};
  }
  // The axis may have any length but must not be near zero, because its normalised form would then
  // be zero and the result no unit quaternion.
  static Quaternion AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
  }
  static Quaternion Euler(float ex, float ey, float ez) {
    return AngleAxis(ey, Vector3::Up()) * AngleAxis(ex, Vector3::Right()) * AngleAxis(ez, Vector3::Forward());
  }
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  // Euler angles in degrees, each in [0, 360).
  Vector3 EulerAngles() const;
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. Angles below
    // about 0.16 degrees read as 0, which also makes RotateTowards snap to its target from there.
    float d = std::min(std::fabs(Dot(a, b)), 1.f);
    return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * kRad2Deg;
  }
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    // The angle exceeds maxDegrees here, so the fraction stays below 1: 30 of 90 degrees gives one
    // third.
    return Slerp(from, to, maxDegrees / angle);
  }
};

// Column-major 4x4 matrix, as GL wants it.
struct Matrix4 {
  // Starts as the identity; row r of column c is m[c * 4 + r].
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Matrix4 TRS(Vector3 t, Quaternion r, Vector3 s);
  Matrix4 operator*(const Matrix4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4 Inverse() const;
};

namespace mathf {
inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Also works with a above b: (20, 10, 15) gives 0.5. Equal ends give 0 instead of dividing by
// zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
inline float MoveTowards(float c, float t, float d) { return std::fabs(t - c) <= d ? t : c + (t > c ? d : -d); }
// Floor makes negative input wrap upwards, so Repeat(-30, 360) is 330. The length must be
// positive; the clamp absorbs rounding at the ends.
inline float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.f, length); }
// Shortest signed turn from a to b, above -180 and up to 180: 350 to 10 gives 20, and 10 to 350
// gives -20.
inline float DeltaAngle(float a, float b) {
  float d = Repeat(b - a, 360.f);
  return d > 180.f ? d - 360.f : d;
}
inline bool Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude, 0.001 at 1000, and never drops below 1e-6, so
  // values near zero can still match.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
// Critically damped spring towards a target, the usual smooth-follow helper.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
// Keep one velocity variable for each followed value and pass it again on the next call, since the
// spring's speed is carried in it.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = 1e30f);
}  // namespace mathf

}  // namespace eng
