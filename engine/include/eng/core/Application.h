#pragma once
// The application: its identifier, its data directory, the build settings read at start and the
// stored settings. The engine holds one; tests get an in-memory one by default.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace eng {

class StoredSettings;

// Settings of the build (content/build_settings.json): named texts such as web addresses and
// service keys. Reading is strict: a malformed file is an error naming the file and the position.
class BuildSettings {
 public:
  struct LoadResult;
  static LoadResult LoadFile(const std::filesystem::path& path);
  static LoadResult Parse(const std::string& text, const std::string& sourceName);

  // The named text, or `fallback` when the build does not set it.
  std::string Get(const std::string& key, const std::string& fallback = {}) const;
  bool Has(const std::string& key) const { return values_.count(key) > 0; }
  void Set(const std::string& key, std::string value) { values_[key] = std::move(value); }

 private:
  std::map<std::string, std::string> values_;
};

struct BuildSettings::LoadResult {
  std::optional<BuildSettings> settings;
  std::string error;
};

class Application {
 public:
  // `identifier` is the program's (its build settings' "applicationIdentifier"); `dataDir` empty:
  // nothing goes to disk (stored settings stay in memory).
  explicit Application(std::string identifier = {}, std::filesystem::path dataDir = {}, BuildSettings build = {});
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application();

  const std::string& identifier() const { return identifier_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  const BuildSettings& build() const { return build_; }
  StoredSettings& settings() { return *settings_; }

  // $XDG_DATA_HOME/<name>, else ~/.local/share/<name>.
  static std::filesystem::path DefaultDataDir(const std::string& name);

 private:
  std::string identifier_;
  std::filesystem::path dataDir_;
  BuildSettings build_;
  std::unique_ptr<StoredSettings> settings_;
};

}  // namespace eng
