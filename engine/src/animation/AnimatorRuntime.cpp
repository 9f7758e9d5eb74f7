/*
 * Plays an AnimatorController: it holds the parameter values and, for each layer, the state being
 * played and the one being blended in. Setters change parameters between steps; Update then moves
 * the clip times on, collects the events passed, works out the root motion of layer 0 and tests
 * transitions against the parameters. Layers are stepped in order and share the parameters, so a
 * trigger used up by one layer is gone for those after it. Fired events and root motion last until
 * the next Update or Reset.
 */
#include "eng/animation/AnimatorRuntime.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "eng/core/Log.h"
#include "eng/core/Math.h"

namespace eng {
namespace {

// Clip times are sums of many frame steps; an event or exit time this close counts as reached,
// so a clip whose length is a whole number of frames hits its marks on the frame, not one late.
constexpr double kTimeEpsilon = 1e-5;

const char* KindName(AnimatorParamType t) {
  switch (t) {
    case AnimatorParamType::Float: return "a float";
    case AnimatorParamType::Int: return "an int";
    case AnimatorParamType::Bool: return "a bool";
    case AnimatorParamType::Trigger: return "a trigger";
  }
  return "?";
}

}  // namespace

AnimatorRuntime::AnimatorRuntime(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
  assert(controller_ && "an animator runtime needs a controller");
  Reset();
}

// Goes back to the controller's defaults and start states, with no blend running. The speed and
// the record of warnings already given are kept.
void AnimatorRuntime::Reset() {
  const auto& defs = controller_->parameters();
  params_.assign(defs.size(), Slot{});
  for (size_t i = 0; i < defs.size(); ++i) {
    params_[i].f = defs[i].defaultFloat;
    params_[i].i = defs[i].defaultInt;
    params_[i].b = defs[i].type == AnimatorParamType::Bool && defs[i].defaultBool;
  }
  const auto& layers = controller_->layers();
  layers_.assign(layers.size(), LayerRun{});
  for (size_t i = 0; i < layers.size(); ++i) {
    layers_[i].weight = layers[i].defaultWeight;
    // -1 marks a layer with nothing to play, which UpdateLayer and Info test for before they touch
    // a state.
    layers_[i].current.state = layers[i].states.empty() ? -1 : layers[i].defaultState;
  }
  fired_.clear();
  root_ = {};
}

// --- parameters ---------------------------------------------------------------------------

void AnimatorRuntime::WarnOnce(const std::string& text) const {
  if (warned_.insert(text).second) Log::Warning(text);
}

// Turns an id into an index, or into -1 with a warning when the parameter is missing or of another
// kind. Callers take -1 as nothing to set or as zero to read, so it never indexes params_. GetBool
// passes a second kind to accept triggers as well.
int AnimatorRuntime::Param(int id, std::string_view name, AnimatorParamType type, AnimatorParamType also) const {
  int index = controller_->FindParameter(id);
  std::string label = name.empty() ? "#" + std::to_string(id) : "'" + std::string(name) + "'";
  if (index < 0) {
    WarnOnce("Animator: parameter " + label + " does not exist in controller '" + controller_->name() + "'");
    return -1;
  }
  const AnimatorParameter& p = controller_->parameters()[static_cast<size_t>(index)];
  if (p.type != type && p.type != also) {
    WarnOnce("Animator: parameter '" + p.name + "' is " + KindName(p.type) + ", not " + KindName(type));
    return -1;
  }
  return index;
}

void AnimatorRuntime::SetFloatAt(int index, float value) {
  if (index < 0) return;
  Slot& s = params_[static_cast<size_t>(index)];
  s.f = value;
  s.velocity = 0;  // a value set outright starts any later damping from rest
}

void AnimatorRuntime::DampFloatAt(int index, float target, float dampTime, float deltaTime) {
  if (index < 0) return;
  Slot& s = params_[static_cast<size_t>(index)];
  if (dampTime <= 0) {
    s.f = target;
    s.velocity = 0;
    return;
  }
  // The velocity stays in the slot between calls, so the value can ease over several frames. A
  // negative time step counts as none.
  s.f = mathf::SmoothDamp(s.f, target, s.velocity, dampTime, std::max(deltaTime, 0.f));
}

void AnimatorRuntime::SetBoolAt(int index, bool value) {
  if (index >= 0) params_[static_cast<size_t>(index)].b = value;
}

void AnimatorRuntime::SetFloat(int id, float value) { SetFloatAt(Param(id, {}, AnimatorParamType::Float), value); }
void AnimatorRuntime::SetFloat(std::string_view name, float value) {
  SetFloatAt(Param(AnimatorHash(name), name, AnimatorParamType::Float), value);
}
void AnimatorRuntime::SetFloat(int id, float target, float dampTime, float deltaTime) {
  DampFloatAt(Param(id, {}, AnimatorParamType::Float), target, dampTime, deltaTime);
}
void AnimatorRuntime::SetFloat(std::string_view name, float target, float dampTime, float deltaTime) {
  DampFloatAt(Param(AnimatorHash(name), name, AnimatorParamType::Float), target, dampTime, deltaTime);
}
float AnimatorRuntime::GetFloat(int id) const {
  int i = Param(id, {}, AnimatorParamType::Float);
  return i < 0 ? 0.f : params_[static_cast<size_t>(i)].f;
}
float AnimatorRuntime::GetFloat(std::string_view name) const {
  int i = Param(AnimatorHash(name), name, AnimatorParamType::Float);
  return i < 0 ? 0.f : params_[static_cast<size_t>(i)].f;
}

void AnimatorRuntime::SetInteger(int id, int value) {
  if (int i = Param(id, {}, AnimatorParamType::Int); i >= 0) params_[static_cast<size_t>(i)].i = value;
}
void AnimatorRuntime::SetInteger(std::string_view name, int value) {
  if (int i = Param(AnimatorHash(name), name, AnimatorParamType::Int); i >= 0)
    params_[static_cast<size_t>(i)].i = value;
}
int AnimatorRuntime::GetInteger(int id) const {
  int i = Param(id, {}, AnimatorParamType::Int);
  return i < 0 ? 0 : params_[static_cast<size_t>(i)].i;
}
int AnimatorRuntime::GetInteger(std::string_view name) const {
  int i = Param(AnimatorHash(name), name, AnimatorParamType::Int);
  return i < 0 ? 0 : params_[static_cast<size_t>(i)].i;
}

void AnimatorRuntime::SetBool(int id, bool value) { SetBoolAt(Param(id, {}, AnimatorParamType::Bool), value); }
void AnimatorRuntime::SetBool(std::string_view name, bool value) {
  SetBoolAt(Param(AnimatorHash(name), name, AnimatorParamType::Bool), value);
}
bool AnimatorRuntime::GetBool(int id) const {
  int i = Param(id, {}, AnimatorParamType::Bool, AnimatorParamType::Trigger);
  return i >= 0 && params_[static_cast<size_t>(i)].b;
}
bool AnimatorRuntime::GetBool(std::string_view name) const {
  int i = Param(AnimatorHash(name), name, AnimatorParamType::Bool, AnimatorParamType::Trigger);
  return i >= 0 && params_[static_cast<size_t>(i)].b;
}

// A trigger stays set until a transition that tests it is taken or it is reset, so one set during
// a blend waits for the blend to end.
void AnimatorRuntime::SetTrigger(int id) { SetBoolAt(Param(id, {}, AnimatorParamType::Trigger), true); }
void AnimatorRuntime::SetTrigger(std::string_view name) {
  SetBoolAt(Param(AnimatorHash(name), name, AnimatorParamType::Trigger), true);
}
void AnimatorRuntime::ResetTrigger(int id) { SetBoolAt(Param(id, {}, AnimatorParamType::Trigger), false); }
void AnimatorRuntime::ResetTrigger(std::string_view name) {
  SetBoolAt(Param(AnimatorHash(name), name, AnimatorParamType::Trigger), false);
}

float AnimatorRuntime::ParamValue(int index) const {
  // An index of -1 stands for no multiplier, and 1 leaves the product as it is.
  if (index < 0) return 1.f;
  const Slot& s = params_[static_cast<size_t>(index)];
  return controller_->parameters()[static_cast<size_t>(index)].type == AnimatorParamType::Int ? static_cast<float>(s.i)
                                                                                              : s.f;
}

// --- layers and states -----------------------------------------------------------------------

float AnimatorRuntime::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) {
    WarnOnce("Animator: layer " + std::to_string(layer) + " does not exist in controller '" + controller_->name() +
             "'");
    return 0;
  }
  return layer == 0 ? 1.f : layers_[static_cast<size_t>(layer)].weight;
}

