#include "game/characters/CharacterPose.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <string_view>

#include "eng/animation/Animator.h"
#include "eng/core/Engine.h"
#include "eng/core/GameObject.h"
#include "eng/core/Transform.h"
#include "eng/physics/Rigidbody.h"

namespace game {
namespace {

using eng::Quaternion;
using eng::Vector3;

constexpr float kTau = 6.2831853f;

// What a state's pose works on and from.
struct PoseInput {
  std::array<Vector3, CharacterPose::kBoneCount>& e;
  Vector3& offset;
  float t;
  float clock;
  int variant;
};

struct StatePose {
  std::string_view name;
  bool whole;  // the whole name, else its start (the numbered families: "Win2", "Idle3")
  void (*pose)(const PoseInput&);
  int (*variant)(std::string_view name);  // null: variant 0
};

// The names each role goes by across the templates; the first found wins.
constexpr std::string_view kNames[CharacterPose::kBoneCount][3] = {
    {"Hips", "", ""},
    {"Spine", "", ""},
    {"Head", "", ""},
    {"UpperArm.L", "LeftArm", "Arm.L"},
    {"UpperArm.R", "RightArm", "Arm.R"},
    {"Thigh.L", "LeftLeg", "Leg.L"},
    {"Thigh.R", "RightLeg", "Leg.R"},
};

eng::Transform* FindByName(eng::Transform& root, const std::string_view (&names)[3]) {
  // Breadth first, so a limb is found before anything of the same name hanging from it.
  std::deque<eng::Transform*> open{&root};
  while (!open.empty()) {
    eng::Transform* t = open.front();
    open.pop_front();
    if (t != &root)
      for (std::string_view n : names)
        if (!n.empty() && t->gameObject().name() == n) return t;
    for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
  }
  return nullptr;
}

float Smooth(float a, float b, float t) {
  const float x = eng::mathf::Clamp01((t - a) / (b - a));
  return x * x * (3 - 2 * x);
}

Vector3 Mix(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

int TrailingNumber(std::string_view s) {
  int n = 0;
  for (char c : s)
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
  return n;
}

using Euler = std::array<Vector3, CharacterPose::kBoneCount>;
constexpr int kSpine = CharacterPose::kSpine, kHead = CharacterPose::kHead, kArmL = CharacterPose::kArmL,
              kArmR = CharacterPose::kArmR, kLegL = CharacterPose::kLegL, kLegR = CharacterPose::kLegR;

// Each state's pose over the breathing and the stride: degrees per limb from the state's time
// `t` (0..1), the character's clock and the state's variant (the number closing its name).
void AirbornePose(const PoseInput& in) {
  Euler& e = in.e;
  e[kLegL].x = -45;
  e[kLegR].x = -10;
  e[kArmL] = {-30, 0, -40};
  e[kArmR] = {-30, 0, 40};
}

// Bend down to her, close the hands, stand up swinging her onto the shoulder.
void LiftPose(const PoseInput& in) {
  Euler& e = in.e;
  const float t = in.t;
  const float bend = Smooth(0.f, 0.35f, t) * (1 - Smooth(0.55f, 0.9f, t));
  const float raise = Smooth(0.4f, 0.9f, t);
  e[kSpine].x = 45 * bend;
  e[kHead].x = -20 * bend;
  e[kLegL].x = e[kLegR].x = -20 * bend;
  in.offset.y = -0.15f * bend;
  e[kArmL] = {-70 * bend - 90 * raise, 0, -8};
  e[kArmR] = {-70 * bend - 140 * raise, 0, 8 - 20 * raise};
}

void DivePose(const PoseInput& in) {
  Euler& e = in.e;
  const float k = Smooth(0.f, 0.25f, in.t);
  e[kSpine].x = Mix({e[kSpine].x, 0, 0}, {50, 0, 0}, k).x;
  e[kArmL] = Mix(e[kArmL], {-165, 0, -12}, k);
  e[kArmR] = Mix(e[kArmR], {-165, 0, 12}, k);
  e[kLegL].x = 25 * k;
  e[kLegR].x = 35 * k;
  e[kHead].x = -35 * k;
}

void WinPose(const PoseInput& in) {
  Euler& e = in.e;
  const float c = in.clock;
  switch (in.variant % 4) {
    case 0:  // jumps with both arms up
      in.offset.y = 0.14f * std::fabs(std::sin(c * 6));
      e[kArmL] = {-170, 0, -20 - 10 * std::sin(c * 12)};
      e[kArmR] = {-170, 0, 20 + 10 * std::sin(c * 12)};
      break;
    case 1:  // a fist pump, the other hand on the hip
      e[kArmR] = {-150 + 25 * std::sin(c * 10), 0, 10};
      e[kArmL] = {-15, 0, -40};
      break;
    case 2:  // claps
      e[kArmL] = {-80, -20 * std::fabs(std::sin(c * 8)), 10};
      e[kArmR] = {-80, 20 * std::fabs(std::sin(c * 8)), -10};
      e[kHead].x = -10;
      break;
    default:  // a little dance
      e[kSpine].z = 10 * std::sin(c * 5);
      e[kArmL] = {-20 * std::sin(c * 5), 0, -75};
      e[kArmR] = {20 * std::sin(c * 5), 0, 75};
      e[kLegL].x = -15 * std::max(0.f, std::sin(c * 5));
      e[kLegR].x = -15 * std::max(0.f, -std::sin(c * 5));
      break;
  }
}

void IdlePose(const PoseInput& in) {
  Euler& e = in.e;
  const int n = in.variant;
  e[kHead].y = 28 * std::sin(in.clock * 0.9f + static_cast<float>(n));
  e[kSpine].z = 3 * std::sin(in.clock * 1.3f);
  if (n == 2) e[kArmR] = {-165, 0, 20 + 25 * std::sin(in.clock * 9)};  // waving for help
  if (n == 3) {
    e[kArmL] = {-15, 0, -38};
    e[kArmR] = {-15, 0, 38};
  }
}

void LiftedPose(const PoseInput& in) {
  Euler& e = in.e;
  const float k = Smooth(0.2f, 0.7f, in.t);
  e[kArmL] = {-60 * k, 0, -20};
  e[kArmR] = {-60 * k, 0, 20};
  e[kLegL].x = -25 * k;
  e[kLegR].x = -15 * k;
}

void CarriedPose(const PoseInput& in) {
  Euler& e = in.e;
  e[kLegL].x = -20 + 10 * std::sin(in.clock * 4);
  e[kLegR].x = -20 - 10 * std::sin(in.clock * 4);
  e[kArmL] = {20, 0, -15};
  e[kArmR] = {20, 0, 15};
  e[kSpine].x = 10;
}

void ProtestPose(const PoseInput& in) {
  Euler& e = in.e;
  const float c = in.clock;
  if (in.variant == 1) {  // flailing overhead
    e[kArmL] = {-150 + 35 * std::sin(c * 14), 0, -30};
    e[kArmR] = {-150 - 35 * std::sin(c * 14), 0, 30};
  } else {  // pounding with both fists
    e[kArmL] = {-70 + 45 * std::sin(c * 16), 0, -10};
    e[kArmR] = {-70 - 45 * std::sin(c * 16), 0, 10};
  }
  e[kLegL].x = -30 * std::sin(c * 12);
  e[kLegR].x = 30 * std::sin(c * 12);
  e[kHead].z = 15 * std::sin(c * 7);
}

int Numbered(std::string_view name) { return TrailingNumber(name); }
int FirstProtest(std::string_view name) { return name == "Protest1" ? 1 : 0; }

// The states with a pose of their own, by name (whole, or its start for the numbered families);
// the first that matches wins.
constexpr StatePose kStatePoses[] = {
    {"Airborne", true, AirbornePose, nullptr}, {"Lift", true, LiftPose, nullptr},
    {"Dive", true, DivePose, nullptr},         {"Win", false, WinPose, Numbered},
    {"Idle", false, IdlePose, Numbered},       {"Lifted", true, LiftedPose, nullptr},
    {"Carried", true, CarriedPose, nullptr},   {"Protest", false, ProtestPose, FirstProtest},
};

// The index of the state's pose in kStatePoses, or -1.
int FindStatePose(std::string_view name) {
  for (size_t i = 0; i < std::size(kStatePoses); ++i) {
    const StatePose& s = kStatePoses[i];
    if (s.whole ? name == s.name : StartsWith(name, s.name)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

CharacterPose::CharacterPose(const CharacterPose& o)
    : eng::Component(o), cycleLength(o.cycleLength), armPivotAbove(o.armPivotAbove), legPivotAbove(o.legPivotAbove) {}

void CharacterPose::Awake() { Bind(); }

void CharacterPose::Bind() {
  bound_ = true;
  for (int b = 0; b < kBoneCount; ++b) {
    BoneState& s = bones_[static_cast<size_t>(b)];
    s.t = FindByName(transform(), kNames[b]);
    if (!s.t) continue;
    s.body = s.t->gameObject().GetComponent<eng::Rigidbody>();
    s.restPosition = s.t->localPosition();
    s.restRotation = s.t->localRotation();
    s.pivot = s.restPosition;
    if (b == kArmL || b == kArmR) s.pivot.y += armPivotAbove;
    if (b == kLegL || b == kLegR) s.pivot.y += legPivotAbove;
  }
  // The chest turns about its own origin, so the things riding on it (her, on his shoulder) keep
  // their place while he breathes; the head bends at the neck.
  if (bones_[kHead].t && bones_[kSpine].t)
    bones_[kHead].pivot = Mix(bones_[kSpine].restPosition, bones_[kHead].restPosition, 0.6f);
}

void CharacterPose::LateUpdate() {
  if (!bound_) Bind();
  ragdolled_ = false;
  for (const BoneState& s : bones_)
    if (s.body && !s.body->isKinematic()) ragdolled_ = true;
  if (ragdolled_) return;
  const eng::Animator* animator = gameObject().GetComponent<eng::Animator>();
  if (!animator || !animator->runtime()) return;
  Apply(Evaluate(*animator, eng::Time::deltaTime()));
}

CharacterPose::Pose CharacterPose::Evaluate(const eng::Animator& animator, float dt) {
  clock_ += dt;
  const eng::AnimatorRuntime& run = *animator.runtime();
  static const int kForward = eng::AnimatorHash("Forward");
  // The carried characters have no pace at all.
  const bool paced = run.controller().FindParameter(kForward) >= 0;
  const float forward = paced ? std::clamp(run.GetFloat(kForward), 0.f, 1.3f) : 0.f;
  const float f = std::min(forward, 1.f);
  if (forward > 0.01f && cycleLength > 0) phase_ += dt * kTau / cycleLength * (0.6f + 0.4f * f);
  if (phase_ > kTau * 64) phase_ -= kTau * 64;

  Pose p;
  auto& e = p.euler;
  // Breathing, arms a little off the body.
  const float breath = std::sin(clock_ * kTau / 3.2f);
  e[kSpine].x = 1.2f * breath;
  e[kHead].x = -0.8f * breath;
  e[kArmL].z = -(5 + 1.2f * breath);
  e[kArmR].z = 5 + 1.2f * breath;

  // The stride: legs against arms and a lean, growing with the pace. No bob: the chest carries
  // her, and a runner's root stays where the physics puts it.
  const float s = std::sin(phase_);
  const float leg = 42 * f;
  const float arm = 38 * f;
  e[kLegL].x += -leg * s;
  e[kLegR].x += leg * s;
  e[kArmL].x += arm * s - 18 * f;
  e[kArmR].x += -arm * s - 18 * f;
  e[kSpine].x += 9 * f;
  e[kHead].x -= 5 * f;

  const eng::AnimatorStateInfo base = run.GetCurrentStateInfo(0);
  const float t =
      base.loop ? base.normalizedTime - std::floor(base.normalizedTime) : eng::mathf::Clamp01(base.normalizedTime);
  // The state's pose is looked up by name when the state changes, not every frame.
  if (base.nameHash != stateHash_) {
    stateHash_ = base.nameHash;
    statePose_ = FindStatePose(base.name);
    const StatePose* found = statePose_ >= 0 ? &kStatePoses[statePose_] : nullptr;
    stateVariant_ = found && found->variant ? found->variant(base.name) : 0;
  }
  if (statePose_ >= 0) kStatePoses[statePose_].pose(PoseInput{p.euler, p.offset, t, clock_, stateVariant_});

  // The second layer: the player carrying her, or a camera man holding his camera up.
  if (run.layerCount() > 1) {
    const float w = run.GetLayerWeight(1);
    const eng::AnimatorStateInfo upper = run.GetCurrentStateInfo(1);
    static const int kCarryPose = eng::AnimatorHash("CarryPose");
    static const int kHoldCamera = eng::AnimatorHash("HoldCamera");
    if (w > 0 && upper.nameHash != 0 && upper.nameHash == kCarryPose) {
      e[kArmR] = Mix(e[kArmR], {-150, 0, -10}, w);
      e[kArmL] = Mix(e[kArmL], {e[kArmL].x * 0.5f, 0, -8}, w);
    } else if (w > 0 && upper.nameHash != 0 && upper.nameHash == kHoldCamera) {
      e[kArmL] = Mix(e[kArmL], {-95, 0, 28}, w);
      e[kArmR] = Mix(e[kArmR], {-95, 0, -28}, w);
      e[kHead].x = Mix({e[kHead].x, 0, 0}, {5, 0, 0}, w).x;
    }
  }
  return p;
}

void CharacterPose::Apply(const Pose& pose) {
  const BoneState& spine = bones_[kSpine];
  const Quaternion spineTurn = Quaternion::Euler(pose.euler[kSpine]);
  for (int b = 0; b < kBoneCount; ++b) {
    const BoneState& s = bones_[static_cast<size_t>(b)];
    if (!s.t) continue;
    const Quaternion q = Quaternion::Euler(pose.euler[static_cast<size_t>(b)]);
    Vector3 pos = s.pivot + q * (s.restPosition - s.pivot);
    Quaternion rot = q * s.restRotation;
    // The head and arms ride on the chest.
    if (spine.t && (b == kHead || b == kArmL || b == kArmR)) {
      pos = spine.pivot + spineTurn * (pos - spine.pivot);
      rot = spineTurn * rot;
    }
    s.t->SetLocalPosition(pos + pose.offset);
    s.t->SetLocalRotation(rot);
  }
}

}  // namespace game
