// The stored settings against real files: persistence across sessions and processes, crash
// safety of Save, and recovery from damaged files.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "eng/core/Log.h"
#include "eng/settings/StoredSettings.h"
#include "tests/support/TestEngine.h"

using eng::StoredSettings;
using OpenResult = StoredSettings::OpenResult;
namespace fs = std::filesystem;

namespace {

// Makes a failed comparison readable. The "?" is reached only by a value outside the enumerators.
const char* ResultName(OpenResult r) {
  switch (r) {
    case OpenResult::Opened: return "Opened";
    case OpenResult::Created: return "Created";
    case OpenResult::RecoveredFromCorrupt: return "RecoveredFromCorrupt";
    case OpenResult::ReadOnly: return "ReadOnly";
    case OpenResult::Failed: return "Failed";
  }
  return "?";
}

// A file that cannot be opened reads as an empty string, like an empty one.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces whatever the file held. The stream closes on return, so a store opened next sees the
// full content.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Files the store moved or copied aside for `path` (journal companions not included).
std::vector<std::string> AsideFiles(const std::string& path) {
  std::vector<std::string> out;
  fs::path p(path);
  // For settings.db the names must begin with "settings.db.corrupt-"; the rfind at position 0
  // below is a starts-with test. Directory order is not fixed, so callers must not rely on the
  // order of the result.
  std::string prefix = p.filename().string() + ".corrupt-";
  for (const auto& e : fs::directory_iterator(p.parent_path())) {
    std::string name = e.path().filename().string();
    bool companion = name.size() > 4 && (name.ends_with("-wal") || name.ends_with("-shm"));
    if (name.rfind(prefix, 0) == 0 && !companion) out.push_back(e.path().string());
  }
  return out;
}

// Writes a fixture straight through SQLite, as another program (or an old build) would.
void RunSql(const std::string& path, const std::string& sql) {
  // The ASSERT macros return from this helper only, so the calling test runs on after a failure
  // here.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << path;
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  // The message is copied before SQLite's buffer is freed, and the database is closed before the
  // result is checked, so a failed statement leaves no connection or lock behind.
  std::string message = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << message;
}

// Returns -1 if the file cannot be opened or has no readable settings table, which keeps that
// apart from an empty table. Opening read-only means that a missing file is not created by the
// count.
int CountRows(const std::string& path) {
  sqlite3* db = nullptr;
  int count = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      count = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  // Runs after a failed open too, since SQLite usually hands out a handle even then; closing a
  // null one does nothing.
  sqlite3_close(db);
  return count;
}

// Compares the bytes, because == would call 0.0 and -0.0 equal and a NaN unequal to itself.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Gives each test its own temporary folder and keeps the log echo off while it runs, as many tests
// provoke errors on purpose.
class StoredSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Log::SetEcho(false); }
  void TearDown() override { eng::Log::SetEcho(true); }

  testing_support::TempDir dir;
  // Built from dir, so it must stay declared after it: members are initialised in order of
  // declaration.
  std::string path = dir.File("settings.db");
};

