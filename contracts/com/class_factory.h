// One class factory for every class of a module, over the module's table of
// {class identifier, creation function}: adding a class is one row.
#pragma once
#include <windows.h>
#include <unknwn.h>

#include <span>
#include <vector>

namespace vesk::com {

struct ClassEntry {
  const CLSID* clsid;
  HRESULT (*create)(REFIID iid, void** out);
};

// A new class factory for `entry` (reference count 1).
IClassFactory* newClassFactory(const ClassEntry& entry);

// DllGetClassObject over a module's table.
HRESULT getClassObject(std::span<const ClassEntry> table, REFCLSID clsid, REFIID iid, void** out);
// DllCanUnloadNow: S_OK when no object or lock of the module is alive.
HRESULT canUnloadNow();

// The classes a local server offers to COM (CoRegisterClassObject with
// CLSCTX_LOCAL_SERVER and REGCLS_MULTIPLEUSE); revoked when destroyed.
class ServedClasses {
 public:
  ServedClasses() = default;
  ServedClasses(const ServedClasses&) = delete;
  ServedClasses& operator=(const ServedClasses&) = delete;
  ~ServedClasses() { revoke(); }
  // Registers every row; returns the first failure (the other rows are
  // registered all the same).
  HRESULT serve(std::span<const ClassEntry> table);
  void revoke();

 private:
  std::vector<DWORD> cookies_;
};

}  // namespace vesk::com
