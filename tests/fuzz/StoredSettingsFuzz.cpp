// Bytes as the player's settings.db in a data folder of its own: the store opens (or sets the
// damaged file aside, byte for byte as it was), every entry reads, and a change it saves is there
// when the file is opened again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "eng/core/Log.h"
#include "eng/settings/StoredSettings.h"

namespace {

std::filesystem::path g_dataDir;

void EmptyDataDir() {
  for (const auto& entry : std::filesystem::directory_iterator(g_dataDir)) std::filesystem::remove_all(entry.path());
}

// The copies of settings.db set aside as damaged ("settings.db.corrupt-..."), without their
// journals.
std::vector<std::filesystem::path> AsideFiles() {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::directory_iterator(g_dataDir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("settings.db.corrupt-", 0) != 0) continue;
    if (name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal")) continue;
    out.push_back(entry.path());
  }
  return out;
}

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::SetEcho(false);
  // In memory where the machine has a memory file system: each input is written, opened and
  // saved, and a disk's syncs would make that the fuzzer's whole time.
  std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  pattern += "/brackwin-fuzz-settings-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  g_dataDir = pattern;
  std::atexit([] { std::filesystem::remove_all(g_dataDir); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EmptyDataDir();
  const std::string path = (g_dataDir / "settings.db").string();
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  bool saved = false;
  {
    eng::StoredSettings store;
    const eng::StoredSettings::OpenResult opened = store.Open(path);
    const std::vector<std::filesystem::path> aside = AsideFiles();
    if (aside.size() > 1) __builtin_trap();
    if (!aside.empty()) {
      if (opened != eng::StoredSettings::OpenResult::RecoveredFromCorrupt) __builtin_trap();
      const std::string kept = Contents(aside.front());
      if (kept != std::string_view(reinterpret_cast<const char*>(data), size)) __builtin_trap();  // not what was there
    }
    for (const eng::StoredSettings::Entry& e : store.List()) {
      (void)store.GetInt(e.key);
      (void)store.GetFloat(e.key);
      (void)store.GetString(e.key);
    }
    store.SetInt("fuzzLevel", 7);
    saved = store.Save() && opened != eng::StoredSettings::OpenResult::Failed;
    if (!store.Close()) saved = false;
  }
  if (saved) {
    eng::StoredSettings again;
    again.Open(path);
    if (again.GetInt("fuzzLevel", 0) != 7) __builtin_trap();  // a saved change was lost
  }
  return 0;
}
