/*
 * Collects an animator controller through chained calls and turns it into a checked, read-only
 * AnimatorController. The calls store names; Build looks them up and swaps them for indexes, so a
 * transition may name a state or parameter declared after it. Settings apply to the state or
 * transition added last, which cursor_ keeps track of, and both go into the last layer. Build logs
 * the problems it finds, drops or patches the faulty pieces, then asserts that there were none.
 */
#include "eng/animation/AnimatorControllerBuilder.h"

#include <algorithm>
#include <cassert>

#include "eng/core/Log.h"

namespace eng {
namespace {

const char* KindName(AnimatorParamType t) {
  switch (t) {
    case AnimatorParamType::Float: return "float";
    case AnimatorParamType::Int: return "int";
    case AnimatorParamType::Bool: return "bool";
    case AnimatorParamType::Trigger: return "trigger";
  }
  return "?";
}

// A trigger can be tested for being set but not for being unset; the number tests take floats and
// ints alike.
bool ModeFits(ConditionMode mode, AnimatorParamType t) {
  switch (mode) {
    case ConditionMode::If: return t == AnimatorParamType::Trigger || t == AnimatorParamType::Bool;
    case ConditionMode::IfNot: return t == AnimatorParamType::Bool;
    case ConditionMode::Greater:
    case ConditionMode::Less:
    case ConditionMode::Equals:
    case ConditionMode::NotEqual: return t == AnimatorParamType::Float || t == AnimatorParamType::Int;
  }
  return false;
}

}  // namespace

AnimatorControllerBuilder::AnimatorControllerBuilder(std::string name) : name_(std::move(name)) {}

// The shared end of the four typed calls below, which pass a default for their own kind and zero
// or false for the rest. Duplicates are let in here and reported by Build.
AnimatorControllerBuilder& AnimatorControllerBuilder::AddParameter(std::string_view name, AnimatorParamType type,
                                                                   float f, int i, bool b) {
  AnimatorParameter p;
  p.name = std::string(name);
  p.hash = AnimatorHash(name);
  p.type = type;
  p.defaultFloat = f;
  p.defaultInt = i;
  p.defaultBool = b;
  parameters_.push_back(std::move(p));
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Float(std::string_view name, float v) {
  return AddParameter(name, AnimatorParamType::Float, v, 0, false);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Int(std::string_view name, int v) {
  return AddParameter(name, AnimatorParamType::Int, 0, v, false);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Bool(std::string_view name, bool v) {
  return AddParameter(name, AnimatorParamType::Bool, 0, 0, v);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Trigger(std::string_view name) {
  return AddParameter(name, AnimatorParamType::Trigger, 0, 0, false);
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Layer(std::string_view name, float defaultWeight) {
  PendingLayer l;
  l.name = std::string(name);
  l.weight = defaultWeight;
  layers_.push_back(std::move(l));
  // With the cursor cleared, a state or transition setting right after Layer trips an assert
  // instead of reaching into a layer that is still empty.
  cursor_ = Cursor::None;
  return *this;
}

// A controller with a single layer needs no Layer call: the first state, transition or default
// state gets this one. Layer clears the cursor, so State and Transition set it after calling here.
AnimatorControllerBuilder::PendingLayer& AnimatorControllerBuilder::CurrentLayer() {
  if (layers_.empty()) Layer("Base Layer");
  return layers_.back();
}

AnimatorControllerBuilder::PendingState& AnimatorControllerBuilder::CurrentState() {
  assert(cursor_ == Cursor::State && "a state setting needs a State() before it");
  return CurrentLayer().states.back();
}

AnimatorControllerBuilder::PendingTransition& AnimatorControllerBuilder::CurrentTransition() {
  assert(cursor_ == Cursor::Transition && "a transition setting needs a Transition() before it");
  return CurrentLayer().transitions.back();
}

AnimatorControllerBuilder& AnimatorControllerBuilder::DefaultState(std::string_view state) {
  CurrentLayer().defaultState = std::string(state);
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::State(std::string_view name) {
  PendingState s;
  s.def.name = std::string(name);
  s.def.hash = AnimatorHash(name);
  s.def.clip.name = s.def.name;
  CurrentLayer().states.push_back(std::move(s));
  cursor_ = Cursor::State;
  return *this;
}

// Leaves the clip's events alone, so Event may come before or after Clip; Build checks the times
// against the final length.
AnimatorControllerBuilder& AnimatorControllerBuilder::Clip(std::string_view clipName, float lengthSeconds, bool loop) {
  AnimationClip& c = CurrentState().def.clip;
  c.name = std::string(clipName);
  c.length = lengthSeconds;
  c.loop = loop;
  return *this;
}

// The multiplier is kept by name and becomes an index in Build; an empty name means no multiplier.
AnimatorControllerBuilder& AnimatorControllerBuilder::Speed(float speed, std::string_view multiplierParam) {
  PendingState& s = CurrentState();
  s.def.speed = speed;
  s.speedParam = std::string(multiplierParam);
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Event(float timeSeconds, std::string_view name) {
  CurrentState().def.clip.events.push_back({timeSeconds, std::string(name)});
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::RootMotion(float unitsPerSecond,
                                                                 std::string_view multiplierParam) {
  PendingState& s = CurrentState();
  s.def.rootMotion.speed = unitsPerSecond;
  s.rootParam = std::string(multiplierParam);
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::RootTurn(float degreesPerSecond,
                                                               std::string_view multiplierParam) {
  PendingState& s = CurrentState();
  s.def.rootMotion.turnSpeed = degreesPerSecond;
  s.turnParam = std::string(multiplierParam);
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Transition(std::string_view from, std::string_view to) {
  PendingTransition t;
  t.from = std::string(from);
  t.to = std::string(to);
  // An empty source is how TransitionFromAny marks itself for Build.
  assert(!t.from.empty() && "Transition needs a source state; use TransitionFromAny for any state");
  CurrentLayer().transitions.push_back(std::move(t));
  cursor_ = Cursor::Transition;
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::TransitionFromAny(std::string_view to) {
  PendingTransition t;
  t.to = std::string(to);
  CurrentLayer().transitions.push_back(std::move(t));
  cursor_ = Cursor::Transition;
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::When(std::string_view param, ConditionMode mode,
                                                           float threshold) {
  CurrentTransition().conditions.push_back({std::string(param), mode, threshold});
  return *this;
}
AnimatorControllerBuilder& AnimatorControllerBuilder::When(std::string_view param) {
  return When(param, ConditionMode::If, 0);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::WhenNot(std::string_view param) {
  return When(param, ConditionMode::IfNot, 0);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::WhenGreater(std::string_view param, float threshold) {
  return When(param, ConditionMode::Greater, threshold);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::WhenLess(std::string_view param, float threshold) {
  return When(param, ConditionMode::Less, threshold);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::WhenEquals(std::string_view param, float value) {
  return When(param, ConditionMode::Equals, value);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::WhenNotEqual(std::string_view param, float value) {
  return When(param, ConditionMode::NotEqual, value);
}

// The time is in clip lengths: 0.75 on a 2 second clip means 1.5 seconds in.
AnimatorControllerBuilder& AnimatorControllerBuilder::ExitTime(float normalizedTime) {
  PendingTransition& t = CurrentTransition();
  t.timing.hasExitTime = true;
  t.timing.exitTime = normalizedTime;
  return *this;
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Blend(float seconds) {
  CurrentTransition().timing.duration = seconds;
  return *this;
}
// In lengths of the target's clip: 0.5 starts a 3 second clip at 1.5 seconds.
AnimatorControllerBuilder& AnimatorControllerBuilder::Offset(float normalizedTime) {
  CurrentTransition().timing.offset = normalizedTime;
  return *this;
}
// The runtime asks this of any-state transitions only, to decide whether the state now playing may
// be started over.
AnimatorControllerBuilder& AnimatorControllerBuilder::CanTransitionToSelf(bool allowed) {
  CurrentTransition().timing.canTransitionToSelf = allowed;
  return *this;
}

// The order follows what looks up what: parameters first, then each layer's states, which name
// parameters, then its transitions, which name both. Pending data is copied, so the builder is
// left as it was and can build again.
std::shared_ptr<const AnimatorController> AnimatorControllerBuilder::Build() const {
  auto c = std::make_shared<AnimatorController>();
  c->name_ = name_;
  bool ok = true;
  auto fail = [&](const std::string& what) {
    ok = false;
    Log::Error("Animator: controller '" + name_ + "': " + what);
  };

  for (const AnimatorParameter& p : parameters_) {
    // FindParameter reads the hashes added so far, so the two lists must grow together for an
    // index found in one to fit the other. Of two clashing parameters the first stays.
    if (c->FindParameter(p.hash) >= 0) {
      fail("parameter '" + p.name + "' is declared twice or its hash collides with another");
      continue;
    }
    c->parameters_.push_back(p);
    c->parameterHashes_.push_back(p.hash);
  }
  // Gives the index of a float parameter, or -1 both for no name and for a bad one. The runtime
  // reads -1 as a multiplier of 1, so a bad name leaves the state at its plain speed.
  auto floatParam = [&](const std::string& name, const std::string& where) {
    if (name.empty()) return -1;
    int i = c->FindParameter(AnimatorHash(name));
    if (i < 0) fail(where + " names the unknown parameter '" + name + "'");
    else if (c->parameters_[static_cast<size_t>(i)].type != AnimatorParamType::Float) {
      fail(where + " needs a float, but '" + name + "' is not one");
      i = -1;
    }
    return i;
  };

  for (const PendingLayer& pl : layers_) {
    AnimatorLayer layer;
    layer.name = pl.name;
    // The first layer kept plays at full weight whatever was asked for; on a later one a weight of
    // 1.5 becomes 1.
    layer.defaultWeight = c->layers_.empty() ? 1.f : std::clamp(pl.weight, 0.f, 1.f);
    const std::string inLayer = " in layer '" + pl.name + "'";

    for (const PendingState& ps : pl.states) {
      AnimatorStateDef s = ps.def;
      const std::string where = "state '" + s.name + "'" + inLayer;
      bool duplicate = std::any_of(layer.states.begin(), layer.states.end(),
                                   [&](const AnimatorStateDef& o) { return o.hash == s.hash; });
      if (duplicate) {
        fail(where + " is declared twice or its hash collides with another");
        continue;
      }
      // Written as a negation so that a NaN length fails too. The runtime divides by the length,
      // so it must end up above zero.
      if (!(s.clip.length > 0)) {
        fail(where + " has a clip of no length");
        s.clip.length = 1;
      }
      for (AnimationEvent& e : s.clip.events) {
        if (e.time < 0 || e.time > s.clip.length) {
          fail(where + ": event '" + e.name + "' lies outside its clip");
          // An event at 1.2 in a 1 second clip moves to 1, where the runtime can still reach it.
          e.time = std::clamp(e.time, 0.f, s.clip.length);
        }
      }
      // Stable, so events at the same time keep the order they were added in.
      std::stable_sort(s.clip.events.begin(), s.clip.events.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
      s.speedParam = floatParam(ps.speedParam, where + " speed");
      s.rootMotion.speedParam = floatParam(ps.rootParam, where + " root motion");
      s.rootMotion.turnParam = floatParam(ps.turnParam, where + " root turn");
      layer.states.push_back(std::move(s));
    }
    // The layer is left out, so the ones after it move down one index.
    if (layer.states.empty()) {
      fail("layer '" + pl.name + "' has no state");
      continue;
    }
    auto stateIndex = [&](const std::string& name) {
      int h = AnimatorHash(name);
      for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].hash == h) return static_cast<int>(i);
      return -1;
    };
    if (!pl.defaultState.empty()) {
      int d = stateIndex(pl.defaultState);
      if (d < 0) fail("the default state '" + pl.defaultState + "'" + inLayer + " does not exist");
      // An unknown name falls back to the first state.
      layer.defaultState = std::max(d, 0);
    }

    for (const PendingTransition& pt : pl.transitions) {
      AnimatorTransition t = pt.timing;
      const std::string where = "transition " +
                                (pt.from.empty() ? std::string("from any state") : "'" + pt.from + "'") + " to '" +
                                pt.to + "'" + inLayer;
      bool good = true;
      t.to = stateIndex(pt.to);
      t.from = pt.from.empty() ? AnimatorTransition::kAnyState : stateIndex(pt.from);
      // Both ends must exist, as they index the state list later. A transition from any state has
      // no source to find, so its marker is let through.
      if (t.to < 0 || (!pt.from.empty() && t.from < 0)) {
        fail(where + " names a state that does not exist");
        good = false;
      }
      for (const PendingCondition& pc : pt.conditions) {
        int p = c->FindParameter(AnimatorHash(pc.param));
        if (p < 0) {
          fail(where + " tests the unknown parameter '" + pc.param + "'");
          good = false;
          continue;
        }
        AnimatorParamType type = c->parameters_[static_cast<size_t>(p)].type;
        if (!ModeFits(pc.mode, type)) {
          fail(where + " tests '" + pc.param + "' (a " + KindName(type) + ") in a way that does not fit its kind");
          good = false;
          continue;
        }
        t.conditions.push_back({p, pc.mode, pc.threshold});
      }
      // The loop above goes on after a bad condition to report the rest, but the transition is
      // dropped as a whole: with a condition missing it would fire too readily.
      if (!good) continue;
      // The runtime tries the any-state list before a state's own, and each list in the order
      // built here.
      if (t.from == AnimatorTransition::kAnyState) layer.anyStateTransitions.push_back(std::move(t));
      else layer.states[static_cast<size_t>(t.from)].transitions.push_back(std::move(t));
    }
    c->layers_.push_back(std::move(layer));
  }
  if (c->layers_.empty()) fail("has no layer with a state");

  // With asserts on, a faulty controller stops here. With NDEBUG it is returned without the
  // dropped pieces, possibly with no layers at all, but never as null.
  assert(ok && "animator controller has errors (see the log)");
  (void)ok;
  return c;
}

}  // namespace eng
