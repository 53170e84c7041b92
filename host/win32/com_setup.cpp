#include "host/win32/com_setup.h"

#include <windows.h>
#include <objbase.h>

#include <vector>

#include "host/win32/com/create_object.h"
#include "host/win32/com/host_classes.h"
#include "host/win32/com/host_state.h"

namespace vesk::win32 {

namespace {
std::wstring executablePath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  while (GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size())) >= buffer.size())
    buffer.resize(buffer.size() * 2);
  return buffer.data();
}
}  // namespace

void StartComServer(Host& host) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  setHostState(&host);
  // Written at every start, so the entries name the copy that runs.
  registerHostEntries(executablePath());
  serveHostClasses();
}

void StopComServer() { revokeHostClasses(); }

std::unique_ptr<SettingsStore> CreateSettingsModule() { return createSettings(u"settings.CSettings"); }

PluginRef CreatePluginObject(const Text& progId) { return createPlugin(progId); }

}  // namespace vesk::win32
