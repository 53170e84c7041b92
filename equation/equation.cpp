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
    auto it = Variables->find(lower(Name));
    return it == Variables->end() ? 0 : it->second;
  } catch (...) {
    return 0;  // reading a variable never raises
  }
}

void clsEquation::Var(TextView Name, double Num) {
  SolutionStale = true;
  try {
    if (!Variables) Variables.emplace();
    // Replacing the value in place is what removing and adding again comes to:
    // one entry per name, and the table keeps no order.
    (*Variables)[lower(Name)] = Num;
  } catch (...) {
    // a variable that cannot be stored stays undefined; the solve reports it
  }
}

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
