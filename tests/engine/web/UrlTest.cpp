// Address helpers: what a value and a path become once encoded, which names stay below a base
// folder, and which addresses the web layer accepts at all.
#include <gtest/gtest.h>

#include <string>

#include "eng/web/Url.h"

namespace {

// Runs tables of literal inputs through the address helpers and compares the exact result. Every
// table check prints its input on failure, which identifies the row, since all rows share one
// assertion.
struct Case {
  std::string in, out;
};

// Encoding works byte by byte and is not idempotent: the '%' of "..%2F" becomes "%25", giving
// "..%252F", and a two-byte character yields two escapes.
TEST(UrlTest, EncodeKeepsOnlyUnreservedBytes) {
  const Case cases[] = {
      {"com.velmor.brackwin", "com.velmor.brackwin"},
      {"A-z_0.9~", "A-z_0.9~"},
      {"a b/c?d#e&f=g", "a%20b%2Fc%3Fd%23e%26f%3Dg"},
      {"..%2F", "..%252F"},
      {"\xc3\xa9\n", "%C3%A9%0A"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::Url::Encode(c.in), c.out) << "input \"" << c.in << "\"";
}

TEST(UrlTest, EncodePathKeepsThePathButNotQueryOrFragment) {
  const Case cases[] = {
      {"pics/game 1.png", "pics/game%201.png"},
      {"a%20b.png", "a%20b.png"},  // an escape already made stays as it is
      {"100%.png", "100%25.png"},  // a lone '%' does not
      {"%4", "%254"},
      {"x.png?size=big#top", "x.png%3Fsize=big%23top"},
      {"@host:1/!$&'()*+,;=", "@host:1/!$&'()*+,;="},
      {"<>\"\\^`{|}", "%3C%3E%22%5C%5E%60%7B%7C%7D"},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::Url::EncodePath(c.in), c.out) << "input \"" << c.in << "\"";
}

// A name from outside appended to a base folder: what may reach another path of the server,
// written plainly or with escapes, and names that only look like it.
TEST(UrlTest, StaysBelowRefusesPathsThatLeaveTheBase) {
  const std::pair<const char*, bool> cases[] = {
      {"pic.png", true},
      {"pics/game 1.png", true},
      {"", true},
      {"a..b.png", true},
      {"..png", true},
      {"pics/.hidden.png", true},
      {"a%20b.png", true},
      {"100%.png", true},
      {"../api/v1/getpromo/other", false},
      {"pics/../../admin", false},
      {"pics/..", false},
      {"..", false},
      {"./pic.png", false},
      {"pics/./pic.png", false},
      {"/etc/passwd", false},
      {"//other.host/x.png", false},
      {"%2e%2e/admin", false},
      {"%2E%2e%2Fadmin", false},
      {".%2e/admin", false},
      {"%2fadmin", false},
      {"..\\admin", false},
      {"\\admin", false},
      {"pics%5c..%5cadmin", false},
      {"pic.png?user=1", false},
      {"pic.png%3Fuser=1", false},
      {"pic.png#top", false},
      {"pic.png%23top", false},
      {"pic\npng", false},
      {"pic%00.png", false},
      {"pic%7f.png", false},
  };
  for (auto [path, ok] : cases) EXPECT_EQ(eng::Url::StaysBelow(path), ok) << "path \"" << path << "\"";
}

// The scheme may be in either case, and a user name or port does not stand in for a host. A space,
// control character or non-ASCII byte rejects the address.
TEST(UrlTest, OnlyHttpAndHttpsWithAHostAreWebAddresses) {
  const std::pair<const char*, bool> cases[] = {
      {"http://example.org", true},
      {"HTTPS://example.org/a?b#c", true},
      {"http://127.0.0.1:8080/x", true},
      {"https://user@example.org/", true},
      {"http://", false},
      {"http:///path", false},
      {"http://:80/", false},
      {"https://user@/x", false},
      {"ftp://example.org/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"example.org", false},
      {" http://example.org", false},
      {"http://example.org/a b", false},
      {"http://example.org/\n", false},
      {"http://ex\xc3\xa4mple.org/", false},
      {"", false},
  };
  for (auto [url, ok] : cases) EXPECT_EQ(eng::Url::IsHttp(url), ok) << "address \"" << url << "\"";
}

TEST(UrlTest, TrimTrailingSlashes) {
  EXPECT_EQ(eng::Url::TrimTrailingSlashes("https://a.org//"), "https://a.org");
  EXPECT_EQ(eng::Url::TrimTrailingSlashes("https://a.org/x"), "https://a.org/x");
  // Nothing is kept back for a lone slash: the result may be empty.
  EXPECT_EQ(eng::Url::TrimTrailingSlashes("/"), "");
}

}  // namespace
