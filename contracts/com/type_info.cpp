#include "contracts/com/type_info.h"

#include <cstring>
#include <map>

#include "contracts/com/holders.h"
#include "contracts/vesk_contract.h"
#include "runtime/win32/module_path.h"
#include "runtime/win32/wide_text.h"

namespace vesk::com {

namespace {
struct GuidLess {
  bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }
};

// Leaked on purpose: type infos are served until the process or module ends.
std::map<GUID, ITypeInfo*, GuidLess>& cache() {
  static auto* map = new std::map<GUID, ITypeInfo*, GuidLess>;
  return *map;
}

TYPEKIND kindOf(ITypeInfo* info) {
  TypeAttr attr(info);
  return SUCCEEDED(info->GetTypeAttr(attr.put())) ? attr->typekind : TKIND_INTERFACE;
}
}  // namespace

ITypeLib* veskTypeLib() {
  static ITypeLib* library = [] {
    ITypeLib* lib = nullptr;
    // The library rides in the module this code is linked into (exe or DLL).
    static const char here = 0;
    const Text module = modulePath(&here);
    if (FAILED(LoadTypeLibEx(wide(module), REGKIND_NONE, &lib))) {
      lib = nullptr;
      if (FAILED(LoadRegTypeLib(LIBID_vesk, contract::LibraryMajor, contract::LibraryMinor, 0, &lib))) lib = nullptr;
    }
    return lib;
  }();
  return library;
}

ITypeInfo* interfaceTypeInfo(REFIID iid) {
  auto& map = cache();
  if (auto it = map.find(iid); it != map.end()) return it->second;
  ITypeLib* lib = veskTypeLib();
  if (!lib) return nullptr;
  ComPtr<ITypeInfo> info;
  if (FAILED(lib->GetTypeInfoOfGuid(iid, info.put()))) return nullptr;
  // A dual interface is listed as its dispatch view; the vtable view is its
  // implemented type -1.
  if (kindOf(info.get()) == TKIND_DISPATCH) {
    HREFTYPE ref = 0;
    ComPtr<ITypeInfo> vtable;
    if (SUCCEEDED(info->GetRefTypeOfImplType(UINT(-1), &ref)) && SUCCEEDED(info->GetRefTypeInfo(ref, vtable.put())))
      info = vtable;
  }
  ITypeInfo* kept = info.detach();
  map.emplace(iid, kept);
  return kept;
}

}  // namespace vesk::com
