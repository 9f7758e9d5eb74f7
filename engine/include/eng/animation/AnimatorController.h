#pragma once
// An animator controller as plain data: parameters, layers, states with their clips, and the
// transitions between states. Controllers are written in code with AnimatorControllerBuilder and
// shared (read-only) by every animator that plays them; the per-object state lives in
// AnimatorRuntime.
#include <string>
#include <string_view>
#include <vector>

#include "eng/animation/AnimatorHash.h"

namespace eng {

enum class AnimatorParamType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  int hash = 0;
  AnimatorParamType type = AnimatorParamType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

// A named moment of a clip; the name is the step the object's components bind to receive it.
struct AnimationEvent {
  float time = 0;  // seconds into the clip, within 0..length
  std::string name;
};

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds at speed 1
  bool loop = true;
  std::vector<AnimationEvent> events;  // ordered by time
};

// How far the root travels while a state plays. There is no skeleton to extract motion from, so a
// state states it: `speed` units forward per second of clip time, scaled by the value of
// `speedParam` when one is given (a locomotion state passes its forward amount), and likewise a
// turn in degrees per second.
struct RootMotionDef {
  float speed = 0;
  int speedParam = -1;  // parameter index; -1 for none
  float turnSpeed = 0;
  int turnParam = -1;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct TransitionCondition {
  int param = -1;  // parameter index
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;

  int from = kAnyState;  // state index within the layer
  int to = -1;
  std::vector<TransitionCondition> conditions;  // all must hold
  bool hasExitTime = false;
  // Normalised time of the source state at which the transition may be taken. Below 1 on a
  // looping state it is a point within every loop; otherwise a point reached once.
  float exitTime = 1;
  float duration = 0;                // blend, seconds
  float offset = 0;                  // normalised start time of the destination
  bool canTransitionToSelf = false;  // any-state transitions only: may restart the current state
};

struct AnimatorStateDef {
  std::string name;
  int hash = 0;
  AnimationClip clip;
  float speed = 1;
  int speedParam = -1;  // parameter index multiplying `speed`; -1 for none
  RootMotionDef rootMotion;
  std::vector<AnimatorTransition> transitions;  // from this state, checked in order
};

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1;
  int defaultState = 0;
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransition> anyStateTransitions;  // checked before the state's own
};

class AnimatorController {
 public:
  const std::string& name() const { return name_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorLayer>& layers() const { return layers_; }

  // Index of the parameter with this name hash, or -1.
  int FindParameter(int hash) const;
  // Index of the layer with this name, or -1.
  int FindLayer(std::string_view name) const;
  // Index of the state with this name hash within the layer, or -1.
  int FindState(int layer, int hash) const;

 private:
  friend class AnimatorControllerBuilder;

  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<int> parameterHashes_;  // parallel to parameters_, scanned on every lookup
  std::vector<AnimatorLayer> layers_;
};

}  // namespace eng