TEST_F(StoredSettingsTest, EachTypeRoundTripsAcrossSessions) {
  const std::vector<int> ints = {0, 1, -1, INT_MAX, INT_MIN};
  // Covers the sign of zero, the largest value, a subnormal (1e-45) and the infinities. 16777217
  // is 2^24 + 1, which a float cannot hold, so the literal is already 16777216 before it is
  // stored.
  const std::vector<float> floats = {0.1f, -0.0f, FLT_MAX, -FLT_MIN, 1e-45f, INFINITY, -INFINITY, 16777217.f};
  // Two of the texts look like numbers and must stay text. The explicit length 10 (3 + 1 + 6)
  // keeps the characters after the embedded NUL, where a plain literal would stop.
  const std::vector<std::string> texts = {
      "", " ", "20000", "-9223372036854775808", "Grüße, 日本", std::string("nul\0inside", 10), std::string(20000, 'x')};
  {
    StoredSettings s;
    ASSERT_EQ(s.Open(path), OpenResult::Created);
    for (size_t i = 0; i < ints.size(); ++i) s.SetInt("int." + std::to_string(i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) s.SetFloat("float." + std::to_string(i), floats[i]);
    for (size_t i = 0; i < texts.size(); ++i) s.SetString("text." + std::to_string(i), texts[i]);
    // Stored outside the list, because the test asks only that a NaN comes back, not that its bits
    // are the same.
    s.SetFloat("nan", std::nanf(""));
    ASSERT_TRUE(s.Save());
  }
  StoredSettings s;
  ASSERT_EQ(s.Open(path), OpenResult::Opened);
  // The defaults 7, 7.f and "?" do not occur in the lists, so a lost key cannot pass for a stored
  // value.
  for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(s.GetInt("int." + std::to_string(i), 7), ints[i]) << i;
  for (size_t i = 0; i < floats.size(); ++i) {
    float got = s.GetFloat("float." + std::to_string(i), 7.f);
    EXPECT_TRUE(SameBits(got, floats[i])) << "float " << i << ": stored " << floats[i] << ", read " << got;
  }
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(s.GetString("text." + std::to_string(i), "?"), texts[i]) << i;
  EXPECT_TRUE(std::isnan(s.GetFloat("nan", 7.f))) << "a NaN comes back as NaN";
  // 5 ints, 8 floats, 7 texts and the NaN make 21 entries, so nothing extra was stored either.
  EXPECT_EQ(s.List().size(), ints.size() + floats.size() + texts.size() + 1);
}

TEST_F(StoredSettingsTest, GetOfAnotherTypeYieldsTheDefaultAndSetReplacesTheType) {
  {
    StoredSettings s;
    s.Open(path);
    s.SetInt("k", 5);
    // There is no conversion between types: the stored 5 is not returned as 5.0, the caller gets
    // its default.
    EXPECT_EQ(s.GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(s.GetString("k", "d"), "d");
    EXPECT_TRUE(s.HasKey("k"));
    // A key holds one value of one type, so the text takes the place of the int and does not stand
    // beside it.
    s.SetString("k", "five");
    EXPECT_EQ(s.GetInt("k", 9), 9) << "the int is gone with its type";
    EXPECT_EQ(s.GetString("k"), "five");
    EXPECT_EQ(s.GetInt("absent", 3), 3);
    EXPECT_FALSE(s.HasKey("absent"));
  }
  StoredSettings s;
  s.Open(path);
  // Checked again after reopening, so the replacement also left a single entry in the file.
  ASSERT_EQ(s.List().size(), 1u);
  EXPECT_EQ(s.List()[0].type, StoredSettings::Type::Text);
  EXPECT_EQ(s.GetString("k"), "five");
}

TEST_F(StoredSettingsTest, CloseAndDestructionWritePendingChanges) {
  {
    StoredSettings s;
    s.Open(path);
    s.SetInt("byClose", 1);
    EXPECT_TRUE(s.Close());
    // Close writes first and then empties the memory, so the value read after the next Open comes
    // from the file.
    EXPECT_FALSE(s.HasKey("byClose")) << "a closed store is empty";
    s.Open(path);
    EXPECT_EQ(s.GetInt("byClose"), 1);
    // Neither Save nor Close follows; the end of the block has to write this one.
    s.SetInt("byDestructor", 2);
  }
  StoredSettings s;
  s.Open(path);
  EXPECT_EQ(s.GetInt("byDestructor"), 2);
}

TEST_F(StoredSettingsTest, UnsavedWritesAreVisibleAtOnceAndDieWithTheProcess) {
  BRACKWIN_NEEDS_PROCESSES();
  {
    StoredSettings s;
    s.Open(path);
    s.SetInt("level", 1);
    ASSERT_TRUE(s.Save());
  }
  // The first store is gone by now, so no open database connection is carried into the child.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The store is never destroyed: the process ends as a killed one would.
    auto* s = new StoredSettings;
    // The child reports through exit codes, since a gtest failure recorded in it would not reach
    // the parent.
    if (s->Open(path) != OpenResult::Opened) _exit(10);
    s->SetInt("level", 2);
    s->SetString("name", "saved");
    if (s->GetInt("level") != 2 || s->GetString("name") != "saved") _exit(11);
    if (!s->Save()) _exit(12);
    // From here on the changes are in memory only. The parent must find level 2, not 3, and no
    // "unsaved" key.
    s->SetInt("level", 3);
    s->SetInt("unsaved", 4);
    if (s->GetInt("level") != 3 || !s->HasKey("unsaved") || !s->HasPendingChanges()) _exit(13);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Must be checked before the exit code, which has a meaning only for a child that exited
  // normally.
  ASSERT_TRUE(WIFEXITED(status)) << "the child crashed";
  ASSERT_EQ(WEXITSTATUS(status), 0) << "10: open, 11: unsaved write not visible, 12: save, 13: second write";
  StoredSettings s;
  ASSERT_EQ(s.Open(path), OpenResult::Opened);
  EXPECT_EQ(s.GetInt("level"), 2) << "the saved value, not the one written after the last save";
  EXPECT_EQ(s.GetString("name"), "saved");
  EXPECT_FALSE(s.HasKey("unsaved"));
}

TEST_F(StoredSettingsTest, KillDuringSavesLeavesOneWholeSave) {
  BRACKWIN_NEEDS_PROCESSES();
  const std::vector<std::string> keys = {"a", "b", "c", "d", "e", "f", "g", "h"};
  for (int round = 0; round < 8; ++round) {
    testing_support::TempDir scratch;
    std::string file = scratch.File("settings.db");
    // The child uses this pipe to say that its third save is done, so the parent does not kill it
    // before there is something to find.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      auto* s = new StoredSettings;
      if (s->Open(file) != OpenResult::Created) _exit(10);
      // Every save stamps its values with i, so a file that mixes two saves shows as values that
      // disagree.
      for (int i = 1;; ++i) {
        for (const std::string& k : keys) s->SetInt(k, i);
        s->SetString("label", "save " + std::to_string(i));
        s->SetFloat("half", static_cast<float>(i) * 0.5f);
        // The key comes and goes: save 3 deletes it, save 4 sets it to 4. Its presence therefore
        // tells whether a delete was kept together with the other changes of its save.
        if (i % 3 == 0) s->DeleteKey("odd");
        else s->SetInt("odd", i);
        if (!s->Save()) _exit(11);
        if (i == 3) {
          char c = 1;
          if (write(fds[1], &c, 1) != 1) _exit(12);
        }
      }
    }
    // The parent must drop its own write end, or the read below would wait forever if the child
    // ended before writing.
    close(fds[1]);
    char c = 0;
    ssize_t got = read(fds[0], &c, 1);
    close(fds[0]);
    // Kills land at different points of the save loop.
    usleep(static_cast<useconds_t>(1000 * (round * 7 % 23)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Checked only after the child has been killed and waited for, so a failure here leaves no
    // process running.
    ASSERT_EQ(got, 1) << "the child stopped before its third save, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);

    eng::LogCapture log;
    StoredSettings s;
    ASSERT_EQ(s.Open(file), OpenResult::Opened) << "round " << round;
    // The child went on saving after its signal, so the number is not known in advance; whatever
    // it is, the other values must fit it.
    int v = s.GetInt("a", -1);
    EXPECT_GE(v, 3) << "round " << round << ": the saves before the signal are kept";
    for (const std::string& k : keys) EXPECT_EQ(s.GetInt(k, -1), v) << "round " << round << ", key " << k;
    EXPECT_EQ(s.GetString("label"), "save " + std::to_string(v)) << "round " << round;
    EXPECT_EQ(s.GetFloat("half"), static_cast<float>(v) * 0.5f) << "round " << round;
    EXPECT_EQ(s.HasKey("odd"), v % 3 != 0) << "round " << round << ": a delete belongs to its save";
    if (v % 3 != 0) {
      EXPECT_EQ(s.GetInt("odd"), v);
    }
    // A kill in the middle of a save is no damage and is not logged. front() is evaluated only
    // when the check fails, and then there is a record.
    EXPECT_TRUE(log.Records().empty()) << log.Records().front().text;
  }
}

// One file content that must be treated as damage; the name appears in the failure messages.
struct DamagedCase {
  const char* name;
  std::string bytes;
};

TEST_F(StoredSettingsTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  std::string valid;
  {
    testing_support::TempDir scratch;
    std::string file = scratch.File("good.db");
    {
      StoredSettings s;
      s.Open(file);
      // 400 values of 100 characters are at least 40,000 bytes, well past the 16384 the check
      // below asks for.
      for (int i = 0; i < 400; ++i) s.SetString("key." + std::to_string(i), std::string(100, 'v'));
    }
    // Read after the inner block has destroyed the store, which wrote the entries.
    valid = ReadBytes(file);
  }
  ASSERT_GT(valid.size(), 16384u) << "the fixture spans several pages";
  std::string garbage;
  // Exactly 4096 bytes, so in the "pages overwritten" case it replaces bytes 4096 to 8191 and the
  // file keeps its length and its intact start.
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 131 + 17) % 256);

  std::vector<DamagedCase> cases = {
      {"random bytes", garbage},
      {"truncated header", valid.substr(0, 60)},
      {"one page of several", valid.substr(0, 4096)},
      {"a text file", "sound=1\nvibration=0\n"},
      {"pages overwritten", valid.substr(0, 4096) + garbage + valid.substr(8192)},
  };
  // Real databases that are not a settings store.
  const std::vector<std::pair<const char*, const char*>> schemas = {
      {"no settings table", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"},
      {"missing column", "CREATE TABLE settings(key TEXT PRIMARY KEY, value);"},
      {"renamed column", "CREATE TABLE settings(name TEXT PRIMARY KEY, type INTEGER, value);"},
      {"extra column", "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER, value, note);"},
      {"no primary key", "CREATE TABLE settings(key TEXT, type INTEGER, value);"},
      {"a view", "CREATE VIEW settings AS SELECT 'k' AS key, 1 AS type, 1 AS value;"},
  };
  for (const auto& [name, sql] : schemas) {
    testing_support::TempDir scratch;
    std::string file = scratch.File("x.db");
    // The extra table with a row makes it a database with real content, so it cannot pass for an
    // empty first run.
    RunSql(file, std::string(sql) + "CREATE TABLE other(x); INSERT INTO other VALUES(1);");
    // The finished file becomes one more case, so the loop below treats foreign databases and
    // broken bytes alike.
    cases.push_back({name, ReadBytes(file)});
  }

  for (const DamagedCase& c : cases) {
    testing_support::TempDir scratch;
    std::string file = scratch.File("settings.db");
    WriteBytes(file, c.bytes);
    eng::LogCapture log;
    StoredSettings s;
    OpenResult r = s.Open(file);
    EXPECT_EQ(r, OpenResult::RecoveredFromCorrupt) << c.name << ": " << ResultName(r);
    EXPECT_TRUE(s.List().empty()) << c.name;
    EXPECT_TRUE(s.IsPersistent()) << c.name << ": a fresh file replaces the damaged one";
    // Looks for the path in a record of level Error, as a mere notice would not be enough.
    bool named = false;
    for (const eng::LogRecord& rec : log.Records())
      named = named || (rec.level == eng::LogLevel::Error && rec.text.find(file) != std::string::npos);
    EXPECT_TRUE(named) << c.name << ": an error names the file";

    std::vector<std::string> aside = AsideFiles(file);
    ASSERT_EQ(aside.size(), 1u) << c.name;
    EXPECT_EQ(ReadBytes(aside[0]), c.bytes) << c.name << ": the damaged file is kept as it was";
    EXPECT_TRUE(log.ContainsSubstring(aside[0])) << c.name << ": the log says where it went";

    s.SetInt("after", 1);
    ASSERT_TRUE(s.Close()) << c.name;
    // Cleared so that the next Open is judged alone: once replaced, the file opens normally and
    // nothing more is logged.
    log.Clear();
    EXPECT_EQ(s.Open(file), OpenResult::Opened) << c.name;
    EXPECT_EQ(s.GetInt("after"), 1) << c.name;
    EXPECT_TRUE(log.Records().empty()) << c.name;
  }
}

TEST_F(StoredSettingsTest, EachDamageGoesToItsOwnAsideFile) {
  WriteBytes(path, "first damage");
  StoredSettings s;
  ASSERT_EQ(s.Open(path), OpenResult::RecoveredFromCorrupt);
  s.Close();
  std::vector<std::string> aside = AsideFiles(path);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), "first damage");

  // Overwrites the fresh file that the first recovery made, so the same path is damaged a second
  // time.
  WriteBytes(path, "second damage");
  ASSERT_EQ(s.Open(path), OpenResult::RecoveredFromCorrupt);
  s.Close();
  aside = AsideFiles(path);
  ASSERT_EQ(aside.size(), 2u) << "within the same second the first aside file is not overwritten";
  std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
  // Sorted because the directory may list the two files in either order.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first damage", "second damage"}));
}