void AnimatorRuntime::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layerCount()) {
    WarnOnce("Animator: layer " + std::to_string(layer) + " does not exist in controller '" + controller_->name() +
             "'");
    return;
  }
  if (layer > 0) layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.f, 1.f);
}

// Nothing is checked here: the caller must have a valid layer and a state that is not -1.
const AnimatorStateDef& AnimatorRuntime::Def(int layer, const Playing& p) const {
  return controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)];
}

AnimatorStateInfo AnimatorRuntime::Info(int layer, const Playing& p) const {
  AnimatorStateInfo info;
  if (p.state < 0) return info;
  const AnimatorStateDef& s = Def(layer, p);
  info.nameHash = s.hash;
  info.name = s.name;
  info.length = s.clip.length;
  info.loop = s.clip.loop;
  // Counts whole loops too: 2.5 seconds into a looping 1 second clip gives 2.5. Build keeps the
  // length above zero for this division.
  info.normalizedTime = static_cast<float>(p.time / s.clip.length);
  return info;
}

AnimatorStateInfo AnimatorRuntime::GetCurrentStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return Info(layer, layers_[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo AnimatorRuntime::GetNextStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount() || !layers_[static_cast<size_t>(layer)].inTransition) return {};
  return Info(layer, layers_[static_cast<size_t>(layer)].next);
}

