#pragma once
// Stand-in for the analytics service, and the events record that the service stand-ins share.
//
// Every event a service stand-in receives (analytics, social, haptic feedback) goes to
// events.jsonl in the running engine's data directory, one JSON object a line:
//   {"service":"analytics","event":"level_start","value":null,"params":{"Level ID":0}}
//   {"service":"social","event":"Level Start","value":0.0,"params":{}}
//   {"service":"haptics","event":"medium impact","value":null,"params":{}}
// Each line is flushed as it is written, so a run that is cut off keeps what it sent. Nothing is
// written without a data directory (tests' in-memory application); listeners hear every event
// either way.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

using ServiceValue = std::variant<int64_t, double, std::string>;
struct ServiceParam {
  std::string name;
  ServiceValue value;
};
// In the order given; a name given twice keeps its last value.
using ServiceParams = std::vector<ServiceParam>;

struct ServiceEvent {
  std::string service;  // "analytics", "social" or "haptics"
  std::string event;
  std::optional<double> value;  // null when the event carries none
  ServiceParams params;
};

class ServiceEventLog {
 public:
  static constexpr const char* kFileName = "events.jsonl";

  static void Record(const ServiceEvent& e);
  // The line Record writes (without its line end).
  static std::string ToJsonLine(const ServiceEvent& e);
  // From the first call on (once per process), every played haptic feedback is recorded as
  // service "haptics" with its kind's name as the event.
  static void RecordHaptics();

  static int AddListener(std::function<void(const ServiceEvent&)> fn);
  static void RemoveListener(int id);
};

class Analytics {
 public:
  // The service's predefined event names.
  static constexpr const char* kLevelStart = "level_start";
  static constexpr const char* kLevelEnd = "level_end";

  // An event with one named integer parameter.
  static void LogEvent(std::string_view eventName, std::string_view parameterName, int64_t value);
};

}  // namespace eng
