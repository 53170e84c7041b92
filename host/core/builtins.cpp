#include "host/core/builtins.h"

#include <array>

#include "host/core/color_scheme.h"

namespace vesk {
namespace {

void setKeyBang(Host& host, const Text& args) {
  const size_t first = args.find(u' ');
  const size_t second = first == Text::npos ? Text::npos : args.find(u' ', first + 1);
  if (second == Text::npos) {
    host.Execute(u"!log sytax error, the correct sytax is !setkey [section] [key] [value]");
    return;
  }
  host.settings().SetKey(args.substr(0, first), args.substr(first + 1, second - first - 1),
                         args.substr(second + 1));
}

void setColorBang(Host& host, const Text& args) {
  const size_t space = args.find(u' ');
  if (space == Text::npos) {
    host.Execute(u"!log error in command, the syntax is !setcolor [whatcolor] [hexvalue]");
    return;
  }
  const Text name = args.substr(0, space);
  const int32_t index = host.GetColorIndex(name);
  if (index < 0) {
    host.Execute(u"!log error in command, there is no color setting named " + name);
    return;
  }
  const Text value = args.substr(space + 1);
  if (value.size() != 6) {
    host.Execute(u"!log error in command, the color value must be a six characters long hex value");
    return;
  }
  // A pair that is no two hex digits is a type mismatch, which ends the
  // whole command line. The change is no part of the scheme's restore.
  const std::optional<uint32_t> color = hexColor(value);
  if (!color) throw standardError(errors::TypeMismatch);
  host.platform().SetSysColors({index}, {*color});
}

void loadBang(Host& host, const Text& args) {
  const size_t space = args.find(u' ');
  Text name = space == Text::npos ? Text() : args.substr(space + 1);
  host.LoadPlugin(name, args.substr(0, space));
}

struct Builtin {
  const char16_t* word;
  void (*run)(Host&, const Text&);
};

// Tried in this order; the first equal word wins.
const std::array<Builtin, 8> Builtins{{
    {u"!setkey", setKeyBang},
    {u"!shutdown", [](Host& h, const Text&) { h.platform().ShutdownDialog(); }},
    {u"!setcolor", setColorBang},
    {u"!unload", [](Host& h, const Text& a) { h.UnloadPlugin(a); }},
    {u"!load", loadBang},
    {u"!about", [](Host& h, const Text&) { h.platform().ShowAbout(); }},
    {u"!reload", [](Host& h, const Text&) { h.ReloadRequested = h.QuitRequested = true; }},
    {u"!quit", [](Host& h, const Text&) { h.QuitRequested = true; }},
}};

}  // namespace

bool RunBuiltinBang(Host& host, const Text& word, const Text& arguments) {
  for (const Builtin& b : Builtins) {
    if (equalsNoCase(word, b.word)) {
      b.run(host, arguments);
      return true;
    }
  }
  return false;
}

}  // namespace vesk
