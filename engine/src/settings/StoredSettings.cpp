#include "eng/settings/StoredSettings.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cassert>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <variant>

#include "eng/core/Log.h"
#include "platform/PersistentFiles.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTag = "StoredSettings: ";
// Nothing else writes the file, so a lock held longer than this is a stuck program; waiting
// longer would only freeze the frame loop.
constexpr int kBusyTimeoutMs = 500;

// Codes of the `type` column.
constexpr int kCodeInt = 1;
constexpr int kCodeFloat = 2;
constexpr int kCodeText = 3;

static_assert(sizeof(int) == 4, "stored ints are 32-bit");
// The alternative index is the Type: Int, Float, Text.
using Value = std::variant<int, float, std::string>;
using ValueMap = std::map<std::string, Value>;

StoredSettings::Type TypeOf(const Value& v) { return static_cast<StoredSettings::Type>(v.index()); }

std::string FormatValue(const Value& v) {
  if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&v)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*f));
    return buf;
  }
  return std::get<std::string>(v);
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : rc_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return rc_ == SQLITE_OK; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_;
};

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

int BindBytes(sqlite3_stmt* s, int index, const std::string& bytes) {
  assert(bytes.size() <= static_cast<size_t>(INT_MAX) && "a stored key or text is too long");
  return sqlite3_bind_text(s, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
}

std::string ColumnBytes(sqlite3_stmt* s, int column) {
  const auto* p = static_cast<const char*>(sqlite3_column_blob(s, column));
  int n = sqlite3_column_bytes(s, column);
  return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

std::string ErrorText(sqlite3* db) {
  if (!db) return "out of memory";
  std::string text = sqlite3_errmsg(db);
  if (int err = sqlite3_system_errno(db)) text += std::string(": ") + std::strerror(err);
  return text;
}

// Failures that tell the file's contents are bad. Everything else (a full disk, missing rights,
// a read-only folder, a lock, no memory) says nothing about the file, which may be fine the next
// time: such a file is never moved aside.
bool IsDamage(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:
    case SQLITE_SCHEMA: return true;
    default: return false;
  }
}

struct Connection {
  sqlite3* db = nullptr;
  int rc = SQLITE_OK;
  std::string error;
};

Connection Connect(const std::string& path, int flags) {
  Connection c;
  c.rc = sqlite3_open_v2(path.c_str(), &c.db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (c.rc != SQLITE_OK) {
    c.error = ErrorText(c.db);
    sqlite3_close(c.db);
    c.db = nullptr;
    return c;
  }
  sqlite3_busy_timeout(c.db, kBusyTimeoutMs);
  return c;
}

// A row the store cannot read. Its key is kept as SQLite holds it (NULL, text or blob) so the
// row can be deleted exactly.
struct BadRow {
  int keyType = SQLITE_NULL;
  std::string keyBytes;
  std::string why;
  std::string Describe() const {
    if (keyType == SQLITE_TEXT) return "'" + keyBytes + "': " + why;
    return std::string(keyType == SQLITE_NULL ? "(no key)" : "(binary key)") + ": " + why;
  }
};

enum class ReadStatus {
  Ok,           // the table was read (bad rows, if any, are listed)
  Empty,        // a database with nothing in it: a first run that stopped before the table existed
  Damaged,      // not a settings database, or a broken one
  Unavailable,  // the file could not be read just now (no room, no rights, locked, out of memory)
};

struct ReadOutcome {
  ReadStatus status = ReadStatus::Ok;
  std::string why;
  ValueMap values;
  std::vector<BadRow> bad;
};

ReadOutcome Failure(sqlite3* db, int rc, const std::string& doing) {
  ReadOutcome out;
  out.status = IsDamage(rc) ? ReadStatus::Damaged : ReadStatus::Unavailable;
  out.why = doing + ": " + ErrorText(db);
  return out;
}

ReadOutcome Damaged(std::string why) {
  ReadOutcome out;
  out.status = ReadStatus::Damaged;
  out.why = std::move(why);
  return out;
}

bool SameName(const std::string& a, const char* b) { return sqlite3_stricmp(a.c_str(), b) == 0; }

std::optional<Value> DecodeValue(sqlite3_stmt* s, std::string& why) {
  if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) {
    why = "its type is not a type code";
    return std::nullopt;
  }
  sqlite3_int64 code = sqlite3_column_int64(s, 1);
  int storage = sqlite3_column_type(s, 2);
  switch (code) {
    case kCodeInt: {
      sqlite3_int64 v = sqlite3_column_int64(s, 2);
      if (storage != SQLITE_INTEGER) why = "an int entry without an integer value";
      else if (v < INT_MIN || v > INT_MAX) why = "an int entry out of the 32-bit range";
      else return Value(static_cast<int>(v));
      return std::nullopt;
    }
    case kCodeFloat: {
      // SQLite keeps a NaN as NULL.
      if (storage == SQLITE_NULL) return Value(std::nanf(""));
      double d = sqlite3_column_double(s, 2);
      if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) why = "a float entry without a number";
      else if (std::isfinite(d) && std::fabs(d) > FLT_MAX) why = "a float entry out of the float range";
      else return Value(static_cast<float>(d));
      return std::nullopt;
    }
    case kCodeText:
      if (storage == SQLITE_TEXT) return Value(ColumnBytes(s, 2));
      why = "a text entry without a text value";
      return std::nullopt;
    default: why = "unknown type " + std::to_string(code); return std::nullopt;
  }
}

