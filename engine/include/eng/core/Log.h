#pragma once
// The engine log: info, warning and error lines, each optionally naming the scene object it is about.
// Lines go to standard error, to a log file once one is opened, and to any capture sink (tests).
// A line written out is always one line: control characters in its text are written as escapes
// ("\n", "\x00"); the sinks get the text as given.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

enum class LogLevel { Info, Warning, Error };

struct LogRecord {
  LogLevel level;
  std::string text;     // exactly the text the caller gave
  std::string context;  // name of the context object, empty when none
};

class Log {
 public:
  using Sink = std::function<void(const LogRecord&)>;

  static void Info(std::string_view text) { Write(LogLevel::Info, text, {}); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text, {}); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text, {}); }
  // With a context object (its name goes with the record); defined beside GameObject.
  static void Info(std::string_view text, const GameObject* context);
  static void Warning(std::string_view text, const GameObject* context);
  static void Error(std::string_view text, const GameObject* context);
  static void Write(LogLevel level, std::string_view text, std::string_view contextName);

  // Opens (appends to) a log file; returns false when the file cannot be opened.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  // Standard error echo; on by default. Tests turn it off to keep their output readable.
  static void SetEcho(bool on);

  // Adds a sink that receives every record; returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Collects every record while it lives; the usual way tests read the log.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<LogRecord>& Records() const { return records_; }
  bool Contains(std::string_view text) const;           // any record whose text equals `text`
  bool ContainsSubstring(std::string_view text) const;  // any record containing `text`
  int Count(std::string_view text) const;               // records whose text equals `text`
  void Clear() { records_.clear(); }

 private:
  int id_;
  std::vector<LogRecord> records_;
};

}  // namespace eng
