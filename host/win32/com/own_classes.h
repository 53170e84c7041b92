// The program's own IBasePlugin and ISettings classes. They do nothing: they
// exist so the two contracts stand in the host's type library, where plug-in
// and settings-module authors refer to them.
#pragma once
#include "contracts/com/object.h"
#include "contracts/vesk_contract.h"

namespace vesk {

class IBasePlugin final : public com::Dual<IBasePlugin, _IBasePlugin, &IID__IBasePlugin> {
 public:
  static constexpr const IID* Answers[] = {&IID__IBasePlugin};
  STDMETHODIMP StartPlugin(BSTR* Name, LONG* result) override;
  STDMETHODIMP StopPlugin() override;
  STDMETHODIMP Bang(BSTR Name, BSTR Arguments) override;
  STDMETHODIMP get_InstanceName(BSTR* result) override;
  STDMETHODIMP get_PluginName(BSTR* result) override;
  STDMETHODIMP get_Copyright(BSTR* result) override;
  STDMETHODIMP get_Version(BSTR* result) override;
  STDMETHODIMP get_Description(BSTR* result) override;
};

class ISettings final : public com::Dual<ISettings, _ISettings, &IID__ISettings> {
 public:
  static constexpr const IID* Answers[] = {&contract::IID_ISettings_v0, &IID__ISettings};
  STDMETHODIMP InitSettings(BSTR* command) override;
  STDMETHODIMP SetKey(BSTR sSection, BSTR sKey, VARIANT vntValue, VARIANT* result) override;
  STDMETHODIMP GetKey(BSTR sSection, BSTR sKey, BSTR* result) override;
  STDMETHODIMP DelKey(BSTR sSection, BSTR* sKey) override;
  STDMETHODIMP DelSection(BSTR sSection) override;
  STDMETHODIMP CreateSection(BSTR sSection) override;
  STDMETHODIMP GetSections(SAFEARRAY** result) override;
  STDMETHODIMP GetKeys(BSTR sSection, SAFEARRAY** result) override;
};

}  // namespace vesk
