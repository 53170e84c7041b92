// Variable expansion over random texts and settings: every text must come to
// an end, no longer than the longest text, without a sanitizer report, also
// when the logger reached by the trace lines changes the tables or expands
// again.
//
// Input: one byte of switches, then lines. The first line is the text; the
// others are the values of the keys below, in order.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "tests/host/fakes.h"

namespace {

using namespace vesk;
using namespace vesk::fakes;

struct Key {
  const char16_t* section;
  const char16_t* key;
};
constexpr Key Keys[] = {
    {u"vesk", u"a"}, {u"vesk", u"b"}, {u"vesk", u""},  {u"vesk", u"A"},
    {u"s", u"k"},    {u"bar", u"x"},  {u"theme", u"scmenu"},
};

enum Switch : uint8_t {
  Colours = 1,      // the colour-name table is filled
  Logger = 2,       // a plug-in takes the trace lines
  Toggle = 4,       // ... and loads or unloads "bar" on each of them
  Nest = 8,         // ... and expands "vesk"/"a" from inside the first one
  FailLater = 16,   // ... and makes the settings fail from the third line on
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t switches = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  auto line = [&rest] {
    const size_t end = rest.find('\n');
    const std::string_view piece = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return fromUtf8(piece);
  };

  Journal journal;
  FakePlatform platform(journal);
  platform.folders = {{2, u"C:\\Progs"}, {20, u""}};
  platform.windows[7] = {-5, 20, 295, 220};
  FakeSettings store;
  Host host(platform);
  host.Settings = &store;

  const Text text = line();
  for (const Key& k : Keys) store.set(k.section, k.key, line());
  if (switches & Colours) host.ColorNames = {{u"scmenu", 4}, {u"scbtnface", 15}};

  auto bar = std::make_shared<FakePlugin>("bar", journal);
  host.Plugins.push_back({u"Bar", bar, 7, host.nextSerial()});
  auto logger = std::make_shared<FakePlugin>("logger", journal);
  if (switches & Logger) {
    host.Plugins.push_back({u"logger", logger, 0, host.nextSerial()});
    host.RegisterBang(u"logger", u"!log");
  }
  // Every pass that keeps the text's "$" signs reads a key: a settings
  // module that gives up after a few hundred reads keeps each input short,
  // also one that the host would expand until its own bounds.
  store.onGetKey = [&store](const Text&, const Text&) {
    if (store.reads > 300) throw Error(errors::InvalidArgument, u"read enough", u"settings");
  };
  int lines = 0;
  logger->onBang = [&](const Text&, const Text&) {
    ++lines;
    if ((switches & Toggle) && !(lines & 1)) {
      if (PluginEntry* entry = host.FindPlugin(u"bar"))
        host.Plugins.erase(host.Plugins.begin() + (entry - host.Plugins.data()));
      else
        host.Plugins.push_back({u"bar", bar, 7, host.nextSerial()});
    }
    if ((switches & Nest) && lines == 1) host.GetKey(u"vesk", u"a");
    if ((switches & FailLater) && lines == 3) store.failNumber = 70;
  };

  try {
    const Text result = host.ExpandVariables(text);
    if (result.size() > std::max(text.size(), LongestText)) std::abort();
    if (text.find(u'$') == Text::npos && result != text) std::abort();
  } catch (const Error&) {
  }
  return 0;
}
