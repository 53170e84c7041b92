/*
 * Turns rows of a class table into COM class factories, either handed out on request by class
 * identifier or registered with COM for a local server. A factory passes creation on to its row's
 * function. Factories and server locks count in the same module-wide counter as the objects, and
 * that counter decides whether the module may unload.
 */
#include "contracts/com/class_factory.h"

#include <new>

#include "contracts/com/object.h"

namespace vesk::com {

namespace {
class ClassFactory final : public IClassFactory {
 public:
  // A living factory keeps the module loaded, even before it has created an object; the destructor
  // gives that count back.
  explicit ClassFactory(const ClassEntry& entry) : entry_(entry) { moduleAddRef(); }
  ~ClassFactory() { moduleRelease(); }

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory)) return E_NOINTERFACE;
    AddRef();
    *out = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ULONG(InterlockedIncrement(&refs_)); }
  STDMETHODIMP_(ULONG) Release() override {
    const LONG n = InterlockedDecrement(&refs_);
    if (n == 0) delete this;
    return ULONG(n);
  }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Aggregation is refused because the row's creation function has no parameter for an outer
    // object.
    if (outer) return CLASS_E_NOAGGREGATION;
    return entry_.create(iid, out);
  }
  STDMETHODIMP LockServer(BOOL lock) override {
    if (lock)
      moduleAddRef();
    else
      moduleRelease();
    return S_OK;
  }

 private:
  ClassEntry entry_;
  LONG refs_ = 1;
};
}  // namespace

IClassFactory* newClassFactory(const ClassEntry& entry) { return new (std::nothrow) ClassFactory(entry); }

HRESULT getClassObject(std::span<const ClassEntry> table, REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  for (const ClassEntry& entry : table) {
    if (!IsEqualCLSID(clsid, *entry.clsid)) continue;
    IClassFactory* factory = newClassFactory(entry);
    if (!factory) return E_OUTOFMEMORY;
    // The factory starts with one reference and a successful query adds a second. Releasing the
    // first leaves the caller as sole owner, or destroys the factory when the query failed.
    const HRESULT hr = factory->QueryInterface(iid, out);
    factory->Release();
    return hr;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT canUnloadNow() { return moduleInUse() ? S_FALSE : S_OK; }

HRESULT ServedClasses::serve(std::span<const ClassEntry> table) {
  HRESULT first = S_OK;
  for (const ClassEntry& entry : table) {
    IClassFactory* factory = newClassFactory(entry);
    if (!factory) return E_OUTOFMEMORY;
    DWORD cookie = 0;
    const HRESULT hr = CoRegisterClassObject(*entry.clsid, factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    // Only successful registrations leave a cookie, so revoke never passes COM one it did not
    // issue.
    factory->Release();  // COM holds its own reference while registered
    if (SUCCEEDED(hr))
      cookies_.push_back(cookie);
    else if (SUCCEEDED(first))
      first = hr;
  }
  return first;
}

void ServedClasses::revoke() {
  for (DWORD cookie : cookies_) CoRevokeClassObject(cookie);
  // Emptying the list makes a second call harmless, such as the destructor's after an explicit
  // revoke.
  cookies_.clear();
}

}  // namespace vesk::com
