// The stored settings on a player's troubled machine: a full disk at start and while saving, a
// read-only data folder, a byte-exact copy of a file with unreadable entries. A file that cannot be
// written is not damaged: it is read as it is, nothing of it is moved or lost, and the changes are
// saved once there is room again.
// needs: processes
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <vector>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "eng/core/Log.h"
#include "eng/settings/StoredSettings.h"
#include "tests/support/PrivateMount.h"
#include "tests/support/TestEngine.h"

using eng::StoredSettings;
using OpenResult = StoredSettings::OpenResult;
namespace fs = std::filesystem;

namespace {

// Reads in binary mode, so the bytes compare exactly. A path that cannot be opened yields an empty
// string, the same as an empty file.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Matches the marker anywhere in the name, so the -wal and -shm companions of an aside copy count
// too. That is why the tests compare the result with 0 or with "at least 1", not with an exact
// number of copies.
int AsideCount(const fs::path& folder) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) ++n;
  return n;
}

int ErrorLines(const eng::LogCapture& log) {
  int n = 0;
  for (const eng::LogRecord& r : log.Records()) n += r.level == eng::LogLevel::Error ? 1 : 0;
  return n;
}

// A player's record as the game keeps it.
void StoreRecord(const std::string& file) {
  // There is no Save here: the values reach the file when s is destroyed at the end of the
  // function, so the file is complete and closed when the caller goes on.
  StoredSettings s;
  s.Open(file);
  s.SetInt("app.playerLevel", 7);
  s.SetString("app.PlayerCredit", "123456");
  s.SetFloat("app.ratio", 0.25f);
}

// Turns the outcome of a run into a gtest result. The test bodies collect their failures as text
// and return it, so an empty string means success. GTEST_SKIP returns from this function alone, so
// a test must do nothing after calling it.
void Require(const testing_support::PrivateMountRun& run) {
  if (!run.available) GTEST_SKIP() << "no private tmpfs on this machine (" << run.why << ")";
  EXPECT_EQ(run.failures, "");
}

TEST(StoredSettingsFaultTest, FullDiskAtStartReadsTheRecordAndSavesOnceThereIsRoom) {
  Require(testing_support::RunOnPrivateMount(256 * 1024, [](const fs::path& mnt) {
    testing_support::Failures f;
    eng::Log::SetEcho(false);
    const std::string file = (mnt / "settings.db").string();
    StoreRecord(file);
    // Taken before the disk is filled and the store opened, as the reference for the untouched
    // check below.
    const std::string before = ReadBytes(file);
    // The disk is full before Open, so the store meets the lack of space at its very first step.
    // The next test fills it after Open instead.
    const fs::path filler = testing_support::FillUp(mnt);
    {
      eng::LogCapture log;
      StoredSettings s;
      OpenResult r = s.Open(file);
      f.Check(r == OpenResult::ReadOnly, "a full disk opens read-only, not as damage");
      f.Check(s.GetInt("app.playerLevel") == 7 && s.GetString("app.PlayerCredit") == "123456",
              "the record is read as it is");
      f.Check(AsideCount(mnt) == 0, "nothing is moved aside");
      f.Check(log.ContainsSubstring("cannot be written") && !log.ContainsSubstring("damaged"),
              "the log says it cannot be written, not that it is damaged");
      // A store opened read-only still takes changes in memory; they are what the later save has
      // to write.
      s.SetInt("app.playerLevel", 8);
      // Drops what Open logged, so the count below covers the saves alone.
      log.Clear();
      // The && chain goes on to the next Save only if the one before it failed, so the check holds
      // only after three failed saves in a row.
      f.Check(!s.Save() && !s.Save() && !s.Save(), "saves fail while the disk is full");
      f.Check(ErrorLines(log) == 1, "said once, not at every save (" + std::to_string(ErrorLines(log)) + ")");
      f.Check(ReadBytes(file) == before, "the file is untouched");
      // The same store object stays open: Save has to regain write access by itself, without a new
      // Open.
      fs::remove(filler);
      f.Check(s.Save(), "the save works once there is room");
      f.Check(log.ContainsSubstring("saved " + file + " again"), "the log says it saves again");
    }
    // The first store was destroyed with its block, so what this one reads can come only from the
    // file.
    StoredSettings again;
    f.Check(again.Open(file) == OpenResult::Opened, "the next start opens the file");
    f.Check(again.GetInt("app.playerLevel") == 8 && again.GetString("app.PlayerCredit") == "123456",
            "the record holds the change and everything before it");
    return f.Text();
  }));
}

