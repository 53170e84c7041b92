// The type library as the single source of dispatch: names, dispatch
// identifiers and argument conversion for late-bound callers all come from
// the interface's ITypeInfo, so late binding cannot drift from the vtable.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <string>

namespace vesk::com {

// Library "vesk", loaded once per module: from the TYPELIB resource of the
// module that holds this code (vesk.exe, each fixture DLL, each test), else
// the registered library 1.5. Null when neither is there. Not add-ref'd.
ITypeLib* veskTypeLib();

// The TKIND_INTERFACE view of a dual interface of the library (the one that
// describes the vtable), or null. Not add-ref'd; lives as long as the module.
ITypeInfo* interfaceTypeInfo(REFIID iid);

}  // namespace vesk::com
