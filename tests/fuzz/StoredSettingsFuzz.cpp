// Bytes as the player's settings.db in a data folder of its own: the store opens (or sets the
// damaged file aside), every entry reads, and a change it saves is there when the file is opened
// again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "eng/core/Log.h"
#include "eng/settings/StoredSettings.h"

namespace {

std::filesystem::path g_dataDir;

void EmptyDataDir() {
  for (const auto& entry : std::filesystem::directory_iterator(g_dataDir)) std::filesystem::remove_all(entry.path());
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