TEST(StoredSettingsFaultTest, FullDiskWhileSavingKeepsTheChangesAndTheRecord) {
  Require(testing_support::RunOnPrivateMount(512 * 1024, [](const fs::path& mnt) {
    testing_support::Failures f;
    eng::Log::SetEcho(false);
    const std::string file = (mnt / "settings.db").string();
    StoreRecord(file);
    {
      eng::LogCapture log;
      StoredSettings s;
      f.Check(s.Open(file) == OpenResult::Opened, "opens while there is room");
      // Filled after a normal Open, so here it is the save that runs out of space, not the start.
      const fs::path filler = testing_support::FillUp(mnt);
      // 50 values of 4000 characters make 200,000 bytes, far more than the small record, so the
      // save needs new space that the full disk cannot give.
      for (int i = 0; i < 50; ++i) s.SetString("big." + std::to_string(i), std::string(4000, 'z'));
      s.SetInt("app.playerLevel", 9);
      f.Check(!s.Save() && !s.Save(), "the save fails on a full disk");
      // The log was not cleared after Open, so a count of 1 also shows that the opening logged no
      // error.
      f.Check(ErrorLines(log) == 1, "said once (" + std::to_string(ErrorLines(log)) + ")");
      f.Check(s.HasPendingChanges() && s.GetInt("app.playerLevel") == 9, "the changes wait in memory");
      {
        // A second store on the same path sees what is on disk, not the first one's memory: it
        // reads 7 while s already answers 9.
        StoredSettings reader;
        f.Check(reader.Open(file) == OpenResult::Opened && reader.GetInt("app.playerLevel") == 7,
                "the file still holds the last good save");
      }
      fs::remove(filler);
      f.Check(s.Save(), "the save works once there is room");
    }
    StoredSettings again;
    // big.49 is the last key of the loop above, and its full length of 4000 shows that the value
    // was not cut short.
    f.Check(again.Open(file) == OpenResult::Opened && again.GetInt("app.playerLevel") == 9 &&
                again.GetString("big.49").size() == 4000 && again.GetString("app.PlayerCredit") == "123456",
            "every change and the old record are there");
    f.Check(AsideCount(mnt) == 0, "nothing is moved aside");
    return f.Text();
  }));
}

TEST(StoredSettingsFaultTest, ReadOnlyFolderPlaysOnWithTheRecordAndSavesOnceWritable) {
  Require(testing_support::RunOnPrivateMount(1024 * 1024, [](const fs::path& mnt) {
    testing_support::Failures f;
    eng::Log::SetEcho(false);
    const std::string file = (mnt / "settings.db").string();
    StoreRecord(file);
    // A failed remount comes back as failure text, so Require reports it as a failed test and not
    // as a skipped one.
    if (!testing_support::SetReadOnly(mnt, true)) return std::string("cannot remount read-only\n");
    {
      eng::LogCapture log;
      StoredSettings s;
      f.Check(s.Open(file) == OpenResult::ReadOnly, "a read-only folder opens read-only");
      f.Check(s.GetInt("app.playerLevel") == 7, "the record is read");
      s.SetInt("app.playerLevel", 8);
      f.Check(!s.Save() && !s.Save(), "nothing can be saved");
      // Open adds one error and the first Save another, 1 + 1 = 2; the second Save must stay
      // silent.
      f.Check(ErrorLines(log) == 2,
              "one error at the start and one at the first save (" + std::to_string(ErrorLines(log)) + ")");
      // Made writable under the open store, so the next Save has to notice the change without a
      // new Open.
      testing_support::SetReadOnly(mnt, false);
      f.Check(s.Save(), "saves once the folder is writable");
    }
    StoredSettings again;
    f.Check(again.Open(file) == OpenResult::Opened && again.GetInt("app.playerLevel") == 8, "the change is kept");
    f.Check(AsideCount(mnt) == 0, "nothing is moved aside");
    return f.Text();
  }));
}