// A file of zero bytes holds nothing to lose, so it is neither damage nor worth an aside copy.
TEST_F(StoredSettingsTest, EmptyFileIsAFirstRun) {
  WriteBytes(path, "");
  eng::LogCapture log;
  StoredSettings s;
  EXPECT_EQ(s.Open(path), OpenResult::Created) << "a file made by a first run that stopped at once";
  EXPECT_TRUE(AsideFiles(path).empty());
  // Records of a lower level are allowed; only errors fail the test.
  for (const eng::LogRecord& rec : log.Records()) EXPECT_NE(rec.level, eng::LogLevel::Error) << rec.text;
  s.SetInt("k", 1);
  EXPECT_TRUE(s.Save());
}

TEST_F(StoredSettingsTest, UnreadableRowsAreDroppedAndTheRestIsKept) {
  {
    StoredSettings s;
    s.Open(path);
    s.SetInt("level", 7);
    s.SetString("name", "ann");
  }
  // Every row breaks one rule: an unknown type, a value that does not fit its type (1 int, 2
  // float, 3 text), 5000000000 which is beyond a 32-bit int, a type given as text, and a key that
  // is NULL or a blob. SQLite accepts a NULL in such a primary key.
  RunSql(path,
         "INSERT INTO settings VALUES('future', 9, 1);"
         "INSERT INTO settings VALUES('intAsText', 1, 'seven');"
         "INSERT INTO settings VALUES('tooBig', 1, 5000000000);"
         "INSERT INTO settings VALUES('floatAsText', 2, 'x');"
         "INSERT INTO settings VALUES('textAsInt', 3, 5);"
         "INSERT INTO settings VALUES('namedType', 'int', 1);"
         "INSERT INTO settings VALUES(NULL, 1, 1);"
         "INSERT INTO settings VALUES(x'00ff', 1, 1);");
  // 2 good rows and 8 bad ones; this makes sure SQLite took them all before the store sees them.
  ASSERT_EQ(CountRows(path), 10);
  {
    eng::LogCapture log;
    StoredSettings s;
    EXPECT_EQ(s.Open(path), OpenResult::RecoveredFromCorrupt);
    std::vector<StoredSettings::Entry> list = s.List();
    ASSERT_EQ(list.size(), 2u) << "only the readable entries";
    EXPECT_EQ(s.GetInt("level"), 7);
    EXPECT_EQ(s.GetString("name"), "ann");
    EXPECT_TRUE(log.ContainsSubstring(path)) << "the error names the file";
    EXPECT_TRUE(log.ContainsSubstring("'future': unknown type 9"));
    std::vector<std::string> aside = AsideFiles(path);
    ASSERT_EQ(aside.size(), 1u);
    // The copy has to be made before the rows are dropped: it still counts 10 while the live file
    // is down to 2.
    EXPECT_EQ(CountRows(aside[0]), 10) << "the copy aside holds the file as it was";
  }
  // A second start must be quiet, or the player's file would be copied aside again each time.
  eng::LogCapture log;
  StoredSettings s;
  EXPECT_EQ(s.Open(path), OpenResult::Opened) << "the unreadable rows left the file";
  EXPECT_EQ(CountRows(path), 2);
  EXPECT_TRUE(log.Records().empty());
}

