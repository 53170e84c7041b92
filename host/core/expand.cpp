// Variable references in settings values: every "$name$" is replaced by the
// name's current value, and the text is scanned again from its beginning, so
// values may themselves hold references.
#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

#include "host/core/host.h"

namespace vesk {
namespace {

struct SpecialFolder {
  const char16_t* name;
  int32_t csidl;
};

constexpr SpecialFolder kSpecialFolders[] = {
    {u"programs", 2},          {u"personal", 5},
    {u"favorites", 6},         {u"startup", 7},
    {u"recent", 8},            {u"sendto", 9},
    {u"nethood", 19},          {u"fonts", 20},
    {u"templates", 21},        {u"startmenu", 11},
    {u"common_startmenu", 22}, {u"common_programs", 23},
    {u"common_startup", 24},   {u"common_desktopdirectory", 25},
    {u"desktopdirectory", 16}, {u"appdata", 26},
    {u"printhood", 27},
};

// A value that brings its own reference back, directly or through a chain of
// keys, would be expanded without end. Real values resolve a handful of names,
// grow by a path or two and are rescanned a few times; these bounds lie far
// above that and keep the worst text cheap. When one is reached the expansion
// stops and hands back the working text as it stands.
constexpr int kMaxLookups = 1000;           // names resolved in one call
constexpr size_t kMaxGrowth = 32768;        // characters beyond the argument's length
constexpr size_t kMaxRescanned = 1 << 20;   // characters of all texts that replacements made

// A plug-in that answers every trace line by reading a setting with a dotted
// reference in it would nest expansions until the stack runs out and take the
// shell down with it. Real nesting is one or two levels deep.
constexpr int kMaxNesting = 32;
int nesting = 0;

struct NestingGuard {
  NestingGuard() {
    if (nesting >= kMaxNesting) throw standardError(errors::OutOfStack);
    ++nesting;
  }
  ~NestingGuard() { --nesting; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
};

// The working state of one call; trace lines may run plug-ins that change the
// host's tables, so every look-up goes to the host afresh.
class Expansion {
 public:
  explicit Expansion(Host& host) : host_(host), owner_(host.platform().DesktopWindow()) {}

  // The name's value, or nothing when the name yields none.
  std::optional<Text> resolve(const Text& name) {
    const size_t dot = name.find(u'.');
    return dot == Text::npos ? plain(name) : dotted(name.substr(0, dot), name.substr(dot + 1));
  }

 private:
  std::optional<Text> dotted(const Text& first, const Text& rest) {
    host_.Execute(u"!log module=" + first + u" key=" + rest);
    const size_t dot = rest.find(u'.');
    if (dot == Text::npos) return host_.settings().GetKey(first, rest);

    const Text second = rest.substr(0, dot);
    const Text attribute = rest.substr(dot + 1);
    host_.Execute(u"!log attr=" + attribute + u" key=" + second);
    if (!equalsNoCase(second, u"window")) return std::nullopt;
    const PluginEntry* entry = host_.FindPlugin(first);
    if (!entry) return std::nullopt;
    // A window that cannot be read (handle 0, destroyed) leaves the numbers of
    // the last one read in this call.
    WindowRect read;
    if (host_.platform().GetWindowRect(entry->Window, read)) rect_ = read;

    // Widened: edges far apart must not overflow the difference.
    const Text which = lower(attribute);
    if (which == u"x") return decimal(rect_.left);
    if (which == u"y") return decimal(rect_.top);
    if (which == u"width") return decimal(int64_t{rect_.right} - rect_.left);
    if (which == u"height") return decimal(int64_t{rect_.bottom} - rect_.top);
    return std::nullopt;
  }

