/*
 * Checks rotations and transforms by their effect on angles and points, within small float
 * tolerances.
 */
#include <gtest/gtest.h>

#include "eng/core/Math.h"

using namespace eng;

TEST(Math, EulerRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 10}, {0, 270, 0}, {10, 350, 20}};
  for (Vector3 e : cases) {
    // Two triples can name one rotation, such as 270 and -90 about y, so the rotations are
    // compared, not the numbers.
    Vector3 back = Quaternion::Euler(e).EulerAngles();
    Quaternion a = Quaternion::Euler(e), b = Quaternion::Euler(back);
    EXPECT_LT(Quaternion::Angle(a, b), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Math, YawTurnsForwardToTheRight) {
  Vector3 f = Quaternion::Euler(0, 90, 0) * Vector3::Forward();
  EXPECT_NEAR(f.x, 1.f, 1e-5f);
  EXPECT_NEAR(f.z, 0.f, 1e-5f);
  Quaternion look = Quaternion::LookRotation({1, 0, 0});
  EXPECT_NEAR(look.EulerAngles().y, 90.f, 1e-3f);
}

TEST(Math, MatrixInverse) {
  Matrix4 m = Matrix4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
  Vector3 p{4, -5, 6};
  // Going out through the matrix and back through its inverse must return the starting point.
  Vector3 back = m.Inverse().MultiplyPoint(m.MultiplyPoint(p));
  EXPECT_NEAR(back.x, p.x, 1e-4f);
  EXPECT_NEAR(back.y, p.y, 1e-4f);
  EXPECT_NEAR(back.z, p.z, 1e-4f);
}
