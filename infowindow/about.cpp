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
void WalkPlugins(Host& host, Visit&& visit) {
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

Text Prefix(const Text& key, size_t length) { return lower(key.substr(0, length)); }

}  // namespace

bool ListContains(const std::vector<Text>& list, const Text& value) {
  const Text wanted = lower(value);
  for (const Text& element : list)
    if (lower(element) == wanted) return true;
  return false;
}

std::vector<Text> ModuleNames(Host& host) {
  std::vector<Text> names{Text()};
  WalkPlugins(host, [&](const PluginRef& plugin, const Text&) {
    if (!ListContains(names, plugin->PluginName())) names.push_back(plugin->PluginName());
  });
  return names;
}

std::vector<Text> VariableNames(Host& host) {
  std::vector<Text> names = host.settings().GetKeys(u"vesk");
  for (const char16_t* name : BuiltInVariables) names.emplace_back(name);
  return names;
}

PluginRef FindModule(Host& host, const Text& module) {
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

Target Recognise(const Text& key) {
  if (key == u"vesk") return {Target::Main, Text()};
  if (key == u"vesk-variables") return {Target::Variables, Text()};
  if (key == u"vesk-plugins") return {Target::Plugins, Text()};
  if (key == u"suit") return {Target::Suit, Text()};
  if (Prefix(key, 7) == u"plugin-") return {Target::Module, key.substr(7)};
  if (Prefix(key, 9) == u"instance-") return {Target::Instance, key.substr(9)};
  return {};
}

// --- loading --------------------------------------------------------------

size_t FrmAbout::AddNode(const Text& key, const Text& caption, std::optional<size_t> parent) {
  int repeat = 0;
  for (const Node& n : nodes_)
    if (n.Key == key) ++repeat;
  nodes_.push_back({key, caption, parent, repeat});
  const size_t index = nodes_.size() - 1;
  controls_.AddNode(index, nodes_.back());
  return index;
}

void FrmAbout::Load() {
  nodes_.clear();
  controls_.Hourglass(true);
  try {
    Loading();
  } catch (...) {
    controls_.Hourglass(false);
    throw;
  }
  controls_.Hourglass(false);
}

void FrmAbout::Loading() {
  controls_.Transparant(SeeThrough);
  ShowPage(u"main");

  const std::vector<Text> modules = ModuleNames(host_);

  const size_t top = AddNode(u"vesk", u"vesk", std::nullopt);
  AddNode(u"vesk-variables", u"Virtual variables", top);
  const size_t plugins = AddNode(u"vesk-plugins", u"Loaded plugins", top);

  for (size_t m = 1; m < modules.size(); ++m) {
    const Text& module = modules[m];
    const size_t node = AddNode(u"plugin-" + module, module, plugins);
    WalkPlugins(host_, [&](const PluginRef& plugin, const Text& instance) {
      if (plugin->PluginName() == module) AddNode(u"instance-" + instance, instance, node);
    });
  }

  AddNode(u"suit", u"suit", std::nullopt);
  controls_.Expand(top);

  const std::vector<Text> variables = VariableNames(host_);
  controls_.ClearRows(Control::lvwVariables);
  for (const Text& name : variables)
    controls_.AddRow(Control::lvwVariables, name, host_.ExpandVariables(u"$" + name + u"$"));

  controls_.SetText(Control::lblVersion, u"Version " + decimal(VersionMajor) + u"." + decimal(VersionMinor));
  controls_.SetText(Control::lblBuild, u"Build " + decimal(VersionRevision));
  controls_.SetText(Control::lblDesc, controls_.FileDescription());
}

// --- pages ----------------------------------------------------------------

void FrmAbout::ShowPage(const Text& page) {
  for (int k = 0; k < 4; ++k) {
    controls_.SetVisible(lblPlugin(k), false);
    controls_.SetVisible(lblPluginInfo(k), false);
  }
  controls_.SetVisible(Control::lblDesc, false);
  controls_.SetVisible(Control::lvwSettings, false);
  controls_.SetVisible(Control::lvwVariables, false);

  if (page == u"main") {
    controls_.SetVisible(Control::lblDesc, true);
  } else if (page == u"plugin") {
    for (int k = 0; k < 4; ++k) {
      controls_.SetVisible(lblPlugin(k), true);
      controls_.SetVisible(lblPluginInfo(k), true);
    }
  } else if (page == u"instance") {
    controls_.SetVisible(Control::lvwSettings, true);
  } else if (page == u"variables") {
    controls_.SetVisible(Control::lvwVariables, true);
  }
}

// --- the tree's events ------------------------------------------------------

void FrmAbout::NodeClick(size_t index) {
  if (index >= nodes_.size()) return;
  const Target target = Recognise(nodes_[index].Key);  // a copy: the handler may outlive the tree
  switch (target.kind) {
    case Target::Main:
    case Target::Plugins: return ShowPage(u"main");
    case Target::Variables: return ShowPage(u"variables");
    case Target::Suit: return ShowPage(u"suit");
    case Target::Module: return ShowModule(target.name);
    case Target::Instance: return ShowInstance(target.name);
    case Target::Nothing: return;
  }
}

void FrmAbout::ShowModule(const Text& module) {
  const PluginRef plugin = FindModule(host_, module);
  if (!plugin) return;
  controls_.SetText(lblPluginInfo(0), plugin->PluginName());
  controls_.SetText(lblPluginInfo(1), plugin->Copyright());
  controls_.SetText(lblPluginInfo(2), plugin->Version());
  controls_.SetText(lblPluginInfo(3), plugin->Description());
  ShowPage(u"plugin");
}

void FrmAbout::ShowInstance(const Text& instance) {
  CurrentInstance = instance;
  const Text section = CurrentInstance;
  const std::vector<Text> keys = host_.settings().GetKeys(section);
  controls_.ClearRows(Control::lvwSettings);
  for (const Text& key : keys) controls_.AddRow(Control::lvwSettings, key, host_.GetRawKey(section, key));
  ShowPage(u"instance");
}

void FrmAbout::MouseUp(int button, std::optional<size_t> hit, std::optional<size_t> selected) {
  if (button != 2) return;
  const std::optional<size_t> node = hit ? hit : selected;
  if (!node || *node >= nodes_.size()) return;
  const Target target = Recognise(nodes_[*node].Key);
  if (target.kind == Target::Module) ModuleMenu(target.name);
  if (target.kind == Target::Instance) InstanceMenu(target.name);
}

void FrmAbout::ModuleMenu(const Text& module) {
  const PluginRef plugin = FindModule(host_, module);
  if (!plugin) return;
  switch (controls_.TrackMenu({u"Look for a update", u"Create a new instance"})) {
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

void FrmAbout::InstanceMenu(const Text& instance) {
  static const char16_t* const commands[] = {u"!refresh ", u"!reload ", u"!unload "};
  const int32_t chosen = controls_.TrackMenu({u"Refresh", u"Reload", u"Unload"});
  if (chosen >= 1 && chosen <= 3) host_.Execute(commands[chosen - 1] + instance);
}

}  // namespace vesk::about
