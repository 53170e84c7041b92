#include "equation/equation.h"

namespace vesk {

void clsEquation::Degrees(bool b) {
  if (b == DegreesMode) return;
  DegreesMode = b;
  SolutionStale = true;
}

bool clsEquation::Degrees() const { return DegreesMode; }

void clsEquation::VarClear() {
  Variables.emplace();
  variablesChanged();
  SolutionStale = true;
}

void clsEquation::Equation(TextView e) {
  Parsed = false;
  SolutionStale = true;
  EquationText = lower(e);
}

const Text& clsEquation::Equation() const { return EquationText; }

void clsEquation::VarRemove(TextView Name) {
  try {
    variablesChanged();
    if (!Variables) Variables.emplace();
    Variables->erase(lower(Name));
  } catch (...) {
    // removing is best effort: the value is marked stale either way
  }
  SolutionStale = true;
}

double clsEquation::Solution() {
  if (SolutionStale) Solve();
  return SolutionValue;
}

double clsEquation::Var(TextView Name) const {
  if (!Variables) return 0;
  try {
    auto it = Variables->find(Name);
    return it == Variables->end() ? 0 : it->second;
  } catch (...) {
    return 0;  // reading a variable never raises
  }
}

void clsEquation::Var(TextView Name, double Num) {
  SolutionStale = true;
  if (double* bound = boundVariable(Name)) {
    *bound = Num;
    return;
  }
  try {
    if (!Variables) {
      Variables.emplace();
      variablesChanged();
    }
    // Replacing the value in place is what removing and adding again comes to:
    // one entry per name, and the table keeps no order. The entry stays where
    // it was, so the plan's binding to it stays good.
    if (auto it = Variables->find(Name); it != Variables->end()) {
      it->second = Num;
    } else {
      Variables->emplace(lower(Name), Num);
      variablesChanged();
    }
  } catch (...) {
    // a variable that cannot be stored stays undefined; the solve reports it
  }
}

// A variable of the plan, bound to its entry: that entry is what the table
// would find. Names as the equation spells them are tried before any case
// folding; all that match one entry lead to it.
double* clsEquation::boundVariable(TextView Name) {
  if (!plan_ || !Variables || bound_.version != variablesVersion_) return nullptr;
  const std::vector<Text>& names = plan_->names;
  const size_t count = bound_.at.size();
  for (size_t i = 0; i < count; ++i)
    if (bound_.at[i] && names[i] == Name) return bound_.at[i];
  for (size_t i = 0; i < count; ++i)
    if (bound_.at[i] && NameEqual{}(names[i], Name)) return bound_.at[i];
  return nullptr;
}

size_t clsEquation::NameHash::operator()(TextView name) const noexcept {
  uint64_t h = 14695981039346656037ull;  // FNV-1a over the folded characters
  for (size_t at = 0; at < name.size();) h = (h ^ foldCase(nextCodePoint(name, at))) * 1099511628211ull;
  return static_cast<size_t>(h ^ (h >> 32));
}

bool clsEquation::NameEqual::operator()(TextView a, TextView b) const noexcept { return equalsNoCase(a, b); }

int32_t clsEquation::NextOperand(int32_t position, const equation::WorkArray& work) {
  int32_t upper = static_cast<int32_t>(work.size()) - 1;
  for (int32_t j = position < 0 ? 1 : position + 1; j <= upper; ++j)
    if (!work[j].isNull()) return j;
  return 0;
}

int32_t clsEquation::PrevOperand(int32_t position, const equation::WorkArray& work) {
  int32_t upper = static_cast<int32_t>(work.size()) - 1;
  for (int32_t j = position - 1 > upper ? upper : position - 1; j >= 1; --j)
    if (!work[j].isNull()) return j;
  return 0;
}

void clsEquation::Initialize() {
  SolutionStale = false;
  Parsed = true;
  Degrees(false);
}

}  // namespace vesk
