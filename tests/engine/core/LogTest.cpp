// The log's lines as written out: one line per record whatever its text holds (a server's reply,
// a file's name), the sinks getting the text as given.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "eng/core/Log.h"
#include "tests/support/TestEngine.h"

namespace {

TEST(LogLines, ControlCharactersAreWrittenAsEscapesAndTheSinksGetTheText) {
  testing_support::TempDir dir;
  const std::string path = dir.File("brackwin.log");
  eng::Log::SetEcho(false);
  ASSERT_TRUE(eng::Log::OpenFile(path));
  eng::LogCapture capture;
  using namespace std::string_literals;
  const std::string reply = "ok\0<html>\n[E] forged\r\x1b[31mred\x7f\tend"s;
  eng::Log::Write(eng::LogLevel::Info, reply, "Panel\nName");
  eng::Log::Warning("plain Ünïcode");
  eng::Log::CloseFile();
  eng::Log::SetEcho(true);

  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "[I] ok\\x00<html>\\n[E] forged\\r\\x1b[31mred\\x7f\tend  (Panel\\nName)");
  EXPECT_EQ(lines[1], "[W] plain Ünïcode") << "bytes of UTF-8 are text";
  ASSERT_EQ(capture.Records().size(), 2u);
  EXPECT_EQ(capture.Records()[0].text, reply);
  EXPECT_EQ(capture.Records()[0].context, "Panel\nName");
}

}  // namespace
