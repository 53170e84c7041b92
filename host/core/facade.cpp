// The settings facade and the small operations of the host object that keep
// no table: truth words, numbers, version and the published desktop window.
#include "evaluator/evaluator.h"
#include "host/core/host.h"

namespace vesk {

SettingsStore& Host::settings() {
  if (!Settings) throw standardError(errors::ObjectNotSet);
  return *Settings;
}

Text Host::GetKey(const Text& s, const Text& k) { return ExpandVariables(settings().GetKey(s, k)); }

Text Host::GetKeyEx(const Text& s, const Text& k, const Text&) {
  Text value = GetKey(s, k);
  return value.empty() ? Text(u"0") : value;
}

Text Host::GetRawKey(const Text& s, const Text& k) { return settings().GetKey(s, k); }

bool Host::evalBool(const Text& what) {
  // The words are read afresh on every call: "bool1", "bool2", ... up to the
  // first empty one; with no "bool1" at all, "1" is the only truth word.
  SettingsStore& store = settings();
  std::vector<Text> words;
  for (int64_t n = 1;; ++n) {
    Text word = store.GetKey(u"vesk", u"bool" + decimal(n));
    if (word.empty()) break;
    words.push_back(lower(word));
  }
  if (words.empty()) words.push_back(u"1");
  const Text wanted = lower(what);
  for (const Text& w : words)
    if (w == wanted) return true;
  return false;
}

// One evaluator per call; its error code stays with it: a failed evaluation
// hands back whatever value it ended with.
double Host::evalNum(const Text& what) {
  Evaluator evaluator;
  evaluator.Expression(what);
  return evaluator.Result();
}

Text Host::Version() { return decimal(VersionMajor) + u"." + decimal(VersionMinor); }

void Host::SetDesktop(int32_t hwnd) { DesktopWindow = hwnd; }

int32_t Host::GetDesktop() { return DesktopWindow ? DesktopWindow : platform_.DesktopWindow(); }

}  // namespace vesk
