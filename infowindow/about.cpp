#include "infowindow/about.h"

namespace vesk::about {

const char16_t* const BuiltInVariables[19] = {
    u"programs",         u"personal",       u"favorites",      u"startup",
    u"recent",           u"sendto",         u"nethood",        u"fonts",
    u"templates",        u"startmenu",      u"common_startmenu", u"common_startup",
    u"common_desktopdirectory", u"desktopdirectory", u"appdata", u"printhood",
    u"screenheight",     u"screenwidth",    u"veskpath"};

Control lblPlugin(int k) { return Control(int(Control::lblPlugin0) + k); }
Control lblPluginInfo(int k) { return Control(int(Control::lblPluginInfo0) + k); }

namespace {

// Plug-ins may load and unload instances from inside any call made to them:
// a walk visits the entries the table had when it started, minus those
// removed meanwhile, and never an object that was already let go.
template <class Visit>
void walkPlugins(Host& host, Visit&& visit) {
  std::vector<uint64_t> serials;
  for (const PluginEntry& e : host.Plugins) serials.push_back(e.Serial);
  for (uint64_t serial : serials)
    for (const PluginEntry& e : host.Plugins)
      if (e.Serial == serial) {
        if (e.Plugin) {
          PluginRef plugin = e.Plugin;  // held across calls that may remove the entry
          Text name = e.Name;
          visit(plugin, name);
        }
        break;
      }
}

Text prefix(const Text& key, size_t length) { return lower(key.substr(0, length)); }

}  // namespace

bool ListContains(const std::vector<Text>& list, const Text& value) {
  const Text wanted = lower(value);
  for (const Text& element : list)
    if (lower(element) == wanted) return true;
  return false;
}

std::vector<Text> ModuleNames(Host& host) {
  std::vector<Text> names{Text()};
  walkPlugins(host, [&](const PluginRef& plugin, const Text&) {
    if (!ListContains(names, plugin->PluginName())) names.push_back(plugin->PluginName());
  });
  return names;
}

std::vector<Text> VariableNames(Host& host) {
  std::vector<Text> names = host.settings().GetKeys(u"vesk");
  for (const char16_t* name : BuiltInVariables) names.emplace_back(name);
  return names;
}

PluginRef findModule(Host& host, const Text& module) {
  const Text wanted = lower(module);
  // Up to the table's current end, also past entries added meanwhile.
  uint64_t last = 0;
  for (;;) {
    PluginRef plugin;
    bool more = false;
    for (const PluginEntry& e : host.Plugins)
      if (e.Serial > last) {
        last = e.Serial, plugin = e.Plugin, more = true;
        break;
      }
    if (!more) return nullptr;
    if (plugin && lower(plugin->PluginName()) == wanted) return plugin;
  }
}

Target recognise(const Text& key) {
  if (key == u"vesk") return {Target::Main, Text()};
  if (key == u"vesk-variables") return {Target::Variables, Text()};
  if (key == u"vesk-plugins") return {Target::Plugins, Text()};
  if (key == u"suit") return {Target::Suit, Text()};
  if (prefix(key, 7) == u"plugin-") return {Target::Module, key.substr(7)};
  if (prefix(key, 9) == u"instance-") return {Target::Instance, key.substr(9)};
  return {};
}

// --- loading --------------------------------------------------------------

size_t FrmAbout::addNode(const Text& key, const Text& caption, std::optional<size_t> parent) {
  int repeat = 0;
  for (const Node& n : nodes_)
    if (n.key == key) ++repeat;
  nodes_.push_back({key, caption, parent, repeat});
  const size_t index = nodes_.size() - 1;
  controls_.addNode(index, nodes_.back());
  return index;
}

void FrmAbout::Load() {
  nodes_.clear();
  controls_.hourglass(true);
  try {
    loading();
  } catch (...) {
    controls_.hourglass(false);
    throw;
  }
  controls_.hourglass(false);
}

void FrmAbout::loading() {
  controls_.transparant(SeeThrough);
  ShowPage(u"main");

  const std::vector<Text> modules = ModuleNames(host_);

  const size_t top = addNode(u"vesk", u"vesk", std::nullopt);
  addNode(u"vesk-variables", u"Virtual variables", top);
  const size_t plugins = addNode(u"vesk-plugins", u"Loaded plugins", top);

  for (size_t m = 1; m < modules.size(); ++m) {
    const Text& module = modules[m];
    const size_t node = addNode(u"plugin-" + module, module, plugins);
    walkPlugins(host_, [&](const PluginRef& plugin, const Text& instance) {
      if (plugin->PluginName() == module) addNode(u"instance-" + instance, instance, node);
    });
  }

  addNode(u"suit", u"suit", std::nullopt);
  controls_.expand(top);

  const std::vector<Text> variables = VariableNames(host_);
  controls_.clearRows(Control::lvwVariables);
  for (const Text& name : variables)
    controls_.addRow(Control::lvwVariables, name, host_.ExpandVariables(u"$" + name + u"$"));

  controls_.setText(Control::lblVersion, u"Version " + decimal(VersionMajor) + u"." + decimal(VersionMinor));
  controls_.setText(Control::lblBuild, u"Build " + decimal(VersionRevision));
  controls_.setText(Control::lblDesc, controls_.fileDescription());
}

// --- pages ----------------------------------------------------------------

void FrmAbout::ShowPage(const Text& page) {
  for (int k = 0; k < 4; ++k) {
    controls_.setVisible(lblPlugin(k), false);
    controls_.setVisible(lblPluginInfo(k), false);
  }
  controls_.setVisible(Control::lblDesc, false);
  controls_.setVisible(Control::lvwSettings, false);
  controls_.setVisible(Control::lvwVariables, false);

  if (page == u"main") {
    controls_.setVisible(Control::lblDesc, true);
  } else if (page == u"plugin") {
    for (int k = 0; k < 4; ++k) {
      controls_.setVisible(lblPlugin(k), true);
      controls_.setVisible(lblPluginInfo(k), true);
    }
  } else if (page == u"instance") {
    controls_.setVisible(Control::lvwSettings, true);
  } else if (page == u"variables") {
    controls_.setVisible(Control::lvwVariables, true);
  }
}

// --- the tree's events ------------------------------------------------------

void FrmAbout::NodeClick(size_t index) {
  if (index >= nodes_.size()) return;
  const Target target = recognise(nodes_[index].key);  // a copy: the handler may outlive the tree
  switch (target.kind) {
    case Target::Main:
    case Target::Plugins: return ShowPage(u"main");
    case Target::Variables: return ShowPage(u"variables");
    case Target::Suit: return ShowPage(u"suit");
    case Target::Module: return showModule(target.name);
    case Target::Instance: return showInstance(target.name);
    case Target::Nothing: return;
  }
}

void FrmAbout::showModule(const Text& module) {
  const PluginRef plugin = findModule(host_, module);
  if (!plugin) return;
  controls_.setText(lblPluginInfo(0), plugin->PluginName());
  controls_.setText(lblPluginInfo(1), plugin->Copyright());
  controls_.setText(lblPluginInfo(2), plugin->Version());
  controls_.setText(lblPluginInfo(3), plugin->Description());
  ShowPage(u"plugin");
}

void FrmAbout::showInstance(const Text& instance) {
  CurrentInstance = instance;
  const Text section = CurrentInstance;
  const std::vector<Text> keys = host_.settings().GetKeys(section);
  controls_.clearRows(Control::lvwSettings);
  for (const Text& key : keys) controls_.addRow(Control::lvwSettings, key, host_.GetRawKey(section, key));
  ShowPage(u"instance");
}

void FrmAbout::MouseUp(int button, std::optional<size_t> hit, std::optional<size_t> selected) {
  if (button != 2) return;
  const std::optional<size_t> node = hit ? hit : selected;
  if (!node || *node >= nodes_.size()) return;
  const Target target = recognise(nodes_[*node].key);
  if (target.kind == Target::Module) moduleMenu(target.name);
  if (target.kind == Target::Instance) instanceMenu(target.name);
}

void FrmAbout::moduleMenu(const Text& module) {
  const PluginRef plugin = findModule(host_, module);
  if (!plugin) return;
  switch (controls_.trackMenu({u"Look for a update", u"Create a new instance"})) {
    case 1:
      host_.Execute(u"!update " + module);
      break;
    case 2: {
      Text name;  // the name typed at the prompt comes back here and is dropped
      host_.LoadPlugin(name, host_.platform().ProgramFolder() + u"\\" + plugin->PluginName() + u".dll");
      break;
    }
    default:
      break;
  }
}

void FrmAbout::instanceMenu(const Text& instance) {
  static const char16_t* const commands[] = {u"!refresh ", u"!reload ", u"!unload "};
  const int32_t chosen = controls_.trackMenu({u"Refresh", u"Reload", u"Unload"});
  if (chosen >= 1 && chosen <= 3) host_.Execute(commands[chosen - 1] + instance);
}

}  // namespace vesk::about
