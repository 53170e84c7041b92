// The host object. It keeps no state: every object is a view of the
// process-wide host (hostState()), whether Main, a plug-in or another program
// holds it. Every method runs inside comEdge, so a failure reaches the caller
// as a failed HRESULT with the error's number and description.
#pragma once
#include "contracts/com/object.h"
#include "contracts/vesk_contract.h"

namespace vesk {

class CServer final : public com::Dual<CServer, _CServer, &IID__CServer> {
 public:
  static constexpr const IID* Answers[] = {&contract::IID_CServer_v0, &contract::IID_CServer_v1,
                                           &contract::IID_CServer_v2, &contract::IID_CServer_v3,
                                           &contract::IID_CServer_v4, &IID__CServer};

  STDMETHODIMP Execute(BSTR* textline) override;
  STDMETHODIMP RegisterBang(BSTR* provider, BSTR* Name) override;
  STDMETHODIMP SetKey(BSTR sSection, BSTR sKey, VARIANT vntValue) override;
  STDMETHODIMP GetKey(BSTR sSection, BSTR sKey, BSTR* result) override;
  STDMETHODIMP DelKey(BSTR sSection, BSTR* vntKey) override;
  STDMETHODIMP DelSection(BSTR sSection) override;
  STDMETHODIMP CreateSection(BSTR sSection) override;
  STDMETHODIMP GetSections(SAFEARRAY** result) override;
  STDMETHODIMP evalNum(BSTR* what, double* result) override;
  STDMETHODIMP evalBool(BSTR* what, VARIANT_BOOL* result) override;
  STDMETHODIMP transparant(LONG* hwnd, LONG* color) override;
  STDMETHODIMP stretch(LONG* hwnd, BSTR* bmp, LONG* ctop, LONG* cbottom, LONG* cleft, LONG* cright) override;
  STDMETHODIMP LoadedPlugins(SAFEARRAY** result) override;
  STDMETHODIMP Version(BSTR* result) override;
  STDMETHODIMP skin(LONG* what) override;
  STDMETHODIMP LoadPlugin(BSTR* Name, BSTR* Plugin, LONG* result) override;
  STDMETHODIMP UnloadPlugin(BSTR* Name) override;
  STDMETHODIMP UnloadPlugins() override;
  STDMETHODIMP RegisterComponent(BSTR FileName, REGISTER_FUNCTIONS RegFunction, LONG* result) override;
  STDMETHODIMP SetDesktop(LONG* hwnd) override;
  STDMETHODIMP GetDesktop(LONG* result) override;
  STDMETHODIMP GetKeys(BSTR sSection, SAFEARRAY** result) override;
  STDMETHODIMP GetRawKey(BSTR sSection, BSTR sKey, BSTR* result) override;
  STDMETHODIMP GetKeyEx(BSTR sSection, BSTR sKey, BSTR sDefault, BSTR* result) override;

  // Late-bound LoadedPlugins is answered here: the type library's dispatcher
  // cannot convert an array of interface references.
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argError) override;
};

}  // namespace vesk
