// What vesk.exe offers to COM: registration entries and class objects of
// CServer, IBasePlugin and ISettings.
#pragma once
#include <windows.h>

#include <string>

namespace vesk {

// Writes the type library, interface, class and ProgID entries for the
// executable at `exePath` (HKCU, and HKLM where writable). Main calls it at
// every start, before serveHostClasses, so the entries always name the copy
// that runs. False when no entry could be written.
bool registerHostEntries(const std::wstring& exePath);

// CoRegisterClassObject (CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE) for the
// three classes; the first failure is returned, the rest still served.
HRESULT serveHostClasses();
void revokeHostClasses();

}  // namespace vesk
