// Objects the host creates by programmatic identifier: plug-ins and the
// settings module, in-process or from a local server.
#pragma once
#include <memory>

#include "contracts/com/holders.h"
#include "host/core/host.h"

namespace vesk {

// Creates "<progId>" asking for `iid`, as CoCreateInstance with
// CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER would; an in-process module's
// DllGetClassObject and its factory's CreateInstance are called by the host
// itself, contained. Throws Error: 429 when no class is registered under the
// identifier, 13 when the object does not offer `iid`, 91 when creation
// succeeds without an object, crashError(who, step) when the module crashes,
// else the failure's own number.
com::ComPtr<IUnknown> createObject(const Text& progId, REFIID iid, TextView who);

// "<module>.CPlugin" as _IBasePlugin.
PluginRef createPlugin(const Text& progId);
// "settings.CSettings" (or another identifier) as _ISettings.
std::unique_ptr<SettingsStore> createSettings(const Text& progId = u"settings.CSettings");

}  // namespace vesk
