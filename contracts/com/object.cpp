/*
 * Holds the module's count of live objects and locks, and the shared checks behind every Dual
 * object's QueryInterface and Invoke.
 */
#include "contracts/com/object.h"

namespace vesk::com {

namespace {
LONG liveInModule = 0;
}

void moduleAddRef() { InterlockedIncrement(&liveInModule); }
void moduleRelease() { InterlockedDecrement(&liveInModule); }
// Exchanging 0 for 0 changes nothing; it serves as an atomic read.
bool moduleInUse() { return InterlockedCompareExchange(&liveInModule, 0, 0) != 0; }

HRESULT queryInterface(IUnknown* main, std::span<const IID* const> answers, IUnknown* errorInfo, REFIID iid,
                       void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  IUnknown* found = nullptr;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
    // IUnknown always yields the same pointer, as COM's identity rule demands.
    found = main;
  } else if (IsEqualIID(iid, IID_ISupportErrorInfo)) {
    found = errorInfo;
  } else {
    for (const IID* answered : answers)
      if (IsEqualIID(iid, *answered)) found = main;
  }
  if (!found) return E_NOINTERFACE;
  found->AddRef();
  *out = found;
  return S_OK;
}

bool readableDispParams(const DISPPARAMS* params) {
  if (!params) return false;
  if (params->cArgs && !params->rgvarg) return false;
  // Named arguments are part of cArgs, so two named ones with cArgs of 1 are refused.
  if (params->cNamedArgs && (!params->rgdispidNamedArgs || params->cNamedArgs > params->cArgs)) return false;
  return true;
}

}  // namespace vesk::com
