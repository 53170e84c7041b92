/*
 * Answers the plug-in and settings contracts with success and neutral results: zero, empty text,
 * an empty variant or no array. Input is ignored, and names or keys passed by reference keep their
 * values.
 */
#include "host/win32/com/own_classes.h"

namespace vesk {

namespace {
HRESULT emptyText(BSTR* result) {
  // A new zero-length BSTR, which the caller frees; a null result pointer is skipped and the call
  // still succeeds.
  if (result) *result = SysAllocString(L"");
  return S_OK;
}
}  // namespace

STDMETHODIMP IBasePlugin::StartPlugin(BSTR*, LONG* result) {
  if (result) *result = 0;
  return S_OK;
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
  // Sets the type to VT_EMPTY without reading what the variant held.
  if (result) VariantInit(result);
  return S_OK;
}
STDMETHODIMP ISettings::GetKey(BSTR, BSTR, BSTR* result) { return emptyText(result); }
STDMETHODIMP ISettings::DelKey(BSTR, BSTR*) { return S_OK; }
STDMETHODIMP ISettings::DelSection(BSTR) { return S_OK; }
STDMETHODIMP ISettings::CreateSection(BSTR) { return S_OK; }
STDMETHODIMP ISettings::GetSections(SAFEARRAY** result) {
  // No array stands for no names, which is how ComSettings::GetSections reads it.
  if (result) *result = nullptr;
  return S_OK;
}
STDMETHODIMP ISettings::GetKeys(BSTR, SAFEARRAY** result) {
  if (result) *result = nullptr;
  return S_OK;
}

}  // namespace vesk
