#include "host/win32/com/com_plugin.h"

#include "contracts/com/errors.h"

namespace vesk {

using com::Bstr;
using com::call;

int32_t ComPlugin::StartPlugin(Text& name) {
  Bstr text(name);
  long window = 0;
  call([&] { return object_->StartPlugin(text.inout(), &window); }, u"plugin");
  name = text.text();
  return int32_t(window);
}

void ComPlugin::StopPlugin() {
  call([&] { return object_->StopPlugin(); }, u"plugin");
}

void ComPlugin::Bang(const Text& name, const Text& arguments) {
  Bstr word(name), rest(arguments);
  call([&] { return object_->Bang(word.get(), rest.get()); }, u"plugin");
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
