#pragma once
// The playing state of one animator: parameter values, each layer's current state and time, a
// transition in progress, and what the last step produced (animation events crossed, root
// travel). It knows no scene objects; the Animator component drives it once a frame.
//
// Parameters are addressed by their name hash (AnimatorHash, usually kept in a constant) or by
// name. An unknown name, or a call of the wrong kind, logs a warning once and changes nothing.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "eng/animation/AnimatorController.h"

namespace eng {

struct AnimatorStateInfo {
  int nameHash = 0;       // 0 when there is no such state
  std::string_view name;  // points into the controller
  // Grows past 1 as the state keeps playing: 2.25 is a quarter into the third loop.
  float normalizedTime = 0;
  float length = 0;
  bool loop = false;
  bool IsName(std::string_view n) const { return nameHash != 0 && nameHash == AnimatorHash(n); }
};

struct AnimatorTransitionInfo {
  int fromHash = 0;
  int toHash = 0;
  float progress = 0;  // of the blend, 0..1
  float duration = 0;
};

struct FiredAnimationEvent {
  const AnimationEvent* event;
  int layer;
  int stateHash;
};

// Root travel of the last step in the character's own frame.
struct RootMotionStep {
  float forward = 0;      // units along its forward axis
  float turnDegrees = 0;  // about its up axis
};

class AnimatorRuntime {
 public:
  explicit AnimatorRuntime(std::shared_ptr<const AnimatorController> controller);

  const AnimatorController& controller() const { return *controller_; }
  const std::shared_ptr<const AnimatorController>& sharedController() const { return controller_; }

  void SetFloat(int id, float value);
  // Moves the value toward `target` like a critically damped spring that takes about
  // `dampTime` to settle; the spring's velocity is kept per parameter between calls.
  void SetFloat(int id, float target, float dampTime, float deltaTime);
  float GetFloat(int id) const;
  void SetInteger(int id, int value);
  int GetInteger(int id) const;
  void SetBool(int id, bool value);
  bool GetBool(int id) const;  // also reads whether a trigger is set
  // A trigger stays set until a transition that tests it is taken (which clears it) or it is reset.
  void SetTrigger(int id);
  void ResetTrigger(int id);

  void SetFloat(std::string_view name, float value);
  void SetFloat(std::string_view name, float target, float dampTime, float deltaTime);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  int layerCount() const { return static_cast<int>(layers_.size()); }
  int GetLayerIndex(std::string_view name) const { return controller_->FindLayer(name); }
  float GetLayerWeight(int layer) const;
  // 0..1. The first layer always weighs 1. A layer of weight 0 still plays but fires no events.
  void SetLayerWeight(int layer, float weight);

  AnimatorStateInfo GetCurrentStateInfo(int layer) const;
  // The destination of the transition in progress; an empty info when there is none.
  AnimatorStateInfo GetNextStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;

  // Jumps to a state at once, ending any transition on the layer. Events at the start time fire
  // in the next step.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0) {
    Play(AnimatorHash(state), layer, normalizedTime);
  }
  void Play(int stateHash, int layer, float normalizedTime);

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }

  // Advances every layer by `deltaTime` × speed, takes the transitions whose conditions hold and
  // collects the events crossed. An event fires at most once per step: a step that spans several
  // loops of a clip fires each of its events once.
  void Update(float deltaTime);
  const std::vector<FiredAnimationEvent>& firedEvents() const { return fired_; }
  // From the first layer; blended while it is in transition.
  RootMotionStep rootMotion() const { return root_; }

  // Parameters back to their defaults, layers to their default states and weights.
  void Reset();

 private:
  struct Playing {
    int state = -1;
    double time = 0;    // seconds of clip time since the state began, loops not wrapped
    bool fresh = true;  // its first step still to come: events at the start time fire then
  };
  struct LayerRun {
    Playing current;
    Playing next;
    bool inTransition = false;
    float blendElapsed = 0;
    float blendDuration = 0;
    float weight = 1;
  };
  struct Slot {
    float f = 0;
    int i = 0;
    bool b = false;
    float velocity = 0;  // of the damping spring
  };

  // Index of the parameter, or -1 (warned once) when there is none of that kind.
  // `also` admits a second kind (reading a trigger like a bool).
  int Param(int id, std::string_view name, AnimatorParamType type, AnimatorParamType also) const;
  int Param(int id, std::string_view name, AnimatorParamType type) const { return Param(id, name, type, type); }
  void SetFloatAt(int index, float value);
  void DampFloatAt(int index, float target, float dampTime, float deltaTime);
  void SetBoolAt(int index, bool value);
  void WarnOnce(const std::string& text) const;
  const AnimatorStateDef& Def(int layer, const Playing& p) const;
  float StateSpeed(const AnimatorStateDef& s) const;
  float ParamValue(int index) const;
  double Advance(int layer, Playing& p, float dt, bool fireEvents);
  void CollectEvents(int layer, const AnimatorStateDef& s, double from, double to, bool inclusive);
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool ExitTimeReached(const AnimatorTransition& t, const AnimatorStateDef& s, double from, double to) const;
  void Take(LayerRun& run, int layer, const AnimatorTransition& t);
  void UpdateLayer(int layer, float dt);
  AnimatorStateInfo Info(int layer, const Playing& p) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Slot> params_;
  std::vector<LayerRun> layers_;
  float speed_ = 1;
  std::vector<FiredAnimationEvent> fired_;
  RootMotionStep root_;
  mutable std::set<std::string> warned_;
};

}  // namespace eng
