#include "host/core/endless_watch.h"

#include "host/core/reference_text.h"

namespace vesk {
namespace {

bool sameRect(const WindowRect& a, const WindowRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool holdsTwoSigns(const Text& value) {
  const size_t first = value.find(u'$');
  return first != Text::npos && value.find(u'$', first + 1) != Text::npos;
}

}  // namespace

EndlessWatch::EndlessWatch(const Text& text) { kept_.text.assign(decidingPart(text)); }

void EndlessWatch::passedOver(size_t open, size_t close, bool readCarried) {
  passedOver_.push_back({open, close, readCarried});
  work_ += LookUpWork;
}

bool EndlessWatch::endless(const Text& text, const Replacement& pass, const CarriedState& carried) {
  // Both run on every pass: each keeps its own record up to date.
  const bool chained = chainedBack(pass, carried);
  const bool again = repeated(text, pass, carried);
  passedOver_.clear();
  work_ += LookUpWork + text.size();
  return again || chained || work_ > WorkLimit;
}

// How many of this pass's references without value form the run at the
// front. The text before the first occurrence replaced is as the scan saw it.
size_t EndlessWatch::runLength(size_t firstOccurrence) const {
  size_t length = 0;
  while (length < passedOver_.size() && passedOver_[length].close < firstOccurrence &&
         !passedOver_[length].readCarried)
    ++length;
  return length;
}

// True when no text between two references of the run behind the kept
// state's run is a name replaced since the kept state.
bool EndlessWatch::gainedOnlyStrangers(const Text& text, size_t run) const {
  for (size_t i = 1; i < run; ++i) {
    const PassedOver& before = passedOver_[i - 1];
    const PassedOver& after = passedOver_[i];
    if (after.open > keptRunEnd_ &&
        replacedSinceKept_.count(text.substr(before.close + 1, after.open - before.close - 1)))
      return false;
  }
  return true;
}

bool EndlessWatch::repeated(const Text& text, const Replacement& pass, const CarriedState& carried) {
  replacedSinceKept_.insert(pass.name);
  const size_t run = runLength(pass.firstOccurrence);
  const size_t runEnd = run ? passedOver_[run - 1].close : Text::npos;
  const bool behindRun = run > 0;
  const TextView now =
      behindRun ? TextView(text).substr(runEnd, text.rfind(u'$') - runEnd + 1) : decidingPart(text);

  // An occurrence inside the kept state's run changed what that state
  // stood on: it cannot repeat, so start again from here.
  const bool runTouched = keptRunEnd_ != Text::npos && pass.firstOccurrence <= keptRunEnd_;
  if (!runTouched && behindRun == kept_.behindRun && now == kept_.text && sameRect(carried.rect, kept_.carried.rect) &&
      carried.folder == kept_.carried.folder && gainedOnlyStrangers(text, run))
    return true;
  if (runTouched || ++passes_ == nextKeep_) {
    if (!runTouched) nextKeep_ *= 2;
    kept_.behindRun = behindRun;
    kept_.text.assign(now);
    kept_.carried = carried;
    keptRunEnd_ = runEnd;
    replacedSinceKept_.clear();
    passes_ = 0;
  }
  return false;
}

bool EndlessWatch::chainedBack(const Replacement& pass, const CarriedState& carried) {
  // A pass behind a reference without value, or a value that leaves the
  // next name to what follows it, ends the chain: the next pass's name is
  // no longer the value's own.
  if (!pass.wasFirst || !holdsTwoSigns(pass.value)) {
    chain_.clear();
    return false;
  }
  // The window rectangle plays no part: a window's numbers hold no "$", so
  // no pass of a chain reads one.
  auto [link, added] = chain_.try_emplace(pass.name, Link{pass.value, carried.folder});
  if (added) return false;
  if (link->second.value == pass.value && link->second.folder == carried.folder) return true;
  link->second = Link{pass.value, carried.folder};
  return false;
}

}  // namespace vesk
