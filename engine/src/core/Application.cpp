/*
 * Reads build settings from JSON text and sets up an application's identity, data directory and
 * stored settings. File contents pass from LoadFile to Parse, which hands back either complete
 * settings or an error text led by the source name. The Application constructor takes over such
 * settings, then opens its settings database inside the data directory, and the destructor closes
 * it.
 */
#include "eng/core/Application.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "eng/core/Log.h"
#include "eng/settings/StoredSettings.h"

namespace eng {
namespace {

// Line and column (1-based) of a byte offset.
std::pair<size_t, size_t> LineColumn(const std::string& text, size_t offset) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return {line, col};
}

}  // namespace

BuildSettings::LoadResult BuildSettings::Parse(const std::string& text, const std::string& sourceName) {
  LoadResult out;
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // byte is 1-based and points just past the offending character.
    size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    auto [line, col] = LineColumn(text, offset);
    out.error = sourceName + ":" + std::to_string(line) + ":" + std::to_string(col) + ": malformed build settings";
    return out;
  } catch (const nlohmann::json::out_of_range& e) {
    // A number past a double's range ("1e400"): the reader names its spelling, not its place, so
    // the place is where that spelling first stands.
    const std::string what = e.what();
    const size_t open = what.find('\''), close = what.rfind('\'');
    size_t offset = 0;
    if (open != std::string::npos && close > open)
      offset = std::min(text.find(what.substr(open + 1, close - open - 1)), text.size());
    auto [line, col] = LineColumn(text, offset);
    out.error = sourceName + ":" + std::to_string(line) + ":" + std::to_string(col) +
                ": malformed build settings (a number out of range)";
    return out;
  }
  if (!doc.is_object()) {
    out.error = sourceName + ":1:1: build settings must be one JSON object";
    return out;
  }
  // Filled apart from out, so a value of the wrong type returns an error with no half-filled
  // settings beside it.
  BuildSettings s;
  for (auto& [key, value] : doc.items()) {
    if (!value.is_string()) {
      out.error = sourceName + ": setting \"" + key + "\" must be a text";
      return out;
    }
    s.values_[key] = value.get<std::string>();
  }
  out.settings = std::move(s);
  return out;
}

BuildSettings::LoadResult BuildSettings::LoadFile(const std::filesystem::path& path) {
  // Binary mode keeps the bytes as stored, so the offsets Parse turns into columns match the file.
  std::ifstream in(path, std::ios::binary);
  if (!in) return LoadResult{std::nullopt, path.string() + ": cannot be read"};
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), path.string());
}

// The fallback stands in only for a missing key; a key stored with an empty text returns that
// empty text.
std::string BuildSettings::Get(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

Application::Application(std::string identifier, std::filesystem::path dataDir, BuildSettings build)
    : identifier_(std::move(identifier)),
      dataDir_(std::move(dataDir)),
      build_(std::move(build)),
      settings_(std::make_unique<StoredSettings>()) {
  // An empty dataDir means nothing is created and the settings database is not opened.
  if (!dataDir_.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    if (ec) Log::Error("Application: cannot create the data directory " + dataDir_.string() + ": " + ec.message());
    settings_->Open((dataDir_ / "settings.db").string());
  }
}

Application::~Application() {
  if (settings_) settings_->Close();
}

// A variable that is set but empty counts as unset. With only HOME=/home/u, the name "game" gives
// /home/u/.local/share/game.
std::filesystem::path Application::DefaultDataDir(const std::string& name) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / name;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / name;
  return std::filesystem::current_path() / name;
}

}  // namespace eng
