// frmAbout, the information window, as far as it decides: what loading puts
// into the window, which page a node shows and what its popup menu sends.
// Portable: the window's controls are reached through AboutControls, which
// the program implements on real common controls and native tests with a
// recorder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/core/host.h"

namespace vesk::about {

// The controls that loading and the handlers change. The labels of the top
// (lblVesk, lblVersion, lblBuild), the tree and the button always show.
enum class Control {
  lblVersion,
  lblBuild,
  lblDesc,
  lblPlugin0, lblPlugin1, lblPlugin2, lblPlugin3,
  lblPluginInfo0, lblPluginInfo1, lblPluginInfo2, lblPluginInfo3,
  lvwSettings,
  lvwVariables,
};
Control lblPlugin(int k);
Control lblPluginInfo(int k);

// One node of tvwIndex. `key` is what the handlers read; a key that an
// earlier node already has (two loaded instances of one name) is told apart
// by `repeat` (1 for the second node of that key, ...), so the pair is unique.
struct Node {
  Text key;
  Text caption;
  std::optional<size_t> parent;  // index of the parent node; none at the top
  int repeat = 0;
};

// The magenta of the background picture that loading makes see-through.
constexpr int32_t SeeThrough = 0xFF00FF;

// What the window offers the logic. Every call may throw Error: a control that
// refuses a node or a row, a window that is gone.
class AboutControls {
 public:
  virtual ~AboutControls() = default;
  // The program-wide mouse pointer: the hourglass, or the default again.
  virtual void hourglass(bool on) = 0;
  // Server.transparant with the window's own handle and `color`.
  virtual void transparant(int32_t color) = 0;
  virtual void setVisible(Control control, bool visible) = 0;
  virtual void setText(Control control, const Text& text) = 0;
  // Adds node `index` of the tree's list as the last child of its parent (or
  // the last top-level node).
  virtual void addNode(size_t index, const Node& node) = 0;
  virtual void expand(size_t index) = 0;
  virtual void clearRows(Control list) = 0;
  virtual void addRow(Control list, const Text& name, const Text& value) = 0;
  // A popup menu with `items` (identifiers 1, 2, ... in that order) tracked at
  // the pointer, owned by the window: the chosen identifier, or 0.
  virtual int32_t trackMenu(const std::vector<Text>& items) = 0;
  // The description text of the program's version block.
  virtual Text fileDescription() = 0;
};

// The 19 variables the window lists after the keys of section "vesk".
extern const char16_t* const BuiltInVariables[19];

// True when an element of `list`, position 0 included, equals `value`, both
// lower-cased.
bool ListContains(const std::vector<Text>& list, const Text& value);

// The empty text, then every module name the loaded plug-ins report, each once
// (letter case ignored), written as the first plug-in that reported it.
std::vector<Text> ModuleNames(Host& host);

// The keys of section "vesk", then the built-in variable names.
std::vector<Text> VariableNames(Host& host);

// The first loaded plug-in whose PluginName equals `module`, letter case
// ignored; null when none does.
PluginRef findModule(Host& host, const Text& module);

// What a node key stands for.
struct Target {
  enum Kind { Nothing, Main, Variables, Plugins, Suit, Module, Instance } kind = Nothing;
  Text name;  // the module or instance name after the prefix
};
Target recognise(const Text& key);

// The window object: its tree and the instance shown, over the process-wide
// host. Everything it does goes to the controls it is given.
class FrmAbout {
 public:
  FrmAbout(Host& host, AboutControls& controls) : host_(host), controls_(controls) {}

  // The window's Load event. A failure ends it there and reaches the caller;
  // the pointer goes back to the default either way.
  void Load();
  void ShowPage(const Text& page);
  // NodeClick for node `index` of the tree.
  void NodeClick(size_t index);
  // MouseUp of `button` (2: the right one) with the node under the pointer
  // and the selected node, either possibly none.
  void MouseUp(int button, std::optional<size_t> hit, std::optional<size_t> selected);

  const std::vector<Node>& nodes() const { return nodes_; }
  Text CurrentInstance;

 private:
  size_t addNode(const Text& key, const Text& caption, std::optional<size_t> parent);
  void showModule(const Text& module);
  void showInstance(const Text& instance);
  void moduleMenu(const Text& module);
  void instanceMenu(const Text& instance);
  void loading();

  Host& host_;
  AboutControls& controls_;
  std::vector<Node> nodes_;
};

}  // namespace vesk::about
