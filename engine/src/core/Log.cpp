/*
 * Formats each message as one line for stderr and an optional file opened for appending, then
 * passes the unescaped record to the registered sinks. A single LogState, reached through State()
 * and guarded by its mutex, holds the file, the echo flag and the sinks. LogCapture is such a
 * sink: it registers itself for its lifetime and keeps the records for later queries.
 */
#include "eng/core/Log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace eng {
namespace {

struct LogState {
  std::mutex mutex;  // the log is the one piece that helper threads (web, audio) may write to
  std::ofstream file;
  bool echo = true;
  int nextSink = 1;
  std::map<int, Log::Sink> sinks;
};

// Constructed on the first call, so logging works even from the constructors of other static
// objects.
LogState& State() {
  static LogState state;
  return state;
}

const char* LevelTag(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "I";
    case LogLevel::Warning: return "W";
    case LogLevel::Error: return "E";
  }
  return "?";
}

// A text as one line of the log: control characters (a reply's bytes, a file's name) written as
// escapes, so that no text can end its line early, forge the next one or drive a terminal.
void AppendOneLine(std::string& line, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (char ch : text) {
    // Without the cast a signed char would make bytes from 0x80 up negative, and UTF-8 text would
    // come out as escapes.
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != 0x7f) line += ch;
    else if (c == '\n') line += "\\n";
    else if (c == '\r') line += "\\r";
    else if (c == '\t') line += '\t';
    else line += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
  }
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text, std::string_view contextName) {
  LogState& st = State();
  LogRecord rec{level, std::string(text), std::string(contextName)};
  std::map<int, Sink> sinks;
  {
    std::lock_guard lock(st.mutex);
    std::string line = std::string("[") + LevelTag(level) + "] ";
    AppendOneLine(line, rec.text);
    if (!rec.context.empty()) {
      line += "  (";
      AppendOneLine(line, rec.context);
      line += ')';
    }
    line += '\n';
    if (st.echo) std::fputs(line.c_str(), stderr);
    if (st.file.is_open()) {
      st.file << line;
      st.file.flush();
    }
    // Copied so that the sinks run after the lock is released: the mutex isn't recursive, and a
    // sink that logs or removes itself would otherwise deadlock.
    sinks = st.sinks;
  }
  for (auto& [id, sink] : sinks) sink(rec);
}

bool Log::OpenFile(const std::string& path) {
  LogState& st = State();
  std::lock_guard lock(st.mutex);
  // Opening a stream that is already open fails, so the previous file goes first.
  if (st.file.is_open()) st.file.close();
  st.file.open(path, std::ios::app);
  return st.file.is_open();
}

void Log::CloseFile() {
  LogState& st = State();
  std::lock_guard lock(st.mutex);
  st.file.close();
}

void Log::SetEcho(bool on) {
  LogState& st = State();
  std::lock_guard lock(st.mutex);
  st.echo = on;
}

int Log::AddSink(Sink sink) {
  LogState& st = State();
  std::lock_guard lock(st.mutex);
  int id = st.nextSink++;
  st.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  LogState& st = State();
  std::lock_guard lock(st.mutex);
  st.sinks.erase(id);
}

LogCapture::LogCapture() {
  // The lambda holds this, so the object must stay at its address until the destructor removes the
  // sink.
  id_ = Log::AddSink([this](const LogRecord& r) { records_.push_back(r); });
}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::ContainsSubstring(std::string_view text) const {
  for (const auto& r : records_)
    if (r.text.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (const auto& r : records_)
    if (r.text == text) ++n;
  return n;
}

}  // namespace eng
