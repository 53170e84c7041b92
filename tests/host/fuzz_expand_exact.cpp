// Variable expansion against a direct transcription of the scan it makes:
// find the first "$" and the next, resolve the name between them, replace
// every occurrence and start again, or go on behind a reference without
// value. Wherever the transcription ends within its budget, the host gives
// the same text, the same trace lines and the same settings reads, in order.
//
// Input: bytes that stand for words of a small vocabulary, chosen so that
// plain keys, settings references, window references with and without value,
// letter case and lone "$" signs all come up; a 0 byte ends a line. The first
// line is the text, the others the values of the keys below, in order; a
// line takes its first 64 words.
//
// A host that went on where the transcription ended is cut short by a
// settings module that fails after more reads than any transcription within
// its budget makes: every pass that keeps the text's "$" signs reads a key.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/host/fakes.h"

namespace {

using namespace vesk;
using namespace vesk::fakes;

constexpr int MaxPasses = 400;

constexpr const char16_t* Words[] = {u"$", u"$", u"$", u"a", u"b", u"A", u".", u"x", u"bar", u"window", u"nobody"};

struct Key {
  const char16_t* section;
  const char16_t* key;
};
constexpr Key Keys[] = {
    {u"vesk", u"a"}, {u"vesk", u"b"}, {u"vesk", u"A"}, {u"vesk", u""},
    {u"vesk", u"x"}, {u"a", u"b"},    {u"bar", u"x"},  {u"a", u"x"},
};

// What the transcription saw, for comparison with the host's journal.
struct Seen {
  std::vector<std::string> lines;  // trace lines and settings reads, in order
};

class Transcription {
 public:
  Transcription(FakeSettings& store, Seen& seen) : store_(store), seen_(seen) {}

  // The expanded text, or nothing when the scan goes past its budget.
  std::optional<Text> expand(Text work) {
    size_t from = 0;
    for (int passes = 0;;) {
      const size_t open = work.find(u'$', from);
      if (open == Text::npos) return work;
      const size_t close = work.find(u'$', open + 1);
      if (close == Text::npos) return work;
      const Text name = work.substr(open + 1, close - open - 1);
      const std::optional<Text> value = resolve(name);
      if (!value) {
        from = close + 1;
        continue;
      }
      const Text reference = u"$" + name + u"$";
      Text replaced;
      size_t at = 0;
      for (size_t hit; (hit = work.find(reference, at)) != Text::npos; at = hit + reference.size())
        replaced += work.substr(at, hit - at) + *value;
      work = replaced + work.substr(at);
      from = 0;
      if (++passes > MaxPasses || work.size() > 20000) return std::nullopt;
    }
  }

 private:
  std::optional<Text> resolve(const Text& name) {
    const size_t dot = name.find(u'.');
    if (dot == Text::npos) return read(u"vesk", name);
    const Text first = name.substr(0, dot), rest = name.substr(dot + 1);
    trace(u"!log module=" + first + u" key=" + rest);
    const size_t second = rest.find(u'.');
    if (second == Text::npos) return read(first, rest);
    const Text attribute = rest.substr(second + 1);
    trace(u"!log attr=" + attribute + u" key=" + rest.substr(0, second));
    // Only "bar" is loaded, its window at (-5, 20) to (295, 220).
    if (lower(rest.substr(0, second)) != u"window" || lower(first) != u"bar") return std::nullopt;
    const Text which = lower(attribute);
    if (which == u"x") return Text(u"-5");
    if (which == u"y") return Text(u"20");
    if (which == u"width") return Text(u"300");
    if (which == u"height") return Text(u"200");
    return std::nullopt;
  }
  Text read(const Text& section, const Text& key) {
    seen_.lines.push_back("read " + toUtf8(section) + "|" + toUtf8(key));
    auto s = store_.values.find(section);
    if (s == store_.values.end()) return Text();
    auto k = s->second.find(key);
    return k == s->second.end() ? Text() : k->second;
  }
  void trace(const Text& line) { seen_.lines.push_back("logger.Bang !log|" + toUtf8(line.substr(5))); }

  FakeSettings& store_;
  Seen& seen_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<Text> lines(1);
  for (size_t i = 0, words = 0; i < size; ++i) {
    if (data[i] == 0) {
      lines.emplace_back();
      words = 0;
    } else if (++words <= 64) {
      lines.back() += Words[data[i] % std::size(Words)];
    }
  }
  lines.resize(1 + std::size(Keys));

  Journal journal;
  FakePlatform platform(journal);
  platform.windows[7] = {-5, 20, 295, 220};
  FakeSettings store;
  for (size_t k = 0; k < std::size(Keys); ++k) store.set(Keys[k].section, Keys[k].key, lines[k + 1]);
  store.onGetKey = [&](const Text& s, const Text& k) {
    if (store.reads > 2 * MaxPasses) throw Error(errors::InvalidArgument, u"read enough", u"settings");
    journal.push_back("read " + toUtf8(s) + "|" + toUtf8(k));
  };
  Host host(platform);
  host.Settings = &store;
  auto logger = std::make_shared<FakePlugin>("logger", journal);
  host.Plugins.push_back({u"logger", logger, 0, host.nextSerial()});
  host.Plugins.push_back({u"bar", std::make_shared<FakePlugin>("bar", journal), 7, host.nextSerial()});
  host.RegisterBang(u"logger", u"!log");
  journal.clear();

  // Where the transcription runs out of budget there is nothing to compare:
  // that the host ends those too is fuzz_expand's matter.
  Seen seen;
  const std::optional<Text> expected = Transcription(store, seen).expand(lines[0]);
  if (!expected) return 0;
  std::optional<Text> result;
  try {
    result = host.ExpandVariables(lines[0]);
  } catch (const Error&) {
  }
  if (result != expected || journal != seen.lines) std::abort();
  return 0;
}
