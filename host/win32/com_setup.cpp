#include "host/win32/com_setup.h"

#include <windows.h>
#include <objbase.h>

namespace vesk::win32 {

void StartComServer(Host&) { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

std::unique_ptr<SettingsStore> CreateSettingsModule() { throw standardError(errors::CantCreateObject); }

PluginRef CreatePluginObject(const Text&) { throw standardError(errors::CantCreateObject); }

}  // namespace vesk::win32
