#pragma once
// A punch: a value knocked away from its rest and swinging back, the swing dying out so that it
// ends exactly at rest.
#include "eng/core/Math.h"

namespace eng {

struct Punch {
  Vector3 amplitude;  // the largest displacement, per axis
  int vibrato = 10;   // number of full swings over the punch
  // How far the swings go past the rest value to the other side, 0..1: 0 never crosses it,
  // 1 swings as far back as forth.
  float elasticity = 1;

  // Displacement from rest at progress t (0..1); exactly zero at 0 and from 1 on.
  Vector3 Offset(float t) const;
  // The scalar shape of the swing, -elasticity..1.
  static float Curve(float t, int vibrato, float elasticity);
};

}  // namespace eng
