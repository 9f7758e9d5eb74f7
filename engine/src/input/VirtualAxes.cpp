#include "eng/input/VirtualAxes.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "eng/core/FloatChars.h"

namespace eng {
namespace {

float ClampAxis(float v) {
  if (!(v == v)) return 0;  // NaN from a broken device reads as centred
  return std::clamp(v, -1.f, 1.f);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool ReadFloat(std::string_view word, float& out) {
  // from_chars for floats is in GCC 12's library; it rejects a leading '+', which we accept.
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  auto [ptr, ec] = eng::FloatFromChars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && ptr == word.data() + word.size();
}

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
  std::stable_sort(keys.begin(), keys.end(), [](const ScriptKey& a, const ScriptKey& b) { return a.time < b.time; });
  ReleaseSource(source);
  auto it = scripts_.find(source);
  if (it == scripts_.end()) it = scripts_.emplace(std::string(source), Script{}).first;
  it->second = Script{std::move(keys), 0, -1};
}

bool VirtualAxes::IsScriptPlaying(std::string_view source) const {
  auto it = scripts_.find(source);
  return it != scripts_.end() && it->second.next < it->second.keys.size();
}

bool VirtualAxes::ParseScript(std::string_view text, std::vector<ScriptKey>& out, std::string* error) {
  std::vector<ScriptKey> keys;
  int lineNo = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNo;
    if (line.empty() || line.front() == '#') continue;
    std::istringstream words{std::string(line)};
    std::string time, axis, value, extra;
    ScriptKey key;
    if (!(words >> time >> axis >> value) || (words >> extra) || !ReadFloat(time, key.time) ||
        !ReadFloat(value, key.value) || key.time < 0) {
      if (error) *error = "line " + std::to_string(lineNo) + ": expected \"time axis value\"";
      return false;
    }
    key.axis = axis;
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
    while (script.next < script.keys.size() && script.keys[script.next].time <= elapsed) {
      const ScriptKey& k = script.keys[script.next++];
      SetValue(k.axis, k.value, source);
    }
  }
}

}  // namespace eng
