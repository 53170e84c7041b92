#include "host/core/shell_limits.h"

namespace vesk {

namespace {
bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isSchemeCharacter(char16_t c) {
  return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}
}  // namespace

bool hasUrlScheme(TextView file) {
  if (file.empty() || !isAsciiLetter(file[0])) return false;
  size_t at = 1;
  while (at < file.size() && isSchemeCharacter(file[at])) ++at;
  return at >= 2 && at < file.size() && file[at] == u':';
}

bool shellTakes(TextView file, size_t fileBytes, size_t folderBytes) {
  const bool fileUrl = file.size() >= 5 && equalsNoCase(file.substr(0, 5), u"file:");
  if (hasUrlScheme(file) && !fileUrl) return fileBytes <= LongestShellUrl;
  return fileBytes + folderBytes <= LongestShellPath;
}

}  // namespace vesk