bool AnimatorRuntime::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].inTransition;
}

AnimatorTransitionInfo AnimatorRuntime::GetAnimatorTransitionInfo(int layer) const {
  if (!IsInTransition(layer)) return {};
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  AnimatorTransitionInfo info;
  info.fromHash = Def(layer, run.current).hash;
  info.toHash = Def(layer, run.next).hash;
  info.duration = run.blendDuration;
  info.progress = run.blendDuration > 0 ? std::clamp(run.blendElapsed / run.blendDuration, 0.f, 1.f) : 1.f;
  return info;
}

void AnimatorRuntime::Play(int stateHash, int layer, float normalizedTime) {
  // FindState also turns down a layer out of range, so the indexing further down needs no check of
  // its own.
  int state = controller_->FindState(layer, stateHash);
  if (state < 0) {
    WarnOnce("Animator: state #" + std::to_string(stateHash) + " does not exist in layer " + std::to_string(layer) +
             " of controller '" + controller_->name() + "'");
    return;
  }
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  const AnimatorStateDef& s = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  // At 0.5 a 2 second clip starts at 1 second. The true marks the state as fresh, so an event
  // lying right at the start fires on the next step.
  run.current = Playing{state, std::max(normalizedTime, 0.f) * static_cast<double>(s.clip.length), true};
  run.next = {};
  run.inTransition = false;
}

// --- stepping ----------------------------------------------------------------------------------

float AnimatorRuntime::StateSpeed(const AnimatorStateDef& s) const {
  float v = speed_ * s.speed * (s.speedParam >= 0 ? ParamValue(s.speedParam) : 1.f);
  // A negative product gives 0, as clip time must not run backwards: CollectEvents and the exit
  // test expect a step that ends no earlier than it starts.
  return v > 0 ? v : 0.f;
}

