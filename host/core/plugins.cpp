#include "host/core/host.h"
#include "host/core/not_built.h"

namespace vesk {
void Host::ResetTables() { Plugins.clear(); Bangs.clear(); LogBuffer.clear(); ColorNames.clear(); }
int32_t Host::LoadPlugin(Text&, const Text&) { notBuilt(u"LoadPlugin"); }
void Host::UnloadPlugin(const Text&) { notBuilt(u"UnloadPlugin"); }
void Host::UnloadPlugins() {}
std::vector<PluginRef> Host::LoadedPlugins() { return {nullptr}; }
PluginEntry* Host::FindPlugin(TextView) { return nullptr; }
}  // namespace vesk
