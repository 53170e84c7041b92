#include "host/win32/register_component.h"

#include <windows.h>

#include "host/win32/com/fault_guard.h"
#include "runtime/win32/ansi_text.h"

namespace vesk::win32 {

namespace {
// The worker's start routine: the export inside the guard, so that a module
// that crashes while it registers ends its worker and not the host. Nothing
// else of the host runs on that thread, COM initialisation included. The exit
// code (the export's result, or the exception that ended it) is never read.
DWORD WINAPI runExport(void* entry) {
  auto export_ = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(entry);
  auto call = [export_]() -> HRESULT { return export_(); };
  Fault fault;
  const HRESULT hr = callContained(call, fault);
  return fault.caught ? fault.code : DWORD(hr);
}

const char* exportName(int32_t regFunction) {
  switch (regFunction) {
    case 1: return "DllRegisterServer";
    case 2: return "DllUnregisterServer";
    default: return nullptr;
  }
}
}  // namespace

int32_t RegisterComponent(const Text& fileName, int32_t regFunction) {
  if (fileName.empty()) return registration::Done;
  HMODULE module = LoadLibraryA(toAnsi(fileName).c_str());
  if (!module) return registration::CannotLoad;
  const char* name = exportName(regFunction);
  FARPROC entry = name ? GetProcAddress(module, name) : nullptr;
  if (!entry) {
    FreeLibrary(module);
    return registration::NoExport;
  }
  DWORD threadId = 0;
  HANDLE worker = CreateThread(nullptr, 0, &runExport, reinterpret_cast<void*>(entry), 0, &threadId);
  if (!worker) {
    // Nothing was registered: reporting success here would make the caller try
    // to create the class again as if it had been.
    FreeLibrary(module);
    return registration::Failed;
  }
  if (WaitForSingleObject(worker, registration::TimeLimitMs) == WAIT_OBJECT_0) {
    CloseHandle(worker);
    FreeLibrary(module);
    return registration::Done;
  }
  // The worker may still run inside the module: leave both alone for good.
  CloseHandle(worker);
  return registration::Failed;
}

}  // namespace vesk::win32
