// The plug-in table: loading, starting, stopping and releasing instances.
// Plug-ins may call back into every operation here while one of them is
// under way, so entries are found again by serial after each plug-in call.
#include <algorithm>
#include <exception>

#include "host/core/host.h"
#include "runtime/nesting.h"

namespace vesk {
namespace {

PluginEntry* entryBySerial(std::vector<PluginEntry>& plugins, uint64_t serial) {
  for (PluginEntry& e : plugins)
    if (e.Serial == serial) return &e;
  return nullptr;
}

// "<file name up to its first dot>.CPlugin"; only "\" separates folders.
Text progIdOf(const Text& module) {
  Text name = GetFileName(module);
  return name.substr(0, name.find(u'.')) + u".CPlugin";
}

}  // namespace

void Host::ResetTables() {
  // Releasing an object may call back into the host: let it find the new,
  // empty tables rather than vectors half-way through destruction.
  std::vector<PluginEntry> plugins;
  plugins.swap(Plugins);
  Bangs.clear();
  LogBuffer.clear();
  ColorNames.clear();
}

int32_t Host::LoadPlugin(Text& name, const Text& plugin) {
  // A StartPlugin may load another instance, which may load another...
  // It reports past the bound as it reports every failure, by its result.
  if (reentryFull()) {
    LastLoadError = standardDescription(errors::OutOfStack);
    return errors::OutOfStack;
  }
  ReentryLevel level;
  const Text module = plugin;
  const Text progId = progIdOf(module);
  // Loading never fails towards its caller; its log lines may.
  auto log = [this](const Text& line) {
    try {
      Execute(line);
    } catch (const std::exception&) {
    }
  };

  PluginRef object;
  for (bool registered = false;;) {
    try {
      object = platform_.CreatePlugin(progId);
      if (!object) throw standardError(errors::ObjectNotSet);
      break;
    } catch (const Error& e) {
      if (e.number() != errors::CantCreateObject || registered) {
        LastLoadError = e.description();
        return e.number();
      }
    }
    registered = true;
    const int32_t status = platform_.RegisterComponent(module, 1);
    if (status == 0) continue;
    const char16_t* reason = status == -1   ? u"File Could Not Be Loaded Into Memory Space"
                             : status == -2 ? u"Not A Valid ActiveX Component"
                                            : u"ActiveX Component Registration Failed";
    log(u"!log Error while loading " + name + u", " + reason);
    return 0;
  }

  if (name.empty()) {
    try {
      name = platform_.InputBox(u"Please name this instance", u"Load plugin", Text());
    } catch (const std::exception&) {
      name.clear();
    }
    if (name.empty()) return -1;  // the object goes without a call
  }
  const Text instance = name;
  const uint64_t serial = nextSerial();
  Plugins.push_back({instance, object, 0, serial});

  // The name goes by reference: a plug-in that writes into it renames itself
  // towards the log line and the caller, while the table keeps the name
  // stored before the call.
  int32_t window = 0;
  try {
    window = object->StartPlugin(name);
  } catch (const std::exception&) {
    window = 0;
  }
  if (PluginEntry* entry = entryBySerial(Plugins, serial)) entry->Window = window;

  log(u"!log Loaded module " + module + u" as " + name);
  return 0;
}

void Host::UnloadPlugin(const Text& name) {
  const Text instance = name;
  PluginEntry* entry = FindPlugin(instance);
  if (!entry) {
    Execute(u"!log There is no module loaded with the name " + instance);
    return;
  }
  const uint64_t serial = entry->Serial;
  if (PluginRef object = entry->Plugin) {
    // An instance that unloads itself from its own StopPlugin is not stopped
    // a second time (that would never end): it is only taken out, and that
    // inner call says so. One that stops all instead is taken out of the
    // table by it, but its registrations and the line remain to be done here.
    if (StopRecord* outer = Stopping(serial))
      outer->takenOut = true;
    else if (StopEntry(object, serial))  // a failure leaves the instance as it was
      return;
    if ((entry = entryBySerial(Plugins, serial))) entry->Plugin.reset();
  }
  std::erase_if(Bangs, [&](const BangEntry& b) { return equalsNoCase(b.Owner, instance); });
  std::erase_if(Plugins, [&](const PluginEntry& e) { return e.Serial == serial; });
  Execute(u"!log Unloaded " + instance);
}

void Host::UnloadPlugins() {
  std::vector<uint64_t> serials;
  for (const PluginEntry& e : Plugins) serials.push_back(e.Serial);
  for (uint64_t serial : serials) {
    PluginEntry* entry = entryBySerial(Plugins, serial);
    if (!entry || !entry->Plugin) continue;
    PluginRef object = entry->Plugin;
    // Likewise an instance that stops all from its own StopPlugin.
    try {
      if (!Stopping(serial)) StopEntry(object, serial);
    } catch (const std::exception&) {
    }
    if ((entry = entryBySerial(Plugins, serial))) entry->Plugin.reset();
  }
  // Instances loaded during the walk go here, without StopPlugin.
  std::vector<PluginEntry> rest;
  rest.swap(Plugins);
}

Host::StopRecord* Host::Stopping(uint64_t serial) {
  for (StopRecord& r : stopping_)
    if (r.serial == serial) return &r;
  return nullptr;
}

bool Host::StopEntry(PluginRef plugin, uint64_t serial) {
  stopping_.push_back({serial, false});
  struct Done {
    std::vector<StopRecord>& list;
    ~Done() { list.pop_back(); }
  } done{stopping_};
  plugin->StopPlugin();
  return stopping_.back().takenOut;
}

std::vector<PluginRef> Host::LoadedPlugins() {
  std::vector<PluginRef> list{nullptr};
  for (const PluginEntry& e : Plugins) list.push_back(e.Plugin);
  return list;
}

PluginEntry* Host::FindPlugin(TextView name) {
  for (PluginEntry& e : Plugins)
    if (equalsNoCase(e.Name, name)) return &e;
  return nullptr;
}

}  // namespace vesk
