#include "host/win32/com/com_plugin.h"

#include "host/win32/com/fault_guard.h"

namespace vesk {

using com::Bstr;

ComPlugin::~ComPlugin() { releaseContained(object_.detach()); }

template <class F>
void ComPlugin::call(TextView operation, F&& invocation) {
  callOutside(invocation, u"Plug-in instance " + instance_, operation, u"plugin");
}

int32_t ComPlugin::StartPlugin(Text& name) {
  // Crashes are reported under the name the table stores, whatever the
  // plug-in then makes of it.
  instance_ = name;
  Bstr text(name);
  long window = 0;
  call(u"StartPlugin", [&] { return object_->StartPlugin(text.inout(), &window); });
  name = text.text();
  return int32_t(window);
}

void ComPlugin::StopPlugin() {
  call(u"StopPlugin", [&] { return object_->StopPlugin(); });
}

void ComPlugin::Bang(const Text& name, const Text& arguments) {
  Bstr word(name), rest(arguments);
  call(u"Bang", [&] { return object_->Bang(word.get(), rest.get()); });
}

Text ComPlugin::property(TextView name, HRESULT (STDMETHODCALLTYPE _IBasePlugin::*get)(BSTR*)) {
  Bstr text;
  call(name, [&] { return (object_.get()->*get)(text.put()); });
  return text.text();
}

Text ComPlugin::PluginName() { return property(u"PluginName", &_IBasePlugin::get_PluginName); }
Text ComPlugin::Copyright() { return property(u"Copyright", &_IBasePlugin::get_Copyright); }
Text ComPlugin::Version() { return property(u"Version", &_IBasePlugin::get_Version); }
Text ComPlugin::Description() { return property(u"Description", &_IBasePlugin::get_Description); }

IDispatch* ComPlugin::newReference() {
  const Text who = u"Plug-in instance " + instance_;
  IDispatch* reference = nullptr;
  com::clearErrorInfo();
  const HRESULT hr = callGuarded(
      [&] { return object_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&reference)); }, who,
      u"QueryInterface");
  if (FAILED(hr)) {
    const Error refused = com::errorFromHresult(hr, u"plugin");
    throw Error(refused.number(), who + u" failed in QueryInterface (" + refused.description() + u")",
                refused.source());
  }
  if (!reference) throw standardError(errors::ObjectNotSet);
  return reference;
}

ComPlugin* comPluginOf(const PluginRef& plugin) { return dynamic_cast<ComPlugin*>(plugin.get()); }

}  // namespace vesk