TEST_F(StoredSettingsTest, KeysAndValuesWithSqlTextAreStoredVerbatim) {
  const std::vector<std::string> texts = {
      "it's",         "\"quoted\"",  "a;b",       "'); DROP TABLE settings; --",
      "x' OR '1'='1", "?1",          ":name",     "%_*",
      "\\backslash",  "line\nbreak", "tab\there", "--",
  };
  {
    StoredSettings s;
    s.Open(path);
    // The text serves as both key and value, so both ways into the database are tried.
    for (const std::string& t : texts) s.SetString(t, t);
    ASSERT_TRUE(s.Save());
    // The delete passes its key to the database too, and must remove this one row without running
    // the text.
    s.DeleteKey("'); DROP TABLE settings; --");
    ASSERT_TRUE(s.Save());
  }
  StoredSettings s;
  ASSERT_EQ(s.Open(path), OpenResult::Opened) << "the table survived";
  // 12 texts less the deleted one leave 11.
  EXPECT_EQ(s.List().size(), texts.size() - 1);
  for (const std::string& t : texts) {
    if (t == "'); DROP TABLE settings; --") {
      EXPECT_FALSE(s.HasKey(t));
    } else {
      EXPECT_EQ(s.GetString(t, "<absent>"), t);
    }
  }
}

