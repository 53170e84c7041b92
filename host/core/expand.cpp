// Variable references in settings values: every "$name$" is replaced by the
// name's current value, and the text is scanned again from its beginning, so
// values may themselves hold references.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "host/core/endless_watch.h"
#include "host/core/host.h"
#include "host/core/reference_text.h"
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
// reference in it nests expansions, each inside the trace line's Execute and
// so within the host's bound of re-entrant work; this tighter bound ends such
// a nesting well before that one.
constexpr int MaxNesting = 32;
int nesting = 0;

// The working state of one call; trace lines may run plug-ins that change the
// host's tables, so every look-up goes to the host afresh.
class Expansion {
 public:
  explicit Expansion(Host& host) : host_(host), owner_(host.platform().DesktopWindow()) {}

  // What the look-ups carry from one pass to the next, and how often a
  // look-up read it anew.
  const CarriedState& carried() const { return carried_; }
  uint64_t carriedReads() const { return carriedReads_; }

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
    if (host_.platform().GetWindowRect(entry->Window, read)) carried_.rect = read, ++carriedReads_;

    // Widened: edges far apart must not overflow the difference.
    const Text which = lower(attribute);
    if (which == u"x") return decimal(carried_.rect.left);
    if (which == u"y") return decimal(carried_.rect.top);
    if (which == u"width") return decimal(int64_t{carried_.rect.right} - carried_.rect.left);
    if (which == u"height") return decimal(int64_t{carried_.rect.bottom} - carried_.rect.top);
    return std::nullopt;
  }

  std::optional<Text> plain(const Text& name) {
    Platform& platform = host_.platform();
    const Text fixed = lower(name);
    for (const SpecialFolder& folder : SpecialFolders) {
      if (fixed != folder.name) continue;
      // A folder without a path keeps the path of the one read before it.
      ++carriedReads_;
      if (!platform.GetSpecialFolder(owner_, folder.csidl, carried_.folder)) return std::nullopt;
      return carried_.folder;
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
  CarriedState carried_;
  uint64_t carriedReads_ = 0;
};

}  // namespace

Text Host::ExpandVariables(const Text& text) {
  if (nesting >= MaxNesting) throw standardError(errors::OutOfStack);
  NestingLevel level(nesting);
  Expansion expansion(*this);
  EndlessWatch watch(text);
  Text work = text;
  // A reference that yields no value stays, and the scan goes on behind it;
  // after a replacement it starts again from the beginning of the text.
  size_t from = 0;
  for (;;) {
    const size_t open = nextDollar(work, from);
    if (open == Text::npos) break;
    const size_t close = nextDollar(work, open + 1);
    if (close == Text::npos) break;
    const Text name = work.substr(open + 1, close - open - 1);
    const uint64_t carriedReads = expansion.carriedReads();
    const std::optional<Text> value = expansion.resolve(name);
    if (!value) {
      watch.passedOver(open, close, expansion.carriedReads() != carriedReads);
      from = close + 1;
      continue;
    }
    const size_t first = replaceReference(work, name, *value);
    // Without end, the expansion would never give a text back: it fails as
    // the run-time does for a recursion without end.
    if (watch.endless(work, Replacement{name, *value, first, from == 0}, expansion.carried()))
      throw standardError(errors::OutOfStack);
    from = 0;
  }
  return work;
}

}  // namespace vesk
