#pragma once
// Writes an animator controller in code. Calls chain; each setting applies to the item declared
// last (a clip setting to the last state, a condition to the last transition), and names are
// resolved when the controller is built, so a transition may name a state declared after it.
//
//   auto controller = AnimatorControllerBuilder("Player")
//       .Float("Forward").Float("Turn").Bool("OnGround", true).Trigger("LiftGirl")
//       .Layer("Base")
//         .State("Grounded").Clip("Locomotion", 0.8f).RootMotion(3.2f, "Forward")
//         .State("Lift").Clip("LiftGirl", 2.1f, false).Event(0.9f, "PickGirlTrigger")
//         .Transition("Grounded", "Lift").When("LiftGirl").Blend(0.1f)
//         .Transition("Lift", "Grounded").ExitTime(1).Blend(0.2f)
//       .Layer("Carry", 0)
//         .State("Hold")
//       .Build();
//
// A misspelt name is a programmer error: Build logs every problem it finds and then asserts.
// (Without assertions the faulty items are left out.)
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "eng/animation/AnimatorController.h"

namespace eng {

class AnimatorControllerBuilder {
 public:
  explicit AnimatorControllerBuilder(std::string name);

  // Parameters, with their defaults.
  AnimatorControllerBuilder& Float(std::string_view name, float defaultValue = 0);
  AnimatorControllerBuilder& Int(std::string_view name, int defaultValue = 0);
  AnimatorControllerBuilder& Bool(std::string_view name, bool defaultValue = false);
  AnimatorControllerBuilder& Trigger(std::string_view name);

  // A layer; the states and transitions that follow belong to it. States declared before any
  // layer go to an implicit "Base Layer". The first layer's weight is always 1.
  AnimatorControllerBuilder& Layer(std::string_view name, float defaultWeight = 1);
  // The state a layer starts in; the layer's first state unless named here.
  AnimatorControllerBuilder& DefaultState(std::string_view state);

  // A state. Without Clip it plays a looping one-second clip named like the state.
  AnimatorControllerBuilder& State(std::string_view name);
  AnimatorControllerBuilder& Clip(std::string_view clipName, float lengthSeconds, bool loop = true);
  // Playback speed of the state, optionally multiplied by a float parameter.
  AnimatorControllerBuilder& Speed(float speed, std::string_view multiplierParam = {});
  AnimatorControllerBuilder& Event(float timeSeconds, std::string_view name);
  // Root travel in units per second of clip time, optionally multiplied by a float parameter.
  AnimatorControllerBuilder& RootMotion(float unitsPerSecond, std::string_view multiplierParam = {});
  AnimatorControllerBuilder& RootTurn(float degreesPerSecond, std::string_view multiplierParam = {});

  // A transition between two states of the current layer, or from whatever state it is in.
  AnimatorControllerBuilder& Transition(std::string_view from, std::string_view to);
  AnimatorControllerBuilder& TransitionFromAny(std::string_view to);
  // Conditions of the last transition; all must hold. When(param) wants a trigger (consumed by
  // the transition) or a true bool; WhenNot a false bool.
  AnimatorControllerBuilder& When(std::string_view param);
  AnimatorControllerBuilder& WhenNot(std::string_view param);
  AnimatorControllerBuilder& When(std::string_view param, ConditionMode mode, float threshold);
  AnimatorControllerBuilder& WhenGreater(std::string_view param, float threshold);
  AnimatorControllerBuilder& WhenLess(std::string_view param, float threshold);
  AnimatorControllerBuilder& WhenEquals(std::string_view param, float value);
  AnimatorControllerBuilder& WhenNotEqual(std::string_view param, float value);
  // Timing of the last transition.
  AnimatorControllerBuilder& ExitTime(float normalizedTime);
  AnimatorControllerBuilder& Blend(float seconds);
  AnimatorControllerBuilder& Offset(float normalizedTime);
  AnimatorControllerBuilder& CanTransitionToSelf(bool allowed = true);

  std::shared_ptr<const AnimatorController> Build() const;

 private:
  struct PendingCondition {
    std::string param;
    ConditionMode mode;
    float threshold;
  };
  struct PendingTransition {
    std::string from;  // empty for any state
    std::string to;
    std::vector<PendingCondition> conditions;
    AnimatorTransition timing;
  };
  struct PendingState {
    AnimatorStateDef def;
    std::string speedParam, rootParam, turnParam;
  };
  struct PendingLayer {
    std::string name;
    float weight = 1;
    std::string defaultState;
    std::vector<PendingState> states;
    std::vector<PendingTransition> transitions;
  };
  enum class Cursor { None, State, Transition };

  AnimatorControllerBuilder& AddParameter(std::string_view name, AnimatorParamType type, float f, int i, bool b);
  PendingLayer& CurrentLayer();
  PendingState& CurrentState();
  PendingTransition& CurrentTransition();

  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<PendingLayer> layers_;
  Cursor cursor_ = Cursor::None;
};

}  // namespace eng