// Reads and checks the whole file: its integrity, the schema, then every row.
ReadOutcome ReadAll(sqlite3* db) {
  {
    Statement check(db, "PRAGMA quick_check");
    if (!check.ok()) return Failure(db, sqlite3_errcode(db), "cannot be read");
    int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return Failure(db, rc, "cannot be read");
    std::string verdict = ColumnBytes(check.get(), 0);
    if (verdict != "ok") return Damaged("integrity check: " + verdict);
  }
  {
    Statement schema(db, "SELECT type, name FROM sqlite_master");
    if (!schema.ok()) return Failure(db, sqlite3_errcode(db), "cannot read the schema");
    bool anything = false;
    std::string settingsKind;
    int rc;
    while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
      anything = true;
      if (SameName(ColumnBytes(schema.get(), 1), "settings")) settingsKind = ColumnBytes(schema.get(), 0);
    }
    if (rc != SQLITE_DONE) return Failure(db, rc, "cannot read the schema");
    if (!anything) return ReadOutcome{ReadStatus::Empty, {}, {}, {}};
    if (settingsKind.empty()) return Damaged("it has no settings table");
    if (settingsKind != "table") return Damaged("its settings is a " + settingsKind + ", not a table");
  }
  {
    Statement columns(db, "PRAGMA table_info(settings)");
    if (!columns.ok()) return Failure(db, sqlite3_errcode(db), "cannot read the settings columns");
    static const char* const kNames[] = {"key", "type", "value"};
    int count = 0;
    bool right = true;
    int rc;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
      std::string name = ColumnBytes(columns.get(), 1);
      int pk = sqlite3_column_int(columns.get(), 5);
      if (count >= 3 || !SameName(name, kNames[count]) || pk != (count == 0 ? 1 : 0)) right = false;
      ++count;
    }
    if (rc != SQLITE_DONE) return Failure(db, rc, "cannot read the settings columns");
    if (!right || count != 3) return Damaged("its settings table has the wrong columns");
  }
  ReadOutcome out;
  Statement rows(db, "SELECT key, type, value FROM settings");
  if (!rows.ok()) return Failure(db, sqlite3_errcode(db), "cannot read the settings");
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = rows.get();
    int keyType = sqlite3_column_type(s, 0);
    std::string key = ColumnBytes(s, 0);
    std::string why;
    std::optional<Value> value;
    if (keyType != SQLITE_TEXT) why = "the key is not text";
    else value = DecodeValue(s, why);
    if (value) out.values.emplace(std::move(key), std::move(*value));
    else out.bad.push_back(BadRow{keyType, std::move(key), std::move(why)});
  }
  if (rc != SQLITE_DONE) return Failure(db, rc, "cannot read the settings");
  return out;
}

