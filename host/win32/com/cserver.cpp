#include "host/win32/com/cserver.h"

#include "contracts/com/arrays.h"
#include "contracts/com/errors.h"
#include "contracts/com/holders.h"
#include "contracts/com/results.h"
#include "host/win32/com/com_plugin.h"
#include "host/win32/com/com_settings.h"
#include "host/win32/com/fault_guard.h"
#include "host/core/host_state.h"

namespace vesk {

using com::comEdge;
using com::deref;
using com::textResult;
using com::toText;

namespace {
// LoadedPlugins' dispatch identifier, as the type library gives it.
DISPID loadedPluginsId() {
  static const DISPID id = [] {
    DISPID found = DISPID_UNKNOWN;
    OLECHAR name[] = L"LoadedPlugins";
    LPOLESTR names[] = {name};
    if (ITypeInfo* info = com::interfaceTypeInfo(IID__CServer)) info->GetIDsOfNames(names, 1, &found);
    return found;
  }();
  return id;
}

Text textAt(BSTR* text) { return toText(deref(text)); }

// The cycle's settings module when it is a COM object (always, in the
// program); tests may give the host another store.
ComSettings* comSettings(Host& host) { return dynamic_cast<ComSettings*>(&host.settings()); }

// The module's own arrays when the store is COM; otherwise the same layout.
SAFEARRAY* sectionsArray(Host& host) {
  if (ComSettings* com = comSettings(host)) return com->GetSectionsArray();
  std::vector<Text> items = host.settings().GetSections();
  // Sections a and b become three elements with upper bound 2; no sections leave one empty element
  // with upper bound 0. ComSettings::GetSections reads the same layout.
  items.insert(items.begin(), Text());  // nothing at position 0
  return com::newTextArray(items);
}

SAFEARRAY* keysArray(Host& host, BSTR section) {
  if (ComSettings* com = comSettings(host)) return com->GetKeysArray(section);
  std::vector<Text> items = host.settings().GetKeys(toText(section));
  // Keys a and b stand at 0 and 1, with the empty element at 2.
  items.emplace_back();  // nothing at the upper bound
  return com::newTextArray(items);
}

SAFEARRAY* pluginArray(Host& host) {
  const std::vector<PluginRef> plugins = host.LoadedPlugins();
  com::SafeArray array(SafeArrayCreateVectorEx(VT_DISPATCH, 0, ULONG(plugins.size()),
                                               const_cast<IID*>(&IID__IBasePlugin)));
  if (!array.get()) throw standardError(errors::OutOfMemory);
  // Each element takes over the reference its plug-in gave: nothing of a
  // plug-in runs outside its guard here.
  for (size_t i = 0; i < plugins.size(); ++i) {
    ComPlugin* plugin = comPluginOf(plugins[i]);
    if (!plugin || !plugin->object()) continue;
    IDispatch* reference = plugin->newReference();
    IDispatch** elements = nullptr;
    const HRESULT hr = SafeArrayAccessData(array.get(), reinterpret_cast<void**>(&elements));
    if (FAILED(hr)) releaseContained(reference);
    com::check(hr);
    elements[i] = reference;
    SafeArrayUnaccessData(array.get());
  }
  return array.detach();
}
}  // namespace

STDMETHODIMP CServer::Execute(BSTR* textline) {
  return comEdge([&] { hostState().Execute(textAt(textline)); });
}

STDMETHODIMP CServer::RegisterBang(BSTR* provider, BSTR* Name) {
  return comEdge([&] { hostState().RegisterBang(textAt(provider), textAt(Name)); });
}

STDMETHODIMP CServer::SetKey(BSTR sSection, BSTR sKey, VARIANT vntValue) {
  return comEdge([&] {
    Host& host = hostState();
    // A COM module receives the variant with its own type. Another store takes text, so a VT_I4 of
    // 12 reaches it as "12"; the conversion goes to a second variant because vntValue belongs to
    // the caller.
    if (ComSettings* com = comSettings(host)) return com->SetKeyVariant(sSection, sKey, vntValue);
    com::Variant text;
    com::check(VariantChangeType(text.get(), &vntValue, 0, VT_BSTR));
    host.settings().SetKey(toText(sSection), toText(sKey), toText(text.get()->bstrVal));
  });
}

STDMETHODIMP CServer::GetKey(BSTR sSection, BSTR sKey, BSTR* result) {
  return comEdge([&] { deref(result) = textResult(hostState().GetKey(toText(sSection), toText(sKey))); });
}

STDMETHODIMP CServer::DelKey(BSTR sSection, BSTR* vntKey) {
  return comEdge([&] {
    Host& host = hostState();
    BSTR& key = deref(vntKey);
    // The module works on the caller's own BSTR here; the text route below works on a copy and
    // writes it back only if it changed.
    if (ComSettings* com = comSettings(host)) return com->DelKeyRef(sSection, &key);
    Text text = toText(key);
    host.settings().DelKey(toText(sSection), text);
    if (text != toText(key)) com::assignBstr(&key, text);
  });
}

STDMETHODIMP CServer::DelSection(BSTR sSection) {
  return comEdge([&] { hostState().settings().DelSection(toText(sSection)); });
}

STDMETHODIMP CServer::CreateSection(BSTR sSection) {
  return comEdge([&] { hostState().settings().CreateSection(toText(sSection)); });
}

STDMETHODIMP CServer::GetSections(SAFEARRAY** result) {
  return comEdge([&] { deref(result) = sectionsArray(hostState()); });
}

STDMETHODIMP CServer::evalNum(BSTR* what, double* result) {
  return comEdge([&] { deref(result) = hostState().evalNum(textAt(what)); });
}

STDMETHODIMP CServer::evalBool(BSTR* what, VARIANT_BOOL* result) {
  // VARIANT_TRUE is -1, with every bit set, so a C++ true, which converts to 1, would not equal
  // it.
  return comEdge([&] { deref(result) = hostState().evalBool(textAt(what)) ? VARIANT_TRUE : VARIANT_FALSE; });
}

STDMETHODIMP CServer::transparant(LONG* hwnd, LONG* color) {
  return comEdge([&] { hostState().platform().MakeTransparent(int32_t(deref(hwnd)), int32_t(deref(color))); });
}

STDMETHODIMP CServer::stretch(LONG* hwnd, BSTR* bmp, LONG* ctop, LONG* cbottom, LONG* cleft, LONG* cright) {
  return comEdge([&] {
    hostState().stretch(int32_t(deref(hwnd)), textAt(bmp), int32_t(deref(ctop)), int32_t(deref(cbottom)),
                        int32_t(deref(cleft)), int32_t(deref(cright)));
  });
}

STDMETHODIMP CServer::LoadedPlugins(SAFEARRAY** result) {
  return comEdge([&] { deref(result) = pluginArray(hostState()); });
}

STDMETHODIMP CServer::Version(BSTR* result) {
  return comEdge([&] { deref(result) = textResult(hostState().Version()); });
}

STDMETHODIMP CServer::skin(LONG*) { return comEdge([] {}); }

STDMETHODIMP CServer::LoadPlugin(BSTR* Name, BSTR* Plugin, LONG* result) {
  return comEdge([&] {
    // Both references are checked before the load, so a null one fails the call without a plug-in
    // started.
    BSTR& nameRef = deref(Name);
    LONG& out = deref(result);
    Text name = toText(nameRef);
    // Kept to tell whether LoadPlugin changed the name; if the load throws, the caller's BSTR
    // stays untouched.
    const Text before = name;
    out = hostState().LoadPlugin(name, textAt(Plugin));
    // A name the user typed at the prompt comes back to the caller.
    if (name != before) com::assignBstr(&nameRef, name);
  });
}

STDMETHODIMP CServer::UnloadPlugin(BSTR* Name) {
  return comEdge([&] { hostState().UnloadPlugin(textAt(Name)); });
}

STDMETHODIMP CServer::UnloadPlugins() {
  return comEdge([&] { hostState().UnloadPlugins(); });
}

STDMETHODIMP CServer::RegisterComponent(BSTR FileName, REGISTER_FUNCTIONS RegFunction, LONG* result) {
  return comEdge(
      [&] { deref(result) = hostState().platform().RegisterComponent(toText(FileName), int32_t(RegFunction)); });
}

STDMETHODIMP CServer::SetDesktop(LONG* hwnd) {
  return comEdge([&] { hostState().SetDesktop(int32_t(deref(hwnd))); });
}

STDMETHODIMP CServer::GetDesktop(LONG* result) {
  return comEdge([&] { deref(result) = hostState().GetDesktop(); });
}

STDMETHODIMP CServer::GetKeys(BSTR sSection, SAFEARRAY** result) {
  return comEdge([&] { deref(result) = keysArray(hostState(), sSection); });
}

STDMETHODIMP CServer::GetRawKey(BSTR sSection, BSTR sKey, BSTR* result) {
  return comEdge([&] { deref(result) = textResult(hostState().GetRawKey(toText(sSection), toText(sKey))); });
}

STDMETHODIMP CServer::GetKeyEx(BSTR sSection, BSTR sKey, BSTR sDefault, BSTR* result) {
  return comEdge([&] {
    deref(result) = textResult(hostState().GetKeyEx(toText(sSection), toText(sKey), toText(sDefault)));
  });
}

STDMETHODIMP CServer::Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO* exception, UINT* argError) {
  if (id != loadedPluginsId()) return Dual::Invoke(id, iid, lcid, flags, params, result, exception, argError);
  if (!com::readableDispParams(params)) return E_INVALIDARG;
  if (params->cArgs != 0) return DISP_E_BADPARAMCOUNT;
  com::SafeArray array;
  const HRESULT hr = LoadedPlugins(array.put());
  if (FAILED(hr)) return com::dispatchException(com::errorFromHresult(hr), hr, exception);
  if (result) {
    VariantInit(result);
    result->vt = VT_ARRAY | VT_DISPATCH;
    result->parray = array.detach();
  }
  return S_OK;
}

}  // namespace vesk
