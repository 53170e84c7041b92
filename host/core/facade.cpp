#include "host/core/host.h"
#include "host/core/not_built.h"

namespace vesk {
SettingsStore& Host::settings() {
  if (!Settings) throw standardError(errors::ObjectNotSet);
  return *Settings;
}
Text Host::GetKey(const Text& s, const Text& k) { return ExpandVariables(settings().GetKey(s, k)); }
Text Host::GetKeyEx(const Text&, const Text&, const Text&) { notBuilt(u"GetKeyEx"); }
Text Host::GetRawKey(const Text& s, const Text& k) { return settings().GetKey(s, k); }
bool Host::evalBool(const Text&) { notBuilt(u"evalBool"); }
double Host::evalNum(const Text&) { notBuilt(u"evalNum"); }
Text Host::Version() { return decimal(VersionMajor) + u"." + decimal(VersionMinor); }
void Host::SetDesktop(int32_t hwnd) { DesktopWindow = hwnd; }
int32_t Host::GetDesktop() { return DesktopWindow ? DesktopWindow : platform_.DesktopWindow(); }
}  // namespace vesk