// Returns the step in clip seconds, which root motion needs: at speed 2, a dt of 0.05 gives 0.1.
// Clip time is not wrapped for loops; it keeps growing, and its users work the loops out from it.
double AnimatorRuntime::Advance(int layer, Playing& p, float dt, bool fireEvents) {
  const AnimatorStateDef& s = Def(layer, p);
  double step = static_cast<double>(dt) * StateSpeed(s);
  double from = p.time;
  p.time += step;
  if (fireEvents) CollectEvents(layer, s, from, p.time, p.fresh);
  p.fresh = false;
  return step;
}

void AnimatorRuntime::CollectEvents(int layer, const AnimatorStateDef& s, double from, double to, bool inclusive) {
  // Each step owns the window (from, to], shifted by the tolerance; the first step of a state
  // also owns its start.
  const double lo = inclusive ? from - kTimeEpsilon : from + kTimeEpsilon;
  // This is also the next step's lower end, so an event on the border fires in one of the two
  // steps and not in both.
  const double hi = to + kTimeEpsilon;
  const double length = s.clip.length;
  for (const AnimationEvent& e : s.clip.events) {
    double t = e.time;
    if (s.clip.loop && !(inclusive ? t >= lo : t > lo)) {
      // The first repeat of the event at or after the window's start.
      double loops = (lo - t) / length;
      // With a length of 1 and an event at 0.25, a step from 2.2 to 2.3 gives loops of about 1.95;
      // floor plus 1 is 2, so the event is tested at 2.25 and fires. When loops is whole, ceil
      // keeps the repeat right at the start and floor plus 1 moves past it.
      t += length * (inclusive ? std::ceil(loops) : std::floor(loops) + 1);
    }
    bool inside = (inclusive ? t >= lo : t > lo) && t <= hi;
    // Points at the controller's own event, so the entry is good only while the controller lives.
    if (inside) fired_.push_back({&e, layer, s.hash});
  }
}

// With no conditions the answer is yes, which leaves the exit time to decide.
bool AnimatorRuntime::ConditionsHold(const AnimatorTransition& t) const {
  for (const TransitionCondition& c : t.conditions) {
    const Slot& s = params_[static_cast<size_t>(c.param)];
    float v = ParamValue(c.param);
    bool holds = false;
    switch (c.mode) {
      case ConditionMode::If: holds = s.b; break;
      case ConditionMode::IfNot: holds = !s.b; break;
      case ConditionMode::Greater: holds = v > c.threshold; break;
      case ConditionMode::Less: holds = v < c.threshold; break;
      case ConditionMode::Equals: holds = v == c.threshold; break;
      case ConditionMode::NotEqual: holds = v != c.threshold; break;
    }
    if (!holds) return false;
  }
  return true;
}

bool AnimatorRuntime::ExitTimeReached(const AnimatorTransition& t, const AnimatorStateDef& s, double from,
                                      double to) const {
  if (!t.hasExitTime) return true;
  double nFrom = from / s.clip.length, nTo = to / s.clip.length;
  // With an exit time of 0.75, a step from 0.7 to 0.8 clip lengths takes the floor from -1 to 0
  // and counts; 0.8 to 0.9 stays at 0 and doesn't. So in a loop the conditions must hold on the
  // very step that crosses the point.
  if (s.clip.loop && t.exitTime < 1) {
    // A point within every loop: reached when this step crossed it.
    return std::floor(nTo - t.exitTime + kTimeEpsilon) > std::floor(nFrom - t.exitTime + kTimeEpsilon);
  }
  // Here the answer stays yes once the time has passed, so a condition may come true later.
  return nTo + kTimeEpsilon >= t.exitTime;
}

