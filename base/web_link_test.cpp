#include "base/web_link.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LinkCase {
  const char* url;
  bool safe;
};

TEST(LinkPolicy, JudgesTheTable) {
  const LinkCase cases[] = {
      {"http://www.example.com/", true},
      {"https://www.example.com/download/setup.exe", true},
      {"HTTP://WWW.EXAMPLE.COM/", true},
      {"HtTpS://example.com", true},
      {"http://example.com", true},
      {"http://example.com.", true},
      {"http://127.0.0.1:8080/x?a=1&b=2#top", true},
      {"http://[::1]:80/", true},
      {"http://[2001:db8::7]/", true},
      {"http://example.com/a%20b", true},
      {"http://example.com:65535/", true},
      {"http://example.com?q", true},
      {"http://example.com#f", true},
      {"http://my_host.example-1.com/~user/", true},
      // userinfo hides the real host
      {"https://good.example@evil.example", false},
      {"https://good.example@evil.example/", false},
      {"http://user:pass@example.com/", false},
      {"http://@example.com/", false},
      // other schemes and shell targets
      {"file:///C:/x", false},
      {"FILE:///C:/Windows/System32/calc.exe", false},
      {"\\\\host\\share\\x.exe", false},
      {"C:\\Windows\\System32\\calc.exe", false},
      {"calc.exe", false},
      {"ms-msdt:/id PCWDiagnostic /skip force", false},
      {"ms-msdt:-id", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com/", false},
      {"mailto:a@example.com", false},
      {"httpx://example.com/", false},
      {"http", false},
      {"", false},
      // malformed http addresses
      {"http:example.com", false},
      {"http:/example.com", false},
      {"http:\\\\example.com\\", false},
      {"http://", false},
      {"http:///path", false},
      {"http://:80/", false},
      {"http://./", false},
      {"http://a..b/", false},
      {"http://example.com:/", false},
      {"http://example.com:0/", false},
      {"http://example.com:65536/", false},
      {"http://example.com:123456/", false},
      {"http://example.com:8a/", false},
      {"http://[::1/", false},
      {"http://[::1]x/", false},
      {"http://[]/", false},
      {"http://exa%6dple.com/", false},
      {"http://example.com/%", false},
      {"http://example.com/%4", false},
      {"http://example.com/%zz", false},
      // blanks, controls and characters a URL never holds unescaped
      {" http://example.com/", false},
      {"http://example.com/ ", false},
      {"http://example.com/\t", false},
      {"http://exa mple.com/", false},
      {"http://example.com/a b", false},
      {"http://example.com/\r\nx", false},
      {"http://example.com/\x7f", false},
      {"http://example.com/\"--x", false},
      {"http://example.com/a\\b", false},
      {"http://example.com/<x>", false},
      {"http://example.com/a|b", false},
      {"http://example.com/`", false},
  };
  for (const LinkCase& c : cases) {
    EXPECT_EQ(IsSafeWebLink(c.url), c.safe) << "url: " << c.url;
  }
}

TEST(LinkPolicy, ControlCharactersAndZeroBytesAnywhere) {
  const std::string base = "http://example.com/path";
  for (int c = 0; c < 0x20; ++c) {
    for (std::size_t at : {std::size_t{0}, std::size_t{9}, base.size()}) {
      std::string url = base;
      url.insert(at, 1, static_cast<char>(c));
      EXPECT_FALSE(IsSafeWebLink(url)) << "byte " << c << " at " << at;
    }
  }
}

TEST(LinkPolicy, DoubleByteCharactersOnlyAfterTheHost) {
  // "下载" (download) in code page 936; its characters' trail bytes are not ASCII.
  EXPECT_TRUE(IsSafeWebLink("http://example.com/\xcf\xc2\xd4\xd8"));
  EXPECT_TRUE(IsSafeWebLink("http://example.com/?q=\xcf\xc2\xd4\xd8#\xcf\xc2"));
  // A character whose trail byte is 0x5C ("\") is a whole character, not a backslash.
  EXPECT_TRUE(IsSafeWebLink("http://example.com/\x81\x5c"));
  // A character whose trail byte is 0x7C ("|") likewise.
  EXPECT_TRUE(IsSafeWebLink("http://example.com/\xb0\x7c"));
  EXPECT_FALSE(IsSafeWebLink("http://\xcf\xc2\xd4\xd8.com/"));
  EXPECT_FALSE(IsSafeWebLink("http://example.com/\xcf"));      // lead byte at the end
  EXPECT_FALSE(IsSafeWebLink("http://example.com/\x80"));      // not a lead byte
  EXPECT_FALSE(IsSafeWebLink("http://example.com/\xff\xa1"));  // not a lead byte
  EXPECT_FALSE(IsSafeWebLink("http://example.com/\xcf\x20"));  // trail byte out of range
}

TEST(LinkPolicy, LengthLimit) {
  std::string url = "http://example.com/";
  url.append(kMaxWebLinkBytes - url.size(), 'a');
  EXPECT_TRUE(IsSafeWebLink(url));
  url.push_back('a');
  EXPECT_FALSE(IsSafeWebLink(url));
}

TEST(LinkPolicy, PortBoundaries) {
  EXPECT_TRUE(IsSafeWebLink("http://example.com:1/"));
  EXPECT_TRUE(IsSafeWebLink("http://example.com:00080/"));
  EXPECT_FALSE(IsSafeWebLink("http://example.com:000080/"));
  EXPECT_TRUE(IsSafeWebLink("http://[::1]:443"));
  EXPECT_FALSE(IsSafeWebLink("http://[::1]:"));
}

}  // namespace