TEST_F(StoredSettingsTest, ListIsSortedByKeyWithTypeNamesAndExactFloats) {
  StoredSettings s;
  s.Open(path);
  s.SetString("com.app.PlayerCredit", "20000");
  s.SetFloat("com.app.Ratio", 0.1f);
  s.SetInt("PlayerName", 3);
  s.SetInt("com.app.VibLevel", -1);
  s.SetInt("isFirstTime", 0);
  std::vector<StoredSettings::Entry> list = s.List();
  std::vector<std::string> lines;
  for (const auto& e : list) lines.push_back(e.key + "\t" + StoredSettings::TypeName(e.type) + "\t" + e.value);
  // The order is by character code, so the capital P of PlayerName comes before the small c and i.
  // 0.1f prints as 0.100000001: nine significant digits are enough to get any float back exactly.
  EXPECT_EQ(lines, (std::vector<std::string>{"PlayerName\tint\t3", "com.app.PlayerCredit\ttext\t20000",
                                             "com.app.Ratio\tfloat\t0.100000001", "com.app.VibLevel\tint\t-1",
                                             "isFirstTime\tint\t0"}));
  const float hard[] = {1.f / 3.f, 16777216.f, 1e-45f, FLT_MAX, -2.5e-30f};
  for (float f : hard) {
    s.SetFloat("f", f);
    std::string printed;
    for (const auto& e : s.List())
      if (e.key == "f") printed = e.value;
    // Reads the printed text back and compares bits, so a value printed with too few digits fails.
    EXPECT_TRUE(SameBits(std::strtof(printed.c_str(), nullptr), f)) << printed;
  }
}

