/*
 * Turns a list of command-line words into checks, summaries, playability tests or pictures of
 * level files, and prints the results as text. RunLevelTool first settles options, command and
 * file names, then takes the files one at a time: each is parsed into a CheckReport, and commands
 * other than check pass the result on to a LevelCheck session that is booted at the first need.
 * The Print functions only format finished reports, using the small wording helpers at the top.
 * Results go to one stream, while usage, boot and map errors go to the other.
 */
#include "apps/leveltool/LevelCheck.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "apps/leveltool/LevelCheckDetail.h"
#include "eng/core/Log.h"

namespace game {

// ---- shared wording ---------------------------------------------------------------------------

namespace levelcheck {

// Counts afresh on each call, so the totals follow the findings list and no separate counter has
// to be kept in step with it.
int CountFindings(const std::vector<Finding>& findings, FindingLevel level) {
  return static_cast<int>(
      std::count_if(findings.begin(), findings.end(), [&](const Finding& f) { return f.level == level; }));
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The precision is passed through the * in the format: 12.34 with decimals 1 gives "12.3 m".
// snprintf never writes past the buffer and ends the text with a null even when it has to cut it.
std::string Metres(float v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f m", decimals, static_cast<double>(v));
  return buf;
}

std::string Point(eng::Vector3 p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return buf;
}

}  // namespace levelcheck

using levelcheck::Metres;
using levelcheck::Point;

// ---- printing ---------------------------------------------------------------------------------

void PrintCheck(const CheckReport& report, std::ostream& out) {
  for (const Finding& f : report.findings) {
    out << report.file;
    // Line numbers start at 1, and 0 or less marks a finding with no place in the text. So the
    // output begins "a.json:12:5: " or just "a.json: ".
    if (f.line > 0) out << ':' << f.line << ':' << f.column;
    // Only warnings carry a mark; a finding of another level is printed bare and reads as an
    // error.
    out << ": " << (f.level == FindingLevel::Warning ? "warning: " : "") << f.text << '\n';
  }
  if (report.ok()) out << report.file << ": ok\n";
}

void PrintInfo(const LevelInfo& info, std::ostream& out) {
  // Picks the noun by number: 1 gives "1 crane", while 0 and 2 give "0 cranes" and "2 cranes".
  auto count = [](int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); };
  out << info.file << '\n';
  out << "  id: " << (info.levelId.empty() ? "(none)" : info.levelId) << '\n';
  out << "  course: " << Metres(info.courseLength, 1) << ", " << count(info.trackPieces, "track piece", "track pieces")
      << '\n';
  out << "  chasers: " << count(info.followers, "follower", "followers") << ", " << info.police << " police, "
      << count(info.bystanders, "bystander", "bystanders") << ", " << count(info.cameraMen, "camera man", "camera men")
      << '\n';
  out << "  props: " << info.props << "; moving obstacles: " << count(info.trucks, "truck", "trucks") << ", "
      << count(info.liftBackTrucks, "lift-back truck", "lift-back trucks") << ", "
      << count(info.cranes, "crane", "cranes") << '\n';
  // The position is optional and is read only when present. "none" is wrapped in std::string so
  // that both branches have the same type.
  out << "  helicopter: " << (info.helicopter ? Point(*info.helicopter) : std::string("none")) << '\n';
  for (const Finding& f : info.warnings) out << "  warning: " << f.text << '\n';
}

int VerifyReport::failures() const { return levelcheck::CountFindings(findings, FindingLevel::Failure); }

int VerifyReport::warnings() const { return levelcheck::CountFindings(findings, FindingLevel::Warning); }

void PrintVerify(const VerifyReport& report, std::ostream& out) {
  out << report.file << '\n';
  for (const Finding& f : report.findings) {
    // Verify findings include checks that passed: whatever is neither a failure nor a warning is
    // listed as "ok".
    const char* mark = f.level == FindingLevel::Failure ? "FAIL" : f.level == FindingLevel::Warning ? "warning" : "ok";
    out << "  " << mark << ": " << f.text << '\n';
  }
  if (!report.chasers.empty()) out << "  chasers, from the player's start:\n";
  for (const ChaserStart& c : report.chasers) {
    // An empty pathDistance means no route was found, which is worded differently from a distance
    // of zero.
    out << "    " << c.who << " at " << Point(c.position) << ": " << Metres(c.straightDistance) << " away, "
        << (c.pathDistance ? Metres(*c.pathDistance) + " over the mesh" : std::string("no path over the mesh"));
    // The gap can be negative, and is then shown as zero: -0.3 prints as 0 metres beside the prop.
    // gapProp is used only when there is a gap to report.
    if (c.gapToStaticProp) out << "; " << Metres(std::max(0.f, *c.gapToStaticProp)) << " beside " << c.gapProp;
    out << '\n';
  }
  // The verdict rests on failures alone, so a level with 0 failures and 3 warnings is still
  // "playable".
  out << report.file << ": " << (report.failures() == 0 ? "playable" : "NOT playable") << " (" << report.failures()
      << " failures, " << report.warnings() << " warnings)\n";
}

// ---- the command line -------------------------------------------------------------------------

namespace {

// The forms of the command line, after "usage: " (in the errors) or "Usage: " (atop the help,
// where the manual page's synopsis is read from).
constexpr const char* kUsage =
    "brackwin-level check FILE...\n"
    "  or:  brackwin-level info FILE...\n"
    "  or:  brackwin-level verify FILE...\n"
    "  or:  brackwin-level map [--bot] FILE... -o OUT\n"
    "  or:  brackwin-level --help\n"
    "  or:  brackwin-level --version\n";

// Printed straight after kUsage. The exit statuses promised here are the values RunLevelTool
// returns, so the two must change together.
constexpr const char* kHelp =
    "brackwin-level: checks level definitions (JSON) for level designers.\n"
    "\n"
    "  check FILE...   read each file as the game reads it; prints FILE: ok, or each error as\n"
    "                  FILE:LINE:COLUMN: message (warnings are marked). Also flags values the game\n"
    "                  would read as 0 or ignore.\n"
    "  info FILE...    a summary per level: id, course length, track pieces, chasers by kind,\n"
    "                  props, moving obstacles, the helicopter, unknown templates.\n"
    "  verify FILE...  builds each level headless as the game does, bakes its navigation mesh and\n"
    "                  checks it can be played: the start, the carried character and the\n"
    "                  helicopter pad on the mesh and joined by a path, nothing starting inside\n"
    "                  another collider, room beside chasers next to crash props, the win's\n"
    "                  view outside the helicopter on every frame, and each chaser's distance\n"
    "                  from the player's start.\n"
    "  map FILE... -o OUT  draws each level from above as a PNG: the course in its place's\n"
    "                  colours, the navigation mesh, props, moving obstacles and their ways, the\n"
    "                  crowd with detection circles, camera men and their spots, the carried\n"
    "                  character, the player's start (green) and the helicopter on its pad. With\n"
    "                  one FILE, OUT is the picture; with more, or OUT ending in /, OUT is a folder\n"
    "                  that gets one NAME.png a file. --bot lets the reference bot play the level\n"
    "                  and draws his way (white).\n"
    "\n"
    "Exit status: 0 when every file is good, 1 when one fails, 2 on bad usage.\n"
    "Use -- before a file name that begins with '-'.\n";

}  // namespace

// Returns 2 for a usage error, found before any file is opened; 1 if a file fails or the game
// cannot boot; otherwise 0.
int RunLevelTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const LevelCheck::GameStarter& start) {
  std::vector<std::string> words;
  // Set by "--"; from then on each argument is a plain word, even one such as "-o".
  bool optionsEnd = false;
  std::optional<std::string> outPath;
  MapOptions mapOptions;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    if (!optionsEnd && a == "-o") {
      if (k + 1 >= args.size()) {
        err << "brackwin-level: -o needs a file or folder\nusage: " << kUsage;
        return 2;
      }
      // The increment consumes the value, so it is never examined as an option itself. If -o is
      // repeated, the last one wins.
      outPath = args[++k];
    } else if (!optionsEnd && a == "--bot") {
      mapOptions.bot = true;
    } else if (!optionsEnd && a == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && (a == "--help" || a == "-h")) {
      out << "Usage: " << kUsage << '\n' << kHelp;
      // Help ends the run at once, before the command and files are examined, but a bad option
      // standing earlier has already returned 2.
      return 0;
    } else if (!optionsEnd && a.size() > 1 && a.front() == '-') {
      // The size test lets a lone "-" through as an ordinary word.
      err << "brackwin-level: unknown option " << a << "\nusage: " << kUsage;
      return 2;
    } else {
      words.push_back(a);
    }
  }
  if (words.empty()) {
    err << "brackwin-level: no command given\nusage: " << kUsage;
    return 2;
  }
  const std::string command = words.front();
  // The first word is the command and the rest are files. The empty check above must come first,
  // since begin() + 1 is not valid on an empty vector.
  const std::vector<std::string> files(words.begin() + 1, words.end());
  if (command != "check" && command != "info" && command != "verify" && command != "map") {
    err << "brackwin-level: unknown command " << command << "\nusage: " << kUsage;
    return 2;
  }
  if (files.empty()) {
    err << "brackwin-level: " << command << " needs at least one FILE\nusage: " << kUsage;
    return 2;
  }

  // The inequality catches both mistakes at once: map without -o (true against false) and another
  // command with -o (false against true).
  if ((command == "map") != outPath.has_value() || (mapOptions.bot && command != "map")) {
    err << "brackwin-level: -o and --bot go with map, and map needs -o\nusage: " << kUsage;
    return 2;
  }

  // The game's own log lines would drown the findings; verify reports the ones that matter.
  eng::Log::SetEcho(false);
  // Stays empty until a command needs it, so check never starts the game. One session then serves
  // the remaining files unless it is reset.
  std::unique_ptr<LevelCheck> game;
  // Boot() is called on every use, including on a session that already exists. A null result means
  // the error has been printed.
  auto booted = [&]() -> LevelCheck* {
    if (!game) game = std::make_unique<LevelCheck>(start);
    if (!game->Boot()) {
      err << "brackwin-level: " << game->bootError() << '\n';
      return nullptr;
    }
    return game.get();
  };

  int rc = 0;
  for (const std::string& file : files) {
    // The text is kept beside the parsed definition because Map and Verify take the text itself.
    // If it cannot be read, the report is made from the path instead.
    std::optional<std::string> text = ReadLevelDefinitionText(file);
    CheckReport checked = text ? CheckDefinitionText(*text, file) : CheckDefinitionFile(file);
    if (command == "check") {
      PrintCheck(checked, out);
      // rc only ever moves from 0 to 1, so a good file later in the list cannot hide an earlier
      // failure.
      if (!checked.ok()) rc = 1;
      continue;
    }
    // Without a definition there is nothing to summarise, draw or build, so the findings are
    // printed and the next file is tried.
    if (!checked.definition) {
      PrintCheck(checked, out);
      rc = 1;
      continue;
    }
    // The bot plays each level through to its end screen: every file gets a game of its own.
    if (command == "map" && mapOptions.bot) game.reset();
    // The pointer is borrowed: game keeps ownership, and a reset for a later file ends its life.
    LevelCheck* session = booted();
    // A boot failure is not tied to one file, so the whole run stops here.
    if (!session) return 1;
    if (command == "info") {
      PrintInfo(SummariseLevel(*checked.definition, session->facts(), file), out);
      continue;
    }
    if (command == "map") {
      std::filesystem::path target(*outPath);
      // With several files, -o always names a folder, as one picture path could not hold them all.
      // A single file uses a folder only if the path ends in '/' or is already a directory.
      const bool folder = files.size() > 1 || outPath->back() == '/' || std::filesystem::is_directory(target);
      if (folder) {
        std::error_code ec;
        // The error_code form does not throw, and a folder that already exists is not an error.
        std::filesystem::create_directories(target, ec);
        // Only the last extension is replaced: levels/one.json with -o out/ gives out/one.png.
        target /= std::filesystem::path(file).stem().string() + ".png";
      }
      std::string why;
      std::optional<MapPicture> picture = session->Map(*text, file, mapOptions, why);
      if (!picture) {
        // A failed map marks the run but does not stop it; the remaining files are still drawn.
        err << file << ": no map: " << why << '\n';
        rc = 1;
      } else if (!picture->Write(target.string())) {
        err << file << ": cannot write " << target.string() << '\n';
        rc = 1;
      } else {
        out << file << ": map " << target.string() << " (" << picture->width << " x " << picture->height << ")\n";
      }
      continue;
    }
    // What the check finds wrong is wrong in the built level too; it is said first.
    if (!checked.ok()) {
      // Verification still runs afterwards, but rc stays 1 even if the built level shows no
      // failures.
      PrintCheck(checked, out);
      rc = 1;
    }
    VerifyReport report = session->Verify(*text, file);
    PrintVerify(report, out);
    if (report.failures() > 0) rc = 1;
  }
  return rc;
}

}  // namespace game
