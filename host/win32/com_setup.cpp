#include "host/win32/com_setup.h"

#include <windows.h>
#include <objbase.h>

#include "host/win32/com/host_classes.h"
#include "host/core/host_state.h"
#include "runtime/win32/module_path.h"
#include "runtime/win32/wide_text.h"

namespace vesk::win32 {

void startComServer(Host& host) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  setHostState(&host);
  // Written at every start, so the entries name the copy that runs.
  registerHostEntries(wideString(modulePath()));
  serveHostClasses();
}

void stopComServer() { revokeHostClasses(); }

}  // namespace vesk::win32
