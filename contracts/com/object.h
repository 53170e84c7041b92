// The one implementation of IUnknown, IDispatch and ISupportErrorInfo for
// every class of the project: a class derives from Dual<Self, Interface,
// &IID_Interface> and lists, once, the identifiers it answers besides
// IUnknown and IDispatch (its current interface and each earlier one):
//   static constexpr const IID* Answers[] = {&contract::IID_CServer_v0, ..., &IID__CServer};
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <span>

#include "contracts/com/type_info.h"

namespace vesk::com {

// Objects and locks alive in this module (for DllCanUnloadNow).
void moduleAddRef();
void moduleRelease();
bool moduleInUse();

// QueryInterface over a class's list of identifiers: IUnknown, IDispatch and
// each listed one give `main`; ISupportErrorInfo gives `errorInfo`.
HRESULT queryInterface(IUnknown* main, std::span<const IID* const> answers, IUnknown* errorInfo, REFIID iid,
                       void** out);

// Whether a caller's arguments to IDispatch can be read at all. The system's
// dispatcher reads them without looking, so a plug-in that passes a null
// array would take the whole host down.
bool readableDispParams(const DISPPARAMS* params);

template <class Self, class Interface, const IID* Primary>
class Dual : public Interface, public ISupportErrorInfo {
 public:
  Dual() { moduleAddRef(); }
  virtual ~Dual() { moduleRelease(); }
  Dual(const Dual&) = delete;
  Dual& operator=(const Dual&) = delete;

  Interface* primary() { return static_cast<Interface*>(this); }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    return queryInterface(primary(), Self::Answers, static_cast<ISupportErrorInfo*>(this), iid, out);
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ULONG(InterlockedIncrement(&refs_)); }
  STDMETHODIMP_(ULONG) Release() override {
    const LONG n = InterlockedDecrement(&refs_);
    if (n == 0) delete this;
    return ULONG(n);
  }

  // IDispatch, served by the interface's type info.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = interfaceTypeInfo(*Primary) ? 1 : 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    ITypeInfo* info = interfaceTypeInfo(*Primary);
    if (!info) return TYPE_E_ELEMENTNOTFOUND;
    info->AddRef();
    *out = info;
    return S_OK;
  }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (count && (!names || !ids)) return E_INVALIDARG;
    ITypeInfo* info = interfaceTypeInfo(*Primary);
    return info ? DispGetIDsOfNames(info, names, count, ids) : TYPE_E_ELEMENTNOTFOUND;
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                      UINT* argError) override {
    if (!readableDispParams(params)) return E_INVALIDARG;
    ITypeInfo* info = interfaceTypeInfo(*Primary);
    if (!info) return TYPE_E_ELEMENTNOTFOUND;
    return info->Invoke(primary(), id, flags, params, result, exception, argError);
  }

  // ISupportErrorInfo: every failure of the interface carries error info.
  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override {
    for (const IID* answered : Self::Answers)
      if (IsEqualIID(iid, *answered)) return S_OK;
    return S_FALSE;
  }

 private:
  LONG refs_ = 1;
};

// A new object of class T asked for `iid` (the creation function of a class
// factory row).
template <class T>
HRESULT createObject(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  T* object = new (std::nothrow) T();
  if (!object) return E_OUTOFMEMORY;
  const HRESULT hr = object->QueryInterface(iid, out);
  object->Release();
  return hr;
}

}  // namespace vesk::com