// Using up the triggers keeps one SetTrigger from causing a second transition, here or in a later
// layer.
void AnimatorRuntime::Take(LayerRun& run, int layer, const AnimatorTransition& t) {
  for (const TransitionCondition& c : t.conditions)
    if (controller_->parameters()[static_cast<size_t>(c.param)].type == AnimatorParamType::Trigger)
      params_[static_cast<size_t>(c.param)].b = false;
  const AnimatorStateDef& dest = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(t.to)];
  Playing p{t.to, static_cast<double>(t.offset) * dest.clip.length, true};
  // Switching at once keeps a duration of zero out of the blend, where UpdateLayer divides by it.
  if (t.duration <= 0) {
    run.current = p;
    run.inTransition = false;
    return;
  }
  run.next = p;
  run.inTransition = true;
  run.blendElapsed = 0;
  run.blendDuration = t.duration;
}

namespace {
// clipStep already includes the state's speed, so a slowed clip also travels less: 2 units a
// second over a step of 0.05 with a multiplier of 1.5 is 0.15 units.
RootMotionStep RootTravel(const AnimatorStateDef& s, double clipStep, float speedMul, float turnMul) {
  return {static_cast<float>(s.rootMotion.speed * speedMul * clipStep),
          static_cast<float>(s.rootMotion.turnSpeed * turnMul * clipStep)};
}
}  // namespace

void AnimatorRuntime::UpdateLayer(int layer, float dt) {
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  if (run.current.state < 0) return;
  // A layer at zero weight still plays on and takes transitions, but its events stay silent.
  const bool fire = layer == 0 || run.weight > 0;
  auto travel = [&](const AnimatorStateDef& s, double step) {
    return RootTravel(s, step, ParamValue(s.rootMotion.speedParam), ParamValue(s.rootMotion.turnParam));
  };

  // Transitions are not tested during a blend, so it runs to its end unless Play or Reset cuts it
  // short.
  if (run.inTransition) {
    const AnimatorStateDef& a = Def(layer, run.current);
    const AnimatorStateDef& b = Def(layer, run.next);
    double stepA = Advance(layer, run.current, dt, fire);
    double stepB = Advance(layer, run.next, dt, fire);
    // The blend runs on the animator's speed alone, not on the speeds of the two states.
    run.blendElapsed += dt * speed_;
    float w = std::clamp(run.blendElapsed / run.blendDuration, 0.f, 1.f);
    if (layer == 0) {
      RootMotionStep ra = travel(a, stepA), rb = travel(b, stepB);
      root_ = {ra.forward * (1 - w) + rb.forward * w, ra.turnDegrees * (1 - w) + rb.turnDegrees * w};
    }
    if (run.blendElapsed + kTimeEpsilon >= run.blendDuration) {
      run.current = run.next;
      run.next = {};
      run.inTransition = false;
    }
    return;
  }

  const AnimatorStateDef& s = Def(layer, run.current);
  double from = run.current.time;
  double step = Advance(layer, run.current, dt, fire);
  double to = run.current.time;
  // Set before a transition is taken, as this step's travel belongs to the state that was playing.
  if (layer == 0) root_ = travel(s, step);

  for (const AnimatorTransition& t : controller_->layers()[static_cast<size_t>(layer)].anyStateTransitions) {
    // Without this, a condition that stays true would keep starting the state over.
    if (t.to == run.current.state && !t.canTransitionToSelf) continue;
    // A layer takes one transition a step at most, the first that fits, with any-state ones ahead
    // of the state's own.
    if (ExitTimeReached(t, s, from, to) && ConditionsHold(t)) return Take(run, layer, t);
  }
  for (const AnimatorTransition& t : s.transitions)
    if (ExitTimeReached(t, s, from, to) && ConditionsHold(t)) return Take(run, layer, t);
}

void AnimatorRuntime::Update(float deltaTime) {
  fired_.clear();
  root_ = {};
  // A step of zero still tests transitions and can fire an event at a fresh state's start.
  float dt = deltaTime > 0 ? deltaTime : 0.f;
  for (int layer = 0; layer < layerCount(); ++layer) UpdateLayer(layer, dt);
}

}  // namespace eng
