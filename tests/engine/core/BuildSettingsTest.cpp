#include <gtest/gtest.h>

#include "eng/core/Application.h"

// Whatever the text, reading build settings gives the settings or an error naming the file and
// the place; it never throws (a number too large for a double once did, and ended the program).
TEST(BuildSettings, MalformedTextIsAnErrorWithItsPlace) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "build.json:1:1: malformed build settings"},
      {"{\n  \"a\": ,\n}", "build.json:2:8: malformed build settings"},
      {"[\"a\"]", "build.json:1:1: build settings must be one JSON object"},
      {"{\"a\": 1}", "build.json: setting \"a\" must be a text"},
      {"{\"a\": \"x\",\n \"b\": 1e400}", "build.json:2:7: malformed build settings (a number out of range)"},
      {"22222e2222222222222222222222222ka", "build.json:1:1: malformed build settings (a number out of range)"},
      {"{\"a\": [-1e999]}", "build.json:1:8: malformed build settings (a number out of range)"},
  };
  for (const Case& c : cases) {
    eng::BuildSettings::LoadResult r;
    ASSERT_NO_THROW(r = eng::BuildSettings::Parse(c.text, "build.json")) << c.text;
    EXPECT_FALSE(r.settings) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
  }
}

TEST(BuildSettings, ReadsEveryText) {
  auto r = eng::BuildSettings::Parse(R"({"makerSite": "https://example.org", "adAppKey": "k\u00e9"})", "build.json");
  ASSERT_TRUE(r.settings) << r.error;
  EXPECT_EQ(r.settings->Get("makerSite"), "https://example.org");
  EXPECT_EQ(r.settings->Get("adAppKey"), "k\xc3\xa9");
  EXPECT_EQ(r.settings->Get("privacyPolicy", "none"), "none");
}