TEST_F(StoredSettingsTest, DeletesAreKeptBySave) {
  {
    StoredSettings s;
    s.Open(path);
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    s.SetInt("c", 3);
    ASSERT_TRUE(s.Save());
    s.DeleteKey("b");
    // Deleting a key that does not exist must not make the next save fail.
    s.DeleteKey("never");
    EXPECT_FALSE(s.HasKey("b"));
    ASSERT_TRUE(s.Save());
  }
  {
    StoredSettings s;
    s.Open(path);
    EXPECT_TRUE(s.HasKey("a"));
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_TRUE(s.HasKey("c"));
    // The order matters: the clearing belongs before the two keys set after it. In the file, a
    // goes from 1 to 5, c disappears and d is new, which leaves 2 entries.
    s.DeleteAll();
    EXPECT_TRUE(s.List().empty());
    s.SetInt("d", 4);
    s.SetInt("a", 5);
    ASSERT_TRUE(s.Save());
  }
  StoredSettings s;
  s.Open(path);
  std::vector<StoredSettings::Entry> list = s.List();
  ASSERT_EQ(list.size(), 2u) << "only the keys set after DeleteAll";
  EXPECT_EQ(s.GetInt("a"), 5);
  EXPECT_EQ(s.GetInt("d"), 4);
}

