// Registration entries for classes, programmatic identifiers, interfaces and
// the type library. Written under HKEY_CURRENT_USER\Software\Classes, and also
// under HKEY_LOCAL_MACHINE\Software\Classes wherever that can be opened for
// writing: Wine's COM reads only the machine-wide classes.
#pragma once
#include <windows.h>

#include <string>

namespace vesk::com {

struct ClassRegistration {
  const CLSID* clsid;
  std::wstring progId;      // "<library>.<class>"
  std::wstring className;   // the key's default value
  // The DLL that serves the class (InprocServer32); empty for a class that
  // only a running program serves (CoRegisterClassObject). Such a class gets
  // no server command line, and one left by an earlier registration is
  // removed: COM then never starts a program for it.
  std::wstring serverPath;
  const GUID* typeLib = nullptr;
  std::wstring version;     // the library version as "major.minor" (with typeLib)
};

// Writes the class's CLSID and ProgID entries; false when no root took them.
bool registerClass(const ClassRegistration& entry);
// Removes them again (ignores what is not there).
void unregisterClass(const CLSID& clsid, const std::wstring& progId);

// TypeLib\{libid}\<version>\0\win32 = path, with description, FLAGS, HELPDIR.
bool registerTypeLib(const GUID& libid, const std::wstring& version, const std::wstring& description,
                     const std::wstring& path);
// Interface\{iid} = name, marshalled by the type library marshaler.
bool registerInterface(const IID& iid, const std::wstring& name, const GUID& libid, const std::wstring& version);

std::wstring guidText(const GUID& guid);  // "{XXXXXXXX-...}"

}  // namespace vesk::com
