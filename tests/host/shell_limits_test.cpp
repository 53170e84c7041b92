// Which texts go to the shell as URLs, and how long each kind may be.
#include <gtest/gtest.h>

#include "host/core/shell_limits.h"

namespace vesk {
namespace {

TEST(ShellLimitsTest, UrlSchemes) {
  struct Case {
    const char16_t* file;
    bool url;
  } cases[] = {
      {u"http://example.com/", true},
      {u"HTTPS://example.com/", true},
      {u"mailto:someone@example.com", true},
      {u"ab:", true},  // two characters are a scheme
      {u"c++:x", true},
      {u"svn+ssh://host/repo", true},
      {u"x-my.app1:run", true},
      {u"file:///C:/x.txt", true},
      {u"C:x.txt", false},  // one letter is a drive
      {u"c:", false},
      {u"C:/x/y.exe", false},
      {u"1ab:x", false},  // a scheme begins with a letter
      {u"+ab:x", false},
      {u"http", false},
      {u"http//example.com", false},
      {u":x", false},
      {u"", false},
      {u"my app:x", false},
      {u"dir/http://x", false},
      {u"www.example.com", false},
      {u"h\u00e9llo:x", false},  // ASCII letters only
      {u"\uff48\uff54:x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(hasUrlScheme(c.file), c.url) << toUtf8(c.file);
}

TEST(ShellLimitsTest, PathsAndUrlsHaveTheirOwnLimits) {
  struct Case {
    const char16_t* file;
    size_t fileBytes, folderBytes;
    bool taken;
  } cases[] = {
      // Paths: file and folder together.
      {u"app.exe", 259, 0, true},
      {u"app.exe", 260, 0, false},
      {u"app.exe", 200, 59, true},
      {u"app.exe", 200, 60, false},
      {u"C:x.txt", 260, 0, false},
      {u"", 0, 0, true},
      // URLs: the file alone; a folder beside it does not count.
      {u"http://example.com/?q=", 600, 0, true},
      {u"http://example.com/?q=", 983, 0, true},
      {u"http://example.com/?q=", 984, 0, false},
      {u"http://example.com/?q=", 100, 40000, true},
      {u"mailto:a@example.com", 983, 0, true},
      // The shell turns a file URL into a path.
      {u"file:///C:/x.txt", 259, 0, true},
      {u"file:///C:/x.txt", 260, 0, false},
      {u"FILE:x", 300, 0, false},
      {u"files:x", 300, 0, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shellTakes(c.file, c.fileBytes, c.folderBytes), c.taken)
        << toUtf8(c.file) << " " << c.fileBytes << "+" << c.folderBytes;
}

}  // namespace
}  // namespace vesk