// WAL with full sync: a commit is durable once Save returns, and a crash at any moment leaves
// the last commit (or the one before) readable. The main file alone is always a consistent
// older state, which is what a plain copy of it sees.
//
// A web page keeps the rollback journal: its files are pushed to the browser's store between
// frames, and a push must never meet the write-ahead log half checkpointed or its files removed
// by a close; with the journal, the main file is whole after every commit.
bool PrepareForWrites(sqlite3* db, std::string& why) {
#if defined(__EMSCRIPTEN__)
  Statement mode(db, "PRAGMA journal_mode=DELETE");
#else
  Statement mode(db, "PRAGMA journal_mode=WAL");
#endif
  // A file system without shared memory keeps the rollback journal; with full sync that is as safe.
  if (!mode.ok() || sqlite3_step(mode.get()) != SQLITE_ROW) {
    why = "cannot set the journal: " + ErrorText(db);
    return false;
  }
  if (!Exec(db, "PRAGMA synchronous=FULL") ||
      !Exec(db, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, type INTEGER, value)")) {
    why = ErrorText(db);
    return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// "<name>.corrupt-<local date>-<time>", with a number added when that name is taken.
std::string AsidePath(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path + ".corrupt-" + stamp;
  std::string candidate = base;
  for (int n = 2; Exists(candidate) || Exists(candidate + "-wal") || Exists(candidate + "-journal"); ++n)
    candidate = base + "-" + std::to_string(n);
  return candidate;
}

// The journal files go along with the main file: left behind, SQLite would apply them to the
// new file of the same name.
bool MoveAside(const std::string& path, const std::string& aside, std::string& why) {
  std::error_code ec;
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    if (!Exists(path + suffix)) continue;
    fs::rename(path + suffix, aside + suffix, ec);
    if (ec) {
      why = "cannot move " + path + suffix + ": " + ec.message();
      return false;
    }
  }
  fs::rename(path, aside, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  return true;
}

// A byte-for-byte copy, synced to the disk before it counts.
bool CopyExactly(const std::string& from, const std::string& to, std::string& why) {
  std::error_code ec;
  if (!fs::copy_file(from, to, fs::copy_options::none, ec) || ec) {
    why = "cannot copy " + from + ": " + (ec ? ec.message() : std::string("refused"));
    fs::remove(to, ec);
    return false;
  }
  if (std::FILE* f = std::fopen(to.c_str(), "rb")) {
    ::fsync(::fileno(f));
    std::fclose(f);
  }
  return true;
}

// The file as it is now, with the write-ahead log that belongs to it.
bool CopyAside(const std::string& path, const std::string& aside, std::string& why) {
  if (!CopyExactly(path, aside, why)) return false;
  std::error_code ec;
  if (fs::file_size(path + "-wal", ec) > 0 && !ec && !CopyExactly(path + "-wal", aside + "-wal", why)) {
    fs::remove(aside, ec);
    return false;
  }
  return true;
}

bool IsEmptyOrAbsent(const std::string& path) {
  std::error_code ec;
  fs::file_status st = fs::symlink_status(path, ec);
  if (st.type() == fs::file_type::not_found) return true;
  return st.type() == fs::file_type::regular && fs::file_size(path, ec) == 0 && !ec;
}

}  // namespace

struct StoredSettings::Impl {
  enum class Mode {
    InMemory,  // never opened: memory by design, nothing to write
    File,      // backed by `db`
    Unsaved,   // the file cannot be written now: the values live in memory (see `retry`)
  };
  // What a save may do while the store is Unsaved.
  enum class Retry {
    Never,   // nothing may be written this session (no usable path, or a record that could not be
             // read: writing the defaults over it would lose it)
    Create,  // there was no file (or an empty one): make it once that works
    Reopen,  // the values are the file's: write the changes into it once it can be written
  };

  sqlite3* db = nullptr;
  std::string path;
  Mode mode = Mode::InMemory;
  Retry retry = Retry::Never;
  bool saveFailureReported = false;  // one error per stretch of failed saves
  ValueMap values;
  std::set<std::string> dirty;  // keys whose row must be written or deleted
  bool clearAll = false;        // every row goes before the dirty keys are written

  ~Impl() { CloseConnection(); }

  bool HasPending() const { return clearAll || !dirty.empty(); }
  size_t PendingCount() const { return dirty.size() + (clearAll ? 1 : 0); }

  void Set(const std::string& key, Value v) {
    values.insert_or_assign(key, std::move(v));
    dirty.insert(key);
  }

  void CloseConnection() {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  OpenResult Unsaved(Retry how, const std::string& message) {
    CloseConnection();
    mode = Mode::Unsaved;
    retry = how;
    std::string what = how == Retry::Never ? "; settings stay in memory only"
                       : how == Retry::Create
                           ? "; settings stay in memory and are saved once the file can be made"
                           : "; playing on with its settings in memory, saved once it can be written";
    Log::Error(std::string(kTag) + message + what);
    return how == Retry::Reopen ? OpenResult::ReadOnly : OpenResult::Failed;
  }

  OpenResult OpenPath() {
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::directory) return Unsaved(Retry::Never, path + " is a directory");
    if (status.type() == fs::file_type::not_found) return CreateFile(OpenResult::Created);
    if (ec) return Unsaved(Retry::Never, path + " cannot be examined: " + ec.message());
    if (status.type() != fs::file_type::regular) return Unsaved(Retry::Never, path + " is not a regular file");

    fs::path parent = fs::path(path).parent_path();
    if (::access(parent.empty() ? "." : parent.c_str(), W_OK) != 0)
      return LoadReadOnly("its directory is not writable: " + std::string(std::strerror(errno)));

    Connection c = Connect(path, SQLITE_OPEN_READWRITE);
    if (!c.db) {
      if (!IsDamage(c.rc)) return LoadReadOnly("it cannot be opened for writing: " + c.error);
      return ReplaceDamaged("cannot be opened: " + c.error);
    }
    db = c.db;
    if (sqlite3_db_readonly(db, "main") == 1) {
      CloseConnection();
      return LoadReadOnly("the file is write-protected");
    }

    ReadOutcome read = ReadAll(db);
    switch (read.status) {
      case ReadStatus::Unavailable: CloseConnection(); return LoadReadOnly(read.why);
      case ReadStatus::Damaged: CloseConnection(); return ReplaceDamaged(read.why);
      case ReadStatus::Empty:
      case ReadStatus::Ok: break;
    }
    values = std::move(read.values);
    // The copy of a file with unreadable entries is taken before anything is written to it.
    std::string aside, copyError;
    if (!read.bad.empty()) {
      aside = AsidePath(path);
      if (!CopyAside(path, aside, copyError)) aside.clear();
    }
    std::string why;
    if (!PrepareForWrites(db, why)) {
      // Nothing is dropped from a file that cannot be written, so its copy is not needed: kept, one
      // more would pile up at every start.
      if (!aside.empty()) {
        std::error_code ignored;
        fs::remove(aside, ignored);
      }
      return Unsaved(Retry::Reopen, path + " cannot be written (" + why + ")");
    }
    mode = Mode::File;
    if (read.status == ReadStatus::Empty) {
      Log::Info(std::string(kTag) + "set up the empty file " + path);
      return OpenResult::Created;
    }
    if (!read.bad.empty()) {
      DropBadRows(read.bad, aside, copyError);
      return OpenResult::RecoveredFromCorrupt;
    }
    return OpenResult::Opened;
  }

  // Opens (making it if need be) the file for writing. False with `why` when that fails.
  bool ConnectForWrites(int flags, std::string& why) {
    Connection c = Connect(path, SQLITE_OPEN_READWRITE | flags);
    if (!c.db) {
      why = c.error;
      return false;
    }
    db = c.db;
    if (!PrepareForWrites(db, why)) {
      CloseConnection();
      return false;
    }
    mode = Mode::File;
    return true;
  }

  OpenResult CreateFile(OpenResult success) {
    std::string why;
    if (!ConnectForWrites(SQLITE_OPEN_CREATE, why))
      return Unsaved(Retry::Create, "cannot create " + path + " (" + why + ")");
    if (success == OpenResult::Created) Log::Info(std::string(kTag) + "created " + path);
    return success;
  }

  OpenResult ReplaceDamaged(const std::string& why) {
    std::string aside = AsidePath(path);
    std::string moveError;
    if (!MoveAside(path, aside, moveError))
      return Unsaved(Retry::Never, path + " is damaged (" + why + ") and cannot be moved aside (" + moveError + ")");
    Log::Error(std::string(kTag) + path + " is damaged (" + why + "); moved it to " + aside +
               " and starting with empty settings");
    return CreateFile(OpenResult::RecoveredFromCorrupt);
  }

  // The file cannot be written now (a read-only folder or file, a full disk, no rights): its values
  // are read for this run without changing anything on disk, and saved once it can be written.
  // Where even reading needs room (a write-ahead log's index), the main file is read as it is.
  OpenResult LoadReadOnly(const std::string& reason) {
    std::string readError;
    ReadOutcome read;
    read.status = ReadStatus::Unavailable;
    for (const std::string& name : {path, "file:" + UriPath(path) + "?immutable=1"}) {
      Connection c = Connect(name, SQLITE_OPEN_READONLY | (name == path ? 0 : SQLITE_OPEN_URI));
      if (!c.db) {
        readError = c.error;
        continue;
      }
      read = ReadAll(c.db);
      sqlite3_close_v2(c.db);
      if (read.status != ReadStatus::Unavailable) break;
      readError = read.why;
    }
    switch (read.status) {
      case ReadStatus::Ok:
      case ReadStatus::Empty:
        values = std::move(read.values);
        return Unsaved(Retry::Reopen, path + " cannot be written (" + reason + ")");
      case ReadStatus::Damaged:
        return Unsaved(Retry::Never,
                       path + " is damaged (" + read.why + ") and cannot be moved aside (" + reason + ")");
      case ReadStatus::Unavailable: break;
    }
    return Unsaved(Retry::Never, path + " cannot be read (" + readError + ") nor written (" + reason +
                                     "); it is left as it is for the next start");
  }

  static std::string UriPath(const std::string& file) {
    std::string out;
    for (unsigned char ch : fs::absolute(file).string()) {
      if (std::isalnum(ch) || ch == '/' || ch == '.' || ch == '-' || ch == '_') {
        out += static_cast<char>(ch);
      } else {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", ch);
        out += hex;
      }
    }
    return out;
  }

  // Keeps the player's other values: the file as it was (byte for byte, with its write-ahead log)
  // goes aside, then only the unreadable rows leave the file.
  // `aside` is that copy, empty when none could be made (`copyError` says why).
  void DropBadRows(const std::vector<BadRow>& bad, const std::string& aside, const std::string& copyError) {
    std::string list;
    for (const BadRow& row : bad) list += (list.empty() ? "" : ", ") + row.Describe();
    if (aside.empty()) {
      Log::Error(std::string(kTag) + path + " has unreadable entries (" + list +
                 "); they are skipped and left in the file, as no copy can be kept (" + copyError + ")");
      return;
    }
    bool dropped = Exec(db, "BEGIN IMMEDIATE");
    {
      Statement del(db, "DELETE FROM settings WHERE key IS ?1");
      dropped = dropped && del.ok();
      for (size_t i = 0; dropped && i < bad.size(); ++i) {
        sqlite3_reset(del.get());
        const BadRow& row = bad[i];
        int rc = row.keyType == SQLITE_NULL   ? sqlite3_bind_null(del.get(), 1)
                 : row.keyType == SQLITE_TEXT ? BindBytes(del.get(), 1, row.keyBytes)
                                              : sqlite3_bind_blob(del.get(), 1, row.keyBytes.data(),
                                                                  static_cast<int>(row.keyBytes.size()), SQLITE_STATIC);
        dropped = rc == SQLITE_OK && sqlite3_step(del.get()) == SQLITE_DONE;
      }
    }
    dropped = dropped && Exec(db, "COMMIT");
    if (!dropped && !sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    Log::Error(std::string(kTag) + path + " has unreadable entries (" + list + "); " +
               (dropped ? "dropped them" : "skipped them") + ", the file as it was is kept at " + aside);
  }

  bool WritePending(std::string& why) {
    Statement put(db, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)");
    Statement del(db, "DELETE FROM settings WHERE key = ?1");
    if (!put.ok() || !del.ok() || !Exec(db, "BEGIN IMMEDIATE") || (clearAll && !Exec(db, "DELETE FROM settings"))) {
      why = ErrorText(db);
      return false;
    }
    for (const std::string& key : dirty) {
      auto it = values.find(key);
      sqlite3_stmt* s = it == values.end() ? del.get() : put.get();
      sqlite3_reset(s);
      int rc = BindBytes(s, 1, key);
      if (it != values.end() && rc == SQLITE_OK) {
        const Value& v = it->second;
        if (const int* i = std::get_if<int>(&v)) {
          rc = sqlite3_bind_int(s, 2, kCodeInt);
          if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 3, *i);
        } else if (const float* f = std::get_if<float>(&v)) {
          rc = sqlite3_bind_int(s, 2, kCodeFloat);
          if (rc == SQLITE_OK) rc = sqlite3_bind_double(s, 3, static_cast<double>(*f));
        } else {
          rc = sqlite3_bind_int(s, 2, kCodeText);
          if (rc == SQLITE_OK) rc = BindBytes(s, 3, std::get<std::string>(v));
        }
      }
      if (rc == SQLITE_OK) rc = sqlite3_step(s);
      if (rc != SQLITE_DONE) {
        why = ErrorText(db);
        return false;
      }
    }
    if (!Exec(db, "COMMIT")) {
      why = ErrorText(db);
      return false;
    }
    return true;
  }

  // An Unsaved store tries the file again. True once it is open for writing.
  bool Reconnect() {
    std::string why;
    switch (retry) {
      case Retry::Never: return false;
      case Retry::Create:
        // Only a file that is still missing (or that a failed start left empty) is made: a file
        // that appeared meanwhile holds values this run never read.
        return IsEmptyOrAbsent(path) && ConnectForWrites(SQLITE_OPEN_CREATE, why);
      case Retry::Reopen: {
        std::error_code ec;
        if (fs::status(path, ec).type() != fs::file_type::regular) return false;
        Connection c = Connect(path, SQLITE_OPEN_READWRITE);
        if (!c.db) return false;
        db = c.db;
        // Still the healthy file that was read: the changes go on top of it.
        ReadOutcome check = ReadAll(db);
        if ((check.status == ReadStatus::Ok || check.status == ReadStatus::Empty) &&
            sqlite3_db_readonly(db, "main") == 0 && PrepareForWrites(db, why)) {
          mode = Mode::File;
          return true;
        }
        CloseConnection();
        return false;
      }
    }
    return false;
  }

  bool Save() {
    if (!HasPending()) return true;
    switch (mode) {
      case Mode::InMemory:
        dirty.clear();
        clearAll = false;
        return true;
      case Mode::Unsaved:
        if (!Reconnect()) {
          if (!saveFailureReported)
            Log::Error(std::string(kTag) + "changes cannot be saved: " + path + " cannot be written" +
                       (retry == Retry::Never ? "" : "; they are kept in memory and saved once it can be"));
          saveFailureReported = true;
          return false;
        }
        break;
      case Mode::File: break;
    }
    std::string why;
    if (!WritePending(why)) {
      if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
      if (!saveFailureReported)
        Log::Error(std::string(kTag) + "cannot save " + path + " (" + why + "); " + std::to_string(PendingCount()) +
                   " changes wait for the next save");
      saveFailureReported = true;
      return false;
    }
    if (saveFailureReported) Log::Info(std::string(kTag) + "saved " + path + " again");
    saveFailureReported = false;
    dirty.clear();
    clearAll = false;
    PersistentFiles::Persist();
    return true;
  }

  bool Close() {
    bool ok = Save();
    if (!ok && (mode == Mode::File || retry != Retry::Never))
      Log::Error(std::string(kTag) + std::to_string(PendingCount()) + " changes to " + path + " are lost");
    CloseConnection();
    values.clear();
    dirty.clear();
    clearAll = false;
    mode = Mode::InMemory;
    retry = Retry::Never;
    saveFailureReported = false;
    return ok;
  }
};

StoredSettings::StoredSettings() : impl_(std::make_unique<Impl>()) {}

StoredSettings::~StoredSettings() { impl_->Close(); }

StoredSettings::OpenResult StoredSettings::Open(const std::string& dbPath) {
  assert(!dbPath.empty() && "StoredSettings::Open needs a file path");
  impl_->Close();
  impl_->path = dbPath;
  if (dbPath.empty()) return impl_->Unsaved(Impl::Retry::Never, "no file was named");
  return impl_->OpenPath();
}

bool StoredSettings::Close() { return impl_->Close(); }

bool StoredSettings::HasKey(const std::string& key) const { return impl_->values.count(key) > 0; }

int StoredSettings::GetInt(const std::string& key, int def) const {
  auto it = impl_->values.find(key);
  const int* v = it == impl_->values.end() ? nullptr : std::get_if<int>(&it->second);
  return v ? *v : def;
}

float StoredSettings::GetFloat(const std::string& key, float def) const {
  auto it = impl_->values.find(key);
  const float* v = it == impl_->values.end() ? nullptr : std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string StoredSettings::GetString(const std::string& key, std::string def) const {
  auto it = impl_->values.find(key);
  const std::string* v = it == impl_->values.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : def;
}

void StoredSettings::SetInt(const std::string& key, int value) { impl_->Set(key, value); }
void StoredSettings::SetFloat(const std::string& key, float value) { impl_->Set(key, value); }
void StoredSettings::SetString(const std::string& key, std::string value) { impl_->Set(key, std::move(value)); }

void StoredSettings::DeleteKey(const std::string& key) {
  if (impl_->values.erase(key) > 0) impl_->dirty.insert(key);
}

void StoredSettings::DeleteAll() {
  impl_->values.clear();
  impl_->dirty.clear();
  impl_->clearAll = true;
}

bool StoredSettings::Save() { return impl_->Save(); }

std::vector<StoredSettings::Entry> StoredSettings::List() const {
  std::vector<Entry> out;
  out.reserve(impl_->values.size());
  for (const auto& [key, value] : impl_->values) out.push_back(Entry{key, TypeOf(value), FormatValue(value)});
  return out;
}

const char* StoredSettings::TypeName(Type type) {
  switch (type) {
    case Type::Int: return "int";
    case Type::Float: return "float";
    case Type::Text: return "text";
  }
  return "unknown";
}

bool StoredSettings::IsPersistent() const { return impl_->mode == Impl::Mode::File; }
bool StoredSettings::HasPendingChanges() const { return impl_->HasPending(); }
const std::string& StoredSettings::Path() const { return impl_->path; }

}  // namespace eng
