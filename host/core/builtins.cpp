/*
 * Serves the host's own bang words from a table that pairs each word with a handler.
 * RunBuiltinBang passes the argument text on unsplit, and handlers that take several arguments cut
 * it at spaces themselves. Usage errors go back through Host::Execute as "!log" lines; that word
 * is not in the table, so it reaches plug-in registrations or the kept log lines.
 */
#include "host/core/builtins.h"

#include <array>

namespace vesk {
namespace {

// The value is all that follows the second space, so it may hold spaces: "a b c d" stores "c d"
// under key b of section a.
void SetKeyBang(Host& host, const Text& args) {
  const size_t first = args.find(u' ');
  const size_t second = first == Text::npos ? Text::npos : args.find(u' ', first + 1);
  if (second == Text::npos) {
    host.Execute(u"!log sytax error, the correct sytax is !setkey [section] [key] [value]");
    return;
  }
  host.settings().SetKey(args.substr(0, first), args.substr(first + 1, second - first - 1),
                         args.substr(second + 1));
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// One RRGGBB pair; anything but two hex digits is a type mismatch, which
// ends the whole command line.
uint32_t HexPair(const Text& value, size_t at) {
  const int high = HexDigit(value[at]), low = HexDigit(value[at + 1]);
  if (high < 0 || low < 0) throw standardError(errors::TypeMismatch);
  return uint32_t(high * 16 + low);
}

void SetColorBang(Host& host, const Text& args) {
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
  // HexPair indexes two characters without a bounds check, so the length must be settled first.
  if (value.size() != 6) {
    host.Execute(u"!log error in command, the color value must be a six characters long hex value");
    return;
  }
  const uint32_t red = HexPair(value, 0), green = HexPair(value, 2), blue = HexPair(value, 4);
  // Red takes the lowest byte: FF8000 gives 255 + 256 * 128 + 0 = 33023.
  host.platform().SetSysColor(index, red + 256 * green + 65536 * blue);
}

void LoadBang(Host& host, const Text& args) {
  const size_t space = args.find(u' ');
  // Without a second word the name stays empty, and LoadPlugin prompts for one after creating the
  // object.
  Text name = space == Text::npos ? Text() : args.substr(space + 1);
  host.LoadPlugin(name, args.substr(0, space));
}

struct Builtin {
  const char16_t* word;
  void (*run)(Host&, const Text&);
};

// Tried in this order; the first equal word wins.
const std::array<Builtin, 8> kBuiltins{{
    {u"!setkey", SetKeyBang},
    {u"!shutdown", [](Host& h, const Text&) { h.platform().ShutdownDialog(); }},
    {u"!setcolor", SetColorBang},
    {u"!unload", [](Host& h, const Text& a) { h.UnloadPlugin(a); }},
    {u"!load", LoadBang},
    {u"!about", [](Host& h, const Text&) { h.platform().ShowAbout(); }},
    {u"!reload", [](Host& h, const Text&) { h.ReloadRequested = h.QuitRequested = true; }},
    {u"!quit", [](Host& h, const Text&) { h.QuitRequested = true; }},
}};

}  // namespace

bool RunBuiltinBang(Host& host, const Text& word, const Text& arguments) {
  for (const Builtin& b : kBuiltins) {
    if (equalsNoCase(word, b.word)) {
      b.run(host, arguments);
      // True even after a usage error, so the word is not offered to plug-ins as well.
      return true;
    }
  }
  return false;
}

}  // namespace vesk