TEST_F(StoredSettingsTest, FailedSaveKeepsTheChangesForTheNextSave) {
  StoredSettings s;
  ASSERT_EQ(s.Open(path), OpenResult::Created);
  s.SetInt("kept", 1);
  ASSERT_TRUE(s.Save());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // With this lock held by a second connection, the store cannot start its own write, so Save
  // fails although the file is sound.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << "holds the write lock";
  s.SetInt("kept", 2);
  s.SetInt("fresh", 3);
  s.DeleteKey("gone");
  {
    eng::LogCapture log;
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(log.ContainsSubstring("cannot save " + path)) << "the failure is logged with the file";
  }
  // A failed save must not clear the list of changes, or the next Save would have nothing to
  // write.
  EXPECT_TRUE(s.HasPendingChanges());
  EXPECT_EQ(s.GetInt("kept"), 2) << "memory keeps the new values";
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // No value is set again in between, so this save can only write what the failed one kept.
  EXPECT_TRUE(s.Save());
  EXPECT_FALSE(s.HasPendingChanges());
  // Closing and reopening proves the values are in the file and not just in memory.
  s.Close();
  ASSERT_EQ(s.Open(path), OpenResult::Opened);
  EXPECT_EQ(s.GetInt("kept"), 2);
  EXPECT_EQ(s.GetInt("fresh"), 3);
}

TEST_F(StoredSettingsTest, UnusablePathWorksInMemoryOnly) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"missing directory", dir.File("no-such-dir/settings.db")},
      {"a directory", dir.Path().string()},
  };
  for (const auto& [name, file] : cases) {
    eng::LogCapture log;
    // Open fails, yet the store goes on as a memory store: values can be set and read, but Save
    // returns false.
    StoredSettings s;
    EXPECT_EQ(s.Open(file), OpenResult::Failed) << name;
    EXPECT_FALSE(s.IsPersistent()) << name;
    EXPECT_TRUE(log.ContainsSubstring(file)) << name << ": the error names the file";
    s.SetInt("k", 4);
    EXPECT_EQ(s.GetInt("k"), 4) << name;
    // Removes the error from Open, so the count below covers the two saves.
    log.Clear();
    EXPECT_FALSE(s.Save()) << name << ": nothing can be kept";
    EXPECT_FALSE(s.Save()) << name;
    EXPECT_EQ(log.Records().size(), 1u) << name << ": reported once, not at every save";
  }
  // Neither Open nor Save may create the missing folder.
  EXPECT_FALSE(fs::exists(dir.File("no-such-dir")));
}

TEST_F(StoredSettingsTest, NeverOpenedStoreIsAQuietMemoryStore) {
  eng::LogCapture log;
  StoredSettings s;
  s.SetFloat("volume", 0.5f);
  EXPECT_EQ(s.GetFloat("volume"), 0.5f);
  // Unlike after a failed Open, Save succeeds here: no file was asked for, so there is nothing it
  // failed to keep.
  EXPECT_TRUE(s.Save());
  EXPECT_FALSE(s.IsPersistent());
  EXPECT_TRUE(s.Close());
  EXPECT_TRUE(log.Records().empty());
}

}  // namespace
