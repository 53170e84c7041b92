// Tells an expansion that would go on without end from the states of the
// expansion itself, so that it never stops one that ends. Both signs assume
// that nothing else changes the settings or the tables meanwhile; each name
// then keeps its value, and the expansion is a function of its state:
//
// - A state met again repeats without end. What stands before the first "$"
//   plays no part, nor does a run of references at the front that yield no
//   value without reading a window or a folder: while no occurrence of a
//   name replaced lies inside the run, every scan passes over it the same
//   way. The state after a pass is the text from the end of that run (or
//   from the first "$") to the last "$", with what the look-ups carry from
//   one pass to the next. A state counts as met again only if no occurrence
//   replaced meanwhile began inside the run of the state it is compared
//   with, and the texts between the references that the run gained
//   meanwhile are none of the names replaced meanwhile: the same passes
//   then follow again and again, the run growing by the same references
//   each time. States are compared as in Brent's cycle search: the state at
//   each power of two of passes is kept and compared with every later one,
//   so a cycle is found within twice its start and length with one copy
//   kept ("$a$" with a holding "$nobody.window.x$$a$").
// - A value with two "$" or more that replaced the text's first reference
//   puts its own first reference first in the text, whatever follows: the
//   next pass takes that name. A chain of such passes that comes back to a
//   name with the same value repeats without end, also where the text grows
//   and never repeats ("$a$" with a holding "$a$$b$").
//
// Neither sign sees every expansion without end: a text can grow a little
// with every pass and never repeat, and would reach LongestText only after
// hours of passes. So the work of one expansion is bounded too, far beyond
// what any setting needs: every look-up counts as LookUpWork characters and
// every pass as the length of the text it leaves; past WorkLimit the
// expansion counts as one without end.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/core/host.h"

namespace vesk {

// What the look-ups of one expansion carry from one pass to the next: the
// window rectangle and the folder path read last.
struct CarriedState {
  WindowRect rect;
  Text folder;
};

// One pass that replaced a reference.
struct Replacement {
  const Text& name;
  const Text& value;
  size_t firstOccurrence;  // where the first occurrence replaced began
  bool wasFirst;           // the reference began at the text's first "$"
};

class EndlessWatch {
 public:
  static constexpr uint64_t LookUpWork = 4096;
  static constexpr uint64_t WorkLimit = uint64_t{1} << 30;

  explicit EndlessWatch(const Text& text);

  // The reference from `open` to `close` yielded no value; the scan goes on
  // behind it. `readCarried` when its look-up read a window or a folder.
  void passedOver(size_t open, size_t close, bool readCarried);
  // After a pass that replaced a reference, `text` as it stands now. True
  // when the expansion would go on without end.
  bool endless(const Text& text, const Replacement& pass, const CarriedState& carried);

 private:
  struct State {
    bool behindRun = false;  // the text starts at the last "$" of a run
    Text text;
    CarriedState carried;
  };
  size_t runLength(size_t firstOccurrence) const;
  bool gainedOnlyStrangers(const Text& text, size_t run) const;
  bool repeated(const Text& text, const Replacement& pass, const CarriedState& carried);
  bool chainedBack(const Replacement& pass, const CarriedState& carried);

  struct PassedOver {
    size_t open, close;
    bool readCarried;
  };
  std::vector<PassedOver> passedOver_;  // in this pass, in text order

  State kept_;
  size_t keptRunEnd_ = Text::npos;  // where the kept state's run ends
  std::unordered_set<Text> replacedSinceKept_;
  size_t passes_ = 0, nextKeep_ = 1;
  uint64_t work_ = 0;

  struct Link {
    Text value;
    Text folder;
  };
  std::unordered_map<Text, Link> chain_;
};

}  // namespace vesk
