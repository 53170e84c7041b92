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

namespace {
template <class Get>
Text property(Get get) {
  Bstr text;
  call([&] { return get(text.put()); }, u"plugin");
  return text.text();
}
}  // namespace

Text ComPlugin::PluginName() { return property([&](BSTR* r) { return object_->get_PluginName(r); }); }
Text ComPlugin::Copyright() { return property([&](BSTR* r) { return object_->get_Copyright(r); }); }
Text ComPlugin::Version() { return property([&](BSTR* r) { return object_->get_Version(r); }); }
Text ComPlugin::Description() { return property([&](BSTR* r) { return object_->get_Description(r); }); }

_IBasePlugin* comObjectOf(const PluginRef& plugin) {
  auto* com = dynamic_cast<const ComPlugin*>(plugin.get());
  return com ? com->object() : nullptr;
}

}  // namespace vesk
