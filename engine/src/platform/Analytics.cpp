/*
 * Collects what the services report and passes it on. Record is the meeting point: it appends the
 * event as one line of JSON to a file in the engine's data directory, then calls the listeners.
 * Analytics and Social build their events and call it directly, while haptics arrive through a
 * listener that RecordHaptics installs.
 */
#include "eng/platform/Analytics.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "eng/core/Engine.h"
#include "eng/core/Log.h"
#include "eng/platform/Haptics.h"

namespace eng {
namespace {

// Created at first use, so registering works even during static initialisation. Ids only rise, so
// listeners run in the order they were added.
std::map<int, std::function<void(const ServiceEvent&)>>& Listeners() {
  static std::map<int, std::function<void(const ServiceEvent&)>> listeners;
  return listeners;
}
int g_nextListener = 1;

void Write(const std::filesystem::path& dataDir, const std::string& line) {
  const std::filesystem::path path = dataDir / ServiceEventLog::kFileName;
  // Opened for each line: events are few, and no handle outlives the engine whose directory it is.
  std::ofstream out(path, std::ios::app | std::ios::binary);
  if (out) out << line << '\n' << std::flush;
  // Tested after the flush, so this catches a failed write as well as a failed open. The set
  // limits the warning to one per path.
  if (out) return;
  static std::set<std::string> reported;
  if (reported.insert(path.string()).second) Log::Warning("Services: cannot write " + path.string());
}

}  // namespace

std::string ServiceEventLog::ToJsonLine(const ServiceEvent& e) {
  // The ordered type keeps the keys as inserted, so lines begin with service, event, value,
  // params. Of two parameters with the same name the later value wins.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const ServiceParam& p : e.params) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  nlohmann::ordered_json line;
  line["service"] = e.service;
  line["event"] = e.event;
  // A missing value is written as null, so the key is present in each line.
  line["value"] = e.value ? nlohmann::ordered_json(*e.value) : nlohmann::ordered_json(nullptr);
  line["params"] = std::move(params);
  // A name or text that is not valid UTF-8 is written with replacement characters, never lost.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void ServiceEventLog::Record(const ServiceEvent& e) {
  if (Engine* engine = Engine::TryGet()) {
    const std::filesystem::path& dir = engine->app().dataDir();
    if (!dir.empty()) Write(dir, ToJsonLine(e));
  }
  // The copy lets a listener add or remove listeners while it runs; one removed meanwhile still
  // gets this event.
  auto copy = Listeners();
  for (auto& [id, fn] : copy) fn(e);
}

void ServiceEventLog::RecordHaptics() {
  // The static makes repeated calls harmless: the listener is added once, or each haptic would be
  // recorded several times.
  static const int id = Haptics::AddListener([](HapticKind kind) {
    Record(ServiceEvent{"haptics", Haptics::Name(kind), std::nullopt, {}});
  });
  (void)id;
}

int ServiceEventLog::AddListener(std::function<void(const ServiceEvent&)> fn) {
  const int id = g_nextListener++;
  Listeners().emplace(id, std::move(fn));
  return id;
}

void ServiceEventLog::RemoveListener(int id) { Listeners().erase(id); }

void Analytics::LogEvent(std::string_view eventName, std::string_view parameterName, int64_t value) {
  ServiceEventLog::Record(
      ServiceEvent{"analytics", std::string(eventName), std::nullopt, {{std::string(parameterName), value}}});
}

}  // namespace eng
