// The program's COM side as Main and the platform see it: the apartment, the
// served classes, and the two outside objects the host creates by identifier.
#pragma once
#include <memory>

#include "host/core/host.h"

namespace vesk::win32 {

// Single-threaded apartment, the process-wide host that every CServer object
// is a view of, registration entries and class objects of the three public
// classes. Failures are ignored: the host runs on without them.
void StartComServer(Host& host);
// Takes the class objects back, so no client is handed to a host that ends.
void StopComServer();

// "settings.CSettings" asked for _ISettings. Throws Error (429 when no class is
// registered under the identifier).
std::unique_ptr<SettingsStore> CreateSettingsModule();

// "<module>.CPlugin" asked for _IBasePlugin. Throws Error as above.
PluginRef CreatePluginObject(const Text& progId);

}  // namespace vesk::win32