// The copy kept aside before unreadable entries are dropped is the file as it was, byte for byte
// (with the write-ahead log that belonged to it).
TEST(StoredSettingsFaultTest, FileWithBadEntriesIsKeptAsideByteForByte) {
  eng::Log::SetEcho(false);
  testing_support::TempDir dir;
  const std::string file = dir.File("settings.db");
  StoreRecord(file);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Leaving write-ahead mode folds the log into the main file, so the bytes read next hold the
    // whole database. The added row has type 9, which the store does not know.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE; INSERT INTO settings VALUES('future', 9, 1);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  // Must be read before Open, because the recovery removes the bad row from this file.
  const std::string before = ReadBytes(file);
  {
    StoredSettings s;
    EXPECT_EQ(s.Open(file), OpenResult::RecoveredFromCorrupt);
    EXPECT_EQ(s.GetInt("app.playerLevel"), 7);
  }
  std::string aside;
  for (const auto& e : fs::directory_iterator(dir.Path())) {
    std::string name = e.path().filename().string();
    // The companions are passed over, since the comparison below is with the main database file.
    if (name.find(".corrupt-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm"))
      aside = e.path().string();
  }
  ASSERT_FALSE(aside.empty());
  EXPECT_TRUE(ReadBytes(aside) == before) << "the copy aside is the file that was there";

  // The same file marked in its header as written by a later format (write version past 2) cannot
  // be written: read as it is, nothing dropped, and no copy left at each start.
  for (const std::string& old : {aside, file, file + "-wal", file + "-shm"}) fs::remove(old);
  {
    std::string bytes = before;
    // Byte 18 of an SQLite header is the write version. The read version in byte 19 stays as it
    // was, so the file can still be read but not written.
    bytes[18] = 39;
    std::ofstream(file, std::ios::binary) << bytes;
  }
  const std::string writeProtected = ReadBytes(file);
  // Two starts, because a copy left behind by either one would show in the count at the end. The
  // row of type 9 is still in these bytes, so both starts meet it.
  for (int start = 0; start < 2; ++start) {
    StoredSettings s;
    EXPECT_EQ(s.Open(file), OpenResult::ReadOnly) << "start " << start;
    EXPECT_EQ(s.GetInt("app.playerLevel"), 7) << "start " << start;
  }
  EXPECT_TRUE(ReadBytes(file) == writeProtected) << "the file is left as it was";
  EXPECT_EQ(AsideCount(dir.Path()), 0) << "no copy is left beside it";
  eng::Log::SetEcho(true);
}

// A write-ahead log that is garbage, or an index (-shm) left by a killed process, is not the
// record: the record reads intact, or a damaged file is kept aside; nothing stored is lost.
TEST(StoredSettingsFaultTest, GarbageJournalFilesAndAStaleIndexKeepTheRecord) {
  eng::Log::SetEcho(false);
  std::string garbage;
  // A fixed pattern keeps failures repeatable: it starts 7, 138, 13, and as 131 is odd it passes
  // through all 256 byte values before it repeats.
  for (int i = 0; i < 70000; ++i) garbage += static_cast<char>((i * 131 + 7) % 256);
  struct Case {
    const char* name;
    const char* suffix;
    std::string bytes;
  };
  // The header-only case joins 4 given bytes to 28 of garbage, 32 in all, the length of a
  // write-ahead log header with no frame after it.
  const std::vector<Case> cases = {
      {"garbage write-ahead log", "-wal", garbage},
      {"write-ahead log header only", "-wal", std::string("\x37\x7f\x06\x82", 4) + garbage.substr(0, 28)},
      {"garbage index", "-shm", garbage.substr(0, 32768)},
      {"empty index", "-shm", ""},
      {"garbage rollback journal", "-journal", garbage.substr(0, 4096)},
  };
  for (const Case& c : cases) {
    testing_support::TempDir dir;
    const std::string file = dir.File("settings.db");
    StoreRecord(file);
    {
      // The inner block closes the stream, so the bytes are in the file before the store opens it.
      std::ofstream side(file + c.suffix, std::ios::binary);
      side.write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
    }
    StoredSettings s;
    const OpenResult r = s.Open(file);
    // Either outcome is accepted: the file counts as damaged and a copy must exist, or it opens
    // normally and the record must be intact.
    if (r == OpenResult::RecoveredFromCorrupt) {
      EXPECT_GE(AsideCount(dir.Path()), 1) << c.name << ": a damaged file is kept aside";
    } else {
      EXPECT_EQ(r, OpenResult::Opened) << c.name;
      EXPECT_EQ(s.GetInt("app.playerLevel"), 7) << c.name << ": the record reads intact";
      EXPECT_EQ(s.GetString("app.PlayerCredit"), "123456") << c.name;
    }
    // Whichever way it opened, the store must be able to write again.
    s.SetInt("after", 1);
    EXPECT_TRUE(s.Save()) << c.name;
  }

  // A process killed while it held the write lock in the middle of a save.
  testing_support::TempDir dir;
  const std::string file = dir.File("settings.db");
  StoreRecord(file);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) _exit(10);
    // BEGIN IMMEDIATE takes the write lock at once, and the update of every row to 99 is never
    // committed.
    sqlite3_exec(db, "BEGIN IMMEDIATE; UPDATE settings SET value = 99;", nullptr, nullptr, nullptr);
    // SIGKILL cannot be caught, so neither SQLite nor the child gets to clean up.
    kill(getpid(), SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Shows the child died by the signal; had it failed to open the file, it would have exited with
  // 10.
  ASSERT_TRUE(WIFSIGNALED(status));
  StoredSettings s;
  EXPECT_EQ(s.Open(file), OpenResult::Opened) << "a dead process holds no lock";
  EXPECT_EQ(s.GetInt("app.playerLevel"), 7) << "its unfinished save is not the record";
  s.SetInt("app.playerLevel", 8);
  EXPECT_TRUE(s.Save());
}

}  // namespace
