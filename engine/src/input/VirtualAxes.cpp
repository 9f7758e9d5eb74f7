/*
 * Keeps values by axis and by source, so that several inputs can push the same axis without
 * overwriting each other. Reading an axis adds up its sources and clamps the sum to -1..1. A
 * script is a time-sorted list of keys that OnInput plays back through SetValue under its source
 * name, so its values add up and are released like those of other sources.
 */
#include "eng/input/VirtualAxes.h"

#include <algorithm>

#include "eng/input/ScriptLines.h"

namespace eng {
namespace {

float ClampAxis(float v) {
  // NaN is the one value unequal to itself, and std::clamp would let it through.
  if (!(v == v)) return 0;  // NaN from a broken device reads as centred
  return std::clamp(v, -1.f, 1.f);
}

constexpr const char* kLineForm = "expected \"time axis value\"";

}  // namespace

VirtualAxes* VirtualAxes::Current() {
  Engine* e = Engine::TryGet();
  return e ? &e->GetOrAddSystem<VirtualAxes>() : nullptr;
}

float VirtualAxes::Get(std::string_view axis) {
  VirtualAxes* v = Current();
  return v ? v->Value(axis) : 0.f;
}

void VirtualAxes::Set(std::string_view axis, float value, std::string_view source) {
  if (VirtualAxes* v = Current()) v->SetValue(axis, value, source);
}

void VirtualAxes::Release(std::string_view source) {
  if (VirtualAxes* v = Current()) v->ReleaseSource(source);
}

float VirtualAxes::Value(std::string_view axis) const {
  auto it = values_.find(axis);
  if (it == values_.end()) return 0;
  float sum = 0;
  // Sources of 0.8 and 0.7 read as 1, and 1 with -1 cancels to 0.
  for (const auto& [source, value] : it->second) sum += value;
  return ClampAxis(sum);
}

float VirtualAxes::SourceValue(std::string_view axis, std::string_view source) const {
  auto it = values_.find(axis);
  if (it == values_.end()) return 0;
  auto s = it->second.find(source);
  return s == it->second.end() ? 0.f : s->second;
}

void VirtualAxes::SetValue(std::string_view axis, float value, std::string_view source) {
  auto it = values_.find(axis);
  if (it == values_.end()) it = values_.emplace(std::string(axis), std::map<std::string, float, std::less<>>{}).first;
  auto s = it->second.find(source);
  if (s == it->second.end()) it->second.emplace(std::string(source), ClampAxis(value));
  else s->second = ClampAxis(value);
}

// Only the values go; a script still playing under this source sets values again at its next key.
void VirtualAxes::ReleaseSource(std::string_view source) {
  for (auto& [axis, sources] : values_) {
    auto s = sources.find(source);
    if (s != sources.end()) sources.erase(s);
  }
}

void VirtualAxes::Clear() {
  values_.clear();
  scripts_.clear();
}

void VirtualAxes::PlayScript(std::vector<ScriptKey> keys, std::string_view source) {
  // Stable, so of two keys with equal time for one axis the one listed later wins.
  std::stable_sort(keys.begin(), keys.end(), [](const ScriptKey& a, const ScriptKey& b) { return a.time < b.time; });
  ReleaseSource(source);
  auto it = scripts_.find(source);
  if (it == scripts_.end()) it = scripts_.emplace(std::string(source), Script{}).first;
  // A start time of -1 means not started; the first OnInput after this sets it.
  it->second = Script{std::move(keys), 0, -1};
}

// Turns false once the last key is applied, though the values it set stay until released or
// overwritten.
bool VirtualAxes::IsScriptPlaying(std::string_view source) const {
  auto it = scripts_.find(source);
  return it != scripts_.end() && it->second.next < it->second.keys.size();
}

bool VirtualAxes::ParseScript(std::string_view text, std::vector<ScriptKey>& out, std::string* error) {
  const ScriptLines lines = ReadScriptLines(text);
  if (!lines.ok()) {
    if (error) *error = lines.error;
    return false;
  }
  std::vector<ScriptKey> keys;
  for (const ScriptLine& line : lines.lines) {
    const std::vector<std::string_view>& w = line.words;
    ScriptKey key;
    // The word count is tested first because the indexing depends on it. A bad line leaves out
    // untouched.
    if (w.size() != 3 || !ReadScriptTime(w[0], key.time) || !ReadScriptNumber(w[2], key.value)) {
      if (error) *error = ScriptLineError(line.number, kLineForm);
      return false;
    }
    key.axis = std::string(w[1]);
    keys.push_back(std::move(key));
  }
  out = std::move(keys);
  return true;
}

void VirtualAxes::OnInput() {
  if (scripts_.empty()) return;
  const double now = Engine::Get().time().unscaledTime;
  for (auto& [source, script] : scripts_) {
    if (script.startTime < 0) script.startTime = now;
    const double elapsed = now - script.startTime;
    // A long frame catches up: with keys at 0, 0.1 and 0.2 and 0.15 elapsed, the first two apply
    // in order.
    while (script.next < script.keys.size() && script.keys[script.next].time <= elapsed) {
      const ScriptKey& k = script.keys[script.next++];
      SetValue(k.axis, k.value, source);
    }
  }
}

}  // namespace eng