  std::optional<Text> plain(const Text& name) {
    Platform& platform = host_.platform();
    const Text fixed = lower(name);
    for (const SpecialFolder& folder : kSpecialFolders) {
      if (fixed != folder.name) continue;
      // A folder without a path keeps the path of the one read before it.
      if (!platform.GetSpecialFolder(owner_, folder.csidl, folder_)) return std::nullopt;
      return folder_;
    }
    if (fixed == u"screenheight") return decimal(platform.ScreenHeight());
    if (fixed == u"screenwidth") return decimal(platform.ScreenWidth());
    if (fixed == u"veskpath") return platform.ProgramFolder();
    if (const int32_t index = host_.GetColorIndex(name); index >= 0)
      return decimal(platform.GetSysColor(index));
    return host_.settings().GetKey(u"vesk", name);
  }

  Host& host_;
  const int32_t owner_;
  WindowRect rect_;
  Text folder_;
};

// The position of the first "$" at or after `from`, or npos. Every pass
// scans the whole working text, so the search runs over its bytes with
// memchr; a byte that is only half of another character is passed over.
size_t NextDollar(const Text& text, size_t from) {
  const char* bytes = reinterpret_cast<const char*>(text.data());
  const size_t end = text.size() * sizeof(char16_t);
  for (size_t at = from * sizeof(char16_t); at < end;) {
    const void* hit = std::memchr(bytes + at, '$', end - at);
    if (!hit) break;
    const size_t index = (static_cast<const char*>(hit) - bytes) / sizeof(char16_t);
    if (text[index] == u'$') return index;
    at = (index + 1) * sizeof(char16_t);
  }
  return Text::npos;
}

bool SameName(const char16_t* at, TextView name) {
  for (char16_t c : name)
    if (*at++ != c) return false;
  return true;
}

// Every occurrence of "$name$", left to right, by `value`; nothing when the
// result would be longer than `limit`. A name holds no "$", so an occurrence
// is a "$" and the next one with exactly the name between them.
std::optional<Text> ReplaceAll(const Text& text, TextView name, const Text& value, size_t limit) {
  std::vector<size_t> found;
  size_t open = NextDollar(text, 0);
  for (size_t close; open != Text::npos && (close = NextDollar(text, open + 1)) != Text::npos;) {
    if (close - open - 1 == name.size() && SameName(text.data() + open + 1, name)) {
      found.push_back(open);
      open = NextDollar(text, close + 1);
    } else {
      open = close;
    }
  }
  if (found.empty()) return text;
  const size_t reference = name.size() + 2;
  // Divided rather than multiplied: the product may not fit a 32-bit size.
  if (value.size() > reference && value.size() - reference > (limit - text.size()) / found.size())
    return std::nullopt;
  Text result;
  result.reserve(text.size() - found.size() * reference + found.size() * value.size());
  size_t from = 0;
  for (size_t at : found) {
    result.append(text, from, at - from).append(value);
    from = at + reference;
  }
  result.append(text, from);
  return result;
}

}  // namespace

Text Host::ExpandVariables(const Text& text) {
  NestingGuard guard;
  Expansion expansion(*this);
  Text work = text;
  const size_t limit = text.size() + kMaxGrowth;
  // A reference that yields no value stays, and the scan goes on behind it;
  // after a replacement it starts again from the beginning of the text.
  size_t from = 0;
  size_t rescanned = 0;
  for (int lookups = 0; lookups < kMaxLookups && rescanned <= kMaxRescanned; ++lookups) {
    const size_t open = NextDollar(work, from);
    if (open == Text::npos) break;
    const size_t close = NextDollar(work, open + 1);
    if (close == Text::npos) break;
    const Text name = work.substr(open + 1, close - open - 1);
    const std::optional<Text> value = expansion.resolve(name);
    if (!value) {
      from = close + 1;
      continue;
    }
    std::optional<Text> replaced = ReplaceAll(work, name, *value, limit);
    if (!replaced) break;
    work = std::move(*replaced);
    rescanned += work.size();
    from = 0;
  }
  return work;
}

}  // namespace vesk
