// Variable references in settings values: every "$name$" is replaced by the
// name's current value, and the text is scanned again from its beginning, so
// values may themselves hold references.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/core/host.h"
#include "runtime/nesting.h"

namespace vesk {
namespace {

struct SpecialFolder {
  const char16_t* name;
  int32_t csidl;
};

constexpr SpecialFolder SpecialFolders[] = {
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

// A plug-in that answers every trace line by reading a setting with a dotted
// reference in it would nest expansions until the stack runs out and take the
// shell down with it. Real nesting is one or two levels deep.
constexpr int MaxNesting = 32;
int nesting = 0;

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
    for (const SpecialFolder& folder : SpecialFolders) {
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

// The working text, with where each of its "$" signs came from. A value that
// brings its own reference back, directly or through a chain of keys, would
// be expanded without end: the reference inside the value comes back every
// time it is replaced. So every "$" remembers the chain of names whose values
// brought it in, and a reference whose signs were brought in by its own name
// stays as it is; the scan goes on behind it, as behind a reference without
// a value. Nothing else is bounded: a text that ends expands completely, up
// to the longest text the system builds (LongestText, Error 7 beyond it).
//
// This ends for every text: each replacement swaps two signs for signs whose
// chains are one name longer than both, and a chain holds each name once.
class WorkingText {
 public:
  explicit WorkingText(const Text& text) : text_(text) {
    for (size_t at = NextDollar(text_, 0); at != Text::npos; at = NextDollar(text_, at + 1))
      signs_.push_back(Argument);
  }

  const Text& text() const { return text_; }

  // True when the reference made of signs `sign` and `sign` + 1 was brought
  // in by the value of `name`.
  bool broughtBy(size_t sign, const Text& name) {
    const auto it = nameIds_.find(name);
    if (it == nameIds_.end()) return false;
    return cameFrom(signs_[sign], it->second) || cameFrom(signs_[sign + 1], it->second);
  }

  // Every occurrence of "$name$" by `value`, left to right, except those that
  // `name` itself brought in. A name holds no "$", so an occurrence is two
  // signs in a row with exactly the name between them.
  void replace(const Text& name, const Text& value) {
    const uint32_t nameId = nameIds_.emplace(name, uint32_t(nameIds_.size())).first->second;
    const size_t reference = name.size() + 2;
    struct Found {
      size_t at;
      size_t sign;
      uint32_t origin;
    };
    std::vector<Found> found;
    // Occurrences mostly share the origins of their signs: each origin is
    // looked up once per pass, and each pair of them gets one new origin.
    std::map<uint32_t, bool> brought;
    auto broughtIn = [&](uint32_t origin) {
      auto [it, added] = brought.emplace(origin, false);
      if (added) it->second = cameFrom(origin, nameId);
      return it->second;
    };
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> originOf;
    size_t open = NextDollar(text_, 0), sign = 0;
    for (size_t close; open != Text::npos && (close = NextDollar(text_, open + 1)) != Text::npos; ++sign) {
      if (close - open - 1 != name.size() || !SameName(text_.data() + open + 1, name) ||
          broughtIn(signs_[sign]) || broughtIn(signs_[sign + 1])) {
        open = close;
        continue;
      }
      const std::pair<uint32_t, uint32_t> key = std::minmax(signs_[sign], signs_[sign + 1]);
      auto [it, added] = originOf.emplace(key, uint32_t(origins_.size() + 1));
      if (added) origins_.push_back({nameId, key.first, key.second});
      found.push_back({open, sign, it->second});
      open = NextDollar(text_, close + 1);
      ++sign;
    }
    if (found.empty()) return;

    size_t valueSigns = 0;
    for (char16_t c : value) valueSigns += c == u'$';
    const size_t kept = text_.size() - found.size() * reference;
    // Divided rather than multiplied: the product may not fit a 32-bit size.
    const size_t limit = std::max(LongestText, text_.size());
    if (value.size() > (limit - kept) / found.size()) throw standardError(errors::OutOfMemory);

    Text result;
    result.reserve(kept + found.size() * value.size());
    std::vector<uint32_t> signs;
    signs.reserve(signs_.size() - 2 * found.size() + found.size() * valueSigns);
    size_t from = 0, fromSign = 0;
    for (const Found& f : found) {
      result.append(text_, from, f.at - from).append(value);
      signs.insert(signs.end(), signs_.begin() + fromSign, signs_.begin() + f.sign);
      signs.insert(signs.end(), valueSigns, f.origin);
      from = f.at + reference;
      fromSign = f.sign + 2;
    }
    result.append(text_, from);
    signs.insert(signs.end(), signs_.begin() + fromSign, signs_.end());
    text_ = std::move(result);
    signs_ = std::move(signs);
  }

 private:
  static constexpr uint32_t Argument = 0;  // the origin of the argument's own signs; origin n is origins_[n - 1]

  // Each origin: the name whose value was inserted, and the origins of the
  // two signs of the reference it replaced.
  struct Origin {
    uint32_t name;
    uint32_t left, right;
  };

  bool cameFrom(uint32_t origin, uint32_t name) {
    // Origins form a graph without cycles in which most have one parent; a
    // walk marks what it has seen so shared ones are visited once.
    if (origin == Argument) return false;
    ++walk_;
    seen_.resize(origins_.size() + 1, 0);
    pending_.assign(1, origin);
    while (!pending_.empty()) {
      const uint32_t at = pending_.back();
      pending_.pop_back();
      if (at == Argument || seen_[at] == walk_) continue;
      seen_[at] = walk_;
      const Origin& o = origins_[at - 1];
      if (o.name == name) return true;
      pending_.push_back(o.left);
      if (o.right != o.left) pending_.push_back(o.right);
    }
    return false;
  }

  Text text_;
  std::vector<uint32_t> signs_;                         // origin of each "$", in text order
  std::vector<Origin> origins_;
  std::unordered_map<Text, uint32_t> nameIds_;
  std::vector<uint32_t> seen_, pending_;
  uint32_t walk_ = 0;
};

}  // namespace

Text Host::ExpandVariables(const Text& text) {
  if (nesting >= MaxNesting) throw standardError(errors::OutOfStack);
  NestingLevel level(nesting);
  Expansion expansion(*this);
  WorkingText work(text);
  // A reference that yields no value, or that its own name brought in,
  // stays, and the scan goes on behind it; after a replacement it starts
  // again from the beginning of the text.
  size_t from = 0, sign = 0;
  for (;;) {
    const size_t open = NextDollar(work.text(), from);
    if (open == Text::npos) break;
    const size_t close = NextDollar(work.text(), open + 1);
    if (close == Text::npos) break;
    const Text name = work.text().substr(open + 1, close - open - 1);
    if (!work.broughtBy(sign, name)) {
      if (const std::optional<Text> value = expansion.resolve(name)) {
        work.replace(name, *value);
        from = sign = 0;
        continue;
      }
    }
    from = close + 1;
    sign += 2;
  }
  return work.text();
}

}  // namespace vesk
