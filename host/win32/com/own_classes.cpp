#include "host/win32/com/own_classes.h"

#include "contracts/com/errors.h"
#include "contracts/com/results.h"

namespace vesk {

using com::comEdge;
using com::deref;

namespace {
HRESULT emptyText(BSTR* result) {
  return comEdge([&] { deref(result) = com::textResult(u""); });
}
HRESULT noArray(SAFEARRAY** result) {
  return comEdge([&] { deref(result) = nullptr; });
}
}  // namespace

STDMETHODIMP IBasePlugin::StartPlugin(BSTR*, LONG* result) {
  return comEdge([&] { deref(result) = 0; });
}
STDMETHODIMP IBasePlugin::StopPlugin() { return S_OK; }
STDMETHODIMP IBasePlugin::Bang(BSTR, BSTR) { return S_OK; }
STDMETHODIMP IBasePlugin::get_InstanceName(BSTR* result) { return emptyText(result); }
STDMETHODIMP IBasePlugin::get_PluginName(BSTR* result) { return emptyText(result); }
STDMETHODIMP IBasePlugin::get_Copyright(BSTR* result) { return emptyText(result); }
STDMETHODIMP IBasePlugin::get_Version(BSTR* result) { return emptyText(result); }
STDMETHODIMP IBasePlugin::get_Description(BSTR* result) { return emptyText(result); }

STDMETHODIMP ISettings::InitSettings(BSTR*) { return S_OK; }
STDMETHODIMP ISettings::SetKey(BSTR, BSTR, VARIANT, VARIANT* result) {
  return comEdge([&] { VariantInit(&deref(result)); });
}
STDMETHODIMP ISettings::GetKey(BSTR, BSTR, BSTR* result) { return emptyText(result); }
STDMETHODIMP ISettings::DelKey(BSTR, BSTR*) { return S_OK; }
STDMETHODIMP ISettings::DelSection(BSTR) { return S_OK; }
STDMETHODIMP ISettings::CreateSection(BSTR) { return S_OK; }
STDMETHODIMP ISettings::GetSections(SAFEARRAY** result) { return noArray(result); }
STDMETHODIMP ISettings::GetKeys(BSTR, SAFEARRAY** result) { return noArray(result); }

}  // namespace vesk
